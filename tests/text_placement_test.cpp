#include "core/text_placement.h"

#include <gtest/gtest.h>

#include <string>

#include "dxf/number_format.h"
#include "ntf/ntf_errors.h"

namespace zondar {
namespace {

// The general way of writing "0.00".
std::string FormatFixed2(long double value) { return FormatFixed(value, 2); }

// A text of 65 by 13 pixels: a width-to-height ratio of 5.
class FixedMeasure : public MeasureText {
public:
    explicit FixedMeasure(TextExtent extent) : extent_(extent) {}
    TextExtent Measure(std::string_view) override { return extent_; }

private:
    TextExtent extent_;
};

// The start of the text as the drawing writes it.
struct Written {
    std::string x;
    std::string y;
};

Written Place(const FeatureState& name, MeasureText& measure) {
    const PlanePoint start = PlaceText(name, measure);
    return {FormatFixed2(start.x), FormatFixed2(start.y)};
}

struct PlacementCase {
    int position;
    long double angle;
    const char* x;
    const char* y;
};

// Height 2.5 gives a box of 4 units and, at the ratio 5, a length of 20 units.
TEST(TextPlacement, MovesTheDigitisedPointToTheBaselineStart) {
    const PlacementCase cases[] = {
        {0, 0, "100.00", "200.00"},   {1, 0, "100.00", "198.00"},   {2, 0, "100.00", "196.00"},
        {3, 0, "90.00", "200.00"},    {4, 0, "90.00", "198.00"},    {5, 0, "90.00", "196.00"},
        {6, 0, "80.00", "200.00"},    {7, 0, "80.00", "198.00"},    {8, 0, "80.00", "196.00"},
        {8, 90, "104.00", "180.00"},  {4, 90, "102.00", "190.00"},  {2, 90, "104.00", "200.00"},
        {6, 180, "120.00", "200.00"}, {8, 180, "120.00", "204.00"}, {5, 270, "96.00", "210.00"},
        {3, 45, "92.93", "192.93"},   {6, -90, "100.00", "220.00"}, {6, 450, "100.00", "180.00"},
        {9, 0, "100.00", "200.00"},  // no offsets of its own: placed as position 0
    };
    FixedMeasure measure({65, 13});
    for (const PlacementCase& c : cases) {
        FeatureState name;
        name.Point = {100, 200};
        name.TextHeight = 2.5;
        name.TextAngle = c.angle;
        name.TextPosition = c.position;
        name.TextString = "any";
        const Written start = Place(name, measure);
        EXPECT_EQ(start.x, c.x) << "position " << c.position << " angle " << (double)c.angle;
        EXPECT_EQ(start.y, c.y) << "position " << c.position << " angle " << (double)c.angle;
    }
}

TEST(TextPlacement, ZeroHeightOrEmptyTextDoesNotMoveAlongTheBaseline) {
    FixedMeasure empty({0, 13});
    FeatureState name;
    name.Point = {100, 200};
    name.TextHeight = 2.5;
    name.TextPosition = 7;
    Written start = Place(name, empty);
    EXPECT_EQ(start.x, "100.00");
    EXPECT_EQ(start.y, "198.00");

    // A placed name moves on from where the first placement left it.
    name.Point = {100, 198};
    FixedMeasure measure({65, 13});
    name.TextHeight = 0;
    name.TextPosition = 8;
    start = Place(name, measure);
    EXPECT_EQ(start.x, "100.00");
    EXPECT_EQ(start.y, "198.00");
}

TEST(TextPlacement, LongerTextsShiftFurtherWithTheBuiltInFont) {
    FontTableMeasure measure;
    FeatureState name;
    name.TextHeight = 2.5;
    name.TextPosition = 3;
    name.TextString = "LabelHiddenText";  // 81 by 13 pixels
    name.Point = {0, 0};
    const Written start = Place(name, measure);
    EXPECT_EQ(start.x, "-12.46");  // half of 4 × 81 / 13
    EXPECT_EQ(start.y, "0.00");
}

TEST(TextPlacement, NoHeightFromTheMeasureFailsBeforeAnythingMoves) {
    FixedMeasure broken({10, 0});
    FeatureState name;
    name.Point = {1, 2};
    name.TextPosition = 4;
    EXPECT_THROW(PlaceText(name, broken), NtfFormatError);
    EXPECT_EQ(name.Point.x, 1);
}

}  // namespace
}  // namespace zondar
