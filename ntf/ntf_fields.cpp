#include "ntf/ntf_fields.h"

#include <charconv>
#include <cstdint>
#include <string>
#if defined(__MINGW32__)
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#endif

#include "compat/std_compat.h"
#include "ntf/ntf_errors.h"

namespace zondar {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void NotANumber(std::string_view field) {
    throw NtfFormatError("'" + std::string(field) + "' is not a valid number");
}

// Strips the blanks around a number and checks its form: [sign] digits [. digits]
// [exponent], with at least one digit in the mantissa. Returns the text without a plus sign,
// which from_chars does not take.
std::string_view CheckedNumberText(std::string_view field) {
    std::size_t begin = 0;
    std::size_t end = field.size();
    while (begin < end && field[begin] == ' ') ++begin;
    while (end > begin && field[end - 1] == ' ') --end;
    std::string_view text = field.substr(begin, end - begin);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t signEnd = i;
    int mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) NotANumber(field);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        int exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) NotANumber(field);
    }
    if (i != text.size()) NotANumber(field);
    if (signEnd == 1 && text[0] == '+') text.remove_prefix(1);
    return text;
}

template <typename Real>
Real ConvertNumber(std::string_view field) {
    std::string_view text = CheckedNumberText(field);
    Real value{};
    auto [end, error] = compat::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) NotANumber(field);
    return value;
}

#if defined(__MINGW32__)
// MinGW's from_chars for long double goes through double and drops the bits that Linux reads
// into the 80-bit value, so a drawing could differ in its last digit; its strtold reads them
// all. It takes the locale's decimal point, which replaces the full stop of the checked text.
template <>
long double ConvertNumber<long double>(std::string_view field) {
    std::string text(CheckedNumberText(field));
    const char* point = std::localeconv()->decimal_point;
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos && point != nullptr && std::strcmp(point, ".") != 0) {
        text.replace(dot, 1, point);
    }
    errno = 0;
    char* end = nullptr;
    const long double value = std::strtold(text.c_str(), &end);
    // Out of range is no number, as from_chars has it.
    if (errno == ERANGE || end != text.c_str() + text.size()) NotANumber(field);
    return value;
}
#endif

}  // namespace

long double ReadNumber(std::string_view field) {
    // Heights, angles and rotations are plain digits: their whole number converts exactly, to
    // what the parser would give, without it.
    if (!field.empty() && field.size() <= 18) {
        std::uint64_t value = 0;
        bool plain = true;
        for (char c : field) {
            if (!IsDigit(c)) {
                plain = false;
                break;
            }
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (plain) return static_cast<long double>(value);
    }
    return ConvertNumber<long double>(field);
}

double ReadCoordinateOtherwise(std::string_view field) {
    if (!field.empty() && field.size() <= 15) {
        std::int64_t value = 0;
        bool plain = true;
        for (char c : field) {
            if (!IsDigit(c)) {
                plain = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (plain) return static_cast<double>(value);
    }
    return ConvertNumber<double>(field);
}

int ReadInteger(std::string_view field) {
    // Counts and lengths are a few plain digits, which cannot leave 32 bits below ten of them.
    if (!field.empty() && field.size() <= 9) {
        int value = 0;
        std::size_t k = 0;
        for (; k < field.size() && IsDigit(field[k]); ++k) value = value * 10 + (field[k] - '0');
        if (k == field.size()) return value;
    }
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    if (i == field.size()) NotANumber(field);
    std::int64_t value = 0;
    for (; i < field.size(); ++i) {
        if (!IsDigit(field[i])) NotANumber(field);
        value = value * 10 + (field[i] - '0');
        if (value > 2147483648LL) NotANumber(field);
    }
    if (negative) value = -value;
    if (value > 2147483647LL) NotANumber(field);
    return static_cast<int>(value);
}

}  // namespace zondar
