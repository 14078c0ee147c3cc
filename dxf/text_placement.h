#pragma once

#include "core/translation_state.h"
#include "dxf/measure_text.h"

namespace zondar {

// Moves PointX and PointY from the digitised point of a name to the left end of its baseline,
// from its height, angle, digitising position and the length its text measures.
void PlaceText(TranslationState& state, MeasureText& measure);

}  // namespace zondar
