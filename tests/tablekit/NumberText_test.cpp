// The table kit's number texts: fixed decimals exactly as printf writes them, whole numbers
// copied only when reading and writing them again would give the same text.
#include "tablekit/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Formatted(double value, int width, int decimals) {
    std::string out(static_cast<std::size_t>(width), '?');
    tablekit::formatNumber(value, width, decimals, out.data());
    return out;
}

// What printf writes, or stars where it does not fit the width.
std::string Printf(double value, int width, int decimals) {
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    if (!std::isfinite(value) || n > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return buffer;
}

TEST(NumberText, FixedDecimalsAreWhatPrintfWrites) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.0, 7, 2, "   1.00"},
        {-1.0, 7, 2, "  -1.00"},
        {0.125, 7, 2, "   0.12"},  // an exact tie goes to the even digit
        {0.375, 7, 2, "   0.38"},
        {1.005, 7, 2, "   1.00"},  // 1.005 is stored a little below
        {-0.001, 7, 2, "  -0.00"},
        {-0.0, 7, 2, "  -0.00"},
        {2.5, 11, 0, "          2"},
        {3.5, 11, 0, "          4"},
        {-0.4, 11, 0, "         -0"},
        {9999.0, 7, 2, "9999.00"},
        {10000.0, 7, 2, "*******"},
        {9999.994, 7, 2, "9999.99"},
        {9999.996, 7, 2, "*******"},  // rounds up to 10000.00
        {12345678901.0, 11, 0, "12345678901"},
        {123456789012.0, 11, 0, "***********"},
        {4e-320, 7, 3, "  0.000"},
        {std::numeric_limits<double>::quiet_NaN(), 7, 2, "*******"},
        {-std::numeric_limits<double>::infinity(), 7, 2, "*******"},
        {1e300, 20, 2, "********************"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Formatted(c.value, c.width, c.decimals), c.text);
        EXPECT_EQ(Printf(c.value, c.width, c.decimals), c.text);
    }
}

TEST(NumberText, RandomValuesOfEveryMagnitudeMatchPrintf) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 19);
    std::uniform_int_distribution<int> hundredths(-100000, 100000);
    for (int i = 0; i < 60000; ++i) {
        // Half of them near a rounding edge: whole hundredths and thousandths, halves between.
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        if (i % 2 == 1) value = hundredths(random) / (i % 4 == 1 ? 100.0 : 200.0);
        for (int decimals = 0; decimals <= 5; ++decimals) {
            ASSERT_EQ(Formatted(value, 20, decimals), Printf(value, 20, decimals))
                << std::hexfloat << value << " with " << decimals << " decimals";
        }
    }
}

TEST(NumberText, OnlyCanonicalWholeNumbersAreCopied) {
    struct Case {
        const char* stored;
        const char* copied;  // null: not canonical
    };
    const Case cases[] = {
        {"         12", "12"},
        {"        -12", "-12"},
        {"          0", "0"},
        {"         -0", nullptr},
        {"        007", nullptr},
        {"       1.00", nullptr},
        {"           ", nullptr},
        {"***********", nullptr},
        {"       1 2 ", nullptr},
        {"+5", nullptr},
        {"999999999999999", "999999999999999"},
        {"1000000000000000", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const char* begin = nullptr;
        int count = 0;
        const bool copied = tablekit::canonicalWholeNumber(
            c.stored, static_cast<int>(std::string(c.stored).size()), begin, count);
        ASSERT_EQ(copied, c.copied != nullptr);
        if (copied) {
            EXPECT_EQ(std::string(begin, static_cast<std::size_t>(count)), c.copied);
        }
    }
}

// Against formatNumber of the next number: the same text wherever it is taken, and taken
// wherever that number fits with at most 15 digits.
TEST(NumberText, TheNextWholeNumberIsWhatFormattingItWrites) {
    const auto check = [](double value, int width) {
        const std::string text = Formatted(value, width, 0);
        const std::string next = Formatted(value + 1, width, 0);
        std::string made = text;
        const bool taken = tablekit::nextWholeNumber(made.data(), width);
        const bool fits = next.find('*') == std::string::npos && value + 1 < 1e15;
        EXPECT_EQ(taken, fits) << value << " in " << width;
        EXPECT_EQ(made, taken ? next : text) << value << " in " << width;
    };
    for (int width = 1; width <= 7; ++width)
        for (int value = 0; value <= 120000; value += value < 1200 ? 1 : 7) check(value, width);
    for (double value : {99999999999998.0, 99999999999999.0, 999999999999998.0, 999999999999999.0,
                         1e15, 123456789012345.0})
        for (int width : {14, 15, 16, 20}) check(value, width);
    const char* others[] = {"   -5", "   -1", " 1.00", "  0.9", "*****",
                            "     ", "  007", " 1 2 ", "99999", " +8"};
    for (const char* other : others) {
        std::string made = other;
        EXPECT_FALSE(tablekit::nextWholeNumber(made.data(), static_cast<int>(made.size())))
            << other;
        EXPECT_EQ(made, other);
    }
}

}  // namespace
