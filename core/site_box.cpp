#include "core/site_box.h"

#include <algorithm>

#include "dxf/number_format.h"

namespace zondar {

SiteBox SiteBox::FromCorners(double e0, double n0, double e1, double n1) {
    return {std::min(e0, e1), std::min(n0, n1), std::max(e0, e1), std::max(n0, n1)};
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
