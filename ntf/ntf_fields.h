#pragma once

#include <string_view>

namespace zondar {

// The text between two 1-based columns of a record, inclusive; shorter or empty where the
// record ends earlier. Taking a field never fails.
inline std::string_view Field(std::string_view record, int first, int last) {
    const auto start = static_cast<std::size_t>(first - 1);
    if (start >= record.size() || last < first) return {};
    return record.substr(start, static_cast<std::size_t>(last - first + 1));
}

// The text from a 1-based column to the end of the record.
inline std::string_view FieldFrom(std::string_view record, int first) {
    const auto start = static_cast<std::size_t>(first - 1);
    if (start >= record.size()) return {};
    return record.substr(start);
}

// A decimal number with blanks allowed before and after it, an optional sign and a full stop
// as decimal separator. An empty field, "inf", "nan", a hexadecimal number or a comma raises
// NtfFormatError.
long double ReadNumber(std::string_view field);
double ReadCoordinate(std::string_view field);

// Decimal digits with an optional sign and blanks only before them, within 32 bits; anything
// else raises NtfFormatError.
int ReadInteger(std::string_view field);

}  // namespace zondar
