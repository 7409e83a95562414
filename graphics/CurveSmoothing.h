#pragma once

#include <vector>

// The two numerical routines of the X-Y renderer: a low-pass FFT smoother ("Moving Mean") and a
// natural cubic spline ("Spline"). Both work on plain arrays and keep nothing beyond one use.

/// Size of the smoother's work buffer, which also bounds the transform length.
constexpr int MAX_FFT_POINTS = 4096;

/// A low-pass filtered copy of a series: the straight line through its end values removed, the
/// rest zero-padded to a power of two, transformed, cut above the window's frequencies and
/// transformed back. A series whose transform would exceed MAX_FFT_POINTS (3100 points on), and
/// one of fewer than two points, comes back unchanged.
class FftSmoother {
  public:
    /// Smooths the n values of y (n >= 0) into the result.
    FftSmoother(const double* y, int n);

    /// The smoothed values, n of them.
    const double* Result() const { return buffer_.data() + 1; }
    /// The window width w = 0.160214 n + 1.9359146.
    double Width() const { return width_; }
    /// The transform length used (0 when the series came back unsmoothed).
    int TransformLength() const { return transformLength_; }

    /// Transform length for n points and width w: the smallest power of two, at least 2, that is
    /// not smaller than n + trunc(2 w).
    static int TransformLengthFor(int n, double w);
    /// Smooths values 1 .. n of data (1-based) in place with width w; leaves them unchanged when
    /// the transform length would exceed MAX_FFT_POINTS. Returns whether it smoothed.
    static bool Smooth(std::vector<double>& data, int n, double w);
    /// The transform of 2k real values data[1 .. 2k] in place; direction +1 forward, -1 inverse
    /// (a forward and an inverse in a row multiply by k).
    static void RealFft(double* data, int k, int direction);
    /// The transform of k complex values data[1 .. 2k] (real and imaginary parts alternate).
    static void ComplexFft(double* data, int k, int direction);

  private:
    double width_ = 0;
    int n_ = 0;
    int transformLength_ = 0;
    // 1-based: buffer_[1 .. n] the result; MAX_FFT_POINTS values, more only to hand back a longer
    // series unsmoothed.
    std::vector<double> buffer_;
};

/// A natural cubic spline through n points whose X values ascend strictly (the caller's arrays,
/// borrowed).
class CubicSpline {
  public:
    CubicSpline(int n, const double* x, const double* y);
    /// Second derivatives with natural ends.
    void PrepareNatural();
    /// The spline at t (outside the data, the first or last interval extended); a value of
    /// magnitude below 1e-60 is 0.
    double Evaluate(double t) const;

    /// Second derivatives of the spline through x, y (1-based, n values) with end slopes yp1 and
    /// ypn (above 9.9e29: a natural end) into y2 (1-based).
    static void ComputeSecondDerivatives(const double* x, const double* y, int n, double yp1,
                                         double ypn, double* y2);

  private:
    double Interpolate(double t) const;

    std::vector<double> y2_;  // 1-based
    int n_ = 0;
    const double* x_ = nullptr;
    const double* y_ = nullptr;
};
