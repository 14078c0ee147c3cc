#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zondar {

// A file's bytes in a buffer that the read fills without clearing it first.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view View() const { return {data.get(), size}; }
};

// Reads a whole NTF file, up to its first NUL byte, which ends the text. Raises NtfReadError
// naming the file and the reason.
void ReadWholeFile(const std::string& path, FileBytes& bytes);

// Splits text into lines at CR LF, a lone CR and a lone LF, without the line ends; a last line
// without a line end is a line too, and a NUL byte ends the text. The views point into text.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

}  // namespace zondar
