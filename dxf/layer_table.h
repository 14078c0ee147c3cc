#pragma once

#include <array>
#include <string_view>

namespace zondar {

struct LayerRow {
    std::string_view standardName;     // "G801" and the feature code
    std::string_view descriptiveName;  // the name of the descriptive style
    int colour;                        // colour index
    std::string_view linetype;
};

inline constexpr int kLayerCount = 69;
extern const std::array<LayerRow, kLayerCount> kLayerTable;

}  // namespace zondar
