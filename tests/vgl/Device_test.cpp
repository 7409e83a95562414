/*
 * Tests the vgl device layer: opening drivers 1 to 3 on image contexts, and the status codes and
 * message boxes of failed opens. It also covers the shared palette, colour and line width
 * statuses, palette size, the one-event locator, rounding and driver names. DeviceTest closes any
 * device before and after each test, because the current device is global and a second open is
 * refused. Drawing tests open an ImageDevice, draw, close it and then read pixels. RecordingDevice
 * tests count calls instead, and one test installs a driver under a number and removes it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"
#include "tests/vgl/VglTestSupport.h"
#include "vgl/Device.h"
#include "vgl/Lines.h"
#include "vgl/Palette.h"
#include "vgl/RecordingDevice.h"

namespace {

using platform::Rgb;
using vgl::RecordingDevice;
using vgl_test::Column;
using vgl_test::ImageDevice;
using vgl_test::MessageBoxes;
using vgl_test::Row;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { vgl_test::CloseAnyDevice(); }
    void TearDown() override { vgl_test::CloseAnyDevice(); }
};

TEST_F(DeviceTest, OpenRefusesBadNumbersAndASecondDevice) {
    MessageBoxes boxes;
    int status = -9;
    // Device numbers below 1 give status 1 and leave no device selected.
    vgl_open_device(0, nullptr, &status);
    EXPECT_EQ(status, 1);
    vgl_open_device(-3, nullptr, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(vgl_current_device(), 0);

    ImageDevice image;
    ASSERT_EQ(image.Status(), 0);
    // A second open while the image device (number 3) is current returns 4. The image device and
    // its 10 cm page stay in place, with no message box.
    RecordingDevice recorder;
    EXPECT_EQ(recorder.Open(), 4);
    EXPECT_EQ(vgl_current_device(), 3);
    EXPECT_DOUBLE_EQ(vgl_page_width(), 10);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(DeviceTest, DeviceFourWarnsOnceAndLeavesNoDevice) {
    MessageBoxes boxes;
    int status = -9;
    // Device 4 gives status 2, selects no device and shows exactly one warning box with a fixed
    // text.
    vgl_open_device(4, nullptr, &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(vgl_current_device(), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.captions[0], "VGL ERROR");
    EXPECT_EQ(boxes.texts[0],
              "Attempt at graphics operation while no device was selected!\n"
              "This error generally occurs for the following reasons:\n\n"
              "1.  You linked to the original VGLW library with another\n"
              "    program that was not compiled in the SMALL MEMORY MODEL.\n\n"
              "2.  You recompiled the library and linked in another program\n"
              "    compiled with a DIFFERENT MEMORY MODEL\n\n"
              "3.  You are using examples for a new library that has more\n"
              "    drivers with an old version library with fewer drivers\n\n"
              "Note: This error has probably occurred early in your program.\n");
}

TEST_F(DeviceTest, WithoutADeviceAQueryGivesZerosAndAMoveWarns) {
    MessageBoxes boxes;
    double data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // With no device, a query fills all eight values with 0 and stays silent. A move shows one
    // warning, and closing adds none.
    vgl_device_call(VGL_OP_QUERY, data, nullptr);
    for (double d : data) EXPECT_EQ(d, 0);
    EXPECT_TRUE(boxes.texts.empty());
    double x = 1, y = 1;
    vgl_device_call(VGL_OP_MOVE, &x, &y);
    EXPECT_EQ(boxes.texts.size(), 1u);
    vgl_close_device();
    EXPECT_EQ(boxes.texts.size(), 1u);
}

// Without a context a driver cannot make its palette: it warns as the drivers always have and
// the open fails. A context without pixels, or driver 3 without a page, is refused quietly.
TEST_F(DeviceTest, DriversRefuseAContextTheyCannotDrawOn) {
    struct Case {
        int device;
        bool context;
        int width;
        double page;
        int status;
        const char* warning;
    };
    // Fields: device number, whether the context is passed, its pixel width and height, the page
    // width and height in cm, the expected status and the expected warning, if any.
    const Case cases[] = {
        {1, false, 100, 10, 3, "Can't allocate palette!"},
        {2, false, 100, 10, 5, "Problem creating palette!"},
        {3, false, 100, 10, 5, "Problem creating palette!"},
        {3, true, 100, 0, 5, nullptr},
        {2, true, 0, 10, 5, nullptr},
    };
    auto context = platform::DeviceContext::CreateImage(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        MessageBoxes boxes;
        vgl_device_params params{c.context ? context.get() : nullptr, c.width, c.width, c.page,
                                 c.page};
        int status = -9;
        vgl_open_device(c.device, &params, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(vgl_current_device(), 0);
        if (c.warning == nullptr) {
            EXPECT_TRUE(boxes.texts.empty());
            continue;
        }
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], c.warning);
        EXPECT_EQ(boxes.captions[0], "Debug Window");
    }
    // Passing no params at all fails like passing no context: driver 2 gives status 5 and its
    // palette warning.
    MessageBoxes boxes;
    int status = -9;
    vgl_open_device(2, nullptr, &status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Problem creating palette!"});
}

// The shared palette: made with the palette size's entries, selected into the context in place of
// the stock one, changed entry by entry and given back at release.
TEST(Palette, CreateSetAndRelease) {
    // A palette colour is 0x01000000 with the index in its low bits; index 0x10005 comes back as
    // 0x01000005.
    EXPECT_EQ(vgl_palette_colour(3), 0x01000003u);
    EXPECT_EQ(vgl_palette_colour(0x10005), 0x01000005u);
    EXPECT_EQ(vgl_create_palette(nullptr), nullptr);

    auto context = platform::DeviceContext::CreateImage(10, 10);
    const auto on = [&](unsigned i) { return vgl_colour_on(context.get(), vgl_palette_colour(i)); };
    // The palette size is global. It is 16 here and set back to 8 at the end, so later tests see
    // eight colours.
    vgl_set_palette_size(16);
    vgl_palette* replaced = vgl_create_palette(context.get());
    ASSERT_NE(replaced, nullptr);
    // Entries 0 to 7 are white, black, red, green, blue, yellow, magenta and cyan. Entries past
    // them start black, as entry 12 shows.
    const Rgb first[] = {kWhite,      kBlack,        {255, 0, 0},   {0, 255, 0},
                         {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(on(i), first[i]) << i;
    EXPECT_EQ(on(12), kBlack);
    vgl_set_palette_entry(context.get(), 12, vgl_palette_entry{10, 20, 30, 0});
    // Indices 16 and -1 lie outside the 16-entry palette and change nothing.
    vgl_set_palette_entry(context.get(), 16, vgl_palette_entry{1, 2, 3, 0});
    vgl_set_palette_entry(context.get(), -1, vgl_palette_entry{1, 2, 3, 0});
    EXPECT_EQ(on(12), (Rgb{10, 20, 30}));
    EXPECT_EQ(on(16), kBlack);
    // After release and shrinking to 8, entry 12 reads black. Setting entry 2 then no longer
    // changes what the context shows.
    vgl_release_palette(context.get());
    vgl_set_palette_size(8);
    EXPECT_EQ(on(12), kBlack);
    EXPECT_EQ(on(2), (Rgb{255, 0, 0}));
    vgl_set_palette_entry(context.get(), 2, vgl_palette_entry{1, 2, 3, 0});
    EXPECT_EQ(on(2), (Rgb{255, 0, 0}));
}

TEST_F(DeviceTest, ColourAndLineWidthStatuses) {
    {
        ImageDevice image;
        int status = 99;
        // On the image device, colours 0 to 7 give status 0 and any other colour gives -1. A line
        // width leaves the status untouched.
        vgl_set_colour(8, &status);
        EXPECT_EQ(status, -1);
        vgl_set_colour(-1, &status);
        EXPECT_EQ(status, -1);
        vgl_set_colour(0, &status);
        EXPECT_EQ(status, 0);
        vgl_set_colour(7, &status);
        EXPECT_EQ(status, 0);
        status = 99;
        vgl_set_line_width(0.1, &status);
        EXPECT_EQ(status, 99);
    }
    {
        // A two-colour device without the background colour: a valid colour changes nothing.
        RecordingDevice mono(25, 17, 40, 1, 0);
        ASSERT_EQ(mono.Open(), 0);
        int status = 99;
        // Only colour 1 is accepted, and even that records no colour change. The line width is
        // refused too.
        vgl_set_colour(1, &status);
        EXPECT_EQ(status, 0);
        vgl_set_colour(0, &status);
        EXPECT_EQ(status, -1);
        vgl_set_colour(2, &status);
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(mono.Colours().empty());
        vgl_set_line_width(0.1, &status);
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(mono.Widths().empty());
    }
}

TEST_F(DeviceTest, PaletteSizeLocatorRoundingAndNames) {
    struct SizeCase {
        unsigned n;
        int size;
    };
    // Sizes below 8 become 8, sizes above 255 become 255, and sizes in between stay as given.
    for (const SizeCase& c : {SizeCase{3, 8}, {0, 8}, {9, 9}, {255, 255}, {256, 255}, {300, 255}}) {
        EXPECT_EQ(vgl_set_palette_size(c.n), c.size) << c.n;
        EXPECT_EQ(vgl_palette_size(), c.size);
    }
    vgl_set_palette_size(8);

    int button = 0, x = 0, y = 0;
    // Empties any locator event left by earlier tests.
    vgl_take_locator(&button, &x, &y);
    // The locator holds one event. The first post returns 1; a second returns 0 but replaces it,
    // so the take gives button 2 at 30, 40.
    EXPECT_EQ(vgl_post_locator(1, 10, 20), 1);
    EXPECT_EQ(vgl_post_locator(2, 30, 40), 0);
    EXPECT_EQ(vgl_locator_pending(), 1);
    EXPECT_EQ(vgl_take_locator(&button, &x, &y), 1);
    EXPECT_EQ(button, 2);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(vgl_locator_pending(), 0);
    // With nothing pending, the take returns 0 and leaves its outputs as they were.
    EXPECT_EQ(vgl_take_locator(&button, &x, &y), 0);
    EXPECT_EQ(x, 30);

    struct RoundCase {
        double x;
        int rounded;
    };
    // Rounding goes half away from zero, saturates at the int limits and turns NaN into 0.
    for (const RoundCase& c : {RoundCase{2.5, 3},
                               {-2.5, -3},
                               {2.49, 2},
                               {-0.4, 0},
                               {0, 0},
                               {1e300, 2147483647},
                               {-1e300, -2147483647 - 1},
                               {NAN, 0}}) {
        EXPECT_EQ(vgl_round(c.x), c.rounded) << c.x;
    }

    // Names of drivers 1 to 3 are padded with spaces to 23 characters; any other number gives an
    // empty name.
    char name[VGL_DRIVER_NAME_LENGTH + 1];
    for (int n = 1; n <= 3; ++n) {
        vgl_driver_name(n, name);
        EXPECT_EQ(std::string(name), "Windows Driver " + std::to_string(n) + "       ");
        EXPECT_EQ(std::strlen(name), 23u);
    }
    vgl_driver_name(4, name);
    EXPECT_EQ(std::string(name), "");
}

TEST(Driver2Metrics, ThePageIsTheCallersRectangleAtTheDevicesResolution) {
    // The arguments are pixel width and height, HORZSIZE and VERTSIZE in millimetres, and the
    // caller's rectangle in pixels. Units per cm are pixels minus one over the size in cm, 1023 /
    // 32. The page is the rectangle's pixels minus one in those units: 799 / (1023 / 32) cm.
    const vgl_driver2_measures m = vgl_driver2_metrics(1024, 768, 320, 240, 800, 600);
    EXPECT_DOUBLE_EQ(m.xUnitsPerCm, 1023.0 / 32);
    EXPECT_DOUBLE_EQ(m.yUnitsPerCm, 767.0 / 24);
    EXPECT_DOUBLE_EQ(m.pageWidth, 799 / (1023.0 / 32));
    EXPECT_DOUBLE_EQ(m.pageHeight, 599 / (767.0 / 24));
}

TEST_F(DeviceTest, EachDriverReportsItsPageOnAnImage) {
    // At 401 by 301 pixels, each page width comes out as 400 pixels over the units per cm.
    auto context = platform::DeviceContext::CreateImage(401, 301);
    const double dpi = context->GetDeviceCaps(platform::LOGPIXELSX);
    struct Case {
        int device;
        double identity;
        double xUnits;
    };
    const vgl_driver2_measures m2 =
        vgl_driver2_metrics(401, 301, context->GetDeviceCaps(platform::HORZSIZE),
                            context->GetDeviceCaps(platform::VERTSIZE), 401, 301);
    // Driver 1 takes pixels per inch over 2.54, driver 2 the metrics above, and driver 3 a fixed
    // 40 units per cm. All three report highest colour 7, the same capabilities word, and an x
    // clip limit 0.499 units past the page.
    for (const Case& c : {Case{1, 901, dpi / 2.54}, {2, 902, m2.xUnitsPerCm}, {3, 903, 40}}) {
        SCOPED_TRACE(c.device);
        vgl_device_params params{context.get(), 401, 301, 10, 7.5};
        int status = -9;
        vgl_open_device(c.device, &params, &status);
        ASSERT_EQ(status, 0);
        EXPECT_DOUBLE_EQ(vgl_x_units_per_cm(), c.xUnits);
        EXPECT_NEAR(vgl_page_width(), 400 / c.xUnits, 1e-12);
        EXPECT_EQ(vgl_highest_colour(), 7);
        EXPECT_EQ(vgl_capabilities(), 3413);
        double lx, ly;
        vgl_clip_limits(&lx, &ly);
        EXPECT_DOUBLE_EQ(lx, vgl_page_width() + 0.499 / c.xUnits);
        vgl_close_device();
    }
}

/// The thickness in pixels of the ink across column x of a horizontal line at page y = 5.
int Thickness(const ImageDevice& image, int x) {
    int n = 0;
    // Counts the inked pixels down the column, over every row of the image.
    for (int y = 0; y < vgl_test::kImageSize; ++y) n += image.Inked(x, y) ? 1 : 0;
    return n;
}

TEST_F(DeviceTest, LineWidthsAtFortyPixelsPerCm) {
    struct Case {
        double width;
        int pixels;
    };
    // A pen of 0 or 1 unit draws one pixel; 0.1 cm is 4 pixels; beyond 999 units the pen is
    // held at 999, wider than the whole image.
    for (const Case& c : {Case{0.03, 1}, {-1, 1}, {0.1, 4}, {0.25, 10}, {1e6, 401}}) {
        SCOPED_TRACE(c.width);
        ImageDevice image;
        ASSERT_EQ(image.Status(), 0);
        int status = 0;
        vgl_set_line_width(c.width, &status);
        vgl_move_to(4, 5);
        vgl_draw_to(6, 5);
        image.Close();
        // Column(5) is the middle of the line from x 4 to 6, away from its ends.
        EXPECT_EQ(Thickness(image, Column(5)), c.pixels);
    }
}

TEST_F(DeviceTest, PaletteColoursAndAChangedEntry) {
    ImageDevice image;
    int status = 0;
    const int rows[] = {1, 2, 3, 4};
    // Colours 2, 3 and 4 draw rows 2, 3 and 4.
    for (int c = 1; c <= 3; ++c) {
        vgl_set_colour(c + 1, &status);
        vgl_move_to(1, rows[c]);
        vgl_draw_to(9, rows[c]);
    }
    vgl_set_colour(5, &status);
    double index = 5;
    double percent[3] = {100, 50, 0};
    // Sets entry 5 from percentages. 100, 50 and 0 are expected to become 255, 127 and 0, since
    // 50% of 255 is 127.5.
    vgl_device_call(VGL_OP_PALETTE_ENTRY, &index, percent);
    vgl_move_to(1, 6);
    vgl_draw_to(9, 6);
    double bad = 300;
    // Index 300 is out of range and must leave the image as it is. Row 5 is never drawn and stays
    // white.
    vgl_device_call(VGL_OP_PALETTE_ENTRY, &bad, percent);
    image.Close();
    EXPECT_EQ(image.At(Column(5), Row(2)), (Rgb{255, 0, 0}));
    EXPECT_EQ(image.At(Column(5), Row(3)), (Rgb{0, 255, 0}));
    EXPECT_EQ(image.At(Column(5), Row(4)), (Rgb{0, 0, 255}));
    EXPECT_EQ(image.At(Column(5), Row(6)), (Rgb{255, 127, 0}));
    EXPECT_EQ(image.At(Column(5), Row(5)), kWhite);
}

TEST_F(DeviceTest, PolygonsOfThreeToMaxPointsAreFilled) {
    struct Case {
        int points;
        bool drawn;
    };
    // The op number is VGL_OP_POLYGON plus the point count. Only 3 to 1024 points give a filled
    // polygon.
    for (const Case& c : {Case{1, false}, {2, false}, {3, true}, {1024, true}, {1025, false}}) {
        SCOPED_TRACE(c.points);
        ImageDevice image;
        std::vector<double> x(c.points), y(c.points);
        for (int i = 0; i < c.points; ++i) {
            // The points lie on a circle of radius 3 around (5, 5), so (5.5, 5) is inside any
            // filled polygon.
            const double a = 2 * M_PI * i / std::max(c.points, 3);
            x[i] = 5 + 3 * std::cos(a);
            y[i] = 5 + 3 * std::sin(a);
        }
        vgl_device_call(VGL_OP_POLYGON + c.points, x.data(), y.data());
        image.Close();
        EXPECT_EQ(image.At(Column(5.5), Row(5)) == kBlack, c.drawn);
    }
}

TEST_F(DeviceTest, DriverOneDrawsFromTheLowerLeftInHundredthsOfAMillimetre) {
    auto context = platform::DeviceContext::CreateImage(300, 200);
    // The page sizes are 0 here, and driver 1 is expected to open anyway.
    vgl_device_params params{context.get(), 300, 200, 0, 0};
    int status = -9;
    vgl_open_device(1, &params, &status);
    ASSERT_EQ(status, 0);
    const double upc = vgl_x_units_per_cm();
    vgl_move_to(0.5, 1);
    vgl_draw_to(1.5, 1);
    vgl_close_device();
    // y = 1 cm is 1000 hundredths of a millimetre, scaled to pixels and counted up from the bottom
    // row 199. The line must be inked there but not four rows higher.
    const int row = 199 - vgl_round(vgl_round(1000.0) * upc / 1000);
    EXPECT_NE(context->PixelAt(vgl_round(1.0 * upc), row), kWhite);
    EXPECT_EQ(context->PixelAt(vgl_round(1.0 * upc), row - 4), kWhite);
}

TEST_F(DeviceTest, BeginAndEndReachTheDevice) {
    RecordingDevice recorder;
    ASSERT_EQ(recorder.Open(), 0);
    vgl_begin_drawing();
    vgl_end_drawing();
    EXPECT_EQ(recorder.Begins(), 1);
    EXPECT_EQ(recorder.Ends(), 1);
}

TEST_F(DeviceTest, TheLocatorAndThePaletteSizeReachTheDriver) {
    // Set before the open, so the driver makes 16 entries and the highest colour becomes 15.
    vgl_set_palette_size(16);
    {
        ImageDevice image;
        EXPECT_EQ(vgl_highest_colour(), 15);
        int status = 0;
        vgl_set_colour(15, &status);
        EXPECT_EQ(status, 0);
        // A press at pixel (40, 360) on the 401-pixel image reads back as button 1 at (1, 1) cm:
        // 40 / 40 across and (400 - 360) / 40 up. The query takes the pending event.
        vgl_post_locator(1, 40, 360);
        double data[3] = {0, 0, 0};
        vgl_device_call(VGL_OP_LOCATOR, data, nullptr);
        EXPECT_EQ(data[0], 1);
        EXPECT_DOUBLE_EQ(data[1], 1);
        EXPECT_DOUBLE_EQ(data[2], 1);
        EXPECT_EQ(vgl_locator_pending(), 0);
    }
    vgl_set_palette_size(8);
}

// Global so that the driver, a lambda without captures, can count its closes.
int gCloses = 0;

TEST_F(DeviceTest, ADriverWithoutIdentityIsClosedAgain) {
    MessageBoxes boxes;
    gCloses = 0;
    // Driver 12 opens with a first value of 0 and answers queries with zeros. The open then gives
    // status 2 and closes the driver once, with no box.
    vgl_install_driver(12, [](int op, double* data, void*) {
        if (op == VGL_OP_OPEN) data[0] = 0;
        if (op == VGL_OP_QUERY) std::fill(data, data + 8, 0.0);
        if (op == VGL_OP_CLOSE) ++gCloses;
    });
    int status = -9;
    vgl_open_device(12, nullptr, &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(gCloses, 1);
    EXPECT_EQ(vgl_current_device(), 0);
    EXPECT_TRUE(boxes.texts.empty());
    // Removes the driver, so number 12 is free again.
    vgl_install_driver(12, nullptr);
}

}  // namespace
