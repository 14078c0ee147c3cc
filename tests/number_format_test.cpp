#include "dxf/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace zondar {
namespace {

struct FormatCase {
    long double value;
    int decimals;
    const char* text;
};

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
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << static_cast<double>(c.value);
    }
}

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
    EXPECT_EQ(FormatFixed2(134.5L / 100), "1.35");
}

// Rounds the exact decimal expansion that the C library prints, half away from zero.
std::string ReferenceFixed2(double value) {
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.80f", std::fabs(value));
    std::string digits(exact);
    const std::size_t point = digits.find('.');
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, 2);
    if (digits[point + 3] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(0, "1");
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    while (kept.size() < 3) kept.insert(0, "0");
    while (kept.size() > 3 && kept[0] == '0') kept.erase(0, 1);
    std::string text = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return (std::signbit(value) && !zero ? "-" : "") + text;
}

TEST(NumberFormat, AgreesWithTheExactDecimalExpansion) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
    std::uniform_int_distribution<long long> hundredths(-100000000, 100000000);
    for (int i = 0; i < 200000; ++i) {
        double values[3] = {coordinate(random), static_cast<double>(hundredths(random)) / 1000,
                            530000.0 + static_cast<double>(hundredths(random) % 100000) * 0.01};
        for (double v : values) {
            std::string fast;
            AppendFixed2(fast, v);
            ASSERT_EQ(fast, ReferenceFixed2(v)) << std::hexfloat << v;
        }
    }
}

}  // namespace
}  // namespace zondar
