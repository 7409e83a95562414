/*
 * Draws one graph through the drawing library. RenderGraph builds the device parameters and picks
 * the X-Y renderer for kXYPlot or the bar renderer for any other kind, then calls Draw, which
 * opens device 2 and runs the renderer's DrawGraph between begin and end of drawing. Each
 * DrawGraph first calls LayOutPage for sizes and plot area, then draws the frame and the series.
 * The X-Y renderer may stack visible series into one shared work buffer and sets a legend below
 * the plot; the bar renderer swaps the axes so that bars run to the right from 0, one per unit
 * slot going down.
 */
#include "graphics/Renderers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "graphics/CurveSmoothing.h"
#include "platform/DeviceContext.h"
#include "vgl/Axes.h"
#include "vgl/Hatch.h"
#include "vgl/Lines.h"
#include "vgl/Shapes.h"
#include "vgl/Text.h"

namespace {

constexpr int kScreenDevice = 2;
constexpr int kXYFrameFlags = 0xF0;
constexpr int kBarFrameFlags = 0x4F0;
constexpr int kLegendPerRow = 5;
constexpr int kSymbols = 10;
constexpr double kLegendSymbolSize = 0.3;
// Most steps of one spline curve: the curve of 10 steps per point is cut there.
constexpr long kMaxSplineSteps = 1000000;

void Colour(int c) {
    int status = 0;
    vgl_set_colour(c, &status);
}

}  // namespace

// Titles and limits are copied, but the series vector is only referenced, so the view's vector
// must outlive the renderer; seriesCount_ is its size at construction.
GraphRenderer::GraphRenderer(const GraphView& view, vgl_device_params* params)
    : graphTitle_(*view.graphTitle),
      xTitle_(*view.xTitle),
      yTitle_(*view.yTitle),
      seriesCount_(static_cast<int>(view.series->size())),
      xmin_(view.limits->xmin),
      xmax_(view.limits->xmax),
      ymin_(view.limits->ymin),
      ymax_(view.limits->ymax),
      series_(*view.series),
      params_(params) {}

int GraphRenderer::Draw(int printing) {
    int status = -1;
    vgl_open_device(kScreenDevice, params_, &status);
    if (status != 0) return status;
    vgl_begin_drawing();
    DrawGraph(printing);
    vgl_end_drawing();
    vgl_close_device();
    return 0;
}

void GraphRenderer::LayOutPage(int printing) {
    const double w = vgl_page_width(), h = vgl_page_height();
    const double top = 0.95 * h;
    vgl_set_axis_colours(printing ? 1 : 7);
    int status = 0;
    vgl_set_line_width(0.03, &status);
    charSize_ = 0.02 * top;
    textSize_ = 0.015 * top / (printing ? 1.8 : 1.0);
    if (printing) {
        vgl_set_plot_area_percent(5, 100, 20, 70, charSize_ * 0.5, -0.2, 0);
        plotLeft_ = 0.05 * w;
        plotBottom_ = 0.2 * h;
    } else {
        vgl_set_plot_area(0, w, 0.15 * h, top, charSize_, -0.2, 0);
        plotLeft_ = 0;
        plotBottom_ = 0.15 * h;
    }
}

// Six colours in turn by series index (series 7 gets kColours[1]); a monochrome printer gets
// kColours[1] for every series.
int XYPlotRenderer::SeriesColour(int i, int printing) const {
    if (printing && monochrome_) return kColours[1];
    return kColours[i % 6];
}

void XYPlotRenderer::DrawGraph(int printing) {
    // Taken from the context on each draw, so Monochrome() reflects the last call.
    monochrome_ = params_->context != nullptr && params_->context->IsMonochrome();
    LayOutPage(printing);
    vgl_draw_frame(xmin_, xmax_, ymin_, ymax_, xTitle_.c_str(), yTitle_.c_str(),
                   graphTitle_.c_str(), kXYFrameFlags);
    // With no series or no X values only the frame is drawn, and no legend.
    if (series_.empty() || series_[0].x.empty()) return;
    // Every series is plotted against series 0's X, over the shorter of its point count and its X
    // count.
    const int n = std::min(series_[0].points, static_cast<int>(series_[0].x.size()));
    const double* x = series_[0].x.data();
    // Reused by every series: when series 0 is cumulative each visible series is added onto the
    // running sum of the visible ones before it, so Y {1,2} then {3,4} draw the second at {4,6};
    // hidden series add nothing. Missing Y values count as 0.
    std::vector<double> work(static_cast<std::size_t>(n), 0.0);
    const bool cumulative = series_[0].cumulative != 0;
    for (int i = 0; i < seriesCount_; ++i) {
        const GraphSeries& s = series_[static_cast<std::size_t>(i)];
        if (s.visible == 0) continue;
        Colour(SeriesColour(i, printing));
        for (int k = 0; k < n; ++k) {
            const double v =
                k < static_cast<int>(s.y.size()) ? s.y[static_cast<std::size_t>(k)] : 0;
            work[static_cast<std::size_t>(k)] =
                cumulative ? work[static_cast<std::size_t>(k)] + v : v;
        }
        // Symbols 1 to 10 cycle with the series index, the same ones the legend draws.
        if (s.pointsOn) PlotSymbols(x, work.data(), n, i % kSymbols + 1);
        // Line type 0 or any unknown value draws only the symbols.
        switch (s.lineType) {
            case 1:
                vgl_polyline(x, work.data(), n);
                break;
            case 2:
                DrawSplineCurve(x, work.data(), n);
                break;
            case 3: {
                FftSmoother smoother(work.data(), n);
                vgl_polyline(x, smoother.Result(), n);
                break;
            }
            default:
                break;
        }
    }
    DrawLegend(printing);
}

void XYPlotRenderer::DrawSplineCurve(const double* x, const double* y, int n) {
    // The curve spans the axis limits, not the data's X range.
    const double range = xmax_ - xmin_;
    bool joined = n < 2 || !std::isfinite(range) || !(range > 0);
    // The spline needs ascending X: a series that runs the other way is taken in reverse order.
    std::vector<int> order(static_cast<std::size_t>(n > 0 ? n : 0));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [x](int a, int b) { return x[a] < x[b]; });
    std::vector<double> sx(order.size()), sy(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        sx[k] = x[order[k]];
        sy[k] = y[order[k]];
        if (!std::isfinite(sx[k]) || !std::isfinite(sy[k])) joined = true;
        if (k > 0 && sx[k] == sx[k - 1]) joined = true;
    }
    if (joined) {
        // The joined fallback takes the points in their given order, not the sorted one.
        vgl_polyline(x, y, n);
        return;
    }
    CubicSpline spline(n, sx.data(), sy.data());
    spline.PrepareNatural();
    // Ten steps per point across the axis: range 10 and 5 points give step 0.2 and 51 samples from
    // xmin_ to xmax_.
    double step = 0.1 * range / n;
    long steps = static_cast<long>(std::floor(range / step)) + 1;
    if (steps > kMaxSplineSteps) {
        steps = kMaxSplineSteps;
        // When capped, the step is widened so the last sample still lands on xmax_.
        step = range / (steps - 1);
    }
    double previous = 0;
    for (long k = 0; k < steps; ++k) {
        const double t = xmin_ + k * step;
        const double v = spline.Evaluate(t);
        if (k > 0) vgl_draw_segment(t - step, previous, t, v);
        previous = v;
    }
}

void XYPlotRenderer::DrawLegend(int printing) {
    // A single series gets no legend.
    if (seriesCount_ < 2) return;
    const double x0 = 0.05 * vgl_page_width();
    // Each row, text and symbols alike, grows with the text size: a row that would run past the
    // page's right edge shrinks the whole legend until the widest row fits, rather than be cut.
    double scale = 1;
    // Pass 0 only measures the widest row end; pass 1 draws with the text and symbols scaled by
    // room / widest when the widest is too wide.
    for (int pass = 0; pass < 2; ++pass) {
        vgl_set_text_size(textSize_ * scale, 0);
        const double space = vgl_text_width(" ");
        const double symbol = kLegendSymbolSize * scale;
        int k = 0;
        double offset = 0, widest = 0, previousEnd = 0;
        int previousLetters = 0;
        for (int i = 0; i < seriesCount_; ++i) {
            // The reset comes before the hidden check, so k, which counts shown entries only,
            // decides rows.
            if (k % kLegendPerRow == 0) offset = 0;
            const GraphSeries& s = series_[static_cast<std::size_t>(i)];
            if (s.visible == 0 || s.legend == 0) continue;
            // Entries 0 to 4 go in row 1, 5 to 9 in row 2; each row is 0.5 below the one before,
            // starting 0.5 below the plot.
            const int row = (k + kLegendPerRow) / kLegendPerRow;
            const double y = plotBottom_ - 0.5 * row;
            // An entry follows the one before by that one's letters, and at least a space after
            // its symbol, which stays its own size while the text shrinks with a small window.
            if (k % kLegendPerRow != 0)
                offset =
                    std::max(offset + vgl_text_length(previousLetters + 4), previousEnd + space);
            const double end =
                offset + vgl_text_width(s.name.c_str()) + space + (s.pointsOn ? symbol : 0);
            if (pass == 0) {
                widest = std::max(widest, end);
            } else {
                Colour(SeriesColour(i, printing));
                vgl_move_to(x0 + offset, y);
                vgl_draw_text(s.name.c_str());
                vgl_draw_text(" ");
                if (s.pointsOn) {
                    // The symbol is drawn round the pen: set it half its size on, so that its
                    // left edge stands a space after the name, not over its last letter.
                    double px = 0, py = 0;
                    vgl_current_point(&px, &py);
                    vgl_move_to(px + 0.5 * symbol, py);
                    DrawSymbol(i % kSymbols + 1, symbol);
                }
            }
            previousEnd = end;
            previousLetters = vgl_text_letters(s.name.c_str());
            ++k;
        }
        const double room = vgl_page_width() - x0 - space;
        if (pass == 0 && widest > room && room > 0) scale = room / widest;
    }
    // Restores the unscaled text size for the drawing after the legend.
    vgl_set_text_size(textSize_, 0);
}

void BarChartRenderer::DrawGraph(int printing) {
    // The members are overwritten here, so the limits are read once per renderer. A Y maximum of
    // 100 gives a horizontal axis to 130, leaving room for the value labels.
    horizontalMax_ = 1.3 * ymax_;
    // Bars sit at minus their running number, so half a unit below the lowest one leaves space for
    // the last bar.
    const double lowest = xmin_ - 0.5;
    xmin_ = 0;
    xmax_ = horizontalMax_;
    ymin_ = lowest;
    ymax_ = 0;
    LayOutPage(printing);
    vgl_draw_frame(0, horizontalMax_, lowest, 0, xTitle_.c_str(), yTitle_.c_str(),
                   graphTitle_.c_str(), kBarFrameFlags);
    for (int i = 0; i < seriesCount_; ++i) {
        const GraphSeries& bar = series_[static_cast<std::size_t>(i)];
        // A bar needs its position and both its percent and its concentration.
        if (bar.x.empty() || bar.y.size() < 2) continue;
        DrawBar(i, printing);
        DrawBarName(i, printing);
        DrawBarValue(i, printing);
    }
}

void BarChartRenderer::DrawBar(int i, int printing) {
    const GraphSeries& bar = series_[static_cast<std::size_t>(i)];
    const double r = bar.x[0], p = bar.y[0];
    double* px = work_[2];
    double* py = work_[3];
    // The bar fills the upper half of its slot: r = -2 and 40 percent give corners (0,-1.5),
    // (40,-1.5), (40,-2), (0,-2).
    px[0] = 0, py[0] = r + 0.5;
    px[1] = p, py[1] = r + 0.5;
    px[2] = p, py[2] = r;
    px[3] = 0, py[3] = r;
    Colour(printing ? 1 : 3);
    // Hatched twice, with -20 then 20, the second pass also outlining; work_[0] and work_[1] are
    // the library's scratch rows.
    vgl_hatch_polygon(px, py, 4, -20, 0.3, VGL_HATCH_DATA, work_[0], work_[1]);
    vgl_hatch_polygon(px, py, 4, 20, 0.3, VGL_HATCH_DATA | VGL_HATCH_OUTLINE, work_[0], work_[1]);
}

void BarChartRenderer::DrawBarName(int i, int printing) {
    const GraphSeries& bar = series_[static_cast<std::size_t>(i)];
    Colour(printing ? 1 : 5);
    vgl_set_text_size(textSize_, 0);
    double x = 0, y = 0;
    vgl_data_to_page(0, bar.x[0], &x, &y);
    // Right-aligned so the name ends at the vertical axis, level with the bar's lower edge.
    vgl_move_to(x - vgl_text_width(bar.name.c_str()), y);
    vgl_draw_text(bar.name.c_str());
}

void BarChartRenderer::DrawBarValue(int i, int printing) {
    const GraphSeries& bar = series_[static_cast<std::size_t>(i)];
    Colour(printing ? 1 : 7);
    vgl_set_text_size(textSize_, 0);
    double x = 0, y = 0;
    // Set just past the bar's end, by 2% of the horizontal axis.
    vgl_data_to_page(bar.y[0] + 0.02 * horizontalMax_, bar.x[0], &x, &y);
    vgl_move_to(x, y);
    char text[48];
    // The concentration, for example 0.00123 printed as "(1.23E-03 M)".
    std::snprintf(text, sizeof text, "(%7.2E M)", bar.y[1]);
    vgl_draw_text(text);
}

int RenderGraph(const GraphView& view, platform::DeviceContext* context, int width, int height,
                int printing) {
    vgl_device_params params{context, width, height, 0, 0};
    if (view.kind == kXYPlot) {
        XYPlotRenderer renderer(view, &params);
        return renderer.Draw(printing);
    }
    BarChartRenderer renderer(view, &params);
    return renderer.Draw(printing);
}
