/*
 * Checks polygon hatching, the shape drawer and plot symbols by looking at the segments a device
 * receives. HatchTest draws into a recorder from its base class. Its Hatch helper calls
 * vgl_hatch_polygon with the scratch arrays that routine requires. PiecesPerLine groups horizontal
 * segments by height, so a test can count how many pieces each hatch line was cut into. The
 * printer and pixel tests close any open device first and then open their own, one with a high
 * resolution and one that paints into an image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tests/vgl/VglTestSupport.h"
#include "vgl/Hatch.h"
#include "vgl/Lines.h"
#include "vgl/Shapes.h"

namespace {

using vgl::RecordedSegment;
using vgl::RecordingDevice;
using vgl_test::Column;
using vgl_test::ImageDevice;
using vgl_test::Row;

constexpr double kTolerance = 1e-9;

class HatchTest : public vgl_test::RecordingTest {
  protected:
    HatchTest() : RecordingTest(25, 17) {}
    void Hatch(const std::vector<double>& x, const std::vector<double>& y, double angle,
               double spacing, int flags) {
        // vgl_hatch_polygon requires two extra arrays with as many entries as there are points.
        // Their contents afterwards are ignored here.
        std::vector<double> wx(x.size()), wy(y.size());
        vgl_hatch_polygon(x.data(), y.data(), static_cast<int>(x.size()), angle, spacing, flags,
                          wx.data(), wy.data());
    }
    /// Hatch segments grouped by their height (horizontal hatching).
    std::map<long, int> PiecesPerLine() const {
        std::map<long, int> pieces;
        for (const RecordedSegment& s : recorder.Segments()) {
            // Only 0-degree hatching is grouped this way, so each segment must have the same
            // height at both ends.
            EXPECT_NEAR(s.y1, s.y2, kTolerance);
            // The height in millionths is the key, so 1.2 becomes 1200000 and rounding noise below
            // 1e-6 falls into the same bucket.
            ++pieces[std::lround(s.y1 * 1e6)];
        }
        return pieces;
    }
};

TEST_F(HatchTest, ARectangleAtZeroDegreesGivesOneLineEverySpacing) {
    // The rectangle spans x 1..4 and y 1..2.5. At spacing 0.3 the lines fall strictly inside it,
    // at five heights.
    Hatch({1, 4, 4, 1}, {1, 1, 2.5, 2.5}, 0, 0.3, 0);
    const auto pieces = PiecesPerLine();
    ASSERT_EQ(pieces.size(), 5u);  // 1.2, 1.5, 1.8, 2.1, 2.4
    double previous = 0;
    for (const RecordedSegment& s : recorder.Segments()) {
        EXPECT_NEAR(std::min(s.x1, s.x2), 1, kTolerance);
        EXPECT_NEAR(std::max(s.x1, s.x2), 4, kTolerance);
        // No line lies at height 0, so a previous value of 0 means this is the first segment.
        if (previous != 0) {
            // This check assumes the segments are recorded in rising height, one line after
            // another.
            EXPECT_NEAR(s.y1 - previous, 0.3, kTolerance);
        }
        previous = s.y1;
    }
    for (const auto& [y, n] : pieces) EXPECT_EQ(n, 1);
}

TEST_F(HatchTest, ANotchSplitsTheLinesThroughIt) {
    // A U: the notch from x 2 to 3 reaches down to y 1.
    Hatch({0, 5, 5, 3, 3, 2, 2, 0}, {0, 0, 2, 2, 1, 1, 2, 2}, 0, 0.3, 0);
    const auto pieces = PiecesPerLine();
    // The key 1000000 is height 1. Above the notch's floor a line crosses both arms and yields two
    // pieces. Below it the line is one piece.
    for (const auto& [y, n] : pieces) EXPECT_EQ(n, y > 1000000 ? 2 : 1) << y;
    // Heights 0..2 at spacing 0.3 give lines both below and above the floor, so more than four
    // keys must appear.
    EXPECT_GT(pieces.size(), 4u);
}

TEST_F(HatchTest, ARingInsideARingStaysEmpty) {
    // VGL_RING_BREAK ends the outer ring (0..6 by 0..3) and starts the inner one (2..4 by 1..2).
    // The inner ring acts as a hole.
    Hatch({0, 6, 6, 0, VGL_RING_BREAK, 2, 4, 4, 2}, {0, 0, 3, 3, 0, 1, 1, 2, 2}, 0, 0.3, 0);
    for (const RecordedSegment& s : recorder.Segments()) {
        const double lo = std::min(s.x1, s.x2), hi = std::max(s.x1, s.x2);
        // Lines strictly between heights 1 and 2 pass the hole, so each piece must stop at x 2 or
        // start at x 4. Every other line spans the full width of 6.
        if (s.y1 > 1 && s.y1 < 2) {
            EXPECT_TRUE(hi <= 2 + kTolerance || lo >= 4 - kTolerance) << s.y1;
        } else {
            EXPECT_NEAR(hi - lo, 6, kTolerance);
        }
    }
}

TEST_F(HatchTest, OutlinesAreClosedAndFewerThanThreePointsDrawNothing) {
    // Two points are not a polygon, so even the outline flag draws nothing.
    Hatch({1, 2}, {1, 2}, 0, 0.3, VGL_HATCH_OUTLINE);
    EXPECT_TRUE(recorder.Segments().empty());
    // A spacing below a sixteenth of a pixel gives no hatch lines, but the outline still.
    Hatch({1, 4, 4, 1}, {1, 1, 2, 2}, 0, 1e-5, VGL_HATCH_OUTLINE);
    // No hatch lines are drawn here, so the four segments are the rectangle's edges.
    ASSERT_EQ(recorder.Segments().size(), 4u);
    // The fourth edge ends back at the first corner (1, 1), so the outline is closed.
    EXPECT_NEAR(recorder.Segments()[3].x2, 1, kTolerance);
    EXPECT_NEAR(recorder.Segments()[3].y2, 1, kTolerance);
    recorder.Clear();
    Hatch({1, 4, 4, 1}, {1, 1, 2, 2}, 0, 0.3, 0);
    // Without the outline flag only hatching is left. Lines at 1.2, 1.5 and 1.8 fit in 1..2, which
    // gives three segments.
    EXPECT_EQ(recorder.Segments().size(), 3u);
}

TEST_F(HatchTest, DataCoordinatesAreMapped) {
    // With this viewport and window one data unit spans 10 cm, so the box 0..0.3 by 0..0.1 lands
    // at x 2..5 and y 2..3.
    vgl_set_viewport(2, 10, 2, 10);
    vgl_set_data_window(0, 1, 0, 1, 0, 0);
    Hatch({0, 0.3, 0.3, 0}, {0, 0, 0.1, 0.1}, 0, 0.3, VGL_HATCH_DATA);
    // 2 .. 3 cm high: lines at 2.1, 2.4, 2.7 and 3.0 (the corners are quantised half a step
    // above their heights, so a line on an edge's height still lies inside).
    ASSERT_EQ(recorder.Segments().size(), 4u);
    // The line's right end is at page x 2 + 0.3 × 10 = 5.
    EXPECT_NEAR(std::max(recorder.Segments()[0].x1, recorder.Segments()[0].x2), 5, kTolerance);
}

TEST_F(HatchTest, ManyCrossingsOnOneLineAreAllKept) {
    // A comb of 15 teeth: 30 crossings on every line through the teeth.
    std::vector<double> x = {0}, y = {0};
    // Each tooth rises to height 3 over t..t+0.5, then the outline drops to 1 across the gap
    // t+0.5..t+1. The final point closes the comb down to its base at height 0.
    for (int t = 0; t < 15; ++t) {
        x.insert(x.end(), {t * 1.0, t + 0.5, t + 0.5, t + 1.0});
        y.insert(y.end(), {3, 3, 1, 1});
    }
    x.push_back(15);
    y.push_back(0);
    Hatch(x, y, 0, 0.3, 0);
    const auto pieces = PiecesPerLine();
    // Above height 1 a line crosses all 15 teeth and yields 15 pieces. Below that it runs once
    // across the solid base.
    for (const auto& [yy, n] : pieces) EXPECT_EQ(n, yy > 1000000 ? 15 : 1) << yy;
}

TEST(HatchAtPrinterResolution, CrossingsCannotOverflow) {
    // This test builds its own device, so any device left open elsewhere is closed first.
    vgl_test::CloseAnyDevice();
    // 1200 dots per inch, a bar 20 cm long hatched at 20 degrees: the quantised heights reach
    // about 1e6 and their products 1e12.
    RecordingDevice printer(25, 25, 1200 / 2.54);
    ASSERT_EQ(printer.Open(), 0);
    const std::vector<double> x = {1, 21, 21, 1}, y = {1, 1, 8, 8};
    std::vector<double> wx(4), wy(4);
    vgl_hatch_polygon(x.data(), y.data(), 4, 20, 0.3, 0, wx.data(), wy.data());
    // Every hatch line runs from one edge of the bar to another, at 20 degrees.
    const double c = std::cos(20 * M_PI / 180), s = std::sin(20 * M_PI / 180);
    // An endpoint counts as lying on the bar's boundary when it is within 1e-3 cm of any of the
    // four edge lines.
    auto onEdge = [](double px, double py) {
        const double e = 1e-3;
        return std::fabs(px - 1) < e || std::fabs(px - 21) < e || std::fabs(py - 1) < e ||
               std::fabs(py - 8) < e;
    };
    double lowest = 1e9, highest = -1e9;
    for (const RecordedSegment& seg : printer.Segments()) {
        EXPECT_TRUE(onEdge(seg.x1, seg.y1));
        EXPECT_TRUE(onEdge(seg.x2, seg.y2));
        // The cross product of the segment with the direction (cos 20°, sin 20°) is zero only when
        // the two are parallel.
        EXPECT_NEAR((seg.y2 - seg.y1) * c - (seg.x2 - seg.x1) * s, 0, 1e-6);
        // Here -s·x + c·y is the distance across the hatch direction. It is the same all along one
        // hatch line.
        const double offset = -s * seg.x1 + c * seg.y1;
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset);
    }
    // The rotated bar spans -s * 21 + c * 1 .. -s * 1 + c * 8 across the hatch direction.
    const double span = (-s * 1 + c * 8) - (-s * 21 + c * 1);
    EXPECT_NEAR(static_cast<double>(printer.Segments().size()), span / 0.3, 1.5);
    // The first and last lines lie at most one spacing inside the span at each end.
    EXPECT_NEAR(highest - lowest, span, 0.6);
}

TEST(HatchPixels, SpacingAtFortyPixelsPerCm) {
    vgl_test::CloseAnyDevice();
    struct Case {
        double angle;
        // At 0 degrees the lines are horizontal, so the image is sampled down a column. At 90
        // degrees it is sampled along a row.
        bool rows;
    };
    for (const Case& c : {Case{0, true}, {90, false}}) {
        SCOPED_TRACE(c.angle);
        ImageDevice image;
        const double x[] = {1, 7, 7, 1}, y[] = {1, 1, 7, 7};
        double wx[4], wy[4];
        vgl_hatch_polygon(x, y, 4, c.angle, 0.3, 0, wx, wy);
        image.Close();
        // Sample along the middle, across the hatch lines: ink exactly every 12 pixels.
        std::vector<int> inked;
        // The index i is a pixel count. In the row case it is turned back into centimetres as i /
        // 40.0 before Row, since the image has 40 pixels per cm.
        for (int i = Column(1) + 2; i < Column(7) - 1; ++i) {
            if (c.rows ? image.Inked(Column(4), Row(i / 40.0)) : image.Inked(i, Row(4))) {
                inked.push_back(i);
            }
        }
        ASSERT_GT(inked.size(), 10u);
        // The spacing of 0.3 cm at 40 pixels per cm is 12 pixels. Gaps that are exactly 12 mean
        // each line is one pixel thick and none drifts through rounding.
        for (std::size_t k = 1; k < inked.size(); ++k) EXPECT_EQ(inked[k] - inked[k - 1], 12);
    }
}

TEST_F(HatchTest, ShapesKeepTheCurrentPoint) {
    vgl_move_to(5, 5);
    vgl_draw_shape(10, 0.3);
    // Shape 10 at size 0.3 is made of 24 segments.
    ASSERT_EQ(recorder.Segments().size(), 24u);
    for (const RecordedSegment& s : recorder.Segments()) {
        // Each segment starts about 0.15 cm, half the size, from the current point, so the shape
        // is centred on it.
        EXPECT_NEAR(std::hypot(s.x1 - 5, s.y1 - 5), 0.15, 0.003);
    }
    double x, y;
    vgl_current_point(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
    recorder.Clear();
    // Shape numbers 13 and 0 draw nothing at all.
    vgl_draw_shape(13, 0.3);
    vgl_draw_shape(0, 0.3);
    EXPECT_TRUE(recorder.Segments().empty());

    struct Case {
        int symbol;
        std::size_t segments;
    };
    // Each entry pairs a symbol number with its segment count. Symbols 11 and 0 draw nothing.
    for (const Case& c : {Case{1, 3}, {2, 4}, {9, 25}, {10, 4}, {8, 10}, {11, 0}, {0, 0}}) {
        recorder.Clear();
        vgl_move_to(5, 5);
        DrawSymbol(c.symbol, 0.3);
        EXPECT_EQ(recorder.Segments().size(), c.segments) << c.symbol;
    }
}

TEST_F(HatchTest, PlotSymbolsAreClippedToTheViewport) {
    // As in the mapping test above, the data box 0..1 lands at page 2..6, so the data x 0.5, 1.0
    // and 3.0 sit at 4, 6 and 14.
    vgl_set_viewport(2, 4, 2, 4);
    vgl_set_data_window(0, 1, 0, 1, 0, 0);
    const vgl_saved_clip before = vgl_clip_rectangle();
    // Null arrays with a count of zero must draw nothing and touch neither array.
    PlotSymbols(nullptr, nullptr, 0, 2);
    const double x[] = {0.5, 1.0, 3.0}, y[] = {0.5, 0.5, 0.5};
    PlotSymbols(x, y, 0, 2);
    EXPECT_TRUE(recorder.Segments().empty());
    PlotSymbols(x, y, 3, 2);
    const vgl_saved_clip after = vgl_clip_rectangle();
    // Plotting narrows the clip to the viewport only while it draws and then restores the caller's
    // clip.
    EXPECT_EQ(after.xmin, before.xmin);
    EXPECT_EQ(after.xmax, before.xmax);
    // The whole square at the middle, the half that is inside at the right edge, none beyond.
    EXPECT_EQ(recorder.Segments().size(), 4u + 3u);
    // Nothing may be drawn past the viewport's right edge at page x 6.
    for (const RecordedSegment& s : recorder.Segments()) EXPECT_LE(std::max(s.x1, s.x2), 6);
    double cx, cy;
    vgl_current_point(&cx, &cy);
    // The current point ends at the last symbol's position, page x 14, even though that symbol was
    // clipped away entirely.
    EXPECT_NEAR(cx, 14, kTolerance);
}

}  // namespace
