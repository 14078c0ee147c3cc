/*
 * Scales one side in the view's proportion, rounded and clamped to 1..largest; a view side of zero
 * or less gives the view's other side, clamped.
 */
#include "window/picture_size.h"

#include <algorithm>
#include <cmath>

namespace zondar::window {

int ProportionalSide(int side, int viewSide, int viewOther, int largest) {
    if (viewSide <= 0) return std::clamp(viewOther, 1, largest);
    const long long other = std::llround(double(side) * viewOther / viewSide);
    return static_cast<int>(std::clamp<long long>(other, 1, largest));
}

}  // namespace zondar::window
