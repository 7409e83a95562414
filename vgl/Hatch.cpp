#include "vgl/Hatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vgl/Device.h"
#include "vgl/Lines.h"

namespace {

constexpr double kRadiansPerDegree = 0.01745329252;
constexpr double kStepsPerPixel = 16;

/// The crossings of one hatch line; it grows to the polygon's edge count so that no crossing is
/// ever lost (a lost crossing would pair the wrong edges).
std::vector<double>& Crossings() {
    static std::vector<double> crossings(VGL_MAX_HATCH_CROSSINGS);
    return crossings;
}

/// Copies the rings into the work arrays (mapped onto the page for data points), dropping a
/// ring that a break follows when it has fewer than 2 corners and the last ring when it has
/// fewer than 3. Returns the number of entries written.
int CopyRings(const double* x, const double* y, int n, bool data, double* wx, double* wy) {
    int w = 0;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (x[i] == VGL_RING_BREAK) {
            if (w - start < 2) {
                w = start;
            } else {
                wx[w] = VGL_RING_BREAK;
                wy[w] = 0;
                ++w;
                start = w;
            }
            continue;
        }
        if (data) {
            vgl_data_to_page(x[i], y[i], &wx[w], &wy[w]);
        } else {
            wx[w] = x[i];
            wy[w] = y[i];
        }
        ++w;
    }
    if (w - start < 3) w = start;
    if (w > 0 && wx[w - 1] == VGL_RING_BREAK) --w;
    return w;
}

/// Calls edge(first, count) for each ring of the w entries.
template <typename Ring>
void ForEachRing(const double* wx, int w, Ring ring) {
    int start = 0;
    for (int i = 0; i <= w; ++i) {
        if (i == w || wx[i] == VGL_RING_BREAK) {
            if (i > start) ring(start, i - start);
            start = i + 1;
        }
    }
}

void DrawOutlines(const double* wx, const double* wy, int w) {
    ForEachRing(wx, w, [&](int first, int count) {
        vgl_move_to(wx[first], wy[first]);
        for (int i = 1; i < count; ++i) vgl_draw_to(wx[first + i], wy[first + i]);
        vgl_draw_to(wx[first], wy[first]);
    });
}

double Quantise(double q, double v) {
    return 2 * std::trunc(q * v + 0.5) + 1;
}

}  // namespace

int vgl_test_bit(int word, int n) {
    return (word >> n) & 1;
}

void vgl_hatch_polygon(const double* x, const double* y, int n, double angle, double spacing,
                       int flags, double* workX, double* workY) {
    if (n < 3 || x == nullptr || y == nullptr || workX == nullptr || workY == nullptr) return;
    const double c = std::cos(angle * kRadiansPerDegree);
    const double s = std::sin(angle * kRadiansPerDegree);
    const int w = CopyRings(x, y, n, vgl_test_bit(flags, 1), workX, workY);
    if (w == 0) return;
    if (vgl_test_bit(flags, 0)) DrawOutlines(workX, workY, w);

    const double q = kStepsPerPixel * vgl_y_units_per_cm();
    double ymin = 1e38, ymax = -1e38;
    int edges = 0;
    for (int i = 0; i < w; ++i) {
        if (workX[i] == VGL_RING_BREAK) continue;
        // A point that is not finite leaves the hatch lines undefined; only the outline is drawn.
        if (!std::isfinite(workX[i]) || !std::isfinite(workY[i])) return;
        const double rx = c * workX[i] + s * workY[i];
        const double ry = -s * workX[i] + c * workY[i];
        workX[i] = rx;
        workY[i] = Quantise(q, ry);
        ymin = std::min(ymin, workY[i]);
        ymax = std::max(ymax, workY[i]);
        ++edges;
    }
    // The step is an even number of quantised units; a spacing below one of them (or no
    // device) leaves it 0 and draws no hatch lines.
    const double d = 2 * std::trunc(kStepsPerPixel * vgl_y_units_per_cm() * spacing);
    if (!(d > 0)) return;

    // Hatch lines beyond the clip rectangle are never seen: the scan is held to its extent, so
    // points far off the page cannot make it run for ever.
    const vgl_saved_clip clip = vgl_clip_rectangle();
    double cmin = 1e308, cmax = -1e308;
    for (double cx : {clip.xmin, clip.xmax}) {
        for (double cy : {clip.ymin, clip.ymax}) {
            double px, py;
            vgl_device_to_page(cx, cy, &px, &py);
            const double ry = Quantise(q, -s * px + c * py);
            cmin = std::min(cmin, ry);
            cmax = std::max(cmax, ry);
        }
    }
    const double from = std::trunc(std::max(ymin, cmin - d) / d) * d;
    const double to = std::trunc(std::min(ymax, cmax + d) / d) * d;

    std::vector<double>& crossings = Crossings();
    if (static_cast<int>(crossings.size()) < edges) crossings.resize(edges);
    for (double scan = from; scan <= to; scan += d) {
        int count = 0;
        ForEachRing(workX, w, [&](int first, int ringCount) {
            for (int i = 0; i < ringCount; ++i) {
                const int cur = first + i;
                const int prev = first + (i + ringCount - 1) % ringCount;
                // Compared in floating point: the product of two quantised differences
                // overflows 32 bits on a printer.
                if ((scan - workY[cur]) * (scan - workY[prev]) < 0) {
                    crossings[count++] = workX[cur] + (workX[cur] - workX[prev]) /
                                                          (workY[cur] - workY[prev]) *
                                                          (scan - workY[cur]);
                }
            }
        });
        for (int i = 1; i < count; ++i) {
            const double v = crossings[i];
            int j = i - 1;
            while (j >= 0 && crossings[j] > v) {
                crossings[j + 1] = crossings[j];
                --j;
            }
            crossings[j + 1] = v;
        }
        const double ry = scan / (2 * q);
        for (int i = 0; i + 1 < count; i += 2) {
            vgl_move_to(c * crossings[i] - s * ry, s * crossings[i] + c * ry);
            vgl_draw_to(c * crossings[i + 1] - s * ry, s * crossings[i + 1] + c * ry);
        }
    }
}
