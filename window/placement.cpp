#include "window/placement.h"

#include <algorithm>

namespace zondar::window {

namespace {

// The start of a span of `size` centred on [ownerStart, ownerStart + ownerSize), within
// [areaStart, areaStart + areaSize) as far as it fits.
int Centred(int ownerStart, int ownerSize, int size, int areaStart, int areaSize) {
    const int centred = ownerStart + (ownerSize - size) / 2;
    return std::max(areaStart, std::min(centred, areaStart + areaSize - size));
}

}  // namespace

ScreenRect CentredOn(const ScreenRect& owner, int width, int height, const ScreenRect& workArea) {
    return {Centred(owner.Left, owner.Width, width, workArea.Left, workArea.Width),
            Centred(owner.Top, owner.Height, height, workArea.Top, workArea.Height), width, height};
}

}  // namespace zondar::window
