#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "drawing/drawing_sink.h"

namespace zondar {

// What each feature code becomes in a drawing, worked out once per code and naming style. A
// tile uses a few dozen codes for tens of thousands of features, and a batch the same codes in
// every tile, so the translator keeps one cache for all the tiles it runs; it holds nothing of
// any one tile.
class FeatureCodeCache {
public:
    struct Entry {
        std::string layer;
        bool mended = false;     // the code held characters that no layer name may hold
        std::string_view block;  // the symbol block a point of the code inserts, if any
    };

    const Entry& Of(std::string_view code, LayerNaming naming);

private:
    struct CodeHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view code) const {
            return std::hash<std::string_view>{}(code);
        }
    };

    LayerNaming naming_ = LayerNaming::Standard;
    std::unordered_map<std::string, Entry, CodeHash, std::equal_to<>> codes_;
};

}  // namespace zondar
