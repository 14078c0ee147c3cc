#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zondar {

// Fixed-point texts with a full stop and a leading minus for negatives, whatever the locale.
// Rounding is half away from zero on the exact binary value, so 1.345 (stored just below)
// gives "1.34" and 0.125 (an exact tie) gives "0.13"; a value that rounds to zero never
// carries a minus sign.
std::string FormatFixed(long double value, int decimals);

// The longest text WriteFixed2 writes: a minus, the 309 digits of the largest double, ".00".
inline constexpr std::size_t kFixed2MaxSize = 320;

// The "0.00" form of a double, the same text as FormatFixed(value, 2), written at out, which has
// room for kFixed2MaxSize bytes; returns the end of the text. Bytes of the room behind it may
// have been overwritten. The hot path of coordinates, straight into the output buffer.
char* WriteFixed2(char* out, double value);

// The "0.00" form of a whole number of hundredths, the same text as WriteFixed2 writes for
// the double nearest to it; at out, which has room for kFixed2MaxSize bytes.
char* WriteHundredths(char* out, std::int64_t hundredths);

}  // namespace zondar
