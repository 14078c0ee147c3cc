#pragma once

#include <array>
#include <string_view>

namespace zondar {

// Which point of the drawing extents a header variable carries, if any.
enum class HeaderPoint { kNone, kExtMin, kExtMax, kLimMin, kLimMax };

// One variable of the HEADER section. A variable that carries a point writes its X and Y as
// " 10" and " 20" pairs; any other writes the one fixed pair below.
struct HeaderVariable {
    std::string_view name;  // "$ACADVER"
    HeaderPoint point;
    std::string_view code;  // group code line of the fixed value
    std::string_view value;
};

inline constexpr int kHeaderVariableCount = 20;
extern const std::array<HeaderVariable, kHeaderVariableCount> kHeaderVariables;

// One entry of the LTYPE table; elements are dash (positive), gap (negative) or dot (zero).
struct LinetypeRow {
    std::string_view name;
    std::string_view description;
    std::string_view patternLength;
    int elementCount;
    std::array<std::string_view, 2> elements;
};

inline constexpr int kLinetypeCount = 4;
extern const std::array<LinetypeRow, kLinetypeCount> kLinetypeTable;

// One entry of the STYLE table.
struct StyleRow {
    std::string_view name;
    std::string_view fontFile;
};

inline constexpr int kStyleCount = 2;
extern const std::array<StyleRow, kStyleCount> kStyleTable;

// The maximum entry counts that the table headers declare; readers take them as room to
// reserve, so they need not match the entries that follow.
inline constexpr int kLinetypeTableCapacity = 5;
inline constexpr int kLayerTableCapacity = 305;
inline constexpr int kStyleTableCapacity = 5;

}  // namespace zondar
