#pragma once

#include <string>
#include <vector>

#include "graphics/PlotData.h"
#include "vgl/Device.h"

// The renderers of a graph: an X-Y plot or a hatched bar chart drawn through the drawing
// library's device 2 on a screen or printer context. A renderer lives for one paint or print.

namespace platform {
class DeviceContext;
}

/// What a renderer draws: the graph's series, titles and limits, all owned by the graph window.
struct GraphView {
    const std::vector<GraphSeries>* series = nullptr;
    const std::string* graphTitle = nullptr;
    const std::string* xTitle = nullptr;
    const std::string* yTitle = nullptr;
    const PlotLimits* limits = nullptr;
    int kind = kXYPlot;
};

/// The part both renderers share: copies of the titles and limits, the colour table.
class GraphRenderer {
  public:
    /// The library's colours of the series, in turn: green, red, cyan, yellow, blue, magenta.
    static constexpr int kColours[6] = {3, 2, 7, 5, 4, 6};

    GraphRenderer(const GraphView& view, vgl_device_params* params);
    virtual ~GraphRenderer() = default;
    GraphRenderer(const GraphRenderer&) = delete;
    GraphRenderer& operator=(const GraphRenderer&) = delete;

    /// Opens device 2, draws and closes it; answers the open status. A device that could not be
    /// opened is left alone: nothing is drawn and nothing closed.
    int Draw(int printing);

  protected:
    /// The drawing between the open and the close.
    virtual void DrawGraph(int printing) = 0;
    /// The page layout of both renderers: axis colours, line width, plot area and text sizes.
    void LayOutPage(int printing);

    std::string graphTitle_, xTitle_, yTitle_;
    int seriesCount_ = 0;
    double xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
    const std::vector<GraphSeries>& series_;
    vgl_device_params* params_;
    double charSize_ = 0;
    double textSize_ = 0;
    double plotLeft_ = 0;
    double plotBottom_ = 0;
};

/// X-Y plots: symbols, joined, spline or smoothed lines, cumulative sums and the legend.
class XYPlotRenderer : public GraphRenderer {
  public:
    using GraphRenderer::GraphRenderer;
    /// A natural spline through the points drawn across the X axis; X values that repeat are
    /// joined instead, descending ones are taken in ascending order, fewer than two points or an
    /// axis without a positive finite width get the joined line. It always ends.
    void DrawSplineCurve(const double* x, const double* y, int n);
    /// True when the last draw found a two-colour device.
    bool Monochrome() const { return monochrome_; }

  protected:
    void DrawGraph(int printing) override;
    void DrawLegend(int printing);

  private:
    int SeriesColour(int i, int printing) const;
    bool monochrome_ = false;
};

/// Bar charts of the species of one observation: a cross-hatched bar per species with its name
/// and concentration.
class BarChartRenderer : public GraphRenderer {
  public:
    using GraphRenderer::GraphRenderer;

  protected:
    void DrawGraph(int printing) override;

  private:
    void DrawBar(int i, int printing);
    void DrawBarName(int i, int printing);
    void DrawBarValue(int i, int printing);

    double work_[4][4] = {};
    double horizontalMax_ = 0;
};

/// Draws the graph on a context of width x height pixels (the screen passes its region's right
/// and bottom, a printer its page size) with a fresh renderer; answers the open status.
int RenderGraph(const GraphView& view, platform::DeviceContext* context, int width, int height,
                int printing);
