// The state text's numbers: "%.9g" out, the longest decimal prefix in, in
// every locale.
#include "plugin/StateNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

TEST(StateNumbers, ReadsTheLongestDecimalPrefix)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        double value;
    };
    // An exponent counts only if it has digits, so "1e+" reads as 1. Hexadecimal is not
    // recognised: "0x1p3" stops after the 0, where strtod would give 8. Text with no number at the
    // front gives 0, and results too large for a double become infinity.
    const Case cases[] = {
        {"0.5", 0.5},
        {"  \t\n0.125", 0.125},
        {"+2", 2.0},
        {"-2.5e-3", -0.0025},
        {"1E3", 1000.0},
        {"1e+3x", 1000.0},
        {"7.", 7.0},
        {".25", 0.25},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1,5", 1.0},
        {"0x1p3", 0.0},
        {"abc", 0.0},
        {"", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"+-1", 0.0},
        {"- 1", 0.0},
        {"inf", inf},
        {"-Infinity", -inf},
        {"1e400", inf},
        {"-1e400", -inf},
        {"123456789012345678901234567890e300", inf},
        {"1e-400", 0.0},
        {"0.000000000000000000000000000000001e-300", 0.0},
        {"4.94065645841246544e-324", 4.94065645841246544e-324},
        {"0.699999988", 0.699999988},
    };

    for (const auto& c : cases)
        EXPECT_EQ(readStateNumber(c.text), c.value) << c.text;

    // Zero and minus zero compare equal and NaN equals nothing, so these results need signbit and
    // isnan instead of the table's comparison.
    EXPECT_TRUE(std::signbit(readStateNumber("-1e-400")));
    EXPECT_TRUE(std::isnan(readStateNumber("nan")));
    EXPECT_TRUE(std::isnan(readStateNumber("-nan")));
}

TEST(StateNumbers, WriteAndReadIgnoreTheLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not generated";
    // Results are collected while the comma locale is active and checked after "C" is back, so a
    // failed expectation cannot leave the locale changed for later tests.
    const auto written = formatStateNumber(0.5);
    const auto read = readStateNumber("0.5");
    const auto small = formatStateNumber(static_cast<double>(0.00001f));
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(written, "0.5");
    EXPECT_EQ(read, 0.5);
    EXPECT_EQ(small, "9.99999975e-06");
}
