// The portable forms of compat/std_compat.h give what the standard library gives, where both
// exist: the browser build, whose library lacks them, runs these tests too.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "compat/std_compat.h"

namespace zondar {
namespace {

// Writes through the portable to_chars into a 64-byte buffer, which holds any double's shortest
// form. It returns the text up to result.ptr, because to_chars writes no terminating NUL.
std::string Portable(double value) {
    char text[64];
    const auto result = compat::portable::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(result.ec, std::errc());
    return {text, result.ptr};
}

// What the drawings write: the symbol scales.
TEST(Compat, ToCharsWritesTheSymbolScalesShortest) {
    // The plain overload writes the shortest text that reads back to the same double and picks
    // fixed or exponent by length, preferring fixed on a tie. So 1e22 becomes "1e+22" rather than
    // 23 digits. The value 1.2345678901234568e+20 would be 22 characters, so the 21 exact fixed
    // digits win. For 0.001, both "0.001" and "1e-03" are five characters, so fixed is kept.
    EXPECT_EQ(Portable(0.13), "0.13");
    EXPECT_EQ(Portable(0.25), "0.25");
    EXPECT_EQ(Portable(1), "1");
    EXPECT_EQ(Portable(-0.0), "-0");
    EXPECT_EQ(Portable(1e22), "1e+22");
    EXPECT_EQ(Portable(123456789012345680000.0), "123456789012345683968");
    EXPECT_EQ(Portable(5e-324), "5e-324");
    EXPECT_EQ(Portable(0.001), "0.001");
    EXPECT_EQ(Portable(1e-5), "1e-05");
}

#if defined(__cpp_lib_to_chars)
// Against the library's own, over values of every kind: random bits, powers of two (where the
// neighbouring numbers lie closer on one side), decimals of few digits.
TEST(Compat, ToCharsGivesTheLibrarysText) {
    // Random 64-bit patterns reinterpreted as doubles cover every exponent and sign, and
    // infinities and NaNs are dropped.
    std::vector<double> values;
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 30000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) values.push_back(value);
    }
    // Every power of two from the smallest subnormal, 2^-1074, up to 2^1023.
    for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
    // Two-place decimals from 0.00 to 199.99.
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<double>(i) / 100);
    values.push_back(std::numeric_limits<double>::max());
    values.push_back(std::numeric_limits<double>::min());
    for (double value : values) {
        char text[64];
        const auto result = std::to_chars(text, text + sizeof text, value);
        // ASSERT stops at the first mismatch, and hexfloat prints the failing double's exact bits.
        ASSERT_EQ(Portable(value), std::string(text, result.ptr)) << std::hexfloat << value;
    }
}

template <typename Real>
void ExpectSameReading(const std::string& text) {
    // Both start from the same value, so a reader that leaves its output untouched on failure
    // cannot leave the two copies looking different.
    Real ours = -7, theirs = -7;
    const auto a = compat::portable::from_chars(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << text;
    // The two readers must stop at the same character, not only agree on the error.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << text;
    // Values are compared only on success, and never for NaN, which equals nothing, itself
    // included.
    if (a.ec == std::errc() && !std::isnan(theirs)) {
        EXPECT_EQ(ours, theirs) << text;
    }
}

TEST(Compat, FromCharsReadsAsTheLibraryDoes) {
    // Alongside plain, overflowing and underflowing numbers, the list includes texts that must
    // stop early or be refused: a leading '+' or space, an empty string, hexadecimal, and trailing
    // letters.
    const std::vector<std::string> texts = {"0",
                                            "1",
                                            "-1",
                                            "530000.00",
                                            "0.13",
                                            "1e300",
                                            "1e-300",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "123456.789012345678901234",
                                            "+1",
                                            " 1",
                                            "",
                                            "-",
                                            ".",
                                            ".5",
                                            "5.",
                                            "1e",
                                            "1e+",
                                            "0x1p3",
                                            "inf",
                                            "-infinity",
                                            "nan",
                                            "12abc",
                                            "1.5e+3x",
                                            "00012.50"};
    for (const std::string& text : texts) {
        ExpectSameReading<double>(text);
        ExpectSameReading<long double>(text);
    }
    std::mt19937_64 random(7);
    // Random texts of the form digits.digits e exponent, with the exponent from -20 to 19
    // (random() % 40 gives 0..39, then 20 is subtracted), for example "4821.907e-13".
    for (int i = 0; i < 20000; ++i) {
        const std::string text = std::to_string(random() % 100000000) + "." +
                                 std::to_string(random() % 1000000) + "e" +
                                 std::to_string(static_cast<int>(random() % 40) - 20);
        ExpectSameReading<double>(text);
        ExpectSameReading<long double>(text);
    }
}
#endif

TEST(Compat, MakeUniqueForOverwriteGivesAnArrayOfTheSize) {
    // An array of 1 << 20 = 1048576 chars. Writing its first and last elements uses the whole
    // requested size. The sum is compared as int, because chars are promoted before adding.
    auto buffer = compat::portable::make_unique_for_overwrite<char[]>(1 << 20);
    buffer[0] = 'a';
    buffer[(1 << 20) - 1] = 'z';
    EXPECT_EQ(buffer[0] + buffer[(1 << 20) - 1], 'a' + 'z');
}

}  // namespace
}  // namespace zondar
