#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zondar {

// Reads a whole NTF file into text. Raises NtfReadError naming the file and the reason.
void ReadWholeFile(const std::string& path, std::string& text);

// Splits text into lines at CR LF, a lone CR and a lone LF, without the line ends; a last line
// without a line end is a line too, and a NUL byte ends the text. The views point into text.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

}  // namespace zondar
