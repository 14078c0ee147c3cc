#include "ntf/record_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "ntf/ntf_errors.h"
#include "ntf/ntf_lines.h"

namespace zondar {

namespace {

std::string_view RecordType(std::string_view line) { return line.substr(0, 2); }

// Line numbers are counted in 32 bits, as the display shows them.
constexpr std::size_t kMostLines = static_cast<std::size_t>(std::numeric_limits<int>::max()) - 1;

// A record continued over more lines than any Land-Line feature needs is a damaged file.
constexpr std::size_t kLongestRecord = std::size_t{1} << 20;

// A continuation line holds its record type and an end mark at the least.
constexpr std::size_t kShortestContinuation = 4;

}  // namespace

char* ReadingBuffer::Data() {
    if (!data_) {
        data_.reset(new char[piece_]);
        capacity_ = piece_;
    }
    return data_.get();
}

bool ReadingBuffer::Widen(std::size_t kept) {
    if (capacity_ >= kLongestLine) return false;
    const std::size_t capacity = std::min(capacity_ * 2, std::max(kLongestLine, piece_));
    std::unique_ptr<char[]> wider(new char[capacity]);
    std::memcpy(wider.get(), data_.get(), kept);
    data_ = std::move(wider);
    capacity_ = capacity;
    return true;
}

RecordReader::RecordReader()
    : ownBuffer_(std::make_unique<ReadingBuffer>()), buffer_(ownBuffer_.get()) {}

RecordReader::RecordReader(ReadingBuffer& buffer) : buffer_(&buffer) {}

RecordReader::~RecordReader() = default;

void RecordReader::LoadFile(const std::string& path, const ReadingCheck& check) {
    Release();
    file_ = std::make_unique<FileSource>(path, check);
    name_ = path;
    Begin(file_.get(), check, static_cast<std::size_t>(-1));
    CountLines();
}

void RecordReader::LoadSource(ByteSource& source, const ReadingCheck& check) {
    Release();
    Begin(&source, check, static_cast<std::size_t>(-1));
    CountLines();
}

void RecordReader::LoadText(std::string_view text) {
    Release();
    const std::string_view before = BeforeNul(text);
    Begin(nullptr, {}, 0);
    next_ = before.data();
    end_ = before.data() + before.size();
    lineCount_ = zondar::CountLines(before);
    if (lineCount_ > kMostLines) TooManyLines();
}

void RecordReader::ReadFrom(ByteSource& source, const ReadingCheck& check, std::size_t firstRead) {
    Release();
    Begin(&source, check, firstRead);
}

void RecordReader::Begin(ByteSource* source, const ReadingCheck& check, std::size_t firstRead) {
    source_ = source;
    check_ = check;
    ended_ = source == nullptr;
    next_ = end_ = source != nullptr ? buffer_->Data() : nullptr;
    scanned_ = 0;
    firstRead_ = firstRead;
    lineCount_ = 0;
    linesTaken_ = 0;
    lineIndex_ = 0;
}

void RecordReader::Release() {
    file_.reset();
    source_ = nullptr;
    check_ = {};
    name_.clear();
    next_ = end_ = nullptr;
    ended_ = true;
    lineCount_ = 0;
    linesTaken_ = 0;
    joined_ = {};
    lineIndex_ = 0;
}

void RecordReader::TooManyLines() const {
    throw NtfReadError(!name_.empty() ? "Cannot read NTF file " + name_ + ": too many lines"
                                      : std::string("Cannot read NTF text: too many lines"));
}

// The display's progress counts lines, so they are counted before the records are read. A
// tile within one piece is counted where it lies; a larger file on a disk is read through
// once for its lines and then again from its start, which costs far less than holding it.
void RecordReader::CountLines() {
    char* const base = buffer_->Data();
    while (!ended_ && end_ < base + buffer_->Capacity()) Refill();
    if (ended_) {
        lineCount_ = zondar::CountLines({next_, static_cast<std::size_t>(end_ - next_)});
    } else if (source_->Rewind()) {
        LineCounter counter;
        for (;;) {
            if (check_) check_();
            const std::size_t n = source_->Read(base, buffer_->Capacity());
            if (n == 0 || counter.Scan(base, n) < n) break;
        }
        lineCount_ = counter.Lines();
        if (!source_->Rewind()) throw NtfReadError("Cannot read NTF file " + name_);
        next_ = end_ = base;
        firstRead_ = static_cast<std::size_t>(-1);
    }
    if (lineCount_ > kMostLines) TooManyLines();
}

// Reads the next piece behind the bytes not yet taken; a line cut by the end of the buffer is
// moved to its start first, which copies that line and nothing else.
void RecordReader::Refill() {
    if (ended_) return;
    char* base = buffer_->Data();
    const auto pending = static_cast<std::size_t>(end_ - next_);
    if (end_ == base + buffer_->Capacity()) {
        if (next_ > base) {
            std::memmove(base, next_, pending);
        } else if (!buffer_->Widen(pending)) {
            LineTooLong();
        }
        base = buffer_->Data();
        next_ = base;
        end_ = base + pending;
    }
    if (check_) check_();
    char* const room = base + (end_ - base);
    const std::size_t wanted =
        std::min(static_cast<std::size_t>(base + buffer_->Capacity() - room), firstRead_);
    firstRead_ = static_cast<std::size_t>(-1);
    const std::size_t n = source_->Read(room, wanted);
    if (n == 0) {
        ended_ = true;
        return;
    }
    // A NUL byte ends the text.
    const void* nul = std::memchr(room, '\0', n);
    if (nul != nullptr) {
        end_ = static_cast<const char*>(nul);
        ended_ = true;
    } else {
        end_ = room + n;
    }
}

// Whether a line is left, reading on as far as needed to know.
bool RecordReader::HasLine() {
    while (next_ == end_ && !ended_) Refill();
    return next_ != end_;
}

// The line after the one taken last, which must exist (HasLine). A line ends at CR LF, a lone
// CR or a lone LF; a CR at the end of what was read waits for the next byte.
std::string_view RecordReader::NextLine() {
    if (linesTaken_ >= kMostLines) TooManyLines();
    for (;;) {
        const char* lineEnd = FindLineEnd(next_ + scanned_, end_);
        if (lineEnd < end_ && (lineEnd + 1 < end_ || *lineEnd == '\n' || ended_)) {
            const std::string_view line(next_, static_cast<std::size_t>(lineEnd - next_));
            if (line.size() >= ReadingBuffer::kLongestLine) LineTooLong();
            next_ =
                lineEnd + (*lineEnd == '\r' && lineEnd + 1 < end_ && lineEnd[1] == '\n' ? 2 : 1);
            scanned_ = 0;
            ++linesTaken_;
            return line;
        }
        if (ended_) {
            const std::string_view line(next_, static_cast<std::size_t>(end_ - next_));
            if (line.size() >= ReadingBuffer::kLongestLine) LineTooLong();
            next_ = end_;
            scanned_ = 0;
            ++linesTaken_;
            return line;
        }
        scanned_ = static_cast<std::size_t>(lineEnd - next_);
        Refill();
    }
}

// A line held whole or read in pieces fails alike.
void RecordReader::LineTooLong() { throw NtfFormatError("a line longer than any tile holds"); }

// The text ended where more was needed: the failure names the last line, which exists.
void RecordReader::EndedEarly(const char* where) {
    lineIndex_ = linesTaken_ > 0 ? static_cast<int>(linesTaken_ - 1) : 0;
    throw NtfEndOfFileError(where);
}

// Joins continuation lines: a line whose true end is "1%" goes on in the next line, without
// that line's first two characters, until the joined text ends in "0%".
std::string_view RecordReader::Assemble(std::string_view first) {
    if (!first.ends_with("1%")) return first;
    joined_.assign(first);
    do {
        ++lineIndex_;
        if (!HasLine()) EndedEarly("the file ends inside a record");
        const std::string_view next = NextLine();
        // An empty line, as a doubled line end makes, or one shorter than its type and end
        // mark would take the characters before it for its end mark.
        if (next.size() < kShortestContinuation) {
            throw NtfFormatError("a continuation line too short");
        }
        if (joined_.size() + next.size() > kLongestRecord) {
            throw NtfFormatError("a record longer than any tile holds");
        }
        joined_.resize(joined_.size() - 2);
        joined_.append(next.substr(2));
    } while (!joined_.ends_with("0%"));
    return joined_;
}

bool RecordReader::FindSectionHeader(std::string_view& header) {
    lineIndex_ = 0;
    if (!HasLine()) return false;
    NextLine();  // the first line
    for (lineIndex_ = 1;; ++lineIndex_) {
        if (!HasLine()) {
            lineIndex_ = static_cast<int>(linesTaken_ - 1);
            return false;
        }
        const std::string_view line = NextLine();
        const std::string_view type = RecordType(line);
        if (type == "07") {
            header = Assemble(line);
            return true;
        }
        if (type == "99") return false;
    }
}

bool RecordReader::NextRecord(std::string_view& record) {
    ++lineIndex_;
    if (!HasLine()) EndedEarly("the file ends before its end-of-transfer record \"99\"");
    const std::string_view line = NextLine();
    if (RecordType(line) == "99") return false;
    record = Assemble(line);
    return true;
}

}  // namespace zondar
