#include "core/site_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dxf/number_format.h"

namespace zondar {

SiteBox SiteBox::FromCorners(double e0, double n0, double e1, double n1) {
    return {std::min(e0, e1), std::min(n0, n1), std::max(e0, e1), std::max(n0, n1)};
}

namespace {

// The product of a double and 100 needs 60 significant bits: a long double of 64 (x86, MinGW)
// or 113 (a quadruple) holds it exactly, so rounding it rounds the exact binary value, as the
// drawing's number format does (1.345, stored just below, is written 1.34).
static_assert(std::numeric_limits<long double>::digits >= 60);

// A coordinate as a reader of the drawing reads it back: written to the hundredth, then taken
// as the double nearest to that text, which is what dividing the whole hundredths by 100 gives.
double AsWritten(double value) {
    return static_cast<double>(std::round(static_cast<long double>(value) * 100)) / 100;
}

}  // namespace

bool SiteBox::HoldsAsWritten(PlanePoint point) const {
    return Holds({AsWritten(point.x), AsWritten(point.y)});
}

DrawingExtents SiteBox::Extents() const {
    DrawingExtents extents;
    extents.ExtMin = {West, South};
    extents.ExtMax = {East, North};
    extents.LimMin = extents.ExtMin;
    extents.LimMax = extents.ExtMax;
    return extents;
}

namespace {

// A metre value without the zeros of hundredths it does not have: 530100, 530100.5.
std::string Metres(double value) {
    std::string text = FormatFixed(value, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

}  // namespace

std::string SiteBox::Text() const {
    return Metres(West) + "," + Metres(South) + "," + Metres(East) + "," + Metres(North);
}

}  // namespace zondar
