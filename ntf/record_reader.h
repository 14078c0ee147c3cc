#pragma once

#include <string>
#include <string_view>

#include "ntf/ntf_file.h"

namespace zondar {

// The lines of one NTF file and the logical records they hold, walked by a 0-based line index.
// The lines are found as the records are assembled, in one pass over the text; the index is
// left on the last line of the record just assembled, so that a failure can name the line
// being read.
class RecordReader {
public:
    // Reads the file whole, asking check now and then. Raises NtfReadError naming the file and
    // the reason, or what check raises.
    void LoadFile(const std::string& path, const ReadingCheck& check = {});
    // Reads text that the caller keeps alive while the reader uses it.
    void LoadText(std::string_view text);
    // Lets go of the text, once a file is done with.
    void Release();

    std::size_t LineCount() const { return lineCount_; }
    int LineIndex() const { return lineIndex_; }

    // Skips the lines before the section header record "07" (the first line is never looked
    // at) and assembles it. False when the termination record "99" comes first.
    bool FindSectionHeader(std::string_view& header);
    // Assembles the logical record after the current one; false at the termination record.
    bool NextRecord(std::string_view& record);

private:
    void Start(std::string_view text, std::size_t lines, const char* source);
    std::string_view NextLine();
    std::string_view Assemble(std::string_view first);

    FileBytes file_;              // the file's bytes when the reader loaded them itself
    const char* next_ = nullptr;  // the start of the line after the current one; null at the end
    const char* end_ = nullptr;   // the end of the text
    std::size_t lineCount_ = 0;
    std::string joined_;  // a record continued over several lines
    int lineIndex_ = 0;
    bool held_ = false;
};

}  // namespace zondar
