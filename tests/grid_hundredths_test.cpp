/*
 * Tests GridHundredths, which takes a section header's multiplier and origins and turns six-digit
 * coordinate fields into whole hundredths. The reference for every point is the same coordinate
 * computed in doubles (origin plus multiplier times field) and written with WriteFixed2, while the
 * hundredths are written with WriteHundredths, and the two texts must match character for
 * character. Headers that the hundredths cannot serve must report Usable as false, so the doubles
 * stay in use. Further tests pin down which field texts Convert accepts, and show that the
 * hundredths writer agrees with the double writer up to the int64 extremes.
 */
#include "core/grid_hundredths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "dxf/number_format.h"
#include "ntf/ntf_fields.h"
#include "ntf/section_header.h"

namespace zondar {
namespace {

// A section header record with the multiplier and origin fields as the tile gives them.
SectionHeader Header(const std::string& multiplier, const std::string& xOrigin,
                     const std::string& yOrigin) {
    // The record is 200 zeros, with "07" at its start and the three fields put at columns 20, 46
    // and 56, ten characters each.
    std::string record(200, '0');
    record.replace(0, 2, "07");
    record.replace(20, 10, multiplier);
    record.replace(46, 10, xOrigin);
    record.replace(56, 10, yOrigin);
    return ReadSectionHeader(record);
}

// A coordinate as the doubles give it: origin + multiplier × field, each step taken to a double.
std::string ByDoubles(long double origin, long double multiplier, std::uint32_t field) {
    // Each step is rounded to a double: the field to double, the product, then the sum with the
    // origin. This mirrors the path the doubles take.
    const double product = static_cast<double>(multiplier * static_cast<double>(field));
    char text[kFixed2MaxSize];
    return {text, WriteFixed2(text, static_cast<double>(origin + product))};
}

std::string ByHundredths(std::int64_t hundredths) {
    char text[kFixed2MaxSize];
    return {text, WriteHundredths(text, hundredths)};
}

// The field is zero-padded to six digits, so 42 becomes "000042". Eight bytes hold the six digits
// and the NUL.
std::string Six(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%06u", value);
    return text;
}

struct HeaderCase {
    const char* name;
    std::string multiplier, xOrigin, yOrigin;
    bool usable;
};

// Wherever the header allows hundredths, they write exactly what the doubles write, for every
// six-digit field; elsewhere the doubles are kept.
TEST(GridHundredths, WriteWhatTheDoublesWrite) {
    // The usable flag is what Usable() must report for that header. Only usable headers go on to
    // the 20000-point comparison.
    const HeaderCase cases[] = {
        {"Land-Line, 0.01 m", "0000000010", "0000530000", "0000180000", true},
        {"0.1 m", "0000000100", "0000530000", "0000180000", true},
        {"1 m", "0000001000", "0000530000", "0001180000", true},
        {"100 m, the largest", "0000100000", "0000530000", "0000180000", true},
        {"0.02 m", "0000000020", "0000000001", "0000000000", true},
        {"origin in hundredths", "0000000010", "000530.250", "-00180.990", true},
        {"negative origin", "0000000010", "-000010000", "-000000001", true},
        {"origin of ten digits", "0000000010", "9999999999", "9999999999", true},
        {"0.001 m", "0000000001", "0000530000", "0000180000", false},
        {"0.015 m", "0000000015", "0000530000", "0000180000", false},
        {"above 100 m", "0000100010", "0000530000", "0000180000", false},
        {"zero", "0000000000", "0000530000", "0000180000", false},
        {"negative multiplier", "-000000010", "0000530000", "0000180000", false},
        {"origin in thousandths", "0000000010", "00530.0005", "0000180000", false},
    };
    std::mt19937 random(15122026);
    for (const HeaderCase& c : cases) {
        const SectionHeader header = Header(c.multiplier, c.xOrigin, c.yOrigin);
        const GridHundredths grid(header);
        ASSERT_EQ(grid.Usable(), c.usable) << c.name;
        if (!grid.Usable()) continue;
        for (int n = 0; n < 20000; ++n) {
            // The first two points take the extreme fields 0 and 999999, crossed between x and y,
            // and the rest are random six-digit fields. The fixed seed makes any failure repeat.
            const std::uint32_t x = n == 0 ? 0 : n == 1 ? 999999 : random() % 1000000;
            const std::uint32_t y = n == 0 ? 999999 : n == 1 ? 0 : random() % 1000000;
            HundredthsPoint point;
            ASSERT_TRUE(grid.Convert(Six(x), Six(y), point)) << c.name;
            // Texts are compared rather than numbers, so a match means the drawing would be
            // written the same either way.
            ASSERT_EQ(ByHundredths(point.x), ByDoubles(header.XOrigin, header.XYMult, x))
                << c.name << " x " << x;
            ASSERT_EQ(ByHundredths(point.y), ByDoubles(header.YOrigin, header.XYMult, y))
                << c.name << " y " << y;
        }
    }
}

TEST(GridHundredths, OnlySixPlainDigitsAreTaken) {
    const GridHundredths grid(Header("0000000010", "0000530000", "0000180000"));
    HundredthsPoint point;
    // Fields that are too short, too long, space-led, signed, holding a point or a letter, or
    // empty are each refused in either position.
    for (const char* field : {"12345", "1234567", " 12345", "-12345", "12.345", "12345a", ""}) {
        EXPECT_FALSE(grid.Convert(field, "000000", point)) << field;
        EXPECT_FALSE(grid.Convert("000000", field, point)) << field;
    }
    // With this header, field 000001 lands one hundredth above 53000000, which is origin 530000 in
    // hundredths, and 999999 lands at 18999999 from 18000000.
    ASSERT_TRUE(grid.Convert("000001", "999999", point));
    EXPECT_EQ(point.x, 53000001);
    EXPECT_EQ(point.y, 18999999);
}

// The text of whole hundredths is the text of the double nearest to them, signs and zeros
// included.
TEST(GridHundredths, HundredthsAreWrittenAsTheirDouble) {
    const std::int64_t values[] = {
        0,        1,        -1,        5,          -99,          100,       -100,
        12345678, 99999999, 100000000, -100000000, 123456789012, 1LL << 42, -(1LL << 42)};
    for (std::int64_t value : values) {
        char text[kFixed2MaxSize];
        EXPECT_EQ(ByHundredths(value),
                  std::string(text, WriteFixed2(text, static_cast<double>(value) / 100)))
            << value;
    }
    EXPECT_EQ(ByHundredths(-5), "-0.05");
    EXPECT_EQ(ByHundredths(53012345), "530123.45");
    // INT64_MIN has no positive counterpart in int64, yet it is still written whole with its two
    // decimals.
    EXPECT_EQ(ByHundredths(INT64_MIN), "-92233720368547758.08");
}

}  // namespace
}  // namespace zondar
