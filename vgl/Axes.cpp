#include "vgl/Axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "vgl/Device.h"
#include "vgl/Lines.h"
#include "vgl/Scale.h"
#include "vgl/Text.h"

namespace {

constexpr int kLabelWidth = 6;
constexpr int kMaxIntervals = 10;
constexpr int kSlots = 9;
constexpr int kRows = 3;
constexpr int kSlotLine = 0, kSlotGrid = 1, kSlotTitle = 2, kSlotLabel = 3, kSlotTick = 4;
constexpr int kRowX = 0, kRowY = 1;
constexpr int kGridStyle = 3;
constexpr double kMinorTicks[] = {0.301, 0.4771, 0.6021, 0.699, 0.7782, 0.8451, 0.9031, 0.9542};
constexpr double kMinMinorGap = 0.1;

double gSize = 0.3;
double gCharWidth = 0.3 * 9 / 8;
double gTick = -0.2;

int gColours[kRows][kSlots] = {
    {2, 5, 3, 3, 2, 6, 7, 5, 4},
    {2, 5, 3, 3, 2, 6, 7, 5, 4},
    {2, 5, 3, 3, 2, 6, 7, 5, 4},
};
int gTitleColour = 2;

double LabelOffset() {
    return std::max(0.5 * gSize, gTick);
}
double OuterTick() {
    return std::max(0.0, gTick);
}

void UseColour(int c) {
    int status = 0;
    vgl_set_colour(c, &status);
}

int Slot(int row, int slot) {
    return row >= 0 && row < kRows && slot >= 0 && slot < kSlots ? gColours[row][slot] : 0;
}

int ReplaceSlot(int row, int slot, int c) {
    if (row < 0 || row >= kRows || slot < 0 || slot >= kSlots) return 0;
    const int old = gColours[row][slot];
    gColours[row][slot] = c;
    return old;
}

void Page(double x, double y, double* px, double* py) {
    vgl_data_to_page(x, y, px, py);
}

/// Ticks from first to last: the count runs down from (last + 0.1 step - first) / step while
/// it is above 0, so that both end ticks are drawn.
int TickCount(double first, double last, double step) {
    if (step == 0) return 0;
    const double n = (last + 0.1 * step - first) / step;
    return n > 0 && n < 1e6 ? static_cast<int>(std::ceil(n)) : 0;
}

/// A tick value as the whole number its label is written from.
int TickValue(double t) {
    return static_cast<int>(std::clamp(std::trunc(t), -2147483647.0, 2147483647.0));
}

/// One axis being drawn: a horizontal (x) axis at data y = at, or a vertical (y) axis at
/// data x = at; tick values t are in units of `unit` data units.
struct AxisRun {
    bool vertical = false;
    double at = 0;
    double tickLength = 0;
    int flags = 0;
    double unit = 1;
    double low = 0, high = 0;  // in tick units, for the skip tests
    double tolerance = 0;
    int* labelWidth = nullptr;

    int Row() const { return vertical ? kRowY : kRowX; }

    void PointAt(double t, double* px, double* py) const {
        if (vertical) {
            Page(at, t * unit, px, py);
        } else {
            Page(t * unit, at, px, py);
        }
    }

    bool Skipped(double t) const {
        const double middle = (low + high) / 2;
        return ((flags & VGL_AXIS_SKIP_LOW) && std::fabs(t - low) <= tolerance) ||
               ((flags & VGL_AXIS_SKIP_MIDDLE) && std::fabs(t - middle) <= tolerance) ||
               ((flags & VGL_AXIS_SKIP_HIGH) && std::fabs(t - high) <= tolerance);
    }

    void Line(double from, double to) const {
        UseColour(Slot(Row(), kSlotLine));
        double px, py;
        PointAt(from, &px, &py);
        vgl_move_to(px, py);
        PointAt(to, &px, &py);
        vgl_draw_to(px, py);
    }

    void Tick(double t, double length, int kind) const {
        UseColour(Slot(Row(), kSlotTick + kind));
        double px, py;
        PointAt(t, &px, &py);
        vgl_move_to(px, py);
        if (vertical) {
            vgl_draw_to(px + length, py);
        } else {
            vgl_draw_to(px, py + length);
        }
    }

    void Label(double t, const char* text) const {
        const int len = vgl_text_letters(text);
        double px, py;
        PointAt(t, &px, &py);
        const bool other = (flags & VGL_AXIS_OTHER_SIDE) != 0;
        if (vertical) {
            if (labelWidth != nullptr) *labelWidth = std::max(*labelWidth, len);
            const double x = other ? px + OuterTick() + 0.5 * gCharWidth
                                   : px - OuterTick() - (len + 0.25) * gCharWidth;
            vgl_move_to(x, py - 0.5 * gSize);
        } else {
            vgl_move_to(px - len * gCharWidth / 2, other ? py + LabelOffset() + 0.5 * gSize
                                                         : py - LabelOffset() - 1.5 * gSize);
        }
        UseColour(Slot(Row(), kSlotLabel));
        vgl_draw_text(text);
    }

    /// The exponent label "E<p>": below the left end of an x axis, beside the first interval
    /// of a y axis.
    void ExponentLabel(int p, double first, double step) const {
        char text[VGL_LABEL_BUFFER];
        std::snprintf(text, sizeof text, "E%ld", static_cast<long>(p));
        const int len = vgl_text_letters(text);
        const bool other = (flags & VGL_AXIS_OTHER_SIDE) != 0;
        double px, py;
        if (vertical) {
            PointAt(first + step / 2, &px, &py);
            vgl_move_to(other ? px + 0.5 * gCharWidth : px - (len + 0.5) * gCharWidth,
                        py - 0.5 * gSize);
        } else {
            PointAt(low, &px, &py);
            vgl_move_to(px + 3 * gCharWidth, other ? py + LabelOffset() + 1.75 * gSize
                                                   : py - LabelOffset() - 2.75 * gSize);
        }
        UseColour(Slot(Row(), kSlotLabel));
        vgl_draw_text(text);
    }
};

void LinearAxis(AxisRun run, double low, double high, double first, double last, double step,
                int p) {
    run.unit = std::pow(10.0, p);
    run.low = low / run.unit;
    run.high = high / run.unit;
    run.tolerance = 0.01 * std::fabs(step);
    if (run.labelWidth != nullptr) *run.labelWidth = 3;
    if (run.vertical) {
        run.Line(run.high, run.low);
    } else {
        run.Line(run.low, run.high);
    }
    vgl_set_text_size(gSize, 0);
    double t = first;
    for (int n = TickCount(first, last, step); n > 0; --n, t += step) {
        if (run.Skipped(t)) continue;
        run.Tick(t, run.tickLength, 0);
        if (run.flags & VGL_AXIS_LABELS) {
            char label[VGL_LABEL_BUFFER];
            vgl_format_tick_label(TickValue(t), p, label, nullptr);
            run.Label(t, label);
        }
    }
    if ((run.flags & VGL_AXIS_LABELS) && (p < -2 || p > 2)) run.ExponentLabel(p, first, step);
}

void LogAxis(AxisRun run, double first, double last, double step) {
    run.unit = 1;
    run.low = first;
    run.high = last;
    run.tolerance = 0.01 * std::fabs(step);
    if (run.labelWidth != nullptr) *run.labelWidth = 3;
    run.Line(first, last);
    vgl_set_text_size(gSize, 0);
    const double direction = step < 0 ? -1 : 1;
    bool minor = false;
    if (std::fabs(step) == 1) {
        double x0, y0, x1, y1;
        run.PointAt(first, &x0, &y0);
        run.PointAt(first + direction * (1 - kMinorTicks[7]), &x1, &y1);
        minor = std::hypot(x1 - x0, y1 - y0) >= kMinMinorGap;
    }
    const int count = TickCount(first, last, step);
    double t = first;
    for (int n = count; n > 0; --n, t += step) {
        if (!run.Skipped(t)) {
            run.Tick(t, run.tickLength, 0);
            if (run.flags & VGL_AXIS_LABELS) {
                char label[VGL_LABEL_BUFFER];
                vgl_decade_label(TickValue(t), label);
                run.Label(t, label);
            }
        }
        if (!minor || n == 1) continue;
        for (double offset : kMinorTicks) {
            const double m = t + direction * offset;
            if (!run.Skipped(m)) run.Tick(m, run.tickLength / 2, 1);
        }
    }
}

void Grid(bool vertical, int style, double low, double high, double first, double last,
          double step) {
    vgl_set_line_style(style);
    UseColour(Slot(vertical ? kRowX : kRowY, kSlotGrid));
    double v = first;
    for (int n = TickCount(first, last, step); n > 0; --n, v += step) {
        double px, py;
        if (vertical) {
            Page(v, low, &px, &py);
            vgl_move_to(px, py);
            Page(v, high, &px, &py);
        } else {
            Page(low, v, &px, &py);
            vgl_move_to(px, py);
            Page(high, v, &px, &py);
        }
        vgl_draw_to(px, py);
    }
    vgl_set_line_style(1);
}

void Title(const char* text, int flags) {
    if (flags & VGL_AXIS_TURN_TITLE) {
        vgl_draw_text_turned(text, 4, 2);
    } else {
        vgl_draw_text(text);
    }
}

/// The scaled range of one axis of the frame.
struct FrameAxis {
    bool log = false;
    double low = 0, high = 0, first = 0, last = 0, step = 0;
    int p = 0;
};

FrameAxis ScaleAxis(double a, double b, int intervals, bool log, bool keep, bool exactly) {
    FrameAxis axis;
    axis.log = log;
    if (log) {
        vgl_scale_log(a, b, intervals, &axis.low, &axis.high, &axis.step);
        axis.first = axis.low;
        axis.last = axis.high;
    } else {
        vgl_scale_linear(a, b, intervals, keep, exactly, &axis.low, &axis.high, &axis.first,
                         &axis.last, &axis.step, &axis.p);
    }
    return axis;
}

void FrameYAxis(const FrameAxis& y, double x, double tickLength, int flags, int* labelWidth) {
    if (y.log) {
        vgl_draw_log_y_axis(x, tickLength, y.first, y.last, y.step, flags, labelWidth);
    } else {
        vgl_draw_y_axis(x, tickLength, y.low, y.high, y.first, y.last, y.step, y.p, flags,
                        labelWidth);
    }
}

void FrameXAxis(const FrameAxis& x, double y, double tickLength, int flags) {
    if (x.log) {
        vgl_draw_log_x_axis(y, tickLength, x.first, x.last, x.step, flags);
    } else {
        vgl_draw_x_axis(y, tickLength, x.low, x.high, x.first, x.last, x.step, x.p, flags);
    }
}

/// Grid positions in data units: ticks times 10 to the power p on a linear axis.
double GridScale(const FrameAxis& axis) {
    return axis.log ? 1 : std::pow(10.0, axis.p);
}

}  // namespace

double vgl_set_axis_text(double size, double tick) {
    gSize = size;
    gCharWidth = 9 * size / 8;
    gTick = tick;
    return gCharWidth;
}

double vgl_axis_char_size() {
    return gSize;
}
double vgl_axis_char_width() {
    return gCharWidth;
}
double vgl_axis_tick() {
    return gTick;
}
int vgl_label_width() {
    return kLabelWidth;
}

void vgl_set_plot_area(double left, double right, double bottom, double top, double size,
                       double tick, int rightLabels) {
    const double cw = vgl_set_axis_text(size, tick);
    const double t = std::max(0.0, tick);
    const double reserved = vgl_label_width() + 0.25;
    const double x = left + t + reserved * cw + 2 * size + 0.25;
    double width = right - x - reserved * cw / 2 - 0.25;
    if (rightLabels) width -= reserved * cw + t + 2 * size;
    const double y = bottom + std::max(0.5 * size, tick) + 4.25 * size + 0.25;
    const double height = top - y - 2 * size - 0.25;
    vgl_set_viewport(x, width, y, height);
}

void vgl_set_plot_area_percent(double left, double right, double bottom, double top, double size,
                               double tick, int rightLabels) {
    const double w = 0.01 * vgl_page_width();
    const double h = 0.01 * vgl_page_height();
    vgl_set_plot_area(left * w, right * w, bottom * h, top * h, size, tick, rightLabels);
}

int vgl_frame_x_intervals() {
    const double n = std::trunc(vgl_viewport_width() / ((vgl_label_width() + 1) * gCharWidth));
    return static_cast<int>(std::clamp(std::isnan(n) ? 1.0 : n, -1.0, double(kMaxIntervals)));
}

int vgl_frame_y_intervals() {
    const double n = std::trunc(vgl_viewport_height() / (3 * gSize));
    return static_cast<int>(std::clamp(std::isnan(n) ? 1.0 : n, -1.0, double(kMaxIntervals)));
}

void vgl_draw_x_axis(double y, double tickLength, double low, double high, double first,
                     double last, double step, int p, int flags) {
    AxisRun run;
    run.at = y;
    run.tickLength = tickLength;
    run.flags = flags;
    LinearAxis(run, low, high, first, last, step, p);
}

void vgl_draw_y_axis(double x, double tickLength, double low, double high, double first,
                     double last, double step, int p, int flags, int* labelWidth) {
    AxisRun run;
    run.vertical = true;
    run.at = x;
    run.tickLength = tickLength;
    run.flags = flags;
    run.labelWidth = labelWidth;
    LinearAxis(run, low, high, first, last, step, p);
}

void vgl_draw_log_x_axis(double y, double tickLength, double first, double last, double step,
                         int flags) {
    AxisRun run;
    run.at = y;
    run.tickLength = tickLength;
    run.flags = flags;
    LogAxis(run, first, last, step);
}

void vgl_draw_log_y_axis(double x, double tickLength, double first, double last, double step,
                         int flags, int* labelWidth) {
    AxisRun run;
    run.vertical = true;
    run.at = x;
    run.tickLength = tickLength;
    run.flags = flags;
    run.labelWidth = labelWidth;
    LogAxis(run, first, last, step);
}

void vgl_draw_x_grid(int style, double yLow, double yHigh, double first, double last, double step) {
    Grid(true, style, yLow, yHigh, first, last, step);
}

void vgl_draw_y_grid(int style, double xLow, double xHigh, double first, double last, double step) {
    Grid(false, style, xLow, xHigh, first, last, step);
}

void vgl_draw_x_title(double low, double high, double y, const char* text, int flags) {
    if (text == nullptr) return;
    double px, py;
    Page((low + high) / 2, y, &px, &py);
    const double x = px - vgl_text_letters(text) * gCharWidth / 2;
    vgl_move_to(x, (flags & VGL_AXIS_OTHER_SIDE) ? py + LabelOffset() + 3 * gSize
                                                 : py - LabelOffset() - 4 * gSize);
    vgl_set_text_size(gSize, 0);
    UseColour(Slot(kRowX, kSlotTitle));
    Title(text, flags);
}

void vgl_draw_y_title(double x, double low, double high, const char* text, int labelWidth,
                      int flags) {
    if (text == nullptr) return;
    const double t = OuterTick();
    double px, py;
    Page(x, (low + high) / 2, &px, &py);
    const double tx = (flags & VGL_AXIS_OTHER_SIDE)
                          ? px + t + (labelWidth + 0.5) * gCharWidth + 1.5 * gSize
                          : px - t - (labelWidth + 0.25) * gCharWidth - gSize;
    vgl_move_to(tx, py - vgl_text_letters(text) * gCharWidth / 2);
    vgl_set_text_size(gSize, 90);
    UseColour(Slot(kRowY, kSlotTitle));
    Title(text, flags);
    vgl_set_text_size(gSize, 0);
}

void vgl_draw_graph_title(double x, double y, const char* text, int raised) {
    if (text == nullptr) return;
    double px, py;
    Page(x, y, &px, &py);
    // A title wider than the page is drawn smaller, so that it fits, and one that would run over
    // a side of the page is moved in from it: cut at the page's edges, the user's title would lose
    // its ends.
    const double room = vgl_page_width() - 2 * gCharWidth;
    double width = vgl_text_letters(text) * gCharWidth;
    double size = gSize;
    if (width > room && room > 0) {
        size = gSize * room / width;
        width = room;
    }
    double left = px - width / 2;
    if (room > 0) left = std::clamp(left, gCharWidth, gCharWidth + room - width);
    vgl_move_to(left, py + (raised ? LabelOffset() : 0) + gSize);
    vgl_set_text_size(size, 0);
    UseColour(gTitleColour);
    vgl_draw_text(text);
    vgl_set_text_size(gSize, 0);
}

void vgl_draw_frame(double xa, double xb, double ya, double yb, const char* xTitle,
                    const char* yTitle, const char* graphTitle, int flags) {
    const bool keepExactly = (flags & VGL_FRAME_KEEP_EXACTLY) != 0;
    const FrameAxis x = ScaleAxis(xa, xb, vgl_frame_x_intervals(), flags & VGL_FRAME_LOG_X,
                                  flags & VGL_FRAME_KEEP_X, keepExactly);
    const FrameAxis y = ScaleAxis(ya, yb, vgl_frame_y_intervals(), flags & VGL_FRAME_LOG_Y,
                                  flags & VGL_FRAME_KEEP_Y, keepExactly);
    vgl_set_data_window(x.low, x.high, y.low, y.high, 0, 0);
    if (flags & VGL_FRAME_TOP_AXIS) vgl_set_viewport_height(vgl_viewport_height() - OuterTick());

    if (!(flags & VGL_FRAME_NO_Y_AXIS)) {
        const int axisFlags = ((flags & VGL_FRAME_NO_Y_LABELS) ? 0 : VGL_AXIS_LABELS) |
                              ((flags & VGL_FRAME_TURN_Y_TITLE) ? VGL_AXIS_TURN_TITLE : 0);
        int labelWidth = 3;
        FrameYAxis(y, x.low, -gTick, axisFlags, &labelWidth);
        if (flags & VGL_FRAME_GRID_Y) {
            const double s = GridScale(y);
            vgl_draw_y_grid(kGridStyle, x.low, x.high, y.first * s, y.last * s, y.step * s);
        }
        vgl_draw_y_title(x.low, y.low, y.high, yTitle, labelWidth, axisFlags);
    }
    if (flags & VGL_FRAME_EXTRA_Y_AXIS) FrameYAxis(y, x.low, -gTick, 0, nullptr);
    if (flags & VGL_FRAME_RIGHT_AXIS) FrameYAxis(y, x.high, gTick, 0, nullptr);

    if (!(flags & VGL_FRAME_NO_X_AXIS)) {
        const int axisFlags = ((flags & VGL_FRAME_NO_X_LABELS) ? 0 : VGL_AXIS_LABELS) |
                              ((flags & VGL_FRAME_TURN_X_TITLE) ? VGL_AXIS_TURN_TITLE : 0);
        FrameXAxis(x, y.low, -gTick, axisFlags);
        if (flags & VGL_FRAME_GRID_X) {
            const double s = GridScale(x);
            vgl_draw_x_grid(kGridStyle, y.low, y.high, x.first * s, x.last * s, x.step * s);
        }
        vgl_draw_x_title(x.low, x.high, y.low, xTitle, axisFlags);
    }
    if (flags & VGL_FRAME_EXTRA_X_AXIS) FrameXAxis(x, y.low, -gTick, 0);
    if (flags & VGL_FRAME_TOP_AXIS) FrameXAxis(x, y.high, gTick, 0);

    if (!(flags & VGL_FRAME_NO_TITLE)) {
        vgl_draw_graph_title((x.low + x.high) / 2, y.high, graphTitle,
                             (flags & VGL_FRAME_TOP_AXIS) ? 1 : 0);
    }
    if (x.log) vgl_set_x_window(std::pow(10.0, x.low), std::pow(10.0, x.high), 1);
    if (y.log) vgl_set_y_window(std::pow(10.0, y.low), std::pow(10.0, y.high), 1);
}

int vgl_set_axis_colours(int c) {
    const int old = gTitleColour;
    for (auto& row : gColours) std::fill(std::begin(row), std::end(row), c);
    gTitleColour = c;
    return old;
}

void vgl_get_axis_colour_row(int row, int slots[9]) {
    for (int s = 0; s < kSlots; ++s) slots[s] = Slot(row, s);
}

void vgl_set_axis_colour_row(int row, const int slots[9]) {
    if (row < 0 || row >= kRows) return;
    std::copy(slots, slots + kSlots, gColours[row]);
}

int vgl_title_colour() {
    return gTitleColour;
}

int vgl_set_title_colour(int c) {
    const int old = gTitleColour;
    gTitleColour = c;
    return old;
}

int vgl_axis_line_colour(int row) {
    return Slot(row, kSlotLine);
}
int vgl_set_axis_line_colour(int row, int c) {
    return ReplaceSlot(row, kSlotLine, c);
}
int vgl_grid_colour(int row) {
    return Slot(row, kSlotGrid);
}
int vgl_set_grid_colour(int row, int c) {
    return ReplaceSlot(row, kSlotGrid, c);
}
int vgl_axis_title_colour(int row) {
    return Slot(row, kSlotTitle);
}
int vgl_set_axis_title_colour(int row, int c) {
    return ReplaceSlot(row, kSlotTitle, c);
}
int vgl_label_colour(int row) {
    return Slot(row, kSlotLabel);
}
int vgl_set_label_colour(int row, int c) {
    return ReplaceSlot(row, kSlotLabel, c);
}
int vgl_tick_colour(int row, int kind) {
    return Slot(row, kSlotTick + kind);
}
int vgl_set_tick_colour(int row, int kind, int c) {
    return ReplaceSlot(row, kSlotTick + kind, c);
}
