/*
 * Smooths a series with a Fourier low-pass filter and interpolates it with a cubic spline, both
 * over 1-based views of plain arrays. FftSmoother's constructor copies the series into its buffer
 * and passes it to Smooth. Smooth removes the line through the end values, pads to a power of two
 * and runs RealFft forward, which calls ComplexFft first. It then scales each frequency and runs
 * RealFft back, which calls ComplexFft last. CubicSpline borrows the caller's arrays:
 * PrepareNatural fills the second derivatives through ComputeSecondDerivatives, and Evaluate reads
 * them, so a spline evaluated before PrepareNatural joins the points with straight lines.
 */
#include "graphics/CurveSmoothing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWidthSlope = 0.160214;
constexpr double kWidthOffset = 1.9359146;
// kNaturalEnd is above kNaturalLimit, so passing it as an end slope asks ComputeSecondDerivatives
// for a natural end.
constexpr double kNaturalEnd = 1e40;
constexpr double kNaturalLimit = 9.9e29;
constexpr double kZeroLimit = 1e-60;

// Rotates (wr, wi) by the recurrence of the transforms.
void Rotate(double& wr, double& wi, double wpr, double wpi) {
    // Callers set wpr = −2 sin²(θ/2) = cos θ − 1 and wpi = sin θ, so the new wr = wr cos θ − wi
    // sin θ: a multiplication by cos θ + i sin θ.
    const double t = wr;
    wr = wr + (wr * wpr - wi * wpi);
    wi = wi + (wi * wpr + t * wpi);
}

}  // namespace

// A negative n counts as 0. The buffer always holds at least MAX_FFT_POINTS + 1 values, zero past
// n, so Smooth never has to grow it; a series of MAX_FFT_POINTS or more is only copied, and
// transformLength_ stays 0.
FftSmoother::FftSmoother(const double* y, int n) : n_(n < 0 ? 0 : n) {
    width_ = kWidthSlope * n_ + kWidthOffset;
    buffer_.assign(static_cast<std::size_t>(std::max(n_, MAX_FFT_POINTS)) + 1, 0.0);
    for (int j = 0; j < n_; ++j) buffer_[static_cast<std::size_t>(j) + 1] = y[j];
    if (n_ >= MAX_FFT_POINTS) return;
    // transformLength_ is set only when Smooth reports that it smoothed.
    if (Smooth(buffer_, n_, width_)) transformLength_ = TransformLengthFor(n_, width_);
}

int FftSmoother::TransformLengthFor(int n, double w) {
    // The cast truncates 2w: for n = 10, w = 3.5380546, so 2w = 7.076 gives needed = 17, and
    // doubling from 2 stops at 32.
    const long long needed = n + static_cast<long long>(2 * w);
    long long m = 2;
    while (m < needed) m *= 2;
    return static_cast<int>(m);
}

bool FftSmoother::Smooth(std::vector<double>& data, int n, double w) {
    // Fewer than two points leave no line to remove (r would divide by zero), and data must hold
    // value n at index n.
    if (n < 2 || static_cast<std::size_t>(n) >= data.size()) return false;
    const int m = TransformLengthFor(n, w);
    if (m > MAX_FFT_POINTS) return false;
    // Pads data so that indices 1 .. m exist.
    if (data.size() < static_cast<std::size_t>(m) + 1) data.resize(static_cast<std::size_t>(m) + 1);
    double* d = data.data();
    // f = (1 − c j²)/k reaches zero at j = m/w; for m = 32 and w = 3.538, c ≈ 0.01222, so f is
    // positive up to j = 9 and first negative at j = 10.
    const double c = (w / m) * (w / m);
    const double y1 = d[1], yn = d[n];
    const double r = 1.0 / (n - 1);
    // Subtracting the line through d[1] and d[n] makes both ends 0, so the zero padding after n
    // joins them without a jump; the same line is added back after the inverse.
    for (int j = 1; j <= n; ++j) d[j] -= r * (y1 * (n - j) + yn * (j - 1));
    for (int j = n + 1; j <= m; ++j) d[j] = 0;
    const int k = m / 2;
    RealFft(d, k, 1);
    // After the forward transform, d[1] holds the zero-frequency term and d[2] the term of
    // frequency k. Dividing by k here and in every factor cancels the factor k that a forward and
    // an inverse transform bring.
    d[1] /= k;
    bool cut = false;
    // Frequency j keeps its real part in d[2j+1] and its imaginary part in d[2j+2]; the factor
    // only falls with j, so once it turns negative every higher frequency gets 0 without computing
    // it.
    for (int j = 1; j <= k - 1; ++j) {
        double f = 0;
        if (!cut) {
            f = (1 - c * j * j) / k;
            if (f < 0) {
                f = 0;
                cut = true;
            }
        }
        d[2 * j + 1] *= f;
        d[2 * j + 2] *= f;
    }
    // c k² = (w/m)²(m/2)² = w²/4, so this is the same factor at j = k; in the example above it is
    // negative and the highest term is dropped.
    const double highest = (1 - 0.25 * w * w) / k;
    d[2] *= highest < 0 ? 0 : highest;
    RealFft(d, k, -1);
    for (int j = 1; j <= n; ++j) d[j] += r * (y1 * (n - j) + yn * (j - 1));
    return true;
}

// Treats 2k reals as k complex values. Forward runs ComplexFft and then separates the two
// interleaved halves with twiddles at θ = π/k; inverse recombines them with the opposite signs (c2
// and θ) and runs ComplexFft last.
void FftSmoother::RealFft(double* d, int k, int direction) {
    double theta = 3.141592653589795 / k;
    double c2 = 0;
    const double c1 = 0.5;
    if (direction == 1) {
        c2 = -0.5;
        ComplexFft(d, k, 1);
    } else {
        c2 = 0.5;
        theta = -theta;
    }
    const double s = std::sin(0.5 * theta);
    const double wpr = -2.0 * s * s;
    const double wpi = std::sin(theta);
    double wr = 1.0 + wpr, wi = wpi;
    // Each pass pairs index i with its mirror k + 2 − i (i3 = 2(k + 2 − i) − 1), so the pairs up
    // to the middle are each handled once.
    for (int i = 2; i <= k / 2 + 1; ++i) {
        const int i1 = 2 * i - 1, i2 = i1 + 1, i3 = 2 * k + 3 - i2, i4 = i3 + 1;
        const double h1r = c1 * (d[i1] + d[i3]);
        const double h1i = c1 * (d[i2] - d[i4]);
        const double h2r = -c2 * (d[i2] + d[i4]);
        const double h2i = c2 * (d[i1] - d[i3]);
        d[i1] = h1r + wr * h2r - wi * h2i;
        d[i2] = h1i + wr * h2i + wi * h2r;
        d[i3] = h1r - wr * h2r + wi * h2i;
        d[i4] = -h1i + wr * h2i + wi * h2r;
        Rotate(wr, wi, wpr, wpi);
    }
    // Forward leaves the zero-frequency term in d[1] and the frequency-k term in d[2], both real;
    // inverse rebuilds the packed pair from them, halved.
    if (direction == 1) {
        const double h = d[1];
        d[1] = h + d[2];
        d[2] = h - d[2];
    } else {
        const double h = d[1];
        d[1] = c1 * (h + d[2]);
        d[2] = c1 * (h - d[2]);
        ComplexFft(d, k, -1);
    }
}

// Puts the k complex pairs in bit-reversed order, then combines them in stages of doubling span
// mmax; nothing is scaled, so callers scale.
void FftSmoother::ComplexFft(double* d, int k, int direction) {
    const int n = 2 * k;
    int j = 1;
    // j tracks the bit-reversed index of i; swapping only when j > i exchanges each pair once.
    for (int i = 1; i < n; i += 2) {
        if (j > i) {
            std::swap(d[j], d[i]);
            std::swap(d[j + 1], d[i + 1]);
        }
        int b = k;
        while (b >= 2 && j > b) {
            j -= b;
            b /= 2;
        }
        j += b;
    }
    for (int mmax = 2; mmax < n; mmax *= 2) {
        const int step = 2 * mmax;
        // A direction of −1 negates θ, which gives the inverse transform's conjugate twiddles.
        const double theta = 6.28318530717959 / (direction * mmax);
        const double s = std::sin(0.5 * theta);
        const double wpr = -2.0 * s * s;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (int m = 1; m < mmax; m += 2) {
            for (int i = m; i <= n; i += step) {
                const int jj = i + mmax;
                const double tr = wr * d[jj] - wi * d[jj + 1];
                const double ti = wr * d[jj + 1] + wi * d[jj];
                d[jj] = d[i] - tr;
                d[jj + 1] = d[i + 1] - ti;
                d[i] += tr;
                d[i + 1] += ti;
            }
            Rotate(wr, wi, wpr, wpi);
        }
    }
}

// A negative n counts as 0; y2_ holds n + 1 zeros with index 0 unused, and x and y must outlive
// the spline.
CubicSpline::CubicSpline(int n, const double* x, const double* y)
    : y2_(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0.0), n_(n > 0 ? n : 0), x_(x), y_(y) {}

void CubicSpline::PrepareNatural() {
    if (n_ < 2) return;
    // Stepping the pointers back by one gives the 1-based view the solver expects; kNaturalEnd at
    // both ends gives y2[1] = y2[n] = 0.
    ComputeSecondDerivatives(x_ - 1, y_ - 1, n_, kNaturalEnd, kNaturalEnd, y2_.data());
}

void CubicSpline::ComputeSecondDerivatives(const double* x, const double* y, int n, double yp1,
                                           double ypn, double* y2) {
    if (n < 2) return;
    // Solves the tridiagonal system with a forward sweep, in which y2 holds the elimination
    // factors and u the reduced right-hand sides, followed by back substitution from y2[n].
    std::vector<double> u(static_cast<std::size_t>(n) + 1, 0.0);
    if (yp1 > kNaturalLimit) {
        y2[1] = u[1] = 0;
    } else {
        y2[1] = -0.5;
        u[1] = (3 / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - yp1);
    }
    for (int i = 2; i <= n - 1; ++i) {
        const double s = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = s * y2[i - 1] + 2;
        y2[i] = (s - 1) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6 * u[i] / (x[i + 1] - x[i - 1]) - s * u[i - 1]) / p;
    }
    double qn = 0, un = 0;
    // At a natural end, qn and un stay 0, so y2[n] becomes 0.
    if (!(ypn > kNaturalLimit)) {
        qn = 0.5;
        un = (3 / (x[n] - x[n - 1])) * (ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
    }
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1);
    // For n = 2 the sweep is empty, and natural ends leave both second derivatives 0, which gives
    // a straight line.
    for (int k = n - 1; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

double CubicSpline::Interpolate(double t) const {
    const double* x = x_ - 1;
    const double* y = y_ - 1;
    // Bisection ends with hi = lo + 1. Inside the data x[lo] ≤ t, and t beyond either end gives
    // the first or last interval. For x = {0, 1, 2} and t = 1.5: mid = 2 and x[2] = 1 ≤ 1.5, so lo
    // = 2, hi = 3.
    int lo = 1, hi = n_;
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (x[mid] > t)
            hi = mid;
        else
            lo = mid;
    }
    // h is nonzero only because X ascends strictly. a and b weight the two ends and sum to 1; the
    // last term adds the curvature, which is 0 at both ends.
    const double h = x[hi] - x[lo];
    const double a = (x[hi] - t) / h;
    const double b = (t - x[lo]) / h;
    return a * y[lo] + b * y[hi] +
           ((a * a * a - a) * y2_[lo] + (b * b * b - b) * y2_[hi]) * (h * h) * 0.16666666666666666;
}

double CubicSpline::Evaluate(double t) const {
    // No points give 0 and one point gives a constant, since Interpolate needs two.
    if (n_ == 0) return 0;
    if (n_ == 1) return y_[0];
    const double v = Interpolate(t);
    return std::fabs(v) < kZeroLimit ? 0 : v;
}
