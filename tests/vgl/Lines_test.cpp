/*
 * Checks line drawing on a recording device: clipping against a rectangle, lazy moves, handling of
 * values that are not finite, dash patterns that carry across joints, limits on the clip
 * rectangle, data-to-page mapping, polylines and the hooks that replace moves and draws. LinesTest
 * supplies a recorder, and ClipToMiddle narrows the clip for the clipping cases. Segments are
 * compared end for end against kTolerance. One test instead renders into a pixel image at 40
 * pixels per cm, to confirm the dashes fall on the expected pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/vgl/VglTestSupport.h"
#include "vgl/Lines.h"

namespace {

using vgl::RecordedSegment;
using vgl::RecordingDevice;
using vgl_test::Column;
using vgl_test::ImageDevice;
using vgl_test::Row;

constexpr double kTolerance = 1e-12;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class LinesTest : public vgl_test::RecordingTest {
  protected:
    LinesTest() : RecordingTest(10, 10) {}
    /// Clip rectangle 2 .. 8 in x and y.
    void ClipToMiddle() {
        vgl_saved_clip old;
        // The saved clip is thrown away, so the narrowed clip stays in force for the rest of the
        // test.
        vgl_set_clip(2, 8, 2, 8, &old);
    }
};

// The ends are compared in recorded order, so a segment drawn in reverse fails the check.
void ExpectSegment(const RecordedSegment& s, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(s.x1, x1, kTolerance);
    EXPECT_NEAR(s.y1, y1, kTolerance);
    EXPECT_NEAR(s.x2, x2, kTolerance);
    EXPECT_NEAR(s.y2, y2, kTolerance);
}

TEST_F(LinesTest, SegmentsAreClippedToTheRectangle) {
    struct Case {
        std::string name;
        double x1, y1, x2, y2;
        bool drawn;
        double cx1, cy1, cx2, cy2;
    };
    // Each row gives the endpoints, whether anything is drawn, and the clipped endpoints. In the
    // last row the line from (7, 9) to (9, 7) only touches the corner (8, 8), and it is still
    // drawn as a zero-length segment.
    const Case cases[] = {
        {"inside", 3, 3, 7, 6, true, 3, 3, 7, 6},
        {"wholly left", 0, 1, 1, 9, false, 0, 0, 0, 0},
        {"inside to outside", 5, 5, 11, 5, true, 5, 5, 8, 5},
        {"outside to inside", 5, 0, 5, 5, true, 5, 2, 5, 5},
        {"both outside, crossing", 0, 5, 10, 5, true, 2, 5, 8, 5},
        // Drawn from the crossing of the lower-numbered edge, whatever the direction.
        {"both outside, backwards", 10, 5, 0, 5, true, 2, 5, 8, 5},
        {"vertical through", 4, 0, 4, 10, true, 4, 2, 4, 8},
        {"diagonal through corners", 1, 1, 9, 9, true, 2, 2, 8, 8},
        {"past a corner", 0, 9, 3, 12, false, 0, 0, 0, 0},
        {"cutting a corner outside", 0, 3, 3, -0.1, false, 0, 0, 0, 0},
        {"both outside, above and right", 7, 9, 9, 7, true, 8, 8, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        ClipToMiddle();
        vgl_move_to(c.x1, c.y1);
        vgl_draw_to(c.x2, c.y2);
        ASSERT_EQ(recorder.Segments().size(), c.drawn ? 1u : 0u);
        if (c.drawn) ExpectSegment(recorder.Segments()[0], c.cx1, c.cy1, c.cx2, c.cy2);
        double x, y;
        vgl_current_point(&x, &y);
        // The current point is the unclipped target, even when the segment was cut short or not
        // drawn.
        EXPECT_EQ(x, c.x2);
        EXPECT_EQ(y, c.y2);
    }
}

TEST_F(LinesTest, MovesAreLazyAndAVisibleRestartBeginsWithAMove) {
    ClipToMiddle();
    vgl_move_to(3, 3);
    for (int i = 1; i <= 9; ++i) vgl_draw_to(3 + 0.5 * i, 3 + 0.25 * i);
    // Nine joined, visible segments need only the first move.
    EXPECT_EQ(recorder.Moves(), 1);
    EXPECT_EQ(recorder.Segments().size(), 9u);

    recorder.Clear();
    vgl_move_to(5, 5);
    vgl_draw_to(9, 5);  // leaves at x = 8
    const int before = vgl_pen_at_point();
    // A segment wholly outside the clip leaves the pen-at-point flag exactly as the previous draw
    // left it.
    vgl_draw_to(9, 9);  // wholly outside: nothing, and the flag is as it was
    EXPECT_EQ(vgl_pen_at_point(), before);
    vgl_draw_to(5, 6);  // comes back in
    ASSERT_EQ(recorder.Segments().size(), 2u);
    // Coming back inside needs a fresh move to the entry point, so two moves are recorded.
    EXPECT_EQ(recorder.Moves(), 2);
    // The re-entry from (9, 9) toward (5, 6) crosses y 8 at a third of the way along. That puts x
    // at 9 − 4/3 = 23/3.
    ExpectSegment(recorder.Segments()[1], 23.0 / 3, 8, 5, 6);
}

TEST_F(LinesTest, PointsThatAreNotFiniteAreNeverDrawnAsInside) {
    for (double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        recorder.Clear();
        vgl_move_to(3, 3);
        vgl_draw_to(bad, 4);
        vgl_draw_to(5, bad);
        // The segment from (5, bad) is not drawn, and the next good point still starts a fresh
        // move.
        vgl_draw_to(6, 6);  // from a point that is not finite: nothing
        EXPECT_TRUE(recorder.Segments().empty());
        vgl_draw_to(7, 7);
        ASSERT_EQ(recorder.Segments().size(), 1u);
        ExpectSegment(recorder.Segments()[0], 6, 6, 7, 7);
        // The recorder is cleared on each pass, so the one move is the one placed before the
        // segment (6, 6)–(7, 7).
        EXPECT_EQ(recorder.Moves(), 1);
    }
    EXPECT_EQ(vgl_outcode(kNaN, 1), 15);
}

TEST_F(LinesTest, DashesRunOnAcrossJoints) {
    // Style 2 alternates 0.5 on and 0.5 off. The dash from 2 to 2.25 continues 0.25 up the
    // vertical leg, and the gap follows from 1.25 to 1.75.
    vgl_set_line_style(2);
    vgl_move_to(1, 1);
    vgl_draw_to(2.25, 1);
    vgl_draw_to(2.25, 2);
    const auto& s = recorder.Segments();
    ASSERT_EQ(s.size(), 4u);
    ExpectSegment(s[0], 1, 1, 1.5, 1);
    ExpectSegment(s[1], 2, 1, 2.25, 1);
    ExpectSegment(s[2], 2.25, 1, 2.25, 1.25);
    ExpectSegment(s[3], 2.25, 1.75, 2.25, 2);
}

TEST_F(LinesTest, LineStylesAndTheClipRectangle) {
    struct StyleCase {
        int style;
        int result;
    };
    // Styles 0, 5 and −1 fall back to 1, and 2 and 4 are kept.
    for (const StyleCase& c : {StyleCase{0, 1}, {5, 1}, {2, 2}, {4, 4}, {-1, 1}}) {
        vgl_set_line_style(c.style);
        EXPECT_EQ(vgl_line_style(), c.result) << c.style;
    }
    vgl_saved_clip first;
    // The request runs past the page on every side, with the y pair given high first. The minima
    // are limited to 0, and the maxima to 0.499 of a pixel past the 10 cm page.
    vgl_set_clip(-5, 50, 60, -1, &first);
    const vgl_saved_clip limited = vgl_clip_rectangle();
    EXPECT_EQ(limited.xmin, 0);
    EXPECT_EQ(limited.ymin, 0);
    EXPECT_DOUBLE_EQ(limited.xmax, 10 + 0.499 / 40);
    EXPECT_DOUBLE_EQ(limited.ymax, 10 + 0.499 / 40);
    vgl_saved_clip second;
    // The second call saves the clip in force at that moment, the limited one, so restoring it
    // brings those exact limits back.
    vgl_set_clip(1.25, 3.5, 2.75, 4.125, &second);
    const vgl_saved_clip narrow = vgl_clip_rectangle();
    vgl_restore_clip(&second);
    const vgl_saved_clip back = vgl_clip_rectangle();
    EXPECT_EQ(back.xmin, limited.xmin);
    EXPECT_EQ(back.xmax, limited.xmax);
    EXPECT_EQ(back.ymin, limited.ymin);
    EXPECT_EQ(back.ymax, limited.ymax);
    // A clip lying inside the page is kept exactly as given.
    EXPECT_EQ(narrow.xmin, 1.25);
    EXPECT_EQ(narrow.ymax, 4.125);
}

TEST_F(LinesTest, DataWindowsMapOntoTheViewport) {
    vgl_set_viewport(1, 10, 2, 5);
    // The x mapping is logarithmic here, as the values show: 10 lies halfway between 1 and 100, so
    // x = 1 + 10/2 = 6. For y, 0 is halfway through −1..1, which gives 2 + 5/2 = 4.5.
    vgl_set_data_window(1, 100, -1, 1, 1, 0);
    double px, py;
    vgl_data_to_page(10, 0, &px, &py);
    EXPECT_NEAR(px, 6, kTolerance);
    EXPECT_NEAR(py, 4.5, kTolerance);
    vgl_data_to_page(0, 1, &px, &py);
    // A data x of 0 has no logarithm, yet it maps to the finite page x −499, far left of the
    // viewport.
    EXPECT_NEAR(px, 1 - 500, kTolerance);
    EXPECT_NEAR(py, 7, kTolerance);
    // An empty window maps as one a unit wide instead of dividing by zero.
    vgl_set_x_window(3, 3, 0);
    // Window 3..3 acts as 3..4, so 3.5 lands halfway across the viewport's 10 cm width, at 1 + 5 =
    // 6.
    vgl_data_to_page(3.5, 0, &px, &py);
    EXPECT_NEAR(px, 6, kTolerance);
    double low, high;
    vgl_get_x_window(&low, &high);
    // Only the mapping is widened. The stored limits stay 3 and 3.
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 3);
}

TEST_F(LinesTest, PolylinesAreClippedToTheViewportAndOnePointOnlyMoves) {
    vgl_set_viewport(2, 4, 2, 4);
    vgl_set_data_window(0, 1, 0, 1, 0, 0);
    const double x[] = {0.5, 2, 0.5};
    const double y[] = {0.5, 0.5, 0.75};
    // Data (0.5, 0.5) maps to page (4, 4). A single point moves there and draws nothing.
    vgl_polyline(x, y, 1);
    EXPECT_TRUE(recorder.Segments().empty());
    double cx, cy;
    vgl_current_point(&cx, &cy);
    EXPECT_NEAR(cx, 4, kTolerance);
    EXPECT_NEAR(cy, 4, kTolerance);
    const vgl_saved_clip before = vgl_clip_rectangle();
    vgl_polyline(x, y, 3);
    ASSERT_EQ(recorder.Segments().size(), 2u);
    // The data x 2 maps to page 10, so the segment is cut at the viewport's right edge, page x 6.
    ExpectSegment(recorder.Segments()[0], 4, 4, 6, 4);
    // The way back starts at the edge, where the line re-enters the viewport.
    EXPECT_NEAR(recorder.Segments()[1].x1, 6, kTolerance);
    // The polyline clips to the viewport only for its own drawing and then restores the caller's
    // clip.
    EXPECT_EQ(vgl_clip_rectangle().xmax, before.xmax);
    vgl_polyline(x, y, 0);
    EXPECT_EQ(recorder.Segments().size(), 2u);
}

TEST(LinePixels, DashesAtFortyPixelsPerCm) {
    vgl_test::CloseAnyDevice();
    ImageDevice image;
    ASSERT_EQ(image.Status(), 0);
    vgl_set_line_style(2);
    vgl_move_to(1, 1);
    vgl_draw_to(2.25, 1);
    vgl_draw_to(2.25, 2);
    image.Close();
    // Interior pixels only: the device inks the end pixel of every line.
    const int y = Row(1);
    for (int x = Column(1) + 1; x < Column(1.5); ++x) EXPECT_TRUE(image.Inked(x, y)) << x;
    for (int x = Column(1.5) + 1; x < Column(2); ++x) EXPECT_FALSE(image.Inked(x, y)) << x;
    for (int x = Column(2) + 1; x < Column(2.25); ++x) EXPECT_TRUE(image.Inked(x, y)) << x;
    const int x = Column(2.25);
    // Rows count downward on the image, so Row(1.25) is a smaller index than Row(1).
    for (int r = Row(1.25) + 1; r < Row(1); ++r) EXPECT_TRUE(image.Inked(x, r)) << r;
    for (int r = Row(1.75) + 1; r < Row(1.25); ++r) EXPECT_FALSE(image.Inked(x, r)) << r;
    for (int r = Row(2) + 1; r < Row(1.75); ++r) EXPECT_TRUE(image.Inked(x, r)) << r;
}

// The hooks append each point they receive here, so the order of calls can be compared afterwards.
std::vector<double> gHooked;
void RecordPoint(double x, double y) {
    gHooked.push_back(x);
    gHooked.push_back(y);
}

TEST_F(LinesTest, HooksReplaceTheClippingMovesAndDraws) {
    gHooked.clear();
    // Setting a hook returns the one it replaces. By default these are vgl_clip_draw and
    // vgl_clip_move.
    EXPECT_EQ(vgl_set_draw_hook(RecordPoint), &vgl_clip_draw);
    EXPECT_EQ(vgl_set_move_hook(RecordPoint), &vgl_clip_move);
    vgl_move_to(1, 2);
    vgl_draw_to(3, 4);
    EXPECT_EQ(gHooked, (std::vector<double>{1, 2, 3, 4}));
    // While the hooks are installed, nothing reaches the recording device.
    EXPECT_TRUE(recorder.Segments().empty());
    // Passing nullptr hands back the hook it removes, and the draw that follows reaches the
    // recorder again.
    EXPECT_EQ(vgl_set_draw_hook(nullptr), &RecordPoint);
    EXPECT_EQ(vgl_set_move_hook(nullptr), &RecordPoint);
    vgl_move_to(1, 2);
    vgl_draw_to(3, 4);
    EXPECT_EQ(recorder.Segments().size(), 1u);
}

}  // namespace
