#include "vgl/Shapes.h"

#include <cmath>
#include <iterator>

#include "vgl/Lines.h"

namespace {

/// First position (1-based, in doubles) of each shape in the point table, and the end.
constexpr int kShapeIndex[VGL_SHAPE_COUNT + 1] = {1,  9,  19, 29,  39,  43, 47,
                                                  51, 55, 63, 113, 139, 161};

/// The points of the shapes, x before y, in units of the shape size.
// clang-format off
constexpr double kShapePoints[] = {
    // 1 triangle, point up
    0, 0.67, -0.5, -0.33, 0.5, -0.33, 0, 0.67,
    // 2 square
    -0.5, 0.5, -0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5,
    // 3 diamond
    0, 0.5, -0.4, 0, 0, -0.5, 0.4, 0, 0, 0.5,
    // 4 hourglass
    -0.4, 0.5, 0.4, 0.5, -0.4, -0.5, 0.4, -0.5, -0.4, 0.5,
    // 5 horizontal bar
    -0.5, 0, 0.5, 0,
    // 6 vertical bar
    0, -0.5, 0, 0.5,
    // 7 rising diagonal
    -0.3535, -0.3535, 0.3535, 0.3535,
    // 8 falling diagonal
    0.3535, -0.3535, -0.3535, 0.3535,
    // 9 triangle, point down
    0, -0.67, -0.5, 0.33, 0.5, 0.33, 0, -0.67,
    // 10 circle: a 24-gon of radius 0.5, counter-clockwise from (0.5, 0)
    0.5, 0, 0.48, 0.13, 0.43, 0.25, 0.35, 0.35, 0.25, 0.43, 0.13, 0.48, 0, 0.5,
    -0.13, 0.48, -0.25, 0.43, -0.35, 0.35, -0.43, 0.25, -0.48, 0.13, -0.5, 0,
    -0.48, -0.13, -0.43, -0.25, -0.35, -0.35, -0.25, -0.43, -0.13, -0.48, 0, -0.5,
    0.13, -0.48, 0.25, -0.43, 0.35, -0.35, 0.43, -0.25, 0.48, -0.13, 0.5, 0,
    // 11 cross outline
    0.5, 0.2, 0.2, 0.2, 0.2, 0.5, -0.2, 0.5, -0.2, 0.2, -0.5, 0.2, -0.5, -0.2,
    -0.2, -0.2, -0.2, -0.5, 0.2, -0.5, 0.2, -0.2, 0.5, -0.2, 0.5, 0.2,
    // 12 five-pointed star
    0.4755, 0.1545, 0.147, 0.20225, 0, 0.5, -0.147, 0.20225, -0.4755, 0.1545,
    -0.23775, -0.07725, -0.294, -0.4045, 0, -0.25, 0.294, -0.4045, 0.23775, -0.07725,
    0.4755, 0.1545,
};
// clang-format on
static_assert(std::size(kShapePoints) == kShapeIndex[VGL_SHAPE_COUNT] - 1);

/// The shapes of each plot symbol, a 0 ending a shorter row.
constexpr int kSymbols[VGL_SYMBOL_COUNT][4] = {
    {1, 0, 0, 0},  {2, 0, 0, 0},  {3, 0, 0, 0},  {4, 0, 0, 0},  {9, 0, 0, 0},
    {10, 0, 0, 0}, {11, 0, 0, 0}, {12, 0, 0, 0}, {10, 7, 0, 0}, {5, 6, 7, 8},
};

constexpr double kPenLift = 1e30;

}  // namespace

void vgl_draw_shape(int k, double size) {
    if (k < 1 || k > VGL_SHAPE_COUNT) return;
    double cx, cy;
    vgl_current_point(&cx, &cy);
    bool lifted = true;
    for (int p = kShapeIndex[k - 1] - 1; p + 1 < kShapeIndex[k] - 1; p += 2) {
        const double x = size * kShapePoints[p];
        const double y = size * kShapePoints[p + 1];
        if (std::fabs(x) >= kPenLift) {
            lifted = true;
            continue;
        }
        if (lifted) {
            vgl_move_to(cx + x, cy + y);
        } else {
            vgl_draw_to(cx + x, cy + y);
        }
        lifted = false;
    }
    vgl_move_to(cx, cy);
}

void DrawSymbol(int m, double size) {
    if (m < 1 || m > VGL_SYMBOL_COUNT) return;
    for (int shape : kSymbols[m - 1]) {
        if (shape == 0) break;
        vgl_draw_shape(shape, size);
    }
}

void PlotSymbols(const double* x, const double* y, int n, int m) {
    if (x == nullptr || y == nullptr) return;
    vgl_saved_clip saved;
    vgl_set_clip(vgl_viewport_x(), vgl_viewport_x() + vgl_viewport_width(), vgl_viewport_y(),
                 vgl_viewport_y() + vgl_viewport_height(), &saved);
    for (int i = 0; i < n; ++i) {
        double px, py;
        vgl_data_to_page(x[i], y[i], &px, &py);
        vgl_move_to(px, py);
        DrawSymbol(m, VGL_SYMBOL_SIZE);
    }
    vgl_restore_clip(&saved);
}
