#pragma once

namespace zondar::window {

// The largest side of a picture saved from the preview: large enough for a poster, small
// enough that the picture (four bytes a pixel) fits in memory.
inline constexpr int kLargestPictureSide = 8000;

// A side of a picture kept in the proportions of the view it shows: the other side for one
// side of `side` pixels, when the view is `viewSide` by `viewOther`; never less than 1 or more
// than `largest`.
int ProportionalSide(int side, int viewSide, int viewOther, int largest);

}  // namespace zondar::window
