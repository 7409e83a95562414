#pragma once

// The twelve unit stroke shapes and the ten plot symbols built from them.

/// Number of unit shapes and of plot symbols.
constexpr int VGL_SHAPE_COUNT = 12;
constexpr int VGL_SYMBOL_COUNT = 10;
/// Size of the symbols PlotSymbols draws, page cm.
constexpr double VGL_SYMBOL_SIZE = 0.3;

/// Draws unit shape k (1 to 12) scaled by size (cm) around the current point, which stays where
/// it was; other k draw nothing.
void vgl_draw_shape(int k, double size);
/// Draws plot symbol m (1 to 10) of the given size around the current point; other m draw
/// nothing.
void DrawSymbol(int m, double size);
/// Draws plot symbol m at each of the n data points, clipped to the plot viewport; the current
/// point ends on the last point.
void PlotSymbols(const double* x, const double* y, int n, int m);
