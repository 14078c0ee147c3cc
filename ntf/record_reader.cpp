#include "ntf/record_reader.h"

#include <limits>

#include "ntf/ntf_errors.h"
#include "ntf/ntf_lines.h"

namespace zondar {

namespace {

std::string_view RecordType(std::string_view line) { return line.substr(0, 2); }

}  // namespace

void RecordReader::LoadFile(const std::string& path, const ReadingCheck& check) {
    Release();
    ReadWholeFile(path, file_, check);
    Start(file_.View(), file_.lines, path.c_str());
}

void RecordReader::LoadText(std::string_view text) {
    Release();
    const std::string_view before = BeforeNul(text);
    Start(before, CountLines(before), nullptr);
}

// The lines are counted up front, for the display's progress and the limit below.
void RecordReader::Start(std::string_view text, std::size_t lines, const char* source) {
    lineCount_ = lines;
    // Line numbers are counted in 32 bits, as the display shows them.
    if (lineCount_ >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Release();
        throw NtfReadError(source != nullptr
                               ? "Cannot read NTF file " + std::string(source) + ": too many lines"
                               : std::string("Cannot read NTF text: too many lines"));
    }
    next_ = FirstLine(text);
    end_ = text.data() + text.size();
    lineIndex_ = 0;
    held_ = true;
}

void RecordReader::Release() {
    file_ = {};
    next_ = nullptr;
    end_ = nullptr;
    lineCount_ = 0;
    joined_ = {};
    lineIndex_ = 0;
    held_ = false;
}

// The line after the one taken last, which becomes line lineIndex_. A line beyond the last one
// fails: the file ended without its termination record.
std::string_view RecordReader::NextLine() {
    if (next_ == nullptr) throw NtfEndOfFileError();
    return TakeLine(next_, end_);
}

// Joins continuation lines: a line whose true end is "1%" goes on in the next line, without
// that line's first two characters, until the joined text ends in "0%".
std::string_view RecordReader::Assemble(std::string_view first) {
    if (!first.ends_with("1%")) return first;
    joined_.assign(first);
    do {
        ++lineIndex_;
        const std::string_view next = NextLine();
        joined_.resize(joined_.size() - 2);
        if (next.size() > 2) joined_.append(next.substr(2));
    } while (!joined_.ends_with("0%"));
    return joined_;
}

bool RecordReader::FindSectionHeader(std::string_view& header) {
    if (next_ != nullptr) TakeLine(next_, end_);  // the first line
    for (lineIndex_ = 1;; ++lineIndex_) {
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
    const std::string_view line = NextLine();
    if (RecordType(line) == "99") return false;
    record = Assemble(line);
    return true;
}

}  // namespace zondar
