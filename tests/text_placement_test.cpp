#include "dxf/text_placement.h"

#include <gtest/gtest.h>

#include "core/errors.h"

namespace zondar {
namespace {

// A text of 65 by 13 pixels: a width-to-height ratio of 5.
class FixedMeasure : public MeasureText {
public:
    explicit FixedMeasure(TextExtent extent) : extent_(extent) {}
    TextExtent Measure(std::string_view) override { return extent_; }

private:
    TextExtent extent_;
};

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
        TranslationState state;
        state.PointX = "100.00";
        state.PointY = "200.00";
        state.TextHeight = 2.5;
        state.TextAngle = c.angle;
        state.TextPosition = c.position;
        state.TextString = "any";
        PlaceText(state, measure);
        EXPECT_EQ(state.PointX, c.x) << "position " << c.position << " angle " << (double)c.angle;
        EXPECT_EQ(state.PointY, c.y) << "position " << c.position << " angle " << (double)c.angle;
    }
}

TEST(TextPlacement, ZeroHeightOrEmptyTextDoesNotMoveAlongTheBaseline) {
    FixedMeasure empty({0, 13});
    TranslationState state;
    state.PointX = "100.00";
    state.PointY = "200.00";
    state.TextHeight = 2.5;
    state.TextPosition = 7;
    PlaceText(state, empty);
    EXPECT_EQ(state.PointX, "100.00");
    EXPECT_EQ(state.PointY, "198.00");

    FixedMeasure measure({65, 13});
    state.TextHeight = 0;
    state.TextPosition = 8;
    PlaceText(state, measure);
    EXPECT_EQ(state.PointX, "100.00");
    EXPECT_EQ(state.PointY, "198.00");
}

TEST(TextPlacement, LongerTextsShiftFurtherWithTheBuiltInFont) {
    FontTableMeasure measure;
    TranslationState state;
    state.TextHeight = 2.5;
    state.TextPosition = 3;
    state.TextString = "LabelHiddenText";  // 81 by 13 pixels
    state.PointX = "0.00";
    state.PointY = "0.00";
    PlaceText(state, measure);
    EXPECT_EQ(state.PointX, "-12.46");  // half of 4 × 81 / 13
    EXPECT_EQ(state.PointY, "0.00");
}

TEST(TextPlacement, NoHeightFromTheMeasureFailsBeforeAnythingMoves) {
    FixedMeasure broken({10, 0});
    TranslationState state;
    state.PointX = "1.00";
    state.PointY = "2.00";
    state.TextPosition = 4;
    EXPECT_THROW(PlaceText(state, broken), NtfFormatError);
    EXPECT_EQ(state.PointX, "1.00");
}

}  // namespace
}  // namespace zondar
