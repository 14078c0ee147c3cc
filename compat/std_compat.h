#pragma once

// What some standard libraries still lack, with the results of those that have it: Emscripten's
// libc++ has no std::make_unique_for_overwrite and no std::from_chars or std::to_chars for
// floating point. Where the library has them they are used as they are; elsewhere the portable
// forms below, which give the same bytes (the browser build's tests compare them). Includes
// nothing of ours, so reading and writing may both use it.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace zondar::compat {

// The forms for a library without its own; always compiled, so they are tested everywhere.
namespace portable {

// An array whose elements are not initialised, as std::make_unique_for_overwrite<T[]> makes it.
template <typename T>
requires std::is_unbounded_array_v<T> std::unique_ptr<T> make_unique_for_overwrite(
    std::size_t size) {
    return std::unique_ptr<T>(new std::remove_extent_t<T>[size]);
}

// std::from_chars's general format for double and long double: an optional minus sign, digits
// with an optional point, an optional exponent, or "inf", "infinity", "nan"; no leading blank,
// no plus sign and no hexadecimal, which strtod would take. The C library's strtod reads with a
// full stop whatever the locale in the libraries this serves (musl), and rounds correctly.
template <typename Real>
requires std::is_floating_point_v<Real> std::from_chars_result from_chars(const char* first,
                                                                          const char* last,
                                                                          Real& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool digitsOrPoint = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
    const bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (!digitsOrPoint && !word) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // "0x1p3" is 0 followed by other text for from_chars.
    const std::size_t signLength = static_cast<std::size_t>(p - first);
    if (text.size() > signLength + 1 && text[signLength] == '0' &&
        (text[signLength + 1] == 'x' || text[signLength + 1] == 'X')) {
        text.resize(signLength + 1);
    }
    errno = 0;
    char* end = nullptr;
    Real parsed;
    if constexpr (std::is_same_v<Real, float>) {
        parsed = std::strtof(text.c_str(), &end);
    } else if constexpr (std::is_same_v<Real, double>) {
        parsed = std::strtod(text.c_str(), &end);
    } else {
        parsed = std::strtold(text.c_str(), &end);
    }
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

namespace detail {

inline bool RoundTrips(const char* text, double value) {
    return std::strtod(text, nullptr) == value;
}

// The shortest digits that read back as `value` (finite, positive), and the decimal exponent
// of the first: value ~ d.ddd x 10^exponent. Among the shortest, the nearest, as printf rounds.
inline void ShortestDigits(double value, std::string& digits, int& exponent) {
    char text[40];
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, value);
        if (RoundTrips(text, value)) break;
        // The nearest number of this many digits may fall outside the narrower side of a power
        // of two while its neighbour on the wider side reads back.
        char* e = std::strchr(text, 'e');
        const double printed = std::strtod(text, nullptr);
        char neighbour[40];
        std::string mantissa(text, static_cast<std::size_t>(e - text));
        std::string changed = mantissa;
        int i = static_cast<int>(changed.size()) - 1;
        bool carryOut = false;
        if (printed < value) {
            for (;; --i) {
                if (i < 0) {
                    carryOut = true;
                    break;
                }
                if (changed[static_cast<std::size_t>(i)] == '.') continue;
                if (changed[static_cast<std::size_t>(i)] != '9') {
                    ++changed[static_cast<std::size_t>(i)];
                    break;
                }
                changed[static_cast<std::size_t>(i)] = '0';
            }
        } else {
            for (;; --i) {
                if (i < 0 || (i == 0 && changed[0] == '1' && changed.size() == 1)) {
                    carryOut = true;
                    break;
                }
                if (changed[static_cast<std::size_t>(i)] == '.') continue;
                if (changed[static_cast<std::size_t>(i)] != '0') {
                    --changed[static_cast<std::size_t>(i)];
                    break;
                }
                changed[static_cast<std::size_t>(i)] = '9';
            }
            if (changed[0] == '0') carryOut = true;
        }
        if (!carryOut) {
            std::snprintf(neighbour, sizeof neighbour, "%s%s", changed.c_str(), e);
            if (RoundTrips(neighbour, value)) {
                std::memcpy(text, neighbour, std::strlen(neighbour) + 1);
                break;
            }
        }
    }
    const char* e = std::strchr(text, 'e');
    digits.clear();
    for (const char* c = text; c != e; ++c) {
        if (*c != '.') digits += *c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

}  // namespace detail

// std::to_chars(first, last, double): the shortest text that reads back as the value, fixed or
// scientific, whichever is shorter, fixed when both are as long.
inline std::to_chars_result to_chars(char* first, char* last, double value) {
    std::string text;
    if (std::signbit(value)) text += '-';
    const double magnitude = std::abs(value);
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else if (magnitude == 0) {
        text += '0';
    } else {
        std::string digits;
        int exponent = 0;
        detail::ShortestDigits(magnitude, digits, exponent);
        const int count = static_cast<int>(digits.size());
        std::string scientific = digits.substr(0, 1);
        if (count > 1) scientific += "." + digits.substr(1);
        char power[16];
        std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += power;
        std::string fixed;
        if (exponent >= 0) {
            if (count <= exponent + 1) {
                // A whole number: of the texts of its length, the exact value is the nearest.
                char whole[320];
                std::snprintf(whole, sizeof whole, "%.0f", magnitude);
                fixed = whole;
            } else {
                fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                        digits.substr(static_cast<std::size_t>(exponent + 1));
            }
        } else {
            fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    if (text.size() > static_cast<std::size_t>(last - first)) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace portable

#if defined(__cpp_lib_smart_ptr_for_overwrite)
using std::make_unique_for_overwrite;
#else
using portable::make_unique_for_overwrite;
#endif

// Whole numbers have std's own everywhere.
using std::from_chars;
using std::to_chars;
#if !defined(__cpp_lib_to_chars)
using portable::from_chars;
using portable::to_chars;
#endif

}  // namespace zondar::compat
