#include "vgl/Scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr double kLinearSteps[] = {1, 2, 5, 4, 3, 10};
constexpr double kLogSteps[] = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 60, 70, 80};
constexpr double kKeepGap = 0.8;
constexpr double kLowestDecade = -38;
constexpr double kLowestUpperDecade = -36;
constexpr double kHighestDecade = 38;
// Limits beyond this size would make the span overflow.
constexpr double kLargestLimit = 1e306;

double Trunc(double v) {
    return std::trunc(v);
}

}  // namespace

int vgl_is_multiple(double a, double b) {
    if (b == 0) return 0;
    const double q = a / b;
    return q == std::trunc(q) ? 1 : 0;
}

void vgl_scale_linear(double a, double b, int intervals, int keepEnds, int keepExactly, double* low,
                      double* high, double* first, double* last, double* step, int* p) {
    // Limits that are not numbers give the axis 0 .. 1.
    if (!std::isfinite(a) || !std::isfinite(b)) {
        a = 0;
        b = 1;
    }
    a = std::clamp(a, -kLargestLimit, kLargestLimit);
    b = std::clamp(b, -kLargestLimit, kLargestLimit);
    const int nmax = std::max(intervals, 1);
    const int nmin = std::max(nmax / 2, 1);
    const bool reversed = b < a;
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    double mag = std::max(std::fabs(lo), std::fabs(hi));
    if (mag == 0) mag = 10;
    if ((hi - lo) / mag < 0.005) {
        lo -= 0.005 * mag;
        hi += 0.005 * mag;
    }
    int exponent = static_cast<int>(Trunc(std::log10(hi - lo))) - 2;
    double u = 0, m = 0, o = 0, l = 0;
    for (;;) {
        u = std::pow(10.0, exponent);
        m = Trunc(lo / u);
        o = Trunc(hi / u + 0.999);
        if (o * u < hi) o += 1;
        l = o - m;
        if (l <= 10.0 * nmax) break;
        ++exponent;
    }
    double chosen = 0;
    double firstCandidate = 0;
    for (double s : kLinearSteps) {
        const double k = Trunc(l / s + 0.999);
        if (k < nmin || k > nmax) continue;
        if (firstCandidate == 0) firstCandidate = s;
        if (vgl_is_multiple(m, s) && vgl_is_multiple(o, s)) {
            chosen = s;
            break;
        }
    }
    if (chosen == 0) chosen = firstCandidate != 0 ? firstCandidate : kLinearSteps[5];
    if (chosen == 10) {
        chosen = 1;
        ++exponent;
        u *= 10;
    }
    double f = Trunc(lo / (chosen * u)) * chosen;
    if (f * u < lo) f += chosen;
    double t = Trunc(hi / (chosen * u)) * chosen;
    if (t * u > hi) t -= chosen;
    const double n = Trunc((t - f) / chosen);
    if (!(keepEnds && keepExactly)) {
        if (!keepEnds || n <= 0 || (f - lo / u) / chosen > kKeepGap) {
            if (f - lo / u > 0.001) f -= chosen;
            lo = f * u;
        }
        if (!keepEnds || n <= 0 || (hi / u - t) / chosen > kKeepGap) {
            if (hi / u - t > 0.001) t += chosen;
            hi = t * u;
        }
    }
    if (reversed) {
        chosen = -chosen;
        std::swap(lo, hi);
        std::swap(f, t);
    }
    *low = lo;
    *high = hi;
    *first = f;
    *last = t;
    *step = chosen;
    *p = exponent;
}

void vgl_scale_log(double a, double b, int intervals, double* low, double* high, double* step) {
    if (!std::isfinite(a) || !std::isfinite(b)) {
        a = 1;
        b = 10;
    }
    const bool reversed = a > b;
    const double small = std::min(a, b);
    const double large = std::max(a, b);
    const double lmin = small > 0 ? std::max(std::log10(small), kLowestDecade) : kLowestDecade;
    const double lmax =
        large > 0 ? std::max(std::log10(large), kLowestUpperDecade) : kLowestUpperDecade;
    double r = lmax - lmin;
    if (r <= 0.01) r = 1;
    // With fewer intervals than even 80-decade steps allow, the step grows in tens until one fits.
    const int allowed = std::max(intervals, 1);
    double d = 0;
    for (double s : kLogSteps) {
        if (Trunc(r / s + 0.999) <= allowed) {
            d = s;
            break;
        }
    }
    if (d == 0) {
        d = 90;
        while (Trunc(r / d + 0.999) > allowed) d += 10;
    }
    double lo = Trunc(lmin / d) * d;
    double hi = Trunc(lmax / d) * d;
    if ((lo - lmin) / r > 0.001) lo -= d;
    if ((lmax - hi) / r > 0.001) hi += d;
    while (hi > kHighestDecade) hi -= 1;
    // Equal limits on a power of ten would leave the axis empty.
    if (hi <= lo) hi = lo + d;
    if (reversed) {
        std::swap(lo, hi);
        d = -d;
    }
    *low = lo;
    *high = hi;
    *step = d;
}

void vgl_format_long(long v, char* buf) {
    std::snprintf(buf, VGL_LABEL_BUFFER, "%ld", v);
}

void vgl_format_tick_label(int v, int p, char* buf, int* exponentNeeded) {
    long value = v;
    std::string text;
    if (value < 0) {
        text = "-";
        value = -value;
    }
    if (exponentNeeded != nullptr) *exponentNeeded = (p >= -2 && p <= 2) ? 0 : 1;
    if (p == 1) value *= 10;
    if (p == 2) value *= 100;
    char digits[VGL_LABEL_BUFFER];
    vgl_format_long(value, digits);
    std::string number = digits;
    if (value != 0 && (p == -1 || p == -2)) {
        const std::size_t q = static_cast<std::size_t>(-p);
        if (number.size() > q) {
            number.insert(number.size() - q, ".");
        } else if (number.size() == q) {
            number = "0." + number;
        } else {
            number = "0.0" + number;
        }
    }
    text += number;
    std::snprintf(buf, VGL_LABEL_BUFFER, "%s", text.c_str());
}

void vgl_decade_label(int e, char* buf) {
    static const char* const kLabels[] = {".0001", ".001", ".01",  ".1",   "1",
                                          "10",    "100",  "1000", "10000"};
    if (e >= -4 && e <= 4) {
        std::snprintf(buf, VGL_LABEL_BUFFER, "%s", kLabels[e + 4]);
    } else {
        std::snprintf(buf, VGL_LABEL_BUFFER, "1E%d", e);
    }
}
