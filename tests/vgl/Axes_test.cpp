/*
 * Checks the axis and frame drawing against a recording device on a 25 by 17 cm page. Each axis
 * part gets its own colour, so the recorded segments can be sorted by what drew them. AxesTest
 * sets those colours before every test and resets them afterwards, and InColour picks out the
 * segments of one colour. Most tests lay out a plot area first, then draw a whole frame or a
 * single axis. They check stroke counts, positions and extents, and that the text angle, line
 * style and text size are restored afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/vgl/VglTestSupport.h"
#include "vgl/Axes.h"
#include "vgl/Lines.h"
#include "vgl/Text.h"

namespace {

using vgl::RecordedSegment;
using vgl::RecordingDevice;

constexpr double kTolerance = 1e-12;

/// Colours of the slots, all different, so that recorded strokes tell what drew them.
enum Colour : int {
    // Each axis fills a row of nine slots: these six plus three more (40 to 45 in SetUp). The X, Y
    // and title values start at 10, 20 and 30, so no two slots share a colour.
    kXLine = 10,
    kXGrid,
    kXTitle,
    kXLabel,
    kXTick,
    kXMinor,
    kYLine = 20,
    kYGrid,
    kYTitle,
    kYLabel,
    kYTick,
    kYMinor,
    kGraphTitle = 30,
};

class AxesTest : public vgl_test::RecordingTest {
  protected:
    // The page is 25 by 17 cm, the same limits that vgl_set_plot_area is given throughout.
    AxesTest() : RecordingTest(25, 17, 50) {}
    void SetUp() override {
        RecordingTest::SetUp();
        const int x[9] = {kXLine, kXGrid, kXTitle, kXLabel, kXTick, kXMinor, 40, 41, 42};
        const int y[9] = {kYLine, kYGrid, kYTitle, kYLabel, kYTick, kYMinor, 43, 44, 45};
        // Row 0 holds the X axis slots and row 1 the Y slots, in the order of the enum.
        vgl_set_axis_colour_row(0, x);
        vgl_set_axis_colour_row(1, y);
        vgl_set_title_colour(kGraphTitle);
    }
    // The axis colours are global, so every slot is set back to one colour here. This keeps the
    // SetUp colours out of later tests.
    void TearDown() override { vgl_set_axis_colours(2); }

    // Keeps the recorder's order. An empty result means that part drew nothing.
    std::vector<RecordedSegment> InColour(int c) const {
        std::vector<RecordedSegment> out;
        for (const RecordedSegment& s : recorder.Segments()) {
            if (s.colour == c) out.push_back(s);
        }
        return out;
    }
};

TEST_F(AxesTest, PlotAreaLayoutAndIntervals) {
    vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
    // The character width 0.3375 is 1.125 times the text size 0.3. Later tests place titles in
    // multiples of this width.
    EXPECT_NEAR(vgl_axis_char_width(), 0.3375, kTolerance);
    EXPECT_NEAR(vgl_viewport_x(), 2.959375, kTolerance);
    EXPECT_NEAR(vgl_viewport_width(), 20.7359375, kTolerance);
    EXPECT_NEAR(vgl_viewport_y(), 1.675, kTolerance);
    EXPECT_NEAR(vgl_viewport_height(), 14.475, kTolerance);
    EXPECT_EQ(vgl_frame_x_intervals(), 8);
    EXPECT_EQ(vgl_frame_y_intervals(), 10);
    vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 1);
    EXPECT_NEAR(vgl_viewport_width(), 20.7359375 - 2.709375, kTolerance);
    // The percent form, with 0 to 100 taken as the whole page, must give the same width as the
    // page limits 0 to 25 and 0 to 17.
    vgl_set_plot_area_percent(0, 100, 0, 100, 0.3, -0.2, 0);
    EXPECT_NEAR(vgl_viewport_width(), 20.7359375, kTolerance);
}

TEST_F(AxesTest, RenderersFrameDrawsBothAxesTicksInsideAndARaisedTitle) {
    vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
    const double vx = vgl_viewport_x(), vy = vgl_viewport_y();
    const double vw = vgl_viewport_width(), vh = vgl_viewport_height();
    // With flags 0xF0 the test expects two lines per axis, ticks inside the viewport, labels and
    // titles on both axes, and no grid.
    vgl_draw_frame(0, 10, 0, 100, "X", "Y", "Title", 0xF0);
    EXPECT_EQ(InColour(kXLine).size(), 2u);  // bottom and top
    EXPECT_EQ(InColour(kYLine).size(), 2u);  // left and right
    // Ticks point inward, so both ends of every tick must lie inside the viewport rectangle, give
    // or take the tolerance.
    for (int c : {kXTick, kYTick}) {
        const auto ticks = InColour(c);
        EXPECT_FALSE(ticks.empty());
        for (const RecordedSegment& s : ticks) {
            for (double x : {s.x1, s.x2}) {
                EXPECT_GE(x, vx - kTolerance);
                EXPECT_LE(x, vx + vw + kTolerance);
            }
            for (double y : {s.y1, s.y2}) {
                EXPECT_GE(y, vy - kTolerance);
                EXPECT_LE(y, vy + vh + kTolerance);
            }
        }
    }
    EXPECT_FALSE(InColour(kXLabel).empty());
    EXPECT_FALSE(InColour(kYLabel).empty());
    EXPECT_FALSE(InColour(kXTitle).empty());
    EXPECT_FALSE(InColour(kYTitle).empty());
    EXPECT_TRUE(InColour(kXGrid).empty());
    // The title stands the label offset (half the size) plus the size above the plot.
    double lowest = 1e9;
    for (const RecordedSegment& s : InColour(kGraphTitle)) lowest = std::min({lowest, s.y1, s.y2});
    EXPECT_NEAR(lowest, vy + vh + 0.15 + 0.3, 1e-9);
    // Whatever the frame changes while drawing, the text angle and line style must be back at 0
    // and 1 afterwards.
    EXPECT_EQ(vgl_text_angle(), 0);
    EXPECT_EQ(vgl_line_style(), 1);
}

// Needed because std::string(n, c) cannot repeat a letter that takes more than one byte.
std::string Repeated(const std::string& letter, int n) {
    std::string text;
    for (int k = 0; k < n; ++k) text += letter;
    return text;
}

// The graph title stands centred over the plot while it fits; a longer one is moved in from the
// page's side, and one wider than the page is drawn smaller: no title is cut at the page's edges,
// nor at its top, where the accents of capitals reach. Letters past ASCII count one each.
TEST_F(AxesTest, TheGraphTitleStaysOnThePage) {
    // Each case gives a title, whether its middle must stay within 0.2 cm of the viewport's
    // middle, and whether it must span more than 90% of the page width.
    const struct {
        std::string title;
        bool centred;
        bool fillsThePage;
    } cases[] = {
        {"Title", true, false},
        {"Flu\xC3\x9Fwasser \xCE\xA9mega \xC2\xB5(\xC2\xB0"
         "C) \xCE\xB1 \xCE\xB2",
         true, false},
        {std::string(70, 'W'), false, true},
        {std::string(79, 'W'), false, true},
        {Repeated("\xC3\x89", 70), false, true},  // E acute
        {Repeated("\xC3\x85", 79), false, true},  // A ring
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Cleared so that only this case's strokes are measured.
        recorder.Clear();
        vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
        const double middle = vgl_viewport_x() + vgl_viewport_width() / 2;
        vgl_draw_frame(0, 10, 0, 100, "X", "Y", c.title.c_str(), 0xF0);
        const auto strokes = InColour(kGraphTitle);
        ASSERT_FALSE(strokes.empty());
        double left = 1e9, right = -1e9, top = -1e9;
        for (const RecordedSegment& s : strokes) {
            left = std::min({left, s.x1, s.x2});
            right = std::max({right, s.x1, s.x2});
            top = std::max({top, s.y1, s.y2});
        }
        EXPECT_GE(left, 0);
        EXPECT_LE(right, vgl_page_width());
        EXPECT_LE(top, vgl_page_height());
        if (c.centred) {
            EXPECT_NEAR((left + right) / 2, middle, 0.2);
        }
        if (c.fillsThePage) {
            EXPECT_GT(right - left, 0.9 * vgl_page_width());
        }
        EXPECT_NEAR(vgl_char_height(), 0.3, 1e-9) << "the frame's text size comes back";
    }
}

// An axis title is centred by its letters: one past ASCII moves it as far as an ASCII letter.
TEST_F(AxesTest, AxisTitlesAreCentredByLettersNotBytes) {
    vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
    vgl_set_data_window(0, 10, 0, 100, 0, 0);
    // end[t][axis] holds the current point's x and y after title t is drawn on the X axis (0) or
    // the Y axis (1).
    double end[2][2][2];
    // Both titles have the same number of letters, but the second uses multibyte UTF-8 letters, so
    // it is longer in bytes.
    const char* titles[2] = {"Omega u (oC)",
                             "\xCE\xA9mega \xC2\xB5 (\xC2\xB0"
                             "C)"};
    for (int t = 0; t < 2; ++t) {
        vgl_draw_x_title(0, 10, 0, titles[t], 0);
        vgl_current_point(&end[t][0][0], &end[t][0][1]);
        vgl_draw_y_title(0, 0, 100, titles[t], 3, 0);
        vgl_current_point(&end[t][1][0], &end[t][1][1]);
    }
    for (int axis = 0; axis < 2; ++axis) {
        SCOPED_TRACE(axis);
        // Equal end points for the two titles mean centring counted letters, not bytes.
        EXPECT_NEAR(end[1][axis][0], end[0][axis][0], 1e-9);
        EXPECT_NEAR(end[1][axis][1], end[0][axis][1], 1e-9);
    }
}

TEST_F(AxesTest, FlagsLeaveOutWhatTheyName) {
    struct Case {
        int flags;
        std::vector<int> absent;
        std::vector<int> present;
    };
    // Each case lists colours that must draw nothing and colours that must draw something. The
    // second and third cases set the grid bits 0x4 and 0x8, yet expect no grid on the axis whose
    // labels are left out. The fourth case shows that those bits alone draw both grids.
    const Case cases[] = {
        {0xF0 | 0x2000, {kGraphTitle}, {kXLine, kYLine}},
        {0xF0 | 0x4000 | 0x4, {kXLabel, kXTitle, kXGrid}, {kYLabel, kGraphTitle}},
        {0xF0 | 0x8000 | 0x8, {kYLabel, kYTitle, kYGrid}, {kXLabel}},
        {0xF0 | 0x0C, {}, {kXGrid, kYGrid}},
        {0x4F0, {kYLabel}, {kYTitle, kXLabel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        recorder.Clear();
        vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
        vgl_draw_frame(0, 10, 0, 100, "X", "Y", "Title", c.flags);
        for (int colour : c.absent) EXPECT_TRUE(InColour(colour).empty()) << colour;
        for (int colour : c.present) EXPECT_FALSE(InColour(colour).empty()) << colour;
        // The line style must come back to 1 whichever parts were drawn.
        EXPECT_EQ(vgl_line_style(), 1);
    }
}

TEST_F(AxesTest, WithoutYLabelsTheTitleStandsBesideTheAxis) {
    vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
    // Flags 0x4F0 leave out the Y labels, as the last case of the previous test shows.
    vgl_draw_frame(0, 10, 0, 100, "X", "EE", "Title", 0x4F0);
    double rightmost = -1e9;
    for (const RecordedSegment& s : InColour(kYTitle))
        rightmost = std::max({rightmost, s.x1, s.x2});
    // The title's right edge is 3.25 widths of 0.3375 plus 0.3 cm left of the viewport: 2.959375 -
    // 1.096875 - 0.3 = 1.5625 cm.
    EXPECT_NEAR(rightmost, vgl_viewport_x() - 3.25 * 0.3375 - 0.3, 1e-9);
}

TEST_F(AxesTest, AnExponentLabelStandsBelowTheLabelsThreeWidthsIn) {
    // The viewport starts at page x 5 and y 5, so the axis at data y 0 lies at page y 5 and the
    // lower limit 1000 at page x 5.
    vgl_set_viewport(5, 10, 5, 5);
    vgl_set_data_window(1000, 6000, 0, 1, 0, 0);
    vgl_set_axis_text(0.4, -0.2);
    // Labels from 1000 to 6000 are expected to come with a separate exponent label below them.
    // There is a tick at each 1000, six in all.
    vgl_draw_x_axis(0, 0.2, 1000, 6000, 1, 6, 1, 3, 0x1);
    // Tick labels stand from 0.8 to 0.4 cm below the axis (offset 0.2 plus 1.5 sizes); the
    // exponent label from 1.3 to 0.9 cm below.
    double left = 1e9;
    int exponentStrokes = 0, labelStrokes = 0;
    for (const RecordedSegment& s : InColour(kXLabel)) {
        // A stroke whose top is at or below page y 4.1 belongs to the exponent label; every other
        // stroke belongs to the tick labels.
        if (std::max(s.y1, s.y2) <= 5 - 0.9 + 1e-9) {
            ++exponentStrokes;
            left = std::min({left, s.x1, s.x2});
            EXPECT_GE(std::min(s.y1, s.y2), 5 - 1.3 - 1e-9);
        } else {
            ++labelStrokes;
            EXPECT_GE(std::min(s.y1, s.y2), 5 - 0.8 - 1e-9);
        }
    }
    EXPECT_GT(exponentStrokes, 0);
    EXPECT_GT(labelStrokes, 0);
    // 0.45 is the width at size 0.4, in the same 1.125 ratio as 0.3375 to 0.3. So the exponent
    // starts three widths, 1.35 cm, right of page x 5.
    EXPECT_NEAR(left, 5 + 3 * 0.45, 1e-9);
    EXPECT_EQ(InColour(kXTick).size(), 6u);
}

TEST_F(AxesTest, SkipFlagsDropTheTickAndLabelAtALimit) {
    vgl_set_viewport(5, 10, 5, 5);
    vgl_set_data_window(0, 10, 0, 1, 0, 0);
    vgl_set_axis_text(0.3, -0.2);
    struct Case {
        int flags;
        std::size_t ticks;
    };
    // Ticks every 1 from 0 to 10 give 11. Adding 0x4, then 0x10, then 0x8 drops one more tick at a
    // limit each time.
    for (const Case& c : {Case{0x1, 11}, {0x5, 10}, {0x15, 9}, {0x1D, 8}}) {
        recorder.Clear();
        vgl_draw_x_axis(0, 0.2, 0, 10, 0, 10, 1, 0, c.flags);
        EXPECT_EQ(InColour(kXTick).size(), c.ticks) << c.flags;
    }
    recorder.Clear();
    vgl_draw_x_axis(0, 0.2, 0, 10, 0, 10, 1, 0, 0x5);
    // With 0x5 the tick and label at the lower limit, page x 5, are gone, so no label stroke may
    // start within 0.5 cm of it.
    for (const RecordedSegment& s : InColour(kXLabel)) {
        EXPECT_GT(std::min(s.x1, s.x2), 5 + 0.5) << "a label at the lower limit";
    }
}

TEST_F(AxesTest, LogAxesDrawMinorTicksOnlyWhereThereIsRoom) {
    vgl_set_viewport(5, 10, 5, 5);
    vgl_set_axis_text(0.3, -0.2);
    vgl_set_data_window(0, 3, 0, 1, 0, 0);
    // Three decades give four decade ticks and eight minor ticks in each decade, 24 in all, each
    // 0.1 cm long.
    vgl_draw_log_x_axis(0, 0.2, 0, 3, 1, 0x1);
    EXPECT_EQ(InColour(kXTick).size(), 4u);
    EXPECT_EQ(InColour(kXMinor).size(), 24u);
    for (const RecordedSegment& s : InColour(kXMinor)) EXPECT_NEAR(s.y2 - s.y1, 0.1, 1e-12);

    recorder.Clear();
    vgl_set_data_window(0, 30, 0, 1, 0, 0);
    // Thirty decades with a step of 5 give ticks at 0, 5, and so on up to 30, seven in all.
    // Decades this narrow get no minor ticks.
    vgl_draw_log_x_axis(0, 0.2, 0, 30, 5, 0x1);
    EXPECT_EQ(InColour(kXTick).size(), 7u);
    EXPECT_TRUE(InColour(kXMinor).empty());

    // A decade of 0.1 cm leaves no room either.
    recorder.Clear();
    vgl_set_data_window(0, 200, 0, 1, 0, 0);
    vgl_draw_log_x_axis(0, 0.2, 0, 200, 1, 0);
    EXPECT_TRUE(InColour(kXMinor).empty());
}

TEST_F(AxesTest, ALogFrameLeavesALogDataWindow) {
    vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
    // The frame widens 0.05 to 2e5 out to whole decades, 0.01 to 1e6, and leaves the data window
    // logarithmic.
    vgl_draw_frame(0.05, 2e5, 0, 1, "X", "Y", "Log", 0xF1);
    double low, high;
    vgl_get_x_window(&low, &high);
    EXPECT_NEAR(low, 0.01, 1e-15);
    EXPECT_NEAR(high, 1e6, 1e-6);
    double px, py;
    // x = 1 is decade 0, two of the eight decades above 0.01, so it maps to 2/8 of the viewport
    // width.
    vgl_data_to_page(1, 0, &px, &py);
    EXPECT_NEAR(px, vgl_viewport_x() + vgl_viewport_width() * 2 / 8, 1e-9);
}

TEST_F(AxesTest, AxisColoursAreSetTogetherOrOneByOne) {
    // This call puts 7 in every slot of rows 0 to 2 and in the title colour, and returns
    // kGraphTitle, the title colour from SetUp. Each single setter below is expected to return 7,
    // the value its slot held, and its getter the new colour.
    EXPECT_EQ(vgl_set_axis_colours(7), kGraphTitle);
    for (int row = 0; row < 3; ++row) {
        int slots[9];
        vgl_get_axis_colour_row(row, slots);
        for (int s : slots) EXPECT_EQ(s, 7);
    }
    EXPECT_EQ(vgl_title_colour(), 7);
    EXPECT_EQ(vgl_set_axis_line_colour(1, 3), 7);
    EXPECT_EQ(vgl_axis_line_colour(1), 3);
    EXPECT_EQ(vgl_set_tick_colour(0, 1, 4), 7);
    EXPECT_EQ(vgl_tick_colour(0, 1), 4);
    EXPECT_EQ(vgl_set_label_colour(2, 5), 7);
    EXPECT_EQ(vgl_label_colour(2), 5);
    EXPECT_EQ(vgl_set_grid_colour(0, 6), 7);
    EXPECT_EQ(vgl_grid_colour(0), 6);
    EXPECT_EQ(vgl_set_axis_title_colour(1, 1), 7);
    EXPECT_EQ(vgl_axis_title_colour(1), 1);
}

}  // namespace
