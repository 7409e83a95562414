// Drawing on the image device: a clipped 10000-point polyline and 500 stroke-font labels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/DeviceContext.h"
#include "vgl/Axes.h"
#include "vgl/Device.h"
#include "vgl/Lines.h"
#include "vgl/Text.h"

namespace {

constexpr int kPoints = 10000;
constexpr int kLabels = 500;

/// A 25 x 17 cm page at 40 pixels per cm on driver 3, with the plot area of a screen graph.
class ImagePage {
  public:
    ImagePage() : context_(platform::DeviceContext::CreateImage(1001, 681)) {
        vgl_device_params params{context_.get(), 1001, 681, 25, 17};
        int status = 0;
        vgl_open_device(3, &params, &status);
        vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
        vgl_set_data_window(0, kPoints, -1, 1, 0, 0);
    }
    ~ImagePage() { vgl_close_device(); }

  private:
    std::unique_ptr<platform::DeviceContext> context_;
};

/// The library alone: a device that answers its query and discards every stroke.
class DiscardingPage {
  public:
    static constexpr int kNumber = 10;
    DiscardingPage() {
        vgl_install_driver(kNumber, [](int op, double* data, void*) {
            if (op == VGL_OP_OPEN) data[0] = 0;
            if (op == VGL_OP_QUERY) {
                const vgl_device_desc desc{910, 25, 17, 40, 40, 7, 3413, 1};
                std::copy_n(&desc.identity, 8, data);
            }
        });
        int status = 0;
        vgl_open_device(kNumber, nullptr, &status);
        vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
        vgl_set_data_window(0, kPoints, -1, 1, 0, 0);
    }
    ~DiscardingPage() {
        vgl_close_device();
        vgl_install_driver(kNumber, nullptr);
    }
};

/// Swings past both window edges about every 100 points, so that clipping works hard.
void SwingingCurve(std::vector<double>& x, std::vector<double>& y) {
    x.resize(kPoints);
    y.resize(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        x[i] = i;
        y[i] = 1.6 * std::sin(i * 0.063) + 0.2 * std::sin(i * 1.7);
    }
}

template <typename Page>
void BM_ClippedPolyline(benchmark::State& state) {
    Page page;
    std::vector<double> x, y;
    SwingingCurve(x, y);
    for (auto _ : state) vgl_polyline(x.data(), y.data(), kPoints);
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ClippedPolyline<ImagePage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClippedPolyline<DiscardingPage>)->Unit(benchmark::kMillisecond);

template <typename Page>
void BM_Labels(benchmark::State& state) {
    Page page;
    char labels[kLabels][16];
    for (int i = 0; i < kLabels; ++i)
        std::snprintf(labels[i], sizeof labels[i], "%.3E", i * 1.37e-3);
    vgl_set_text_size(0.3, 0);
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            vgl_move_to(0.5 + (i % 8) * 3, 0.5 + (i / 8) * 0.26);
            vgl_draw_text(labels[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_Labels<ImagePage>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels<DiscardingPage>)->Unit(benchmark::kMillisecond);

}  // namespace
