#pragma once

// Page, device and data coordinates, the clip rectangle with its outcode clipping, and the four
// line styles. Page and device coordinates are cm from the lower left corner of the page.

/// A clip rectangle in device cm, in this order.
struct vgl_saved_clip {
    double xmin = 0;
    double xmax = 0;
    double ymin = 0;
    double ymax = 0;
};

/// A move or draw hook, taking a page point in cm.
using vgl_hook = void (*)(double x, double y);

/// Moves to a page point through the move hook; it becomes the current point.
void vgl_move_to(double x, double y);
/// Draws to a page point through the draw hook; it becomes the current point.
void vgl_draw_to(double x, double y);
/// The current point.
void vgl_current_point(double* x, double* y);
/// Installs a move hook (null restores the default); returns the one replaced.
vgl_hook vgl_set_move_hook(vgl_hook hook);
/// Installs a draw hook (null restores the default); returns the one replaced.
vgl_hook vgl_set_draw_hook(vgl_hook hook);
/// The page transform.
void vgl_page_to_device(double x, double y, double* X, double* Y);
/// The inverse of the page transform.
void vgl_device_to_page(double X, double Y, double* x, double* y);

/// Line style: 1 solid, 2 dashed, 3 dotted, 4 dash-dot; others give 1. The pattern restarts.
void vgl_set_line_style(int style);
/// The current line style.
int vgl_line_style();
/// Copies the clip rectangle into old and sets it from two page corners, held to the page.
void vgl_set_clip(double xa, double xb, double ya, double yb, vgl_saved_clip* old);
/// Makes old the clip rectangle again.
void vgl_restore_clip(const vgl_saved_clip* old);
/// The current clip rectangle.
vgl_saved_clip vgl_clip_rectangle();

/// The default move hook: takes the point as the start of the next segment and sends nothing.
void vgl_clip_move(double x, double y);
/// The default draw hook: clips the segment from the last point and sends what is visible.
void vgl_clip_draw(double x, double y);
/// Outcode of a device point: 1 left, 2 right, 4 below, 8 above; 15 for a point that is not
/// finite, so that it is never taken as inside.
int vgl_outcode(double X, double Y);
/// Sends the part of a device segment inside the clip rectangle (c1, c2 its ends' outcodes).
void vgl_clip_segment(double X1, double Y1, int c1, double X2, double Y2, int c2);
/// Sends a visible device segment to the device in the current line style.
void vgl_output_segment(double X1, double Y1, double X2, double Y2);
/// word with bit n flipped, masked to 16 bits.
int vgl_flip_bit(int word, int n);
/// The pen-at-point flag: -1 when the device pen stands at the last point drawn, else 0.
int vgl_pen_at_point();

/// Sets the data window of both axes (log: the axis maps through log10).
void vgl_set_data_window(double xmin, double xmax, double ymin, double ymax, int logX, int logY);
/// Sets the data window of one axis.
void vgl_set_x_window(double low, double high, int log);
void vgl_set_y_window(double low, double high, int log);
/// Reads the data window of one axis.
void vgl_get_x_window(double* low, double* high);
void vgl_get_y_window(double* low, double* high);
/// The plot viewport in page cm.
void vgl_set_viewport(double xOrigin, double width, double yOrigin, double height);
/// The viewport's origin and size, page cm, and setters of its size.
double vgl_viewport_x();
double vgl_viewport_y();
double vgl_viewport_width();
double vgl_viewport_height();
void vgl_set_viewport_width(double width);
void vgl_set_viewport_height(double height);
/// Maps a data point onto the page; a value that is not positive on a log axis goes 100
/// decades below.
void vgl_data_to_page(double x, double y, double* px, double* py);
/// A line in data coordinates, clipped to the viewport.
void vgl_draw_segment(double x1, double y1, double x2, double y2);
/// A connected line through n data points, clipped to the viewport.
void vgl_polyline(const double* x, const double* y, int n);

/// Resets the transform, current point, pen state, clip rectangle, line style and dash table
/// (done by the device open).
void vgl_reset_lines();
