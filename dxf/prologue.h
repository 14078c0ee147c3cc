#pragma once

#include "core/translation_state.h"

namespace zondar {

// Writes the HEADER, TABLES and BLOCKS sections to state.DxfOut, from the extents and limits
// and the naming style of the file being translated.
void WritePrologue(TranslationState& state);

// The part of the prologue before the BLOCKS section: HEADER and TABLES.
void WriteHeaderAndTables(TranslationState& state);

}  // namespace zondar
