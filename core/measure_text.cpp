#include "core/measure_text.h"

#include "core/font_widths.h"

namespace zondar {

// A bitmap font has no kerning, so a line's width is the sum of its advance widths.
TextExtent FontTableMeasure::Measure(std::string_view text) {
    int width = 0;
    for (char c : text) width += kSansSerif8Widths[static_cast<unsigned char>(c)];
    return {width, kSansSerif8Height};
}

}  // namespace zondar
