/*
 * Checks axis scaling and label text with case tables. vgl_scale_linear rounds a data range to
 * axis limits and reports its ticks as integers in units of 10^p. For example, −3.7..128 gives
 * first −2, last 14, step 2 and p 1, which means ticks at −20, 0, …, 140. vgl_scale_log picks
 * whole decade limits and a step in decades. The label functions turn a tick value, or a decade,
 * into text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "vgl/Scale.h"

namespace {

constexpr double kLimitTolerance = 1e-12;

TEST(ScaleLinear, RoundedRangesTicksAndExponents) {
    struct Case {
        double a, b;
        int intervals, keepEnds, keepExactly;
        double low, high, first, last, step;
        int p;
    };
    // With keepEnds set, the limits stay at the data ends and only the ticks round inward:
    // 0.13..0.87 keeps its ends and ticks at 0.2..0.8. A zero-width range is widened, so 3..3
    // becomes 2.985..3.015 with p −3. A reversed range yields a negative step.
    const Case cases[] = {
        {0, 10, 10, 0, 0, 0, 10, 0, 10, 1, 0},
        {0.13, 0.87, 10, 0, 0, 0.1, 0.9, 1, 9, 1, -1},
        {0.13, 0.87, 10, 1, 0, 0.13, 0.87, 2, 8, 1, -1},
        {-3.7, 128, 10, 0, 0, -20, 140, -2, 14, 2, 1},
        {-3.7, 128, 10, 1, 0, -3.7, 128, 0, 12, 2, 1},
        {0, 98, 10, 1, 0, 0, 100, 0, 10, 1, 1},
        {0, 48.75, 10, 1, 0, 0, 48.75, 0, 45, 5, 0},
        {1234, 5678, 5, 0, 0, 1000, 6000, 1, 6, 1, 3},
        {3, 3, 10, 0, 0, 2.985, 3.015, 2985, 3015, 5, -3},
        {0, 0, 10, 0, 0, -0.05, 0.05, -5, 5, 1, -2},
        {10, 0, 10, 0, 0, 10, 0, 10, 0, -1, 0},
        {-3.5, 0, 10, 1, 0, -3.5, 0, -35, 0, 5, -1},
        // Both ends kept exactly, whatever the gaps.
        {0.13, 0.99, 10, 1, 1, 0.13, 0.99, 2, 9, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " .. " + std::to_string(c.b) + " keep " +
                     std::to_string(c.keepEnds) + std::to_string(c.keepExactly));
        double low, high, first, last, step;
        int p;
        vgl_scale_linear(c.a, c.b, c.intervals, c.keepEnds, c.keepExactly, &low, &high, &first,
                         &last, &step, &p);
        EXPECT_NEAR(low, c.low, kLimitTolerance);
        EXPECT_NEAR(high, c.high, kLimitTolerance);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(p, c.p);
    }
}

TEST(ScaleLinear, LimitsThatAreNotNumbersGiveZeroToOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double low, high, first, last, step;
    int p;
    // A limit that is not a number gives the range 0..1, with ticks in tenths.
    vgl_scale_linear(nan, 5, 10, 0, 0, &low, &high, &first, &last, &step, &p);
    EXPECT_NEAR(low, 0, kLimitTolerance);
    EXPECT_NEAR(high, 1, kLimitTolerance);
    EXPECT_EQ(p, -1);
    // Limits whose span overflows a double still give finite ticks.
    vgl_scale_linear(-1e308, 1e308, 10, 0, 0, &low, &high, &first, &last, &step, &p);
    EXPECT_TRUE(std::isfinite(low) && std::isfinite(high));
    EXPECT_LT(low, high);
    EXPECT_GT(step, 0);
    // No intervals at all (a tiny window) still gives a usable axis.
    vgl_scale_linear(0, 10, 0, 0, 0, &low, &high, &first, &last, &step, &p);
    // With zero intervals requested, the step is still positive and the range still covers 0..10.
    EXPECT_GT(step, 0);
    EXPECT_LE(low, 0);
    EXPECT_GE(high, 10);
}

TEST(ScaleLog, DecadeRangesAndSteps) {
    struct Case {
        double a, b;
        int intervals;
        double low, high, step;
    };
    // The limits and the step are powers of ten, given as exponents: 0.05..2e5 becomes decades
    // −2..6. With only 4 intervals, 0.001..1e12 takes steps of 4 decades from −4 to 12.
    const Case cases[] = {
        {0.05, 2e5, 10, -2, 6, 1},
        {1, 1000, 10, 0, 3, 1},
        {0.001, 1e12, 4, -4, 12, 4},
        {1e5, 1, 10, 5, 0, -1},
        // Equal powers of ten get one step instead of an empty axis.
        {100, 100, 10, 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " .. " + std::to_string(c.b));
        double low, high, step;
        vgl_scale_log(c.a, c.b, c.intervals, &low, &high, &step);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(step, c.step);
    }
}

TEST(ScaleLog, TheStepSearchEndsWhenNoListedStepFits) {
    for (int intervals : {0, -3, 1}) {
        SCOPED_TRACE(intervals);
        double low, high, step;
        // The range spans 338 decades, more than any listed step covers in the requested
        // intervals, yet the search still ends with a usable step.
        vgl_scale_log(1e-38, 1e300, intervals, &low, &high, &step);
        EXPECT_GE(step, 300);
        EXPECT_LT(low, high);
        EXPECT_LE(high, 38);
    }
}

TEST(TickLabels, PlainDecimalsAndExponents) {
    struct Case {
        int v, p;
        std::string text;
        int exponentNeeded;
    };
    // The value is v × 10^p: (125, −1) is 12.5. When exponentNeeded is 1, as for (7, 3), the text
    // shows only the mantissa and the caller must add the power of ten.
    const Case cases[] = {
        {-5, -2, "-0.05", 0},   {125, -1, "12.5", 0}, {25, -2, "0.25", 0}, {3, 2, "300", 0},
        {0, -2, "0", 0},        {7, 3, "7", 1},       {5, -2, "0.05", 0},  {-12, 1, "-120", 0},
        {1234, -2, "12.34", 0}, {4, -3, "4", 1},      {-20, 0, "-20", 0},
    };
    for (const Case& c : cases) {
        char buf[VGL_LABEL_BUFFER];
        int needed = -1;
        vgl_format_tick_label(c.v, c.p, buf, &needed);
        EXPECT_EQ(std::string(buf), c.text) << c.v << " " << c.p;
        EXPECT_EQ(needed, c.exponentNeeded) << c.v << " " << c.p;
    }
}

TEST(TickLabels, Decades) {
    struct Case {
        int e;
        std::string text;
    };
    // Decades from −4 to 4 are written out in full, with no zero before the point. Further out
    // they take the 1E form.
    const Case cases[] = {{-5, "1E-5"}, {5, "1E5"},   {-4, ".0001"}, {-1, ".1"},
                          {0, "1"},     {4, "10000"}, {38, "1E38"}};
    for (const Case& c : cases) {
        char buf[VGL_LABEL_BUFFER];
        vgl_decade_label(c.e, buf);
        EXPECT_EQ(std::string(buf), c.text) << c.e;
    }
    char buf[VGL_LABEL_BUFFER];
    // The most negative long plus one is printed without losing any digits.
    vgl_format_long(-9223372036854775807L, buf);
    EXPECT_EQ(std::string(buf), "-9223372036854775807");
    EXPECT_EQ(vgl_is_multiple(15, 5), 1);
    EXPECT_EQ(vgl_is_multiple(16, 5), 0);
}

}  // namespace
