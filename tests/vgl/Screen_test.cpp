// The screen device: driver 2 on the context an owner-drawn window paints with, as the graph
// window's plot area does.

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "platform/DeviceContext.h"
#include "tests/kit/KitTestSupport.h"
#include "vgl/Axes.h"
#include "vgl/Device.h"
#include "vgl/Lines.h"

namespace {

/// Paints a framed plot through the drawing library whenever the kit asks it to.
class PlotWindow : public UIW_WINDOW {
  public:
    // The owner-draw status makes the kit call DrawItem to paint the window.
    PlotWindow() : UIW_WINDOW(1, 1, 70, 22) { woStatus |= WOS_OWNERDRAW; }
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE) override {
        platform::DeviceContext* dc = BeginDrawing();
        // The region is painted black first, so any pixel the plot leaves alone reads black. The
        // last two checks rely on this.
        dc->FillRect(event.region.left, event.region.top, event.region.right + 1,
                     event.region.bottom + 1, platform::Rgb{0, 0, 0});
        // The device draws on the window's own context, sized to the region's right and bottom
        // extent.
        vgl_device_params params{dc, event.region.right, event.region.bottom, 0, 0};
        int status = -1;
        // The device is opened as driver 2, and drawing happens only when the status comes back 0.
        vgl_open_device(2, &params, &status);
        if (status == 0) {
            vgl_begin_drawing();
            const double w = vgl_page_width(), h = vgl_page_height();
            vgl_set_axis_colours(7);
            vgl_set_plot_area(0, w, 0.15 * h, 0.95 * h, 0.019 * h, -0.2, 0);
            vgl_draw_frame(0, 10, -3.5, 0, "Percent", "Run", "On screen", 0xF0);
            // The axis column is the viewport's left edge in cm, times device units per cm,
            // rounded.
            axisColumn = vgl_round(vgl_viewport_x() * vgl_x_units_per_cm());
            // Device rows count down from the top, so the middle of the viewport in page cm is
            // measured up from the bottom row.
            middleRow =
                (event.region.bottom - 1) -
                vgl_round((vgl_viewport_y() + vgl_viewport_height() / 2) * vgl_y_units_per_cm());
            vgl_end_drawing();
            // The device is closed after each paint, so no device is current once painting is
            // done.
            vgl_close_device();
            // This counts only the paints that opened the device and drew.
            ++paints;
        }
        EndDrawing();
        return 1;
    }
    int paints = 0;
    int axisColumn = -1;
    int middleRow = -1;
};

class Screen : public kittest::KitTest {};

TEST_F(Screen, AnOwnerDrawnWindowShowsTheFrameInTheScreenColours) {
    auto* window = new PlotWindow;
    windows().Add(window);
    driver.RunUntilIdle();
    ASSERT_GE(window->paints, 1);
    // The last paint closed the device, so vgl_current_device reports 0.
    EXPECT_EQ(vgl_current_device(), 0);
    const QImage image = static_cast<QWidget*>(window->NativeHandle())->grab().toImage();
    const std::filesystem::path dir = std::filesystem::path(TAVRIX_BINARY_DIR) / "tests/vgl/sheets";
    std::filesystem::create_directories(dir);
    // The grabbed window is saved as an image, which leaves a picture of the plot to look at.
    image.save(QString::fromStdString((dir / "plot-window.png").string()));
    // Colour 7 draws the axis, and it appears cyan in the screen colours at mid-height on the axis
    // column.
    EXPECT_EQ(image.pixel(window->axisColumn, window->middleRow), qRgb(0, 255, 255));
    // Thirty pixels right of the axis, at mid-height, is background.
    EXPECT_EQ(image.pixel(window->axisColumn + 30, window->middleRow), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
}

}  // namespace
