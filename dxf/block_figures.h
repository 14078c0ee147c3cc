#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "drawing/drawing_sink.h"

namespace zondar {

// A run of points of a symbol in block units, drawn as one line: a LINE, or an ARC, CIRCLE
// or POLYLINE with its curves taken as chords no more than a few degrees apart.
struct BlockStroke {
    std::vector<PlanePoint> points;
    double width = 0;  // a polyline's width in block units; 0 for a line of no width
};

// A symbol block as a painter wants it: the same geometry that the BLOCKS section writes, in
// numbers rather than the texts of the file.
struct BlockFigure {
    std::string_view name;
    std::vector<BlockStroke> strokes;
};

// The figures of every block, in the order of the section; made once and kept.
std::span<const BlockFigure> BlockFigures();

}  // namespace zondar
