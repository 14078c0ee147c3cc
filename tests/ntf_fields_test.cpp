/*
 * Checks the NTF field readers. Field cuts characters by position and gives back only what the
 * record holds. ReadNumber, ReadCoordinate and ReadInteger turn text into values, and they throw
 * NtfFormatError on bad text instead of giving zero.
 */
#include "ntf/ntf_fields.h"

#include <gtest/gtest.h>

#include "ntf/ntf_errors.h"

namespace zondar {
namespace {

TEST(Fields, TakesWhatThereIsWithoutFailing) {
    // Positions are 1-based and inclusive: 3 to 8 of "21000001" are its last six characters. The
    // four-character "2100" yields only positions 3 and 4.
    EXPECT_EQ(Field("21000001", 3, 8), "000001");
    EXPECT_EQ(Field("2100", 3, 8), "00");
    EXPECT_EQ(Field("21", 3, 8), "");
    EXPECT_EQ(Field("", 1, 2), "");
}

TEST(Fields, NumbersAllowBlanksOnBothSidesAndASign) {
    const std::pair<const char*, long double> cases[] = {
        {"025", 25},  {" 25", 25}, {"25 ", 25}, {" -3.5 ", -3.5}, {"+7", 7}, {"0450", 450},
        {"1.5", 1.5}, {".5", 0.5}, {"5.", 5},   {"1E3", 1000},    {"-0", 0}, {"0000530000", 530000},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ReadNumber(text), value) << text;
}

// Every bit of the extended value is read, on Windows too, where the library's from_chars
// for long double goes through double; the drawing's digits depend on them.
TEST(Fields, NumbersKeepTheLongDoublePrecision) {
    EXPECT_EQ(ReadNumber("0.1"), 0.1L);
    EXPECT_EQ(ReadNumber("-12.3456"), -12.3456L);
    EXPECT_EQ(ReadNumber("0.001"), 0.001L);
    // 9e4000 is far beyond the range of double, so this passes only if the reading keeps the long
    // double range. 1e5000 is out of even that range and must throw.
    EXPECT_EQ(ReadNumber("9e4000"), 9e4000L);
    EXPECT_THROW(ReadNumber("1e5000"), NtfFormatError);
}

TEST(Fields, BadNumbersFailInsteadOfGivingZero) {
    const char* cases[] = {"",    "   ", "inf", "nan", "INF", "0x1A", "1,5", "1.2.3",
                           "- 5", "5 5", "abc", "+",   "-",   "1e",   ".",   "12a"};
    for (const char* text : cases) {
        EXPECT_THROW(ReadNumber(text), NtfFormatError) << '"' << text << '"';
        EXPECT_THROW(ReadCoordinate(text), NtfFormatError) << '"' << text << '"';
    }
}

TEST(Fields, CoordinatesReadExactly) {
    EXPECT_EQ(ReadCoordinate("012345"), 12345.0);
    EXPECT_EQ(ReadCoordinate(" 12.5 "), 12.5);
    EXPECT_EQ(ReadCoordinate("-00010"), -10.0);
}

TEST(Fields, IntegersAllowBlanksOnlyBefore) {
    // -2147483648 is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int.
    const std::pair<const char*, int> good[] = {
        {"05", 5},
        {" 5", 5},
        {"-1", -1},
        {"+3", 3},
        {"0000", 0},
        {"  -0012", -12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : good) EXPECT_EQ(ReadInteger(text), value) << text;
    // Unlike ReadNumber, a trailing blank is refused. Values one past either end of the 32-bit
    // range throw rather than wrap.
    const char* bad[] = {"",
                         "  ",
                         "5 ",
                         "1.0",
                         "0x1",
                         "1,0",
                         "- 1",
                         "ab",
                         "2147483648",
                         "-2147483649",
                         "99999999999999999999",
                         "+",
                         "1e3"};
    for (const char* text : bad) EXPECT_THROW(ReadInteger(text), NtfFormatError) << text;
}

}  // namespace
}  // namespace zondar
