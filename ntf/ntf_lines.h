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

// Counts the lines of a text that arrives in pieces, and finds the NUL byte that ends it, in
// one pass over each piece while the piece is still in the cache.
class LineCounter {
public:
    // Scans the piece that follows the pieces scanned before; returns how many of its bytes
    // come before its first NUL byte, all of them when it has none. Nothing may follow a piece
    // cut short by a NUL.
    std::size_t Scan(const char* piece, std::size_t size);
    // The lines of the text scanned so far, its last line counted whether it has an end or not.
    std::size_t Lines() const { return ends_ + (open_ ? 1 : 0); }

private:
    std::size_t ends_ = 0;  // line feeds, and carriage returns not followed by one
    char last_ = 0;         // the last byte scanned
    bool open_ = false;     // the last line has no line end yet
};

// The first carriage return or line feed at or after p, or end.
const char* FindLineEnd(const char* p, const char* end);

// The line that starts at next, in a text ending at end; next moves to the start of the line
// after it, or becomes null when there is none.
std::string_view TakeLine(const char*& next, const char* end);

// Where the lines of a text start: its first byte, or null for an empty text.
inline const char* FirstLine(std::string_view text) { return text.empty() ? nullptr : text.data(); }

}  // namespace zondar
