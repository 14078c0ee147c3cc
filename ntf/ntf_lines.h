#pragma once

#include <cstddef>
#include <string_view>

namespace zondar {

// Lines end at CR LF, a lone CR or a lone LF, which are not part of the line; a last line
// without a line end is a line too, and a NUL byte ends the text.

// The text before its first NUL byte.
std::string_view BeforeNul(std::string_view text);

// The number of lines of a text that holds no NUL byte.
std::size_t CountLines(std::string_view text);

// The line that starts at next, in a text ending at end; next moves to the start of the line
// after it, or becomes null when there is none.
std::string_view TakeLine(const char*& next, const char* end);

// Where the lines of a text start: its first byte, or null for an empty text.
inline const char* FirstLine(std::string_view text) { return text.empty() ? nullptr : text.data(); }

}  // namespace zondar
