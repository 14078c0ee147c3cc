#include "dxf/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zondar {

namespace {

using u128 = unsigned __int128;

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint32_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// 10^0 to 10^19: every power of ten below 2^64.
constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

// product * 2^-shift rounded half away from zero (the sign is written apart): half a unit of
// the last place is added before the shift. The one rounding rule of every number written;
// the callers keep product + half below the type's limit.
template <typename Unsigned>
[[gnu::always_inline]] inline Unsigned ShiftRounded(Unsigned product, int shift) {
    return (product + (Unsigned{1} << (shift - 1))) >> shift;
}

// Appends mantissa * 2^-shift, rounded half away from zero to `decimals` places.
// Returns false when the value is too large for 128-bit arithmetic.
bool AppendScaled(std::string& out, bool negative, std::uint64_t mantissa, int shift,
                  int decimals) {
    const std::uint32_t scale = kScale[decimals];
    u128 scaled;
    if (shift <= 0) {
        if (shift < -40) return false;
        scaled = (static_cast<u128>(mantissa) << -shift) * scale;
    } else if (shift >= 100) {
        scaled = 0;  // far below half a unit of the last place
    } else {
        // Below 2^64 times 10^6, the product and its half unit stay far below 2^128.
        scaled = ShiftRounded(static_cast<u128>(mantissa) * scale, shift);
    }

    // Digits are written backwards from the end of a local buffer, two at a time, then
    // appended at once.
    char text[64];
    char* p = text + sizeof text;
    if (scaled <= UINT64_MAX) {
        // Extents, heights and angles fit in 64 bits, where division is cheap.
        std::uint64_t whole = static_cast<std::uint64_t>(scaled) / scale;
        std::uint32_t fraction =
            static_cast<std::uint32_t>(static_cast<std::uint64_t>(scaled) % scale);
        int left = decimals;
        for (; left >= 2; left -= 2, fraction /= 100) {
            p -= 2;
            std::memcpy(p, kDigitPairs + 2 * (fraction % 100), 2);
        }
        if (left == 1) *--p = static_cast<char>('0' + fraction % 10);
        if (decimals > 0) *--p = '.';
        while (whole >= 100) {
            p -= 2;
            std::memcpy(p, kDigitPairs + 2 * (whole % 100), 2);
            whole /= 100;
        }
        if (whole >= 10) {
            p -= 2;
            std::memcpy(p, kDigitPairs + 2 * whole, 2);
        } else {
            *--p = static_cast<char>('0' + whole);
        }
    } else {
        u128 whole = scaled / scale;
        std::uint32_t fraction = static_cast<std::uint32_t>(scaled % scale);
        for (int i = 0; i < decimals; ++i, fraction /= 10)
            *--p = static_cast<char>('0' + fraction % 10);
        if (decimals > 0) *--p = '.';
        do {
            *--p = static_cast<char>('0' + static_cast<int>(whole % 10));
            whole /= 10;
        } while (whole != 0);
    }
    if (negative && scaled != 0) *--p = '-';
    out.append(p, static_cast<std::size_t>(text + sizeof text - p));
    return true;
}

// Appends mantissa * 2^exponent, a whole number too large for AppendScaled, and `decimals`
// zeros. The digits come from our own arithmetic because the C library's conversion writes the
// locale's decimal point, which in the window is the one of the user's language.
void AppendLargeWhole(std::string& out, bool negative, std::uint64_t mantissa, int exponent,
                      int decimals) {
    // Base 10^9 limbs, least significant first; the largest long double has 4933 digits.
    constexpr std::uint32_t kLimbBase = 1000000000;
    std::uint32_t limbs[560];
    int count = 0;
    for (; mantissa != 0; mantissa /= kLimbBase)
        limbs[count++] = static_cast<std::uint32_t>(mantissa % kLimbBase);
    while (exponent > 0) {
        // 2^29 times a limb plus the carry stays below 2^64.
        const int step = exponent < 29 ? exponent : 29;
        exponent -= step;
        std::uint64_t carry = 0;
        for (int i = 0; i < count; ++i) {
            const std::uint64_t product = (std::uint64_t{limbs[i]} << step) + carry;
            limbs[i] = static_cast<std::uint32_t>(product % kLimbBase);
            carry = product / kLimbBase;
        }
        if (carry != 0) limbs[count++] = static_cast<std::uint32_t>(carry);
    }
    if (negative) out += '-';
    out += std::to_string(limbs[count - 1]);
    for (int i = count - 2; i >= 0; --i) {
        char group[9];
        std::uint32_t limb = limbs[i];
        for (int j = 8; j >= 0; --j, limb /= 10) group[j] = static_cast<char>('0' + limb % 10);
        out.append(group, sizeof group);
    }
    if (decimals > 0) {
        out += '.';
        out.append(static_cast<std::size_t>(decimals), '0');
    }
}

void AppendNonFinite(std::string& out, long double value) {
    if (std::isnan(value))
        out += "NAN";
    else
        out += value < 0 ? "-INF" : "INF";
}

void AppendLongDouble(std::string& out, long double value, int decimals) {
    if (!std::isfinite(value)) {
        AppendNonFinite(out, value);
        return;
    }
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);
    if (magnitude == 0) {
        AppendScaled(out, false, 0, 0, decimals);
        return;
    }
    int exponent = 0;
    const long double fraction = std::frexp(magnitude, &exponent);  // [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    if (!AppendScaled(out, negative, mantissa, 64 - exponent, decimals)) {
        // So large that it is a whole number, with nothing to round.
        AppendLargeWhole(out, negative, mantissa, exponent - 64, decimals);
    }
}

// The eight decimal digits of a value below 10^8, one a byte from 0 to 9, the first digit in
// the lowest byte: two halves of four digits split into pairs and then into digits, every lane
// at once, by multiplications that divide exactly for these ranges (by 100 below 10^4, by 10
// below 100).
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint64_t value) {
    const std::uint64_t high = value / 10000;
    std::uint64_t x = high | ((value - high * 10000) << 32);
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007F;
    x = ((x - hundreds * 100) << 16) | hundreds;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000F;
    return ((x - tens * 10) << 8) | tens;
}

constexpr std::uint64_t kZeroCharacters = 0x3030303030303030;  // '0' in every byte

// The double's value beyond the fast path of WriteFixed2: subnormal, too large for 64 bits
// after scaling, or not finite. Kept apart so that the fast path needs no stack frame.
[[gnu::noinline]] void AppendFixed2Rare(std::string& out, double value, std::uint64_t bits,
                                        int biased) {
    const bool negative = (bits >> 63) != 0;
    if (biased == 0x7ff) {
        AppendNonFinite(out, value);
        return;
    }
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;  // subnormal
    } else {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    if (!AppendScaled(out, negative, mantissa, -exponent, 2)) AppendLongDouble(out, value, 2);
}

// Subnormal, huge or not finite: rare enough for the general path and a copy.
[[gnu::noinline]] char* WriteFixed2Rare(char* out, double value, std::uint64_t bits, int biased) {
    std::string text;
    AppendFixed2Rare(text, value, bits, biased);
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The "0.00" form of scaled hundredths, without a sign, written at out; returns its end.
[[gnu::always_inline]] inline char* WriteHundredthsMagnitude(char* out, std::uint64_t scaled) {
    if constexpr (std::endian::native == std::endian::little) {
        // Every coordinate of the National Grid: its digits made eight at a time, the
        // leading zeros shifted out, each piece stored in one move where the room allows.
        if (scaled < 100000000) {
            const std::uint64_t digits = EightDigits(scaled);
            const int zeros = digits == 0 ? 5 : std::min(std::countr_zero(digits) / 8, 5);
            const std::uint64_t text = digits | kZeroCharacters;
            const std::uint64_t whole = text >> (8 * zeros);
            std::memcpy(out, &whole, 8);
            out += 6 - zeros;
            *out = '.';
            const auto decimals = static_cast<std::uint16_t>(text >> 48);
            std::memcpy(out + 1, &decimals, 2);
            return out + 3;
        }
        if (scaled < 10000000000000000) {
            const std::uint64_t high = scaled / 100000000;
            const std::uint64_t highDigits = EightDigits(high);  // not all zeros
            const std::uint64_t highText =
                (highDigits | kZeroCharacters) >> (std::countr_zero(highDigits) / 8 * 8);
            std::memcpy(out, &highText, 8);
            out += 8 - std::countr_zero(highDigits) / 8;
            const std::uint64_t low = EightDigits(scaled - high * 100000000) | kZeroCharacters;
            std::memcpy(out, &low, 8);
            out[6] = '.';
            const auto decimals = static_cast<std::uint16_t>(low >> 48);
            std::memcpy(out + 7, &decimals, 2);
            return out + 9;
        }
    }
    std::uint64_t whole = scaled / 100;
    // The length is known before the digits, which are then written from the last one.
    int digits = 1;
    while (digits < 20 && whole >= kPowersOfTen[static_cast<std::size_t>(digits)]) ++digits;
    char* const end = out + digits + 3;
    char* p = end - 2;
    std::memcpy(p, kDigitPairs + 2 * (scaled - whole * 100), 2);
    *--p = '.';
    while (whole >= 100) {
        const std::uint64_t next = whole / 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (whole - next * 100), 2);
        whole = next;
    }
    if (whole >= 10) {
        std::memcpy(p - 2, kDigitPairs + 2 * whole, 2);
    } else {
        p[-1] = static_cast<char>('0' + whole);
    }
    return end;
}

}  // namespace

std::string FormatFixed(long double value, int decimals) {
    std::string out;
    if (decimals < 0) decimals = 0;
    if (decimals > 6) decimals = 6;
    AppendLongDouble(out, value, decimals);
    return out;
}

char* WriteFixed2(char* out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const int shift = 1075 - biased;
    if (biased != 0 && shift > 0 && shift < 64) {
        // Every coordinate of a tile lands here: 53 bits times 100 fit in 64, and dividing by
        // the constant 100 costs a multiplication.
        const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                     << 52;
        // Below 2^60 + 2^62, the product and its half unit cannot overflow.
        const std::uint64_t scaled = ShiftRounded(mantissa * 100, shift);
        if ((bits >> 63) != 0 && scaled != 0) *out++ = '-';
        return WriteHundredthsMagnitude(out, scaled);
    }
    return WriteFixed2Rare(out, value, bits, biased);
}

char* WriteHundredths(char* out, std::int64_t hundredths) {
    if (hundredths < 0) *out++ = '-';
    // The magnitude of the most negative value is 2^63, which still fits unsigned.
    const std::uint64_t magnitude = hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths)
                                                   : static_cast<std::uint64_t>(hundredths);
    return WriteHundredthsMagnitude(out, magnitude);
}

}  // namespace zondar
