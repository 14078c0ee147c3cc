#pragma once

#include "dxf/dxf_writer.h"

namespace zondar {

// Writes the BLOCKS section: the 34 symbol blocks that point features insert.
void WriteBlocks(DxfWriter& out);

}  // namespace zondar
