#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zondar {

// The text between two 1-based columns of a record, inclusive; shorter or empty where the
// record ends earlier. Taking a field never fails.
inline std::string_view Field(std::string_view record, int first, int last) {
    const auto start = static_cast<std::size_t>(first - 1);
    if (start >= record.size() || last < first) return {};
    return record.substr(start, static_cast<std::size_t>(last - first + 1));
}

// A decimal number with blanks allowed before and after it, an optional sign and a full stop
// as decimal separator. An empty field, "inf", "nan", a hexadecimal number or a comma raises
// NtfFormatError.
long double ReadNumber(std::string_view field);

// The same as a double, for the coordinates of geometry records; any other form than six
// plain digits.
double ReadCoordinateOtherwise(std::string_view field);

// Coordinates are nearly always six plain digits, which are read here without the parser;
// inline, as a tile holds millions of them. False for any other form.
inline bool ReadSixDigits(std::string_view field, std::uint32_t& value) {
    if (field.size() != 6) return false;
    if constexpr (std::endian::native == std::endian::little) {
        // The six digits behind two '0's as one word, the first in the lowest byte, checked
        // and combined a lane at a time: pairs, then fours, then all eight.
        std::uint32_t first;
        std::uint16_t last;
        std::memcpy(&first, field.data(), 4);
        std::memcpy(&last, field.data() + 4, 2);
        const std::uint64_t text =
            ((std::uint64_t{first} | std::uint64_t{last} << 32) << 16) | 0x3030;
        const std::uint64_t nibbles = 0xF0F0F0F0F0F0F0F0;
        if (((text & nibbles) | (((text + 0x0606060606060606) & nibbles) >> 4)) !=
            0x3333333333333333) {
            return false;
        }
        std::uint64_t v = ((text & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
        v = ((v & 0x00FF00FF00FF00FF) * 6553601) >> 16;
        value = static_cast<std::uint32_t>(((v & 0x0000FFFF0000FFFF) * 42949672960001) >> 32);
        return true;
    } else {
        const auto d = [&](std::size_t i) { return static_cast<unsigned>(field[i] - '0'); };
        const unsigned d0 = d(0), d1 = d(1), d2 = d(2), d3 = d(3), d4 = d(4), d5 = d(5);
        if ((d0 > 9) | (d1 > 9) | (d2 > 9) | (d3 > 9) | (d4 > 9) | (d5 > 9)) return false;
        value = ((((d0 * 10 + d1) * 10 + d2) * 10 + d3) * 10 + d4) * 10 + d5;
        return true;
    }
}

// A coordinate as a double: six plain digits exactly, any other form through the parser.
inline double ReadCoordinate(std::string_view field) {
    std::uint32_t value;
    if (ReadSixDigits(field, value)) return static_cast<double>(value);
    return ReadCoordinateOtherwise(field);
}

// Decimal digits with an optional sign and blanks only before them, within 32 bits; anything
// else raises NtfFormatError.
int ReadInteger(std::string_view field);

}  // namespace zondar
