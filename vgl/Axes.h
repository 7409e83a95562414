#pragma once

// The frame of a graph: the plot viewport laid out on the page, scaled and labelled axes, grids,
// axis titles and the graph title, in the colours of the axis colour table.

/// Frame flags of vgl_draw_frame.
enum : int {
    VGL_FRAME_LOG_X = 0x1,
    VGL_FRAME_LOG_Y = 0x2,
    VGL_FRAME_GRID_X = 0x4,
    VGL_FRAME_GRID_Y = 0x8,
    VGL_FRAME_KEEP_X = 0x10,
    VGL_FRAME_KEEP_Y = 0x20,
    VGL_FRAME_TOP_AXIS = 0x40,
    VGL_FRAME_RIGHT_AXIS = 0x80,
    VGL_FRAME_KEEP_EXACTLY = 0x100,
    VGL_FRAME_NO_X_LABELS = 0x200,
    VGL_FRAME_NO_Y_LABELS = 0x400,
    VGL_FRAME_EXTRA_X_AXIS = 0x800,
    VGL_FRAME_EXTRA_Y_AXIS = 0x1000,
    VGL_FRAME_NO_TITLE = 0x2000,
    VGL_FRAME_NO_X_AXIS = 0x4000,
    VGL_FRAME_NO_Y_AXIS = 0x8000,
    VGL_FRAME_TURN_X_TITLE = 0x10000,
    VGL_FRAME_TURN_Y_TITLE = 0x20000,
};

/// Axis flags of the single-axis routines.
enum : int {
    VGL_AXIS_LABELS = 0x1,
    VGL_AXIS_OTHER_SIDE = 0x2,
    VGL_AXIS_SKIP_LOW = 0x4,
    VGL_AXIS_SKIP_MIDDLE = 0x8,
    VGL_AXIS_SKIP_HIGH = 0x10,
    VGL_AXIS_TURN_TITLE = 0x20,
};

/// Sets the axis character size and the signed tick setting (page cm); returns the character
/// width (9/8 of the size).
double vgl_set_axis_text(double size, double tick);
/// Axis character size, character width and tick setting.
double vgl_axis_char_size();
double vgl_axis_char_width();
double vgl_axis_tick();
/// Number of label characters reserved beside the y axis (6).
int vgl_label_width();
/// Lays out the plot viewport inside the page rectangle (cm).
void vgl_set_plot_area(double left, double right, double bottom, double top, double size,
                       double tick, int rightLabels);
/// As vgl_set_plot_area with the rectangle in percent of the page.
void vgl_set_plot_area_percent(double left, double right, double bottom, double top, double size,
                               double tick, int rightLabels);
/// The largest numbers of x and y tick intervals the frame asks its scalings for.
int vgl_frame_x_intervals();
int vgl_frame_y_intervals();

/// A linear x axis at data y: line, ticks of tickLength (cm, up when positive) at first, first +
/// step, ... last (units of 10 to the power p), labels and the exponent label as flags ask.
void vgl_draw_x_axis(double y, double tickLength, double low, double high, double first,
                     double last, double step, int p, int flags);
/// A linear y axis at data x; labelWidth returns the widest label drawn in characters (at least 3).
void vgl_draw_y_axis(double x, double tickLength, double low, double high, double first,
                     double last, double step, int p, int flags, int* labelWidth);
/// A logarithmic x axis; first, last and step in decades, minor ticks where there is room.
void vgl_draw_log_x_axis(double y, double tickLength, double first, double last, double step,
                         int flags);
/// A logarithmic y axis; first, last and step in decades.
void vgl_draw_log_y_axis(double x, double tickLength, double first, double last, double step,
                         int flags, int* labelWidth);
/// Vertical grid lines at first, first + step, ... last (data units) in line style style.
void vgl_draw_x_grid(int style, double yLow, double yHigh, double first, double last, double step);
/// Horizontal grid lines at first, first + step, ... last (data units) in line style style.
void vgl_draw_y_grid(int style, double xLow, double xHigh, double first, double last, double step);
/// The x axis title centred under (or, with VGL_AXIS_OTHER_SIDE, over) the axis at data y.
void vgl_draw_x_title(double low, double high, double y, const char* text, int flags);
/// The y axis title, reading upward, beside labels labelWidth characters wide.
void vgl_draw_y_title(double x, double low, double high, const char* text, int labelWidth,
                      int flags);
/// The graph title centred over data (x, y), raised by the label offset when raised is set.
void vgl_draw_graph_title(double x, double y, const char* text, int raised);
/// The whole frame for the data limits xa .. xb and ya .. yb; leaves the data window at the axis
/// ranges for the curves drawn afterwards.
void vgl_draw_frame(double xa, double xb, double ya, double yb, const char* xTitle,
                    const char* yTitle, const char* graphTitle, int flags);

/// Sets every axis colour slot and the title colour to c; returns the previous title colour.
int vgl_set_axis_colours(int c);
/// Copies the nine slots of row 0 (x), 1 (y) or 2.
void vgl_get_axis_colour_row(int row, int slots[9]);
/// Sets the nine slots of a row.
void vgl_set_axis_colour_row(int row, const int slots[9]);
/// The graph title colour, and its setter returning the previous one.
int vgl_title_colour();
int vgl_set_title_colour(int c);
/// One slot of a row (tick kinds 0 to 4 are slots 4 to 8); each setter returns the previous value.
int vgl_axis_line_colour(int row);
int vgl_set_axis_line_colour(int row, int c);
int vgl_grid_colour(int row);
int vgl_set_grid_colour(int row, int c);
int vgl_axis_title_colour(int row);
int vgl_set_axis_title_colour(int row, int c);
int vgl_label_colour(int row);
int vgl_set_label_colour(int row, int c);
int vgl_tick_colour(int row, int kind);
int vgl_set_tick_colour(int row, int kind, int c);
