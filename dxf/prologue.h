#pragma once

#include "drawing/drawing_sink.h"
#include "dxf/dxf_writer.h"

namespace zondar {

// Writes the HEADER, TABLES and BLOCKS sections: fixed but for the extents and limits and the
// style of the layer names.
void WritePrologue(DxfWriter& out, const DrawingExtents& extents, LayerNaming naming);

// The part of the prologue before the BLOCKS section: HEADER and TABLES.
void WriteHeaderAndTables(DxfWriter& out, const DrawingExtents& extents, LayerNaming naming);

}  // namespace zondar
