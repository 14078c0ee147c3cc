#include "core/tile_extents.h"

#include <cmath>
#include <string>

#include "dxf/number_format.h"

namespace zondar {

namespace {

struct SurveyScale {
    long double denominator;
    long double tileSize;  // metres covered by one tile
    double symbolScale;
};

constexpr SurveyScale kSurveyScales[] = {
    {1250, 500, 0.13},
    {2500, 1000, 0.25},
    {10000, 5000, 1},
};

// The scale as a user writes it: 5000 rather than the field's 000005000.
std::string ScaleText(long double scale) {
    if (scale == std::floor(scale) && std::fabs(scale) < 1e15L) {
        return std::to_string(static_cast<long long>(scale));
    }
    return FormatFixed(scale, 2);
}

}  // namespace

TileSquare TileSquareOf(const SectionHeader& header) {
    for (const SurveyScale& scale : kSurveyScales) {
        if (header.SourceScale == scale.denominator) {
            TileSquare square;
            square.Extents.ExtMin = {header.XOrigin, header.YOrigin};
            square.Extents.LimMin = square.Extents.ExtMin;
            square.Extents.ExtMax = {header.XOrigin + scale.tileSize,
                                     header.YOrigin + scale.tileSize};
            square.Extents.LimMax = square.Extents.ExtMax;
            square.SymbolScale = scale.symbolScale;
            return square;
        }
    }
    // The field's own text, not the hundreds of digits that a number like 1e300 would print.
    const std::string scale =
        header.SourceScaleText.empty() ? ScaleText(header.SourceScale) : header.SourceScaleText;
    throw UnknownScaleError("the survey scale " + scale + " is not one of 1250, 2500 and 10000");
}

std::string ReadingErrorMessage(const NtfFormatError& error, int lineNumber) {
    std::string message = "Error reading NTF file at line " + std::to_string(lineNumber);
    // An unknown scale or a file that ends too soon is told; other damage the line shows.
    if (dynamic_cast<const NtfExplainedError*>(&error) != nullptr) {
        message += ": ";
        message += error.what();
    }
    return message;
}

}  // namespace zondar
