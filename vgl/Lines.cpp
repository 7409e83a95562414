/*
 * Turns page points into device calls. vgl_move_to and vgl_draw_to pass each point to the move and
 * draw hooks. The default hooks map the point through the page transform, clip the segment from
 * the last device point against the clip rectangle by outcodes, and send the visible part either
 * solid or through the dash pattern. Clipping and dashing share the pen state: atPoint saves a
 * device move when the pen already stands at a segment's start, and restart makes the next dashed
 * segment begin a fresh pattern. Data points reach the page through the per-axis windows and the
 * viewport. Until vgl_reset_lines runs, the clip rectangle is all zeros.
 */
#include "vgl/Lines.h"

#include <cmath>

#include "vgl/Device.h"

namespace {

// Styles run from 1 to 4, and this is also the length of the dash cycle: k runs 1, 2, 3, 4, 1.
constexpr int kStyles = 4;
// Rows for styles 2, 3 and 4 (row gStyle - 2) give the device-cm lengths of dash, gap, dash, gap;
// vgl_reset_lines copies them into gDashes.
constexpr double kInitialDashes[3][4] = {
    {0.5, 0.5, 0.5, 0.5},
    {0.25, 0.25, 0.25, 0.25},
    {0.5, 0.25, 0.25, 0.25},
};
// The log value given to a value that is not positive on a log axis, 100 decades below 1.
constexpr double kLogOfNonPositive = -100;

// Page to device: rotate by (c, s), scale by (sx, sy), then offset by (ox, oy); the defaults leave
// points unchanged.
struct Transform {
    double sx = 1, sy = 1, ox = 0, oy = 0, c = 1, s = 0;
};

// lastX, lastY and lastCode are the last device point and its outcode. atPoint is -1 while the
// device pen stands where the last visible segment ended. k is the dash element in use (odd is
// drawn, even is a gap), and remaining is how much of it is left.
struct Pen {
    double lastX = 0, lastY = 0;
    int lastCode = 0;
    int atPoint = 0;
    int restart = 1;
    int k = 1;
    double remaining = 0;
};

// origin and span are the window's low end and width after the log mapping; MapAxis divides by
// span.
struct Axis {
    double low = 0, high = 1;
    int log = 0;
    double origin = 0, span = 1;
};

Transform gTransform;
Pen gPen;
vgl_saved_clip gClip;
int gStyle = 1;
double gDashes[3][4];
double gCurrentX = 0, gCurrentY = 0;
// vgl_set_move_hook and vgl_set_draw_hook replace these defaults, and null puts the defaults back.
vgl_hook gMoveHook = vgl_clip_move;
vgl_hook gDrawHook = vgl_clip_draw;
Axis gX, gY;
// The viewport in page cm; vgl_polyline clips to it.
double gViewX = 0, gViewY = 0, gViewWidth = 1, gViewHeight = 1;

void DeviceMove(double X, double Y) {
    vgl_device_call(VGL_OP_MOVE, &X, &Y);
}
void DeviceDraw(double X, double Y) {
    vgl_device_call(VGL_OP_DRAW, &X, &Y);
}

void SetAxis(Axis& axis, double low, double high, int log) {
    axis.low = low;
    axis.high = high;
    axis.log = log;
    auto map = [log](double v) { return !log ? v : v > 0 ? std::log10(v) : kLogOfNonPositive; };
    axis.origin = map(low);
    // For example, a log window from 1 to 1000 has origin 0 and span 3.
    axis.span = map(high) - axis.origin;
    // An empty window would divide by zero; it maps as a window one unit wide.
    if (axis.span == 0 || !std::isfinite(axis.span)) axis.span = 1;
}

// Scales the mapped value linearly into the viewport. For example, with window 0 to 10, origin 2
// and size 15, v = 5 gives 5 * 15 / 10 + 2 = 9.5.
double MapAxis(const Axis& axis, double v, double viewOrigin, double viewSize) {
    if (axis.log) v = v > 0 ? std::log10(v) : kLogOfNonPositive;
    return (v - axis.origin) * viewSize / axis.span + viewOrigin;
}

// Walks a device segment through the dash cycle, carrying k and remaining over to the next segment
// so the pattern runs on across corners. For example, style 2 starting fresh on a 1.2 cm segment
// draws to 0.5, moves to 1.0, then draws to 1.2 with 0.3 of the dash left.
void DashedSegment(double X1, double Y1, double X2, double Y2) {
    const double* dashes = gDashes[gStyle - 2];
    if (gPen.restart) {
        gPen.k = 1;
        gPen.remaining = dashes[0];
        gPen.restart = 0;
        // A fresh pattern starts with a dash, so the pen must stand at the segment's start unless
        // it is already there.
        if (gPen.atPoint == 0) DeviceMove(X1, Y1);
    }
    double length = std::hypot(X2 - X1, Y2 - Y1);
    // Each pass ends the current element inside the segment: a draw ends a dash and a move ends a
    // gap.
    while (length > gPen.remaining) {
        const double t = gPen.remaining / length;
        X1 += t * (X2 - X1);
        Y1 += t * (Y2 - Y1);
        if (gPen.k % 2 == 1) {
            DeviceDraw(X1, Y1);
        } else {
            DeviceMove(X1, Y1);
        }
        gPen.k = gPen.k % kStyles + 1;
        gPen.remaining = dashes[gPen.k - 1];
        length = std::hypot(X2 - X1, Y2 - Y1);
    }
    gPen.remaining -= length;
    // The segment ends inside a dash, so it is drawn to its end; ending in a gap leaves the pen
    // away from the point.
    if (gPen.k % 2 == 1) {
        DeviceDraw(X2, Y2);
        gPen.atPoint = -1;
    } else {
        gPen.atPoint = 0;
    }
}

}  // namespace

// Also sets the clip rectangle to the device's full limits and restores the dash table that
// callers may have changed.
void vgl_reset_lines() {
    gTransform = Transform{};
    gCurrentX = gCurrentY = 0;
    gPen = Pen{};
    double limitX = 0, limitY = 0;
    vgl_clip_limits(&limitX, &limitY);
    gClip = vgl_saved_clip{0, limitX, 0, limitY};
    gStyle = 1;
    for (int r = 0; r < 3; ++r) {
        for (int e = 0; e < 4; ++e) gDashes[r][e] = kInitialDashes[r][e];
    }
}

// The hook runs first; the current point records the page point whether or not any of it was
// visible.
void vgl_move_to(double x, double y) {
    gMoveHook(x, y);
    gCurrentX = x;
    gCurrentY = y;
}

void vgl_draw_to(double x, double y) {
    gDrawHook(x, y);
    gCurrentX = x;
    gCurrentY = y;
}

void vgl_current_point(double* x, double* y) {
    *x = gCurrentX;
    *y = gCurrentY;
}

vgl_hook vgl_set_move_hook(vgl_hook hook) {
    vgl_hook old = gMoveHook;
    gMoveHook = hook != nullptr ? hook : vgl_clip_move;
    return old;
}

vgl_hook vgl_set_draw_hook(vgl_hook hook) {
    vgl_hook old = gDrawHook;
    gDrawHook = hook != nullptr ? hook : vgl_clip_draw;
    return old;
}

void vgl_page_to_device(double x, double y, double* X, double* Y) {
    const Transform& t = gTransform;
    *X = (t.c * x + t.s * y) * t.sx + t.ox;
    *Y = (t.c * y - t.s * x) * t.sy + t.oy;
}

// Undoes vgl_page_to_device when c and s are a cosine and sine pair (c² + s² = 1).
void vgl_device_to_page(double X, double Y, double* x, double* y) {
    const Transform& t = gTransform;
    const double u = (X - t.ox) / t.sx;
    const double v = (Y - t.oy) / t.sy;
    *x = t.c * u - t.s * v;
    *y = t.c * v + t.s * u;
}

void vgl_set_line_style(int style) {
    gStyle = style >= 1 && style <= kStyles ? style : 1;
    // A style change restarts the pattern on the next dashed segment.
    gPen.restart = 1;
}

int vgl_line_style() {
    return gStyle;
}

// The corners are mapped to device cm and then put in order, so either corner may be given first.
void vgl_set_clip(double xa, double xb, double ya, double yb, vgl_saved_clip* old) {
    if (old != nullptr) *old = gClip;
    double X1, Y1, X2, Y2;
    vgl_page_to_device(xa, ya, &X1, &Y1);
    vgl_page_to_device(xb, yb, &X2, &Y2);
    double limitX = 0, limitY = 0;
    vgl_clip_limits(&limitX, &limitY);
    const double xmin = std::fmin(X1, X2), ymin = std::fmin(Y1, Y2);
    const double xmax = std::fmax(X1, X2), ymax = std::fmax(Y1, Y2);
    // Only the low ends are held at 0 and only the high ends at the device limits.
    gClip.xmin = xmin > 0 ? xmin : 0;
    gClip.ymin = ymin > 0 ? ymin : 0;
    gClip.xmax = xmax > limitX ? limitX : xmax;
    gClip.ymax = ymax > limitY ? limitY : ymax;
}

void vgl_restore_clip(const vgl_saved_clip* old) {
    if (old != nullptr) gClip = *old;
}

vgl_saved_clip vgl_clip_rectangle() {
    return gClip;
}

int vgl_flip_bit(int word, int n) {
    return (word ^ (1 << n)) & 0xFFFF;
}

int vgl_outcode(double X, double Y) {
    // 15 has every bit set, so it shares a side with any other outcode.
    if (!std::isfinite(X) || !std::isfinite(Y)) return 15;
    int code = 0;
    if (X < gClip.xmin) code |= 1;
    if (X > gClip.xmax) code |= 2;
    if (Y < gClip.ymin) code |= 4;
    if (Y > gClip.ymax) code |= 8;
    return code;
}

int vgl_pen_at_point() {
    return gPen.atPoint;
}

void vgl_clip_move(double x, double y) {
    vgl_page_to_device(x, y, &gPen.lastX, &gPen.lastY);
    gPen.lastCode = vgl_outcode(gPen.lastX, gPen.lastY);
    gPen.atPoint = 0;
    // A move breaks the dash pattern and means the pen is not at the next segment's start.
    gPen.restart = 1;
}

// The last point moves on even when nothing of the segment is visible, so the next segment clips
// from here.
void vgl_clip_draw(double x, double y) {
    double X2, Y2;
    vgl_page_to_device(x, y, &X2, &Y2);
    const int code2 = vgl_outcode(X2, Y2);
    vgl_clip_segment(gPen.lastX, gPen.lastY, gPen.lastCode, X2, Y2, code2);
    gPen.lastX = X2;
    gPen.lastY = Y2;
    gPen.lastCode = code2;
}

void vgl_clip_segment(double X1, double Y1, int c1, double X2, double Y2, int c2) {
    // A point that is not finite never counts as inside: the line breaks there and the next
    // visible segment starts with a move.
    if (!std::isfinite(X1) || !std::isfinite(Y1) || !std::isfinite(X2) || !std::isfinite(Y2)) {
        gPen.atPoint = 0;
        gPen.restart = 1;
        return;
    }
    // Both ends lie beyond the same edge, so none of the segment can be visible.
    if ((c1 & c2) != 0) return;
    // The visible part will start away from where the pen stands, so a move and a fresh dash
    // pattern are needed.
    if (c1 != 0) {
        gPen.atPoint = 0;
        gPen.restart = 1;
    }
    if (c1 == 0 && c2 == 0) {
        vgl_output_segment(X1, Y1, X2, Y2);
        return;
    }
    const double dx = X2 - X1;
    const double dy = Y2 - Y1;
    // A vertical segment skips the left and right edges, and a horizontal one skips below and
    // above, which avoids dividing by a zero dx or dy.
    const int firstEdge = dx == 0 ? 3 : 1;
    const int lastEdge = dy == 0 ? 2 : 4;
    const bool bothOutside = c1 != 0 && c2 != 0;
    bool haveFirst = false;
    double firstX = 0, firstY = 0;
    for (int edge = firstEdge; edge <= lastEdge; ++edge) {
        // The mask is the outcode bit of this edge: 1 left, 2 right, 4 below, 8 above. An edge is
        // tried only if an end lies beyond it.
        const int mask = vgl_flip_bit(0, edge - 1);
        if (((c1 | c2) & mask) == 0) continue;
        double cx, cy;
        bool accepted;
        if (edge <= 2) {
            cx = edge == 1 ? gClip.xmin : gClip.xmax;
            cy = Y1 + (cx - X1) * dy / dx;
            // The crossing counts only if it lies on the rectangle's side.
            accepted = cy >= gClip.ymin && cy <= gClip.ymax;
        } else {
            cy = edge == 3 ? gClip.ymin : gClip.ymax;
            cx = X1 + (cy - Y1) * dx / dy;
            accepted = cx >= gClip.xmin && cx <= gClip.xmax;
        }
        if (!accepted) continue;
        // With one end inside, the single crossing joins that end.
        if (!bothOutside) {
            if (c1 != 0) {
                vgl_output_segment(cx, cy, X2, Y2);
            } else {
                vgl_output_segment(X1, Y1, cx, cy);
            }
            return;
        }
        // With both ends outside, the first two crossings are joined in edge order, which can run
        // against the segment's direction. Fewer than two crossings draw nothing.
        if (!haveFirst) {
            haveFirst = true;
            firstX = cx;
            firstY = cy;
        } else {
            vgl_output_segment(firstX, firstY, cx, cy);
            return;
        }
    }
}

void vgl_output_segment(double X1, double Y1, double X2, double Y2) {
    // Solid: moves only when the pen is not already at the start, so joined visible segments are
    // sent as one run of draws.
    if (gStyle <= 1) {
        if (gPen.atPoint == 0) DeviceMove(X1, Y1);
        DeviceDraw(X2, Y2);
        gPen.atPoint = -1;
        return;
    }
    DashedSegment(X1, Y1, X2, Y2);
}

void vgl_set_data_window(double xmin, double xmax, double ymin, double ymax, int logX, int logY) {
    SetAxis(gX, xmin, xmax, logX);
    SetAxis(gY, ymin, ymax, logY);
}

void vgl_set_x_window(double low, double high, int log) {
    SetAxis(gX, low, high, log);
}
void vgl_set_y_window(double low, double high, int log) {
    SetAxis(gY, low, high, log);
}

void vgl_get_x_window(double* low, double* high) {
    *low = gX.low;
    *high = gX.high;
}

void vgl_get_y_window(double* low, double* high) {
    *low = gY.low;
    *high = gY.high;
}

void vgl_set_viewport(double xOrigin, double width, double yOrigin, double height) {
    gViewX = xOrigin;
    gViewWidth = width;
    gViewY = yOrigin;
    gViewHeight = height;
}

double vgl_viewport_x() {
    return gViewX;
}
double vgl_viewport_y() {
    return gViewY;
}
double vgl_viewport_width() {
    return gViewWidth;
}
double vgl_viewport_height() {
    return gViewHeight;
}
void vgl_set_viewport_width(double width) {
    gViewWidth = width;
}
void vgl_set_viewport_height(double height) {
    gViewHeight = height;
}

void vgl_data_to_page(double x, double y, double* px, double* py) {
    *px = MapAxis(gX, x, gViewX, gViewWidth);
    *py = MapAxis(gY, y, gViewY, gViewHeight);
}

void vgl_draw_segment(double x1, double y1, double x2, double y2) {
    const double xs[2] = {x1, x2};
    const double ys[2] = {y1, y2};
    vgl_polyline(xs, ys, 2);
}

// The viewport clip lasts only for this line; the caller's rectangle is put back afterwards.
void vgl_polyline(const double* x, const double* y, int n) {
    if (n < 1 || x == nullptr || y == nullptr) return;
    vgl_saved_clip saved;
    vgl_set_clip(gViewX, gViewX + gViewWidth, gViewY, gViewY + gViewHeight, &saved);
    double px, py;
    vgl_data_to_page(x[0], y[0], &px, &py);
    vgl_move_to(px, py);
    for (int i = 1; i < n; ++i) {
        vgl_data_to_page(x[i], y[i], &px, &py);
        vgl_draw_to(px, py);
    }
    vgl_restore_clip(&saved);
}
