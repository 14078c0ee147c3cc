#pragma once

#include <string>
#include <string_view>

#include "drawing/drawing_sink.h"
#include "ntf/ntf_errors.h"
#include "ntf/section_header.h"

namespace zondar {

// A section header whose survey scale is none of 1:1250, 1:2500 and 10000: the tile size and
// symbol scale would be unknown.
class UnknownScaleError : public NtfExplainedError {
public:
    using NtfExplainedError::NtfExplainedError;
};

// What the survey scale makes of a tile: the square it covers from its origin, as the
// drawing's extents and limits, and the factor by which its symbols are inserted.
struct TileSquare {
    DrawingExtents Extents;
    double SymbolScale = 0;
};

// Raises UnknownScaleError for a scale other than 1250, 2500 and 10000.
TileSquare TileSquareOf(const SectionHeader& header);

// What the user is told of a tile that cannot be read at a line (counted from 1): the line,
// and for a scale without a tile size, the scale.
std::string ReadingErrorMessage(const NtfFormatError& error, int lineNumber);

}  // namespace zondar
