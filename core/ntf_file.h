#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zondar {

// Reads a whole NTF file into text. Raises FileAccessError naming the file and the reason.
void ReadWholeFile(const std::string& path, std::string& text);

// Splits text into lines at CR LF, a lone CR and a lone LF, without the line ends; a last line
// without a line end is a line too, and a NUL byte ends the text. The views point into text.
void SplitLines(std::string_view text, std::vector<std::string_view>& lines);

// What makes a file the same file whatever path names it: its device and its inode.
using FileIdentity = std::pair<unsigned long long, unsigned long long>;

// The identity of an existing file, through any spelling or link; none when it does not exist.
std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace zondar
