#pragma once

#include <string>

#include "dxf/dxf_writer.h"

namespace zondar {

// Writes the BLOCKS section: the 34 symbol blocks that point features insert.
void WriteBlocks(DxfWriter& out);

// The BLOCKS section's text, the same in every drawing: made once, then copied into each, where
// in a batch of small tiles it is a third of the drawing.
const std::string& BlocksSection();

}  // namespace zondar
