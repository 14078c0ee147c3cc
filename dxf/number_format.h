#pragma once

#include <string>

namespace zondar {

// Fixed-point texts with a full stop and a leading minus for negatives, whatever the locale.
// Rounding is half away from zero on the exact binary value, so 1.345 (stored just below)
// gives "1.34" and 0.125 (an exact tie) gives "0.13"; a value that rounds to zero never
// carries a minus sign.
std::string FormatFixed(long double value, int decimals);

// The "0.00" form that coordinates, heights, angles and extents take.
inline std::string FormatFixed2(long double value) { return FormatFixed(value, 2); }

// The same for a double, appended to out without temporaries; the hot path of coordinates.
void AppendFixed2(std::string& out, double value);

}  // namespace zondar
