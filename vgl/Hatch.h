#pragma once

// Polygons filled with parallel hatch lines, drawn with the lines of the library in the current
// colour, line style and clip rectangle.

/// X value that separates two rings of a hatch polygon.
constexpr double VGL_RING_BREAK = 1e38;
/// Crossings of one hatch line held without growing the buffer.
constexpr int VGL_MAX_HATCH_CROSSINGS = 20;
/// Hatch flags: also draw the outline of every ring.
constexpr int VGL_HATCH_OUTLINE = 1;
/// Hatch flags: the points are data coordinates.
constexpr int VGL_HATCH_DATA = 2;

/// Hatches the rings of n points (x, y) with lines at angle degrees spaced spacing page cm apart
/// (even-odd: a ring inside a ring stays empty); work x and work y hold n doubles each and are
/// overwritten. Fewer than 3 points draw nothing.
void vgl_hatch_polygon(const double* x, const double* y, int n, double angle, double spacing,
                       int flags, double* workX, double* workY);
/// Bit n of word, 0 or 1.
int vgl_test_bit(int word, int n);
