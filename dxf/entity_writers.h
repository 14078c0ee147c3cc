#pragma once

#include "core/status_display.h"
#include "core/translation_state.h"
#include "dxf/dxf_writer.h"
#include "dxf/measure_text.h"

namespace zondar {

// Opens the ENTITIES section.
void BeginEntities(DxfWriter& out);

// One entity per completed feature, on the layer its feature code names. Each writer leaves
// the layer name in FeatureCode and counts the entity, showing the count on every tenth.
void WritePolyline(TranslationState& state, StatusDisplay& display);
void WriteInsert(TranslationState& state, StatusDisplay& display);
void WritePoint(TranslationState& state, StatusDisplay& display);
void WriteText(TranslationState& state, StatusDisplay& display, MeasureText& measure);

// Ends the ENTITIES section and the file.
void FinishDxf(DxfWriter& out);

}  // namespace zondar
