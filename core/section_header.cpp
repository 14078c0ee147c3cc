/*
 * Decodes a section header record into the translation state. It reads the origin, the scale and
 * the coordinate multiplier from fixed columns, then sets the tile's extents, limits and symbol
 * scale from the survey-scale table. A scale not in the table raises UnknownScaleError.
 */
#include "core/section_header.h"

#include <cmath>
#include <string>

#include "core/ntf_fields.h"
#include "dxf/number_format.h"

namespace zondar {

namespace {

struct SurveyScale {
    long double denominator;
    long double tileSize;  // metres covered by one tile
    const char* symbolScale;
};

// Each row pairs a scale denominator with the side of the tile's square in metres and the symbol
// scale as text: 1:2500 gives a 1000-metre square.
constexpr SurveyScale kSurveyScales[] = {
    {1250, 500, "0.13"},
    {2500, 1000, "0.25"},
    {10000, 5000, "1"},
};

// The scale as a user writes it: 5000 rather than the field's 000005000.
std::string ScaleText(long double scale) {
    // A whole value below 1e15 fits a long long exactly and prints without decimals; any other
    // value keeps two decimals.
    if (scale == std::floor(scale) && std::fabs(scale) < 1e15L) {
        return std::to_string(static_cast<long long>(scale));
    }
    return FormatFixed(scale, 2);
}

}  // namespace

void ReadSectionHeader(TranslationState& state) {
    const std::string_view record = state.CurrentRecord;
    state.XOrigin = ReadNumber(Field(record, 47, 56));
    state.YOrigin = ReadNumber(Field(record, 57, 66));
    state.SourceScale = ReadNumber(Field(record, 179, 187));
    state.XYMult = ReadNumber(Field(record, 21, 30)) / 1000;

    state.ExtMin = {state.XOrigin, state.YOrigin};
    state.LimMin = state.ExtMin;
    for (const SurveyScale& scale : kSurveyScales) {
        if (state.SourceScale == scale.denominator) {
            state.ExtMax = {state.XOrigin + scale.tileSize, state.YOrigin + scale.tileSize};
            state.LimMax = state.ExtMax;
            state.SymbolScale = scale.symbolScale;
            return;
        }
    }
    throw UnknownScaleError("the survey scale " + ScaleText(state.SourceScale) +
                            " is not one of 1250, 2500 and 10000");
}

}  // namespace zondar
