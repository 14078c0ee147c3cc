#pragma once

#include <string_view>

#include "core/status_display.h"
#include "core/translation_state.h"
#include "dxf/measure_text.h"

namespace zondar {

// Interprets CurrentRecord: name, name position, point and line records build the current
// feature; a geometry record completes it and writes it as a polyline, an insertion or a text.
void InterpretRecord(TranslationState& state, StatusDisplay& display, MeasureText& measure);

// Sets BlockName to the symbol block of FeatureCode; empty when the code has none.
void SelectBlockName(TranslationState& state);

// The symbol block of a four-character feature code, or an empty view.
std::string_view SymbolBlockFor(std::string_view featureCode);

}  // namespace zondar
