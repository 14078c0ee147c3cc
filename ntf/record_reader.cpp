#include "ntf/record_reader.h"

#include <limits>

#include "ntf/ntf_errors.h"
#include "ntf/ntf_file.h"

namespace zondar {

namespace {

std::string_view RecordType(std::string_view line) { return line.substr(0, 2); }

}  // namespace

void RecordReader::LoadFile(const std::string& path) {
    Release();
    ReadWholeFile(path, file_);
    SplitLines(file_.View(), lines_);
    held_ = true;
    // Line numbers are counted in 32 bits, as the display shows them.
    if (lines_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Release();
        throw NtfReadError("Cannot read NTF file " + path + ": too many lines");
    }
}

void RecordReader::LoadText(std::string_view text) {
    Release();
    SplitLines(text, lines_);
    held_ = true;
    if (lines_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Release();
        throw NtfReadError("Cannot read NTF text: too many lines");
    }
}

void RecordReader::Release() {
    lines_ = {};
    file_ = {};
    joined_ = {};
    lineIndex_ = 0;
    held_ = false;
}

// A line beyond the last one fails: the file ended without its termination record.
std::string_view RecordReader::LineAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= lines_.size()) {
        throw NtfEndOfFileError();
    }
    return lines_[static_cast<std::size_t>(index)];
}

// Joins continuation lines: a line whose true end is "1%" goes on in the next line, without
// that line's first two characters, until the joined text ends in "0%".
std::string_view RecordReader::Assemble() {
    const std::string_view first = LineAt(lineIndex_);
    if (!first.ends_with("1%")) return first;
    joined_.assign(first);
    do {
        ++lineIndex_;
        const std::string_view next = LineAt(lineIndex_);
        joined_.resize(joined_.size() - 2);
        if (next.size() > 2) joined_.append(next.substr(2));
    } while (!joined_.ends_with("0%"));
    return joined_;
}

bool RecordReader::FindSectionHeader(std::string_view& header) {
    for (lineIndex_ = 1;; ++lineIndex_) {
        const std::string_view type = RecordType(LineAt(lineIndex_));
        if (type == "07") break;
        if (type == "99") return false;
    }
    header = Assemble();
    return true;
}

bool RecordReader::NextRecord(std::string_view& record) {
    ++lineIndex_;
    if (RecordType(LineAt(lineIndex_)) == "99") return false;
    record = Assemble();
    return true;
}

}  // namespace zondar
