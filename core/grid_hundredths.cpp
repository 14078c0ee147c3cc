#include "core/grid_hundredths.h"

#include <cmath>

namespace zondar {

namespace {

// A value's whole number of hundredths, when it is one within `tolerance` hundredths and no
// larger than `limit`.
bool WholeHundredths(long double value, long double tolerance, std::int64_t limit,
                     std::int64_t& hundredths) {
    const long double scaled = value * 100;
    if (!std::isfinite(scaled) || std::fabs(scaled) > static_cast<long double>(limit)) return false;
    const long double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) > tolerance) return false;
    hundredths = static_cast<std::int64_t>(nearest);
    return true;
}

}  // namespace

// The bounds keep the doubles' error far below half a hundredth: a field is below 10^6, the
// multiplier within 10^-14 of its hundredths and at most 100, so the product is below 10^8
// and off by less than 10^-7; an origin within 10^-8 of its hundredths and below 2^40
// hundredths leaves a sum below 1.2 × 10^10 metres, which two roundings to a double and one
// to a long double put off by less than 3 × 10^-6. The sum is thus within a millionth or so
// of its whole hundredth, far from the half hundredths where the rounding could go either way.
GridHundredths::GridHundredths(const SectionHeader& header) {
    constexpr std::int64_t kLargestOrigin = std::int64_t{1} << 40;
    usable_ = WholeHundredths(header.XYMult, 1e-12L, 10000, multiplier_) && multiplier_ >= 1 &&
              WholeHundredths(header.XOrigin, 1e-6L, kLargestOrigin, xOrigin_) &&
              WholeHundredths(header.YOrigin, 1e-6L, kLargestOrigin, yOrigin_);
}

}  // namespace zondar
