// Plotting a 9999-observation data object with smoothing: the two-way object of 9 series of 1111
// points, written to the plot-data file, read back and drawn with the moving mean on a
// screen-sized image; and the smoother alone over the 9999 values of one long series.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <memory>

#include "graphics/CurveSmoothing.h"
#include "graphics/PlotData.h"
#include "graphics/Renderers.h"
#include "platform/DeviceContext.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/graphics/GraphicsFixtures.h"
#include "tests/support/ScratchDirectory.h"

namespace {

using namespace graphicstest;

// LargeObject builds the 1111-by-9 two-way object only on its first successful call. It writes the
// object into a scratch directory that is a function static, so the object and its directory
// outlive every benchmark and are shared by all of them. If the build fails, the error goes to
// stderr and made stays false. The next call then tries again, and until one succeeds the
// default-constructed object is returned.
const DataObject& LargeObject() {
    static tavrix_test::ScratchDirectory scratch("graphics-benchmark");
    static DataObject object;
    static bool made = false;
    if (!made) {
        std::string error;
        made = MakeDataObject(TwoWayAnalysis(1111, 9, "large"), scratch / "o", object, error);
        if (!made) std::fprintf(stderr, "%s\n", error.c_str());
    }
    return object;
}

// Each iteration times the whole path a graph window takes: building the extract request, writing
// the plot file, reading it back, computing the axes and rendering with every series smoothed.
// Writing and reading are therefore part of the measured time, not only the drawing.
void BM_PlotTwoWayObjectSmoothed(benchmark::State& state) {
    const DataObject& object = LargeObject();
    const int ca = object.ComponentIndex(enginetest::kCa);
    const std::string file = object.Directory() + "/plot.xxx";
    const int m = EntryIndex(object, ca, "CaCO3");
    // The image is created once, outside the timed loop, so each pass draws over the previous
    // frame and creating the image is not measured.
    auto context = platform::DeviceContext::CreateImage(1000, 600, platform::Rgb{0, 0, 0});
    for (auto _ : state) {
        GraphExtractRequest request;
        MakeGraphExtractRequest(request, object, object.MultiRunFieldNames(),
                                GraphSpeciesEntries(object, ca));
        // A nonzero result from the two-way writer ends the run and marks the benchmark as failed,
        // so no time is reported for a file that was never written.
        if (WriteTwoWayPlotData(request, file, ca, 4, m, PlotLimits{}, "large") != 0) {
            state.SkipWithError("not written");
            break;
        }
        PlotData data;
        ReadPlotDataFile(file, kXYPlot, data);
        ComputeAxisRanges(kXYPlot, data.series, data.limits.xmin, data.limits.xmax,
                          data.limits.ymin, data.limits.ymax);
        // Line type 3 is the smoothed curve, the same setting the renderer tests check against
        // FftSmoother's result.
        for (GraphSeries& s : data.series) s.lineType = 3;
        GraphView view{&data.series, &data.graphTitle, &data.xTitle,
                       &data.yTitle, &data.limits,     kXYPlot};
        // 999 and 599 are the image's last column and row, as the tests pass width - 1 and height
        // - 1. The final 0 is the screen case; printing passes 1.
        benchmark::DoNotOptimize(RenderGraph(view, context.get(), 999, 599, 0));
    }
    // 1111 points in each of 9 series give 9999 observations, reported beside the time.
    state.counters["observations"] = object.Observations();
}
BENCHMARK(BM_PlotTwoWayObjectSmoothed)->Unit(benchmark::kMillisecond);

// The input is a slow sine plus a ripple of period 7 and at most 0.06, built once before the loop.
// Only constructing the smoother and reading one value are timed.
void BM_SmoothSeries(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> y(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        y[static_cast<std::size_t>(i)] = std::sin(i * 0.001) + (i % 7) * 0.01;
    for (auto _ : state) {
        FftSmoother s(y.data(), n);
        // Passing the middle value through DoNotOptimize keeps the smoothing from being optimised
        // away.
        benchmark::DoNotOptimize(s.Result()[n / 2]);
    }
}
BENCHMARK(BM_SmoothSeries)->Arg(1000)->Arg(3099)->Unit(benchmark::kMicrosecond);

}  // namespace

// The Qt GUI application is created before any benchmark runs and lives until main returns, so
// every render happens inside it.
int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
