#pragma once

#include <string_view>

namespace zondar {

struct TextExtent {
    int width = 0;   // pixels
    int height = 0;  // pixels
};

// Measures a text as drawn on one line in 8-point "MS Sans Serif" at 96 dots per inch.
class MeasureText {
public:
    virtual ~MeasureText() = default;
    virtual TextExtent Measure(std::string_view text) = 0;
};

// The metrics of the 8-point strike of the bitmap font, from a table built into the
// program, so that every machine places texts alike whatever fonts it has.
class FontTableMeasure : public MeasureText {
public:
    TextExtent Measure(std::string_view text) override;
};

}  // namespace zondar
