#include "ntf/ntf_lines.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zondar {

// Sixteen bytes at a time where the processor allows, since this runs over every byte of a
// tile.
const char* FindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, carriageReturn), _mm_cmpeq_epi8(chunk, lineFeed)));
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n') ++p;
    return p;
}

std::string_view BeforeNul(std::string_view text) {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    if (nul == nullptr) return text;
    return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
}

// Every line feed ends a line, and so does every carriage return not followed by one; that is,
// the line ends are the line feeds and the carriage returns less the pairs of both. A pair is
// found at its line feed by looking one byte back, which lets a pair span two pieces.
std::size_t LineCounter::Scan(const char* piece, std::size_t size) {
    if (size == 0) return 0;
    const char* p = piece;
    const char* const end = piece + size;
    std::size_t ends = 0;
    char before = last_;
    // The first byte looks back at the piece before, which may be gone.
    const auto scanOne = [&](char c) {
        if (c == '\n') {
            if (before != '\r') ++ends;
        } else if (c == '\r') {
            ++ends;
        }
        before = c;
    };
    if (*p == '\0') return 0;
    scanOne(*p++);
#if defined(__SSE2__)
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    // Each byte lane counts the line ends it sees, at most one a chunk, up to 255 chunks
    // before the lanes are added up. A chunk with a NUL in it is left to the loop below.
    bool nul = false;
    while (!nul && end - p >= 16) {
        __m128i lanes = zero;
        for (int chunks = 0; chunks < 255 && end - p >= 16; ++chunks, p += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, zero)) != 0) {
                nul = true;
                break;
            }
            const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
            const __m128i feeds = _mm_cmpeq_epi8(chunk, lineFeed);
            const __m128i pairs = _mm_and_si128(feeds, _mm_cmpeq_epi8(previous, carriageReturn));
            const __m128i lineEnds =
                _mm_andnot_si128(pairs, _mm_or_si128(feeds, _mm_cmpeq_epi8(chunk, carriageReturn)));
            lanes = _mm_sub_epi8(lanes, lineEnds);  // a match is -1
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        ends += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
    if (p > piece + 1) before = p[-1];
#endif
    for (; p < end && *p != '\0'; ++p) scanOne(*p);
    ends_ += ends;
    last_ = before;
    open_ = before != '\r' && before != '\n';
    return static_cast<std::size_t>(p - piece);
}

std::size_t CountLines(std::string_view text) {
    LineCounter counter;
    counter.Scan(text.data(), text.size());
    return counter.Lines();
}

std::string_view TakeLine(const char*& next, const char* end) {
    const char* start = next;
    const char* lineEnd = FindLineEnd(start, end);
    const char* after = lineEnd;
    if (lineEnd < end) {
        after += (lineEnd[0] == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') ? 2 : 1;
    }
    next = after < end ? after : nullptr;
    return {start, static_cast<std::size_t>(lineEnd - start)};
}

}  // namespace zondar
