// Graphs of real data objects drawn by the renderers on screen-like images (PNG files for a
// person to look at in build/tests/graphics/pictures/) and printed to PDF, read back through
// pdftoppm; and the hostile cases, each of which ends with a picture.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "graphics/CurveSmoothing.h"
#include "graphics/PlotData.h"
#include "graphics/Renderers.h"
#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/graphics/Pictures.h"
#include "tests/support/ScratchDirectory.h"
#include "vgl/Device.h"
#include "vgl/Lines.h"

namespace graphicstest {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
const platform::Rgb kGreen{0, 255, 0};
const platform::Rgb kRed{255, 0, 0};
const platform::Rgb kCyan{0, 255, 255};
const platform::Rgb kYellow{255, 255, 0};

/// A graph on a black screen-like image, drawn as the plot area draws it.
struct Picture {
    PlotData data;
    int kind = kXYPlot;
    std::unique_ptr<platform::DeviceContext> context;
    double upc = 0;
    int width = kWidth;
    int height = kHeight;

    GraphView View() {
        return GraphView{&data.series, &data.graphTitle, &data.xTitle,
                         &data.yTitle, &data.limits,     kind};
    }
    int Draw(const std::string& png) {
        context = platform::DeviceContext::CreateImage(width, height, platform::Rgb{0, 0, 0});
        const int status = RenderGraph(View(), context.get(), width - 1, height - 1, 0);
        const vgl_driver2_measures m = vgl_driver2_metrics(
            context->GetDeviceCaps(platform::HORZRES), context->GetDeviceCaps(platform::VERTRES),
            context->GetDeviceCaps(platform::HORZSIZE), context->GetDeviceCaps(platform::VERTSIZE),
            width - 1, height - 1);
        upc = m.xUnitsPerCm;
        if (!png.empty()) context->SavePng(PicturePath(png));
        return status;
    }
    // Whether colour c is within 4 pixels of the data point (x, y) of the last frame.
    bool InkNear(double x, double y, platform::Rgb c) const {
        double px = 0, py = 0;
        vgl_data_to_page(x, y, &px, &py);
        const int col = vgl_round(px * upc), row = (height - 2) - vgl_round(py * upc);
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy)
                if (context->PixelAt(col + dx, row + dy) == c) return true;
        return false;
    }
    int Count(platform::Rgb c) const {
        int n = 0;
        for (int x = 0; x < width; x += 2)
            for (int y = 0; y < height; y += 2) n += context->PixelAt(x, y) == c ? 1 : 0;
        return n;
    }
};

class Graphs : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch_ = new tavrix_test::ScratchDirectory("graphics-renderers");
        objects_ = new std::vector<DataObject>(4);
        std::string error;
        ASSERT_TRUE(MakeDataObject(CarbonateTitration(200), *scratch_ / "t", Obj(0), error))
            << error;
        ASSERT_TRUE(MakeDataObject(TwoWayAnalysis(8, 4), *scratch_ / "w", Obj(1), error)) << error;
        ASSERT_TRUE(MakeDataObject(SingleWater(), *scratch_ / "s", Obj(2), error)) << error;
        ASSERT_TRUE(MakeDataObject(FieldSamples(1), *scratch_ / "f", Obj(3), error)) << error;
    }
    static void TearDownTestSuite() {
        delete objects_;
        delete scratch_;
    }
    void SetUp() override { vgl_close_device(); }
    static DataObject& Obj(int i) { return (*objects_)[static_cast<std::size_t>(i)]; }
    std::string File() const { return *scratch_ / "plot.xxx"; }

    // Writes and reads an X-Y graph of the named species of a component.
    PlotData XY(const DataObject& object, int componentId, int unit,
                const std::vector<std::string>& species) {
        const int c = ComponentIndex(object, componentId);
        GraphExtractRequest request = ExtractRequest(object, c);
        std::vector<int> ticks(request.entries.size(), 0);
        for (const std::string& s : species) {
            const int i = EntryIndex(object, c, s);
            EXPECT_GE(i, 0) << s;
            if (i >= 0) ticks[static_cast<std::size_t>(i)] = 1;
        }
        PlotData data;
        EXPECT_TRUE(WriteXYPlotData(request, File(), c, unit, 0, ticks, PlotLimits{}, "Graph"));
        EXPECT_TRUE(ReadPlotDataFile(File(), kXYPlot, data));
        ComputeAxisRanges(kXYPlot, data.series, data.limits.xmin, data.limits.xmax,
                          data.limits.ymin, data.limits.ymax);
        return data;
    }

    // The graphs of the real objects: log C of H(+) and OH over the 200-point titration (joined,
    // or smoothed without symbols); CaCO3 of the two-way object, a series per log K; the CO3
    // species of the single run as bars; the titration's carbonate species cumulated.
    PlotData Titration(bool smoothed) {
        PlotData data = XY(Obj(0), 3, 2, {"H(+)", "OH"});
        data.graphTitle = "Carbonate water titrated with NaOH";
        for (GraphSeries& s : data.series) {
            s.lineType = smoothed ? 3 : 1;
            s.pointsOn = smoothed ? 0 : 1;
        }
        return data;
    }
    PlotData TwoWay() {
        const DataObject& object = Obj(1);
        const int ca = ComponentIndex(object, enginetest::kCa);
        GraphExtractRequest request = ExtractRequest(object, ca);
        PlotData data;
        EXPECT_EQ(WriteTwoWayPlotData(request, File(), ca, 4, EntryIndex(object, ca, "CaCO3"),
                                      PlotLimits{}, "Two-way: CaCO3 by log K"),
                  0);
        EXPECT_TRUE(ReadPlotDataFile(File(), kXYPlot, data));
        ComputeAxisRanges(kXYPlot, data.series, data.limits.xmin, data.limits.xmax,
                          data.limits.ymin, data.limits.ymax);
        return data;
    }
    PlotData Bars() {
        const DataObject& object = Obj(2);
        const int co3 = ComponentIndex(object, 23);
        PlotData data;
        EXPECT_TRUE(WriteBarChartData(ExtractRequest(object, co3), File(), co3, 0, PlotLimits{},
                                      "CO3 species"));
        EXPECT_TRUE(ReadPlotDataFile(File(), kBarChart, data));
        ComputeAxisRanges(kBarChart, data.series, data.limits.xmin, data.limits.xmax,
                          data.limits.ymin, data.limits.ymax);
        return data;
    }
    PlotData Cumulative() {
        PlotData data = XY(Obj(0), 23, 4, {"CO3", "HCO3", "H2CO3"});
        for (GraphSeries& s : data.series) s.cumulative = 1;
        data.limits = PlotLimits{0, 6e-3, 0, 120};
        data.graphTitle = "Carbonate species, cumulative";
        return data;
    }

    static tavrix_test::ScratchDirectory* scratch_;
    static std::vector<DataObject>* objects_;
};

tavrix_test::ScratchDirectory* Graphs::scratch_ = nullptr;
std::vector<DataObject>* Graphs::objects_ = nullptr;

TEST_F(Graphs, ATitrationJoinedAndSmoothed) {
    Picture p;
    p.data = Titration(false);
    ASSERT_EQ(p.data.series.size(), 2u);
    ASSERT_EQ(p.Draw("titration-joined.png"), 0);
    EXPECT_EQ(vgl_current_device(), 0);
    const GraphSeries& h = p.data.series[0];
    for (int i : {0, 60, 120, 199})
        EXPECT_TRUE(
            p.InkNear(h.x[static_cast<std::size_t>(i)], h.y[static_cast<std::size_t>(i)], kGreen))
            << i;
    EXPECT_TRUE(p.InkNear(h.x[199], p.data.series[1].y[199], kRed));
    EXPECT_EQ(p.context->PixelAt(1, 1), (platform::Rgb{0, 0, 0}));
    EXPECT_GT(p.Count(kCyan), 200);  // the frame

    p.data = Titration(true);
    ASSERT_EQ(p.Draw("titration-smoothed.png"), 0);
    FftSmoother smooth(p.data.series[0].y.data(), 200);
    EXPECT_TRUE(p.InkNear(p.data.series[0].x[100], smooth.Result()[100], kGreen));
}

TEST_F(Graphs, ATwoWayObjectHasOneSeriesPerSecondValue) {
    Picture p;
    p.data = TwoWay();
    ASSERT_EQ(p.data.series.size(), 4u);
    ASSERT_EQ(p.Draw("two-way.png"), 0);
    const platform::Rgb colours[] = {kGreen, kRed, kCyan, kYellow};
    for (int s = 0; s < 4; ++s)
        EXPECT_TRUE(p.InkNear(p.data.series[0].x[7],
                              p.data.series[static_cast<std::size_t>(s)].y[7], colours[s]))
            << s;
}

TEST_F(Graphs, ASpeciationBarChart) {
    Picture p;
    p.kind = kBarChart;
    p.data = Bars();
    ASSERT_FALSE(p.data.series.empty());
    ASSERT_EQ(p.Draw("bar-chart.png"), 0);
    for (const GraphSeries& bar : p.data.series) {
        if (bar.y[0] < 5) continue;
        // Hatch inside the bar, its name in yellow left of it.
        EXPECT_TRUE(p.InkNear(bar.y[0] / 2, bar.x[0] + 0.25, kGreen)) << bar.name;
    }
    EXPECT_GT(p.Count(kYellow), 20);
}

TEST_F(Graphs, ACumulativePlotReachesTheWhole) {
    Picture p;
    p.data = Cumulative();
    ASSERT_EQ(p.data.series.size(), 3u);
    ASSERT_EQ(p.Draw("cumulative.png"), 0);
    // The last curve is the sum of all three: 100 per cent everywhere.
    for (int i : {10, 100, 190})
        EXPECT_TRUE(p.InkNear(p.data.series[0].x[static_cast<std::size_t>(i)], 100, kCyan)) << i;
}

// Prints a graph on a PDF printer, as a graph window prints, and turns the page back into an
// image at 40 dpi (also saved beside the PDF for a person to look at).
QImage PrintedPage(Picture& p, const std::string& name) {
    const std::string pdf = PicturePath(name + "-printed.pdf");
    auto printer = platform::PrinterDevice::CreatePdf(pdf);
    if (printer == nullptr || printer->StartDoc("graph") <= 0) return {};
    platform::DeviceContext* dc = printer->Context();
    const int status = RenderGraph(p.View(), dc, dc->GetDeviceCaps(platform::HORZRES),
                                   dc->GetDeviceCaps(platform::VERTRES), 1);
    if (printer->EndDoc() <= 0 || status != 0) return {};
    tavrix_test::ScratchDirectory dir("graphics-pdf");
    const std::string prefix = dir / "page";
    if (std::system(("pdftoppm -r 40 -png -singlefile '" + pdf + "' '" + prefix + "'").c_str()) !=
        0)
        return {};
    QImage page(QString::fromStdString(prefix + ".png"));
    page.save(QString::fromStdString(PicturePath(name + "-printed.png")));
    return page;
}

// Dark pixels of a printed page within fractions of its width and height.
int InkIn(const QImage& page, double left, double right, double top, double bottom) {
    int ink = 0;
    for (int y = static_cast<int>(top * page.height());
         y < static_cast<int>(bottom * page.height()); ++y)
        for (int x = static_cast<int>(left * page.width());
             x < static_cast<int>(right * page.width()); ++x)
            ink += qGray(page.pixel(x, y)) < 160 ? 1 : 0;
    return ink;
}

TEST_F(Graphs, EveryGraphPrintedToPdf) {
    struct Case {
        const char* name;
        std::function<void(Picture&)> make;
    };
    const Case cases[] = {
        {"titration-smoothed", [this](Picture& p) { p.data = Titration(true); }},
        {"two-way", [this](Picture& p) { p.data = TwoWay(); }},
        {"bar-chart",
         [this](Picture& p) {
             p.kind = kBarChart;
             p.data = Bars();
         }},
        {"cumulative", [this](Picture& p) { p.data = Cumulative(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        c.make(p);
        ASSERT_FALSE(p.data.series.empty());
        const QImage page = PrintedPage(p, c.name);
        ASSERT_FALSE(page.isNull());
        // The graph over the page's middle band, ink in each third of it; the bottom strip blank.
        for (int third = 0; third < 3; ++third)
            EXPECT_GT(InkIn(page, 0.1 + 0.27 * third, 0.1 + 0.27 * (third + 1), 0.3, 0.8), 50)
                << third;
        EXPECT_EQ(InkIn(page, 0, 1, 0.9, 1.0), 0);
    }
}

// The hostile cases: each draws a picture and ends.
TEST_F(Graphs, HostileCasesEndWithAPicture) {
    struct Case {
        const char* name;
        int points;
        unsigned char lineType;
        PlotLimits limits;
    };
    const Case cases[] = {
        {"spline-equal-x-limits", 50, 2, {3, 3, 0, 1}},
        {"spline-reversed-limits", 50, 2, {5, 1, 0, 1}},
        {"smoother-10000-points", 10000, 3, {0, 10000, -2, 2}},
        {"spline-one-point", 1, 2, {9999, 10, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        GraphSeries s;
        s.points = c.points;
        for (int i = 0; i < c.points; ++i) {
            s.x.push_back(c.points - i);  // descending X
            s.y.push_back(std::sin(i * 0.01) + 0.3 * ((i * 7919) % 13) / 13.0);
        }
        s.lineType = c.lineType;
        s.pointsOn = c.points < 100;
        p.data.series = {s};
        p.data.graphTitle = c.name;
        p.data.limits = c.limits;
        ComputeAxisRanges(kXYPlot, p.data.series, p.data.limits.xmin, p.data.limits.xmax,
                          p.data.limits.ymin, p.data.limits.ymax);
        ASSERT_EQ(p.Draw(std::string("hostile-") + c.name + ".png"), 0);
        EXPECT_GT(p.Count(kCyan), 100);
    }
    // A one-sample field-data object, as joined line and spline.
    Picture field;
    field.data = XY(Obj(3), enginetest::kCa, 4, {"Ca(2+)"});
    ASSERT_EQ(field.data.series[0].points, 1);
    field.data.series[0].lineType = 2;
    ASSERT_EQ(field.Draw("hostile-field-one-sample.png"), 0);
    EXPECT_TRUE(field.InkNear(field.data.series[0].x[0], field.data.series[0].y[0], kGreen));
}

// Ten series of the longest names in a narrow, tall plot area (a graph window made narrow): the
// legend's rows shrink to fit the page, so that no name is cut at its right edge; in the wide
// area they keep their size.
TEST_F(Graphs, TheLegendFitsANarrowPlotArea) {
    for (const int width : {260, kWidth}) {
        SCOPED_TRACE(width);
        Picture p;
        p.width = width;
        for (int i = 0; i < 10; ++i) {
            GraphSeries s;
            s.points = 3;
            s.x = {1, 2, 3};
            s.y = {1.0 * i, 1.0 * i + 1, 1.0 * i + 2};
            s.name = std::to_string(i % 8) + ": Portlandit" + std::to_string(i);
            p.data.series.push_back(s);
        }
        p.data.limits = PlotLimits{};
        ComputeAxisRanges(kXYPlot, p.data.series, p.data.limits.xmin, p.data.limits.xmax,
                          p.data.limits.ymin, p.data.limits.ymax);
        ASSERT_EQ(p.Draw("legend-" + std::to_string(width) + ".png"), 0);
        // The legend's rows lie in the lowest sixth; nothing is drawn in its last columns.
        int inkAtEdge = 0, inkInRows = 0;
        for (int y = p.height * 5 / 6; y < p.height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (p.context->PixelAt(x, y) == platform::Rgb{0, 0, 0}) continue;
                ++inkInRows;
                if (x >= width - 4) ++inkAtEdge;
            }
        }
        EXPECT_GT(inkInRows, 200) << "no legend drawn";
        EXPECT_EQ(inkAtEdge, 0) << "the legend runs to the page's edge";
    }
}

// A legend entry follows the one before it by that one's letters: a name with letters beyond
// ASCII (two bytes each) puts the next entry where an ASCII name of as many letters does.
TEST_F(Graphs, LegendEntriesAreSpacedByLetters) {
    struct Case {
        const char* name;
        const char* first;
    };
    const Case cases[] = {{"ASCII", "Omega-Flus"}, {"beyond ASCII", "\xCE\xA9mega-Flu\xC3\x9F"}};
    std::vector<int> starts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p;
        for (const char* name : {c.first, "Calcit"}) {
            GraphSeries s;
            s.points = 3;
            s.x = {1, 2, 3};
            s.y = {1, 2, 3};
            s.name = name;
            p.data.series.push_back(s);
        }
        p.data.limits = PlotLimits{};
        ComputeAxisRanges(kXYPlot, p.data.series, p.data.limits.xmin, p.data.limits.xmax,
                          p.data.limits.ymin, p.data.limits.ymax);
        ASSERT_EQ(p.Draw(std::string("legend-letters-") + c.name + ".png"), 0);
        // The second series' colour in the legend's rows starts where its entry does.
        int start = -1;
        for (int x = 0; x < p.width && start < 0; ++x)
            for (int y = p.height * 5 / 6; y < p.height && start < 0; ++y)
                if (p.context->PixelAt(x, y) == kRed) start = x;
        ASSERT_GE(start, 0) << "no second legend entry drawn";
        starts.push_back(start);
    }
    EXPECT_EQ(starts[0], starts[1]);
}

// A legend's symbol stands clear of its name's last letter, and the next entry clear of the
// symbol, on screens as small as a graph window's plot area and smaller, where the text shrinks
// with the area and the symbol does not. The first symbol's ink is what drawing its series with
// points adds to the legend drawn without them.
TEST_F(Graphs, LegendSymbolsLeaveAGapAfterTheirNames) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"graph-window", 449, 341}, {"small-window", 300, 200}, {"large-picture", kWidth, kHeight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> ink[2][2];  // [first series' points][series]: columns with its colour
        for (const unsigned char points : {0, 1}) {
            Picture p;
            p.width = c.width;
            p.height = c.height;
            for (const char* name : {"2: HCO3", "1: CO3"}) {
                GraphSeries s;
                s.points = 3;
                s.x = {1, 2, 3};
                s.y = {2, 2.5, 3};
                s.name = name;
                s.pointsOn = p.data.series.empty() ? points : 1;
                p.data.series.push_back(s);
            }
            p.data.limits = PlotLimits{0, 4, 0, 4};
            ASSERT_EQ(
                p.Draw(std::string("legend-gap-") + c.name + (points ? "" : "-no-points") + ".png"),
                0);
            // The legend's first row: from the image's foot up to 0.2 cm under the plot's bottom
            // edge (0.15 of the page's height), clear of the frame and the data.
            const int top =
                (c.height - 1) - static_cast<int>((0.15 * (c.height - 1) / p.upc - 0.2) * p.upc);
            for (int e = 0; e < 2; ++e) {
                ink[points][e].assign(static_cast<std::size_t>(c.width), false);
                for (int x = 0; x < c.width; ++x)
                    for (int y = top; y < c.height; ++y)
                        if (p.context->PixelAt(x, y) == (e == 0 ? kGreen : kRed))
                            ink[points][e][static_cast<std::size_t>(x)] = true;
            }
        }
        int nameEnd = -1, symbolStart = -1, symbolEnd = -1, nextStart = -1;
        for (int x = 0; x < c.width; ++x) {
            const auto at = static_cast<std::size_t>(x);
            if (ink[0][0][at]) nameEnd = x;
            if (ink[1][0][at]) symbolEnd = x;
            if (ink[1][0][at] && !ink[0][0][at] && symbolStart < 0) symbolStart = x;
            if (ink[1][1][at] && nextStart < 0) nextStart = x;
        }
        ASSERT_GE(nameEnd, 0) << "no name drawn";
        ASSERT_GE(symbolStart, 0) << "no symbol drawn";
        ASSERT_GE(nextStart, 0) << "no second entry drawn";
        // At least two clear columns.
        EXPECT_GE(symbolStart - nameEnd, 3) << "the symbol touches the name";
        EXPECT_GE(nextStart - symbolEnd, 3) << "the next entry touches the symbol";
    }
}

TEST_F(Graphs, ARendererThatCannotOpenItsDeviceDrawsNothingAndClosesNothing) {
    auto other = platform::DeviceContext::CreateImage(101, 101);
    vgl_device_params params{other.get(), 101, 101, 2.5, 2.5};
    int status = -1;
    vgl_open_device(3, &params, &status);
    ASSERT_EQ(status, 0);
    Picture p;
    p.data = XY(Obj(0), 3, 2, {"H(+)"});
    EXPECT_EQ(p.Draw(""), 4);
    EXPECT_EQ(vgl_current_device(), 3);  // the other drawer's device stays open
    vgl_close_device();
    EXPECT_EQ(p.Count(kCyan), 0);
    for (int x = 0; x < 101; ++x) EXPECT_EQ(other->PixelAt(x, 50), (platform::Rgb{255, 255, 255}));
}

}  // namespace
}  // namespace graphicstest

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
