#pragma once

#include "core/feature_state.h"
#include "core/measure_text.h"

namespace zondar {

// Where a name's text starts: its digitised point moved to the left end of its baseline, from
// its height, angle, digitising position and the length its text measures.
PlanePoint PlaceText(const FeatureState& name, MeasureText& measure);

}  // namespace zondar
