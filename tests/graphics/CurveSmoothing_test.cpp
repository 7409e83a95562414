// The smoother and the spline on plain arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "graphics/CurveSmoothing.h"

namespace {

// Population standard deviation: the squared deviations are divided by n, not n - 1. With n of 0
// the mean is 0/0, so the tests call it only from 100 points on.
double Spread(const double* v, int n) {
    double mean = 0;
    for (int i = 0; i < n; ++i) mean += v[i];
    mean /= n;
    double s = 0;
    for (int i = 0; i < n; ++i) s += (v[i] - mean) * (v[i] - mean);
    return std::sqrt(s / n);
}

// A constant 5 with uniform noise in [-0.17, 0.17). The fixed seed gives the same series on every
// run with a given standard library, so the spread comparisons repeat.
std::vector<double> Noisy(int n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-0.17, 0.17);
    std::vector<double> y(static_cast<std::size_t>(n));
    for (double& v : y) v = 5 + noise(random);
    return y;
}

TEST(FftSmoother, WidthAndTransformLengthOfAThousandPoints) {
    std::vector<double> y(1000, 1.0);
    FftSmoother s(y.data(), 1000);
    // The expected width equals 0.160214 * 1000 + 1.9359146 = 160.214 + 1.9359146, the same linear
    // form that is passed to TransformLengthFor below.
    EXPECT_DOUBLE_EQ(s.Width(), 162.1499146);
    EXPECT_EQ(s.TransformLength(), 2048);
}

TEST(FftSmoother, TransformLengthFor) {
    // The two widths differ by under 0.2, yet one more point doubles the length from 4096 to 8192.
    // This pins the boundary between 3099 and 3100 points.
    EXPECT_EQ(FftSmoother::TransformLengthFor(3099, 0.160214 * 3099 + 1.9359146), 4096);
    EXPECT_EQ(FftSmoother::TransformLengthFor(3100, 0.160214 * 3100 + 1.9359146), 8192);
}

TEST(FftSmoother, ForwardThenInverseMultipliesByK) {
    const int k = 8;
    // The arrays are indexed from 1: element 0 is never read or written, and 2k values sit in
    // 1..2k.
    std::vector<double> d(2 * k + 1), original(2 * k + 1);
    for (int i = 1; i <= 2 * k; ++i) d[i] = original[i] = std::sin(i * 0.7) + i * 0.1;
    FftSmoother::RealFft(d.data(), k, 1);
    FftSmoother::RealFft(d.data(), k, -1);
    // The round trip scales every value by k, half the number of real values, not by 2k.
    for (int i = 1; i <= 2 * k; ++i) EXPECT_NEAR(d[i], k * original[i], 1e-12) << i;
}

TEST(FftSmoother, ForwardTransformIsTheDirectSumWithThePlusSign) {
    const int k = 8, m = 2 * k;
    std::vector<double> d(m + 1);
    for (int i = 1; i <= m; ++i) d[i] = std::cos(i * 1.3) + 0.25 * i;
    std::vector<double> x(d);
    FftSmoother::RealFft(d.data(), k, 1);
    // Bins 1 to k-1 are checked: the real part at 2f+1 and the imaginary part at 2f+2. Both are
    // built with cos and sin of +2πjf/m, so the forward transform uses the positive exponent.
    for (int f = 1; f < k; ++f) {
        double re = 0, im = 0;
        for (int j = 0; j < m; ++j) {
            re += x[j + 1] * std::cos(2 * M_PI * j * f / m);
            im += x[j + 1] * std::sin(2 * M_PI * j * f / m);
        }
        EXPECT_NEAR(d[2 * f + 1], re, 1e-9) << f;
        EXPECT_NEAR(d[2 * f + 2], im, 1e-9) << f;
    }
}

// Up to 3099 points the transform fits the 4096-value buffer: a straight line comes back as itself
// and a noisy constant comes back calmer.
TEST(FftSmoother, SmoothsUpTo3099Points) {
    for (int n : {2, 3, 100, 1000, 3099}) {
        SCOPED_TRACE(n);
        std::vector<double> line(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) line[static_cast<std::size_t>(i)] = 2.0 + 0.5 * i;
        FftSmoother straight(line.data(), n);
        EXPECT_GT(straight.TransformLength(), 0);
        // Roughly 50 points are sampled. The max(1, ...) keeps the stride from being 0 for n below
        // 50, which would loop forever on i = 0.
        for (int i = 0; i < n; i += std::max(1, n / 50))
            EXPECT_NEAR(straight.Result()[i], line[static_cast<std::size_t>(i)], 1e-9 * n);
        EXPECT_DOUBLE_EQ(straight.Result()[0], line[0]);
        // The noise check starts at 100 points, where a spread is meaningful and Spread never
        // divides by zero.
        if (n < 100) continue;
        std::vector<double> y = Noisy(n, 7);
        FftSmoother calm(y.data(), n);
        // Smoothing must at least halve the scatter of the noisy constant.
        EXPECT_LT(Spread(calm.Result(), n), 0.5 * Spread(y.data(), n));
    }
    std::vector<double> y = Noisy(3099, 3);
    EXPECT_EQ(FftSmoother(y.data(), 3099).TransformLength(), 4096);
}

// From 3100 points the transform would need 8192 values: the series comes back as it was, also
// past the buffer's own size.
TEST(FftSmoother, From3100PointsTheSeriesComesBackUnsmoothed) {
    // 4095 and 4096 sit at the buffer size and 5000 and 10000 lie past it. All of them come back
    // untouched.
    for (int n : {3100, 4095, 4096, 5000, 10000}) {
        SCOPED_TRACE(n);
        std::vector<double> y = Noisy(n, 11);
        FftSmoother s(y.data(), n);
        EXPECT_EQ(s.TransformLength(), 0);
        // The comparison is exact: the values are returned bit for bit, not recomputed.
        for (int i = 0; i < n; ++i) ASSERT_EQ(s.Result()[i], y[static_cast<std::size_t>(i)]) << i;
    }
}

TEST(FftSmoother, SmoothLeavesValuesAloneWhenTheTransformWouldNotFit) {
    std::vector<double> data(3101, 0.0);
    // Index 0 stays unused and 1..3100 hold the repeating 0.5, 1, 0 pattern.
    for (int j = 1; j <= 3100; ++j) data[static_cast<std::size_t>(j)] = (j % 3) * 0.5;
    const std::vector<double> before = data;
    // With 3100 values Smooth reports false and leaves every element as it was.
    EXPECT_FALSE(FftSmoother::Smooth(data, 3100, 0.160214 * 3100 + 1.9359146));
    EXPECT_EQ(data, before);
    // After resizing, 3099 values in 1..3099 fit the 4096 transform, so Smooth returns true and
    // changes them.
    data.resize(3100);
    EXPECT_TRUE(FftSmoother::Smooth(data, 3099, 0.160214 * 3099 + 1.9359146));
    EXPECT_NE(data, std::vector<double>(before.begin(), before.end() - 1));
}

TEST(FftSmoother, OneOrNoPointComesBackUnchanged) {
    const double one = 3.5;
    FftSmoother s(&one, 1);
    EXPECT_EQ(s.Result()[0], 3.5);
    EXPECT_EQ(s.TransformLength(), 0);
    // A null pointer with zero points must neither be read nor smoothed.
    FftSmoother none(nullptr, 0);
    EXPECT_EQ(none.TransformLength(), 0);
}

TEST(CubicSpline, TwoPointsGiveTheStraightLine) {
    const double x[] = {1, 3}, y[] = {2, 6};
    CubicSpline s(2, x, y);
    s.PrepareNatural();
    // With only two knots the natural spline is the chord, y = 2t, at every point inside the
    // interval.
    for (double t : {1.0, 1.5, 2.0, 2.9, 3.0}) EXPECT_NEAR(s.Evaluate(t), 2 * t, 1e-12);
}

TEST(CubicSpline, PassesThroughItsPointsAndGivesTinyValuesAsZero) {
    const double x[] = {0, 1, 2, 3, 4}, y[] = {0, 1, 0, -1, 1e-70};
    CubicSpline s(5, x, y);
    s.PrepareNatural();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.Evaluate(x[i]), y[i], 1e-12);
    // A knot value of 1e-70 comes back as exactly 0.0, not merely near it.
    EXPECT_EQ(s.Evaluate(4), 0.0);
    const double flat[] = {1e-70, 1e-70, 1e-70};
    CubicSpline f(3, x, flat);
    f.PrepareNatural();
    // Between knots that are all 1e-70 the interpolant is also flushed to an exact zero.
    EXPECT_EQ(f.Evaluate(0.5), 0.0);
}

TEST(CubicSpline, OnePointIsItsOwnValue) {
    const double x = 2, y = 7;
    CubicSpline s(1, &x, &y);
    s.PrepareNatural();
    // A single knot gives its value even at an x far outside it.
    EXPECT_EQ(s.Evaluate(5), 7.0);
}

}  // namespace
