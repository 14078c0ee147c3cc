#include "core/measure_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/font_widths.h"

namespace zondar {
namespace {

TEST(FontTableMeasure, MeasuresALabelCaptionAsTheWindowDrawsIt) {
    FontTableMeasure measure;
    TextExtent extent = measure.Measure("LabelHiddenText");
    EXPECT_EQ(extent.width, 81);
    EXPECT_EQ(extent.height, 13);
}

TEST(FontTableMeasure, EmptyTextHasNoWidthButAFullLineHeight) {
    FontTableMeasure measure;
    TextExtent extent = measure.Measure("");
    EXPECT_EQ(extent.width, 0);
    EXPECT_EQ(extent.height, kSansSerif8Height);
}

struct WidthCase {
    std::string text;
    int width;
};

// Shown in the test list and in failures instead of the case's raw bytes.
void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text) << " is " << c.width << " wide";
}

class FontTableWidths : public testing::TestWithParam<WidthCase> {};

// Names each case after its text, letters and digits as they are and every other byte as
// _xHH, so the names are readable, unique and the same in every build.
std::string WidthCaseName(const testing::TestParamInfo<WidthCase>& info) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (char c : info.param.text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= 'a' && byte <= 'z')) {
            name += c;
        } else {
            name += {'_', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return name;
}

TEST_P(FontTableWidths, SumsTheAdvanceOfEveryByte) {
    FontTableMeasure measure;
    TextExtent extent = measure.Measure(GetParam().text);
    EXPECT_EQ(extent.width, GetParam().width);
    EXPECT_EQ(extent.height, 13);
}

INSTANTIATE_TEST_SUITE_P(
    KnownWidths, FontTableWidths,
    testing::Values(WidthCase{" ", 3}, WidthCase{"i", 2}, WidthCase{"l", 2}, WidthCase{"m", 8},
                    WidthCase{"W", 11}, WidthCase{"@", 11}, WidthCase{"0123456789", 60},
                    WidthCase{"Mill Lane", 42},
                    // Latin-1 letters above 127 have widths of their own.
                    WidthCase{"\xE9", 6}, WidthCase{"\xA3", 6}, WidthCase{"\xC6", 10},
                    // Bytes the font lacks take the width of its default character.
                    WidthCase{"\t", 3}, WidthCase{std::string(1, '\0'), 3},
                    WidthCase{"A\037B", 17}),
    WidthCaseName);

}  // namespace
}  // namespace zondar
