/*
 * Tests the fixed-point number writers FormatFixed and WriteFixed2 (the latter reached through
 * AppendFixed2). Most cases check that a value is rounded half away from zero on its exact binary
 * value, not on its shortest decimal form. Several tests compare against a reference built from
 * the C library's exact decimal expansion. Others check that the double path and the extended path
 * agree, and that WriteFixed2 never writes past kFixed2MaxSize. The comparisons with snprintf
 * assume the C locale; the CommaLocale fixture switches LC_NUMERIC for one test only and puts "C"
 * back in TearDown.
 */
#include "dxf/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "test_support.h"

namespace zondar {
namespace {

// The drawing's two ways of writing "0.00": the general one, and the coordinates' one
// appended to a text.
std::string FormatFixed2(long double value) { return FormatFixed(value, 2); }
// WriteFixed2 fills a stack buffer of kFixed2MaxSize and returns one past its last character, so
// the pointer difference is the length; no terminator is relied on.
void AppendFixed2(std::string& out, double value) {
    char text[kFixed2MaxSize];
    out.append(text, static_cast<std::size_t>(WriteFixed2(text, value) - text));
}

// One expectation: the value, the number of decimals asked for, and the exact text FormatFixed
// must return.
struct FormatCase {
    long double value;
    int decimals;
    const char* text;
};

// Literals without an L suffix are doubles widened to long double, so each case rounds on the
// double's exact bits; 1e20L is the one extended literal.
TEST(NumberFormat, RoundsHalfAwayFromZeroOnTheExactValue) {
    const FormatCase cases[] = {
        {1.345, 2, "1.34"},    // the double lies just below 1.345
        {12.345, 2, "12.35"},  // just above
        {0.125, 2, "0.13"},    // an exact tie goes away from zero
        {-0.125, 2, "-0.13"},
        {2.675, 2, "2.67"},
        {0.0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-0.004, 2, "0.00"},   // rounds to zero: no minus sign
        {-0.005, 2, "-0.01"},  // 0.005 is stored just above the tie
        {5, 2, "5.00"},
        {400123.45, 2, "400123.45"},
        {1000000.25, 2, "1000000.25"},
        {-12.3456, 2, "-12.35"},
        {45, 1, "45.0"},
        {359.9, 1, "359.9"},
        {0.25, 1, "0.3"},
        {-0.04, 1, "0.0"},
        {1e20L, 2, "100000000000000000000.00"},
    };
    for (const FormatCase& c : cases) {
        // On a failure the value is streamed as a double so the message shows the input.
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << static_cast<double>(c.value);
    }
}

// Each double widens exactly to long double, so WriteFixed2 and FormatFixed must give the same
// text, including for the smallest subnormal and for 1e300.
TEST(NumberFormat, DoublePathAgreesWithTheExtendedOne) {
    const double values[] = {1.345, 12.345, 0.125,    -0.125, 0.005, -0.004,       530123.455,
                             1e300, 5e-324, 180000.0, 2.5,    -2.5,  123456789.125};
    for (double v : values) {
        std::string text;
        AppendFixed2(text, v);
        EXPECT_EQ(text, FormatFixed2(v)) << v;
    }
}

TEST(NumberFormat, LongDoubleValuesRoundOnTheirOwnBits) {
    // 1.345 as an extended value lies on the other side of the tie than as a double.
    EXPECT_EQ(FormatFixed2(1.345L), "1.35");
    // A quotient computed in extended precision must round like the extended literal, on its own
    // bits rather than on a double's.
    EXPECT_EQ(FormatFixed2(134.5L / 100), "1.35");
}

// Rounds the exact decimal expansion that the C library prints, half away from zero.
std::string ReferenceFixed2(double value) {
    // Eighty decimals hold the whole expansion for the magnitudes these tests pass, so the digit
    // after the second decimal is read from the exact value.
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.80f", std::fabs(value));
    std::string digits(exact);
    const std::size_t point = digits.find('.');
    // The whole digits and the first two decimals form one string counted in hundredths. For
    // example, 12.345 is stored just above the tie, giving "1234" with a next digit of '5', so it
    // rounds to "1235".
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, 2);
    if (digits[point + 3] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        // Carrying turns trailing 9s into 0s; if every digit was 9, a leading "1" is added, so
        // "999" becomes "1000".
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(0, "1");
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    while (kept.size() < 3) kept.insert(0, "0");
    while (kept.size() > 3 && kept[0] == '0') kept.erase(0, 1);
    // The last two digits become the decimals: "1235" gives "12.35".
    std::string text = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
    // The minus sign is written only when the rounded digits are not all zero, so -0.004 and -0.0
    // both give "0.00".
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return (std::signbit(value) && !zero ? "-" : "") + text;
}

TEST(NumberFormat, AgreesWithTheExactDecimalExpansion) {
    // The fixed seed makes a failure repeat. The second kind of value divides an integer by 1000,
    // so many values sit at or near a tie in the third decimal.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
    std::uniform_int_distribution<long long> hundredths(-100000000, 100000000);
    for (int i = 0; i < 200000; ++i) {
        double values[3] = {coordinate(random), static_cast<double>(hundredths(random)) / 1000,
                            530000.0 + static_cast<double>(hundredths(random) % 100000) * 0.01};
        for (double v : values) {
            std::string fast;
            AppendFixed2(fast, v);
            // ASSERT stops at the first mismatch; the hexfloat output shows the exact bits of the
            // failing input.
            ASSERT_EQ(fast, ReferenceFixed2(v)) << std::hexfloat << v;
        }
    }
}

TEST(NumberFormat, AgreesWithTheExactDecimalExpansionAtEveryMagnitude) {
    // Whole parts of every length up to 17 digits, around the lengths where the digits of a
    // coordinate are made differently.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> mantissa(1, 10);
    for (int i = 0; i < 100000; ++i) {
        // i % 18 - 1 runs from -1 to 16, so the whole parts run from none up to 17 digits; every
        // third value is negative.
        const double v = mantissa(random) * std::pow(10.0, static_cast<double>(i % 18) - 1) *
                         (i % 3 == 0 ? -1 : 1);
        std::string text;
        AppendFixed2(text, v);
        ASSERT_EQ(text, ReferenceFixed2(v)) << std::hexfloat << v;
    }
    // These values lie where the count of whole digits changes, or where a carry could add a
    // digit.
    for (double v : {99999999999999.99, 99999999999999.995, 1e14, 1e16, 9999999.995, 1e6, 0.995}) {
        std::string text;
        AppendFixed2(text, v);
        EXPECT_EQ(text, ReferenceFixed2(v)) << std::hexfloat << v;
    }
}

TEST(NumberFormat, WriteFixed2StaysWithinItsRoom) {
    // The extremes include a whole part of over 300 digits, NaN and -infinity. Only finite values
    // are also compared with FormatFixed2.
    const double values[] = {DBL_MAX,
                             -DBL_MAX,
                             DBL_TRUE_MIN,
                             -0.0,
                             530000.125,
                             1e300,
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        char text[kFixed2MaxSize];
        const std::size_t length = static_cast<std::size_t>(WriteFixed2(text, v) - text);
        ASSERT_LE(length, kFixed2MaxSize) << v;
        std::string appended;
        AppendFixed2(appended, v);
        EXPECT_EQ(std::string(text, length), appended) << v;
        if (std::isfinite(v)) {
            EXPECT_EQ(appended, FormatFixed2(v)) << v;
        }
    }
}

// The C library's text of a value, for comparison while the C locale is in force.
std::string LibraryFixed(long double value, int decimals) {
    // The static buffer is shared between calls, and the returned string copies it. It has room
    // for an extended whole part of the size the exponent range below reaches, plus a sign and six
    // decimals.
    static char text[5000];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
    return text;
}

// The values are whole numbers of 105 bits or more, above 128 bits in most cases, with both sides
// of 2^105 checked and every decimals count from 0 to 6.
TEST(NumberFormat, WholeNumbersBeyond128BitsMatchTheCLibraryInTheCLocale) {
    std::vector<long double> values = {1e300L,
                                       -1e300L,
                                       DBL_MAX,
                                       LDBL_MAX,
                                       -LDBL_MAX,
                                       1e4000L,
                                       std::ldexp(1.0L, 104),
                                       std::ldexp(1.0L, 105),
                                       std::nextafter(std::ldexp(1.0L, 105), 0.0L),
                                       std::ldexp(1.0L, 105) + std::ldexp(1.0L, 42)};
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> exponent(105, 16383);
    for (int i = 0; i < 300; ++i) {
        // Setting the top bit puts the mantissa in [2^63, 2^64). ldexp by exponent - 64 then gives
        // a whole number of exactly exponent bits, and every other one is negated.
        const auto mantissa = static_cast<long double>(random() | (std::uint64_t{1} << 63));
        values.push_back(std::ldexp(mantissa, exponent(random) - 64) * (i % 2 ? -1 : 1));
    }
    for (long double v : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            ASSERT_EQ(FormatFixed(v, decimals), LibraryFixed(v, decimals))
                << std::hexfloat << v << " with " << decimals;
        }
    }
    std::string text;
    AppendFixed2(text, -1e300);
    // Checks that the double writer also gives the C library's digits for a value this large.
    EXPECT_EQ(text, LibraryFixed(-1e300, 2));
}

// Makes the numeric locale a German one, which writes a decimal comma, for one test; the
// locale is generated into a private folder, so the test needs no system locale installed.
class CommaLocale : public ::testing::Test {
protected:
    // Outside Windows, localedef builds the locale into the temporary folder, and LOCPATH is
    // pointed there before setlocale looks for it. The old LOCPATH is remembered for TearDown, and
    // any failing step skips the test.
    void SetUp() override {
#ifdef _WIN32
        // Windows has the German locale among its own.
        if (std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
            GTEST_SKIP() << "setlocale refused German_Germany.1252";
        }
#else
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + folder_.File("de_DE.UTF-8") + " > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            GTEST_SKIP() << "localedef is missing or could not generate de_DE.UTF-8";
        }
        if (const char* old = std::getenv("LOCPATH")) oldLocPath_ = old;
        // A present but empty LOCPATH differs from an absent one, so presence is recorded on its
        // own.
        hadLocPath_ = std::getenv("LOCPATH") != nullptr;
        setenv("LOCPATH", folder_.path().c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
            GTEST_SKIP() << "setlocale refused the generated de_DE.UTF-8";
        }
#endif
    }
    void TearDown() override {
        // Going back to "C" keeps the later snprintf comparisons valid in the same process.
        std::setlocale(LC_NUMERIC, "C");
#ifndef _WIN32
        if (hadLocPath_)
            setenv("LOCPATH", oldLocPath_.c_str(), 1);
        else
            unsetenv("LOCPATH");
#endif
    }

private:
    test::TempDir folder_;
    std::string oldLocPath_;
    bool hadLocPath_ = false;
};

// The checks prove that FormatFixed, the extended path and WriteFixed2 all write a full stop while
// the locale uses a comma.
TEST_F(CommaLocale, EveryPathWritesAFullStop) {
    // The locale is in force: the C library now writes a comma.
    ASSERT_EQ(LibraryFixed(1.5L, 2), "1,50");

    // The exact value of the double nearest 1e300.
    const std::string whole =
        "100000000000000005250476025520442024870446858110815915491585411551180245798890819578637137"
        "508044786404370444383288387817694252323536043057564479218478670698284838720092657580373783"
        "023379478809005936895323497079994508111903896764088007465274278014249457925878882005684283"
        "8115669472196386865459400540160";
    EXPECT_EQ(FormatFixed2(1e300), whole + ".00");
    EXPECT_EQ(FormatFixed(-1e300, 1), "-" + whole + ".0");
    std::string text;
    AppendFixed2(text, 1e300);
    EXPECT_EQ(text, whole + ".00");
    // Only the tail of the very long whole part is compared.
    EXPECT_TRUE(FormatFixed(1e4000L, 1).ends_with("340672.0")) << FormatFixed(1e4000L, 1);
    EXPECT_EQ(FormatFixed2(1e20L), "100000000000000000000.00");
    EXPECT_EQ(FormatFixed(-12.3456L, 3), "-12.346");
    text.clear();
    AppendFixed2(text, 530000.125);
    EXPECT_EQ(text, "530000.13");
}

}  // namespace
}  // namespace zondar
