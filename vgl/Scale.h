#pragma once

// Axis scaling and tick labels: rounded axis ranges and tick steps for given data limits, and the
// label texts. Pure computations; they touch no device and no drawing state.

/// Label buffers must hold at least this many bytes.
constexpr int VGL_LABEL_BUFFER = 32;

/// Linear axis for the data limits a and b with at most `intervals` tick intervals. Ticks and
/// step are whole numbers in units of 10 to the power p; a reversed axis (b < a) gets a negative
/// step. keepEnds keeps a data limit unless its gap to the nearest tick exceeds 0.8 steps;
/// keepEnds with keepExactly keeps both limits.
void vgl_scale_linear(double a, double b, int intervals, int keepEnds, int keepExactly, double* low,
                      double* high, double* first, double* last, double* step, int* p);
/// 1 when a / b is a whole number.
int vgl_is_multiple(double a, double b);
/// Logarithmic axis for the limits a and b: low, high and step in decades.
void vgl_scale_log(double a, double b, int intervals, double* low, double* high, double* step);
/// The label of tick value v in units of 10 to the power p; exponentNeeded is 1 when the axis
/// also needs an exponent label (p outside -2 .. 2).
void vgl_format_tick_label(int v, int p, char* buf, int* exponentNeeded);
/// The label of decade e (".01", "1", "1000", "1E5", ...).
void vgl_decade_label(int e, char* buf);
/// v written with "%ld".
void vgl_format_long(long v, char* buf);
