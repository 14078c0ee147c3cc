#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ntf/ntf_file.h"

namespace zondar {

// The lines of one NTF file and the logical records they hold, walked by a 0-based line index.
// The index is left on the last line of the record just assembled, so that a failure can name
// the line being read.
class RecordReader {
public:
    // Reads the file whole. Raises NtfReadError naming the file and the reason.
    void LoadFile(const std::string& path);
    // Reads text that the caller keeps alive while the reader uses it.
    void LoadText(std::string_view text);
    // Lets go of the lines and the text, once a file is done with.
    void Release();

    bool Held() const { return held_; }
    std::size_t LineCount() const { return lines_.size(); }
    int LineIndex() const { return lineIndex_; }

    // Skips the lines before the section header record "07" (the first line is never looked
    // at) and assembles it. False when the termination record "99" comes first.
    bool FindSectionHeader(std::string_view& header);
    // Assembles the logical record after the current one; false at the termination record.
    bool NextRecord(std::string_view& record);

private:
    std::string_view LineAt(int index) const;
    std::string_view Assemble();

    FileBytes file_;  // the file's bytes when the reader loaded them itself
    std::vector<std::string_view> lines_;
    std::string joined_;  // a record continued over several lines
    int lineIndex_ = 0;
    bool held_ = false;
};

}  // namespace zondar
