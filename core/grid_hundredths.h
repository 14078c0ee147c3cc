#pragma once

#include <cstdint>
#include <string_view>

#include "drawing/drawing_sink.h"
#include "ntf/ntf_fields.h"
#include "ntf/section_header.h"

namespace zondar {

// The points of a tile in whole hundredths of a metre, when its section header allows: an
// origin of whole hundredths and a multiplier of 0.01, 0.02, ... 100.00, as every Land-Line
// header has. A point computed in doubles, origin + multiplier × field, then lies within a
// millionth of a metre of a whole hundredth and is written as that hundredth; the hundredth
// is found by two integer operations instead, and written without the double's conversion.
class GridHundredths {
public:
    explicit GridHundredths(const SectionHeader& header);

    bool Usable() const { return usable_; }

    // The point of two coordinate fields of six plain digits; false for any other form, which
    // goes the way of doubles.
    [[gnu::always_inline]] bool Convert(std::string_view xField, std::string_view yField,
                                        HundredthsPoint& point) const {
        std::uint32_t x;
        std::uint32_t y;
        if (!ReadSixDigits(xField, x) || !ReadSixDigits(yField, y)) return false;
        point = {xOrigin_ + multiplier_ * x, yOrigin_ + multiplier_ * y};
        return true;
    }

private:
    bool usable_ = false;
    std::int64_t xOrigin_ = 0;
    std::int64_t yOrigin_ = 0;
    std::int64_t multiplier_ = 0;
};

}  // namespace zondar
