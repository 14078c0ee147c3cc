#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_sink.h"

namespace zondar {

// The feature being built: name, name position, point and line records fill it, and the
// geometry record that completes it writes it and clears what it used.
struct FeatureState {
    std::string FeatureCode;
    std::string TextString;
    bool TextPending = false;
    long double TextHeight = 0;
    long double TextAngle = 0;
    int TextPosition = 0;
    std::optional<long double> Rotation;  // none: the symbol stands unturned
    PlanePoint Point;                     // the digitised point of a point or name
    std::vector<PlanePoint> VertexList;
};

}  // namespace zondar
