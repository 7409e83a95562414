#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/vgl/VglTestSupport.h"
#include "vgl/Lines.h"
#include "vgl/Text.h"

namespace {

using vgl::RecordedSegment;
using vgl::RecordingDevice;
using vgl_test::Column;
using vgl_test::ImageDevice;
using vgl_test::Row;

constexpr double kTolerance = 1e-9;

struct Segment {
    double x1, y1, x2, y2;
};

/// The segments of a glyph written out by hand as "up (3, 8) (3, 3) ...", drawn from
/// the origin with the pen down, shifted to the origin (ox, oy) at scale 1.
std::vector<Segment> Expected(const std::string& strokes, double ox, double oy) {
    std::vector<Segment> segments;
    double x = 0, y = 0;
    bool up = false;
    std::istringstream in(strokes);
    std::string token;
    while (in >> token) {
        if (token == "up") {
            up = true;
            continue;
        }
        std::string second;
        in >> second;
        const double px = std::stod(token.substr(1));
        const double py = std::stod(second);
        if (!up) segments.push_back({ox + x, oy + y, ox + px, oy + py});
        x = px;
        y = py;
        up = false;
    }
    return segments;
}

class TextTest : public vgl_test::RecordingTest {
  protected:
    TextTest() : RecordingTest(200, 200) {}
};

TEST_F(TextTest, TheGivenGlyphsAreDrawnStrokeForStroke) {
    struct Case {
        unsigned char code;
        std::string strokes;
    };
    const Case cases[] = {
        {'A', "(0, 6) (2, 8) (4, 8) (6, 6) (6, 0) up (0, 3) (6, 3)"},
        {'!', "up (3, 8) (3, 3) up (3, 0) (2, 0) (2, 1) (3, 1) (3, 0)"},
        {'.', "up (3, 0) (2, 0) (2, 1) (3, 1) (3, 0)"},
        {'1', "up (1, 6) (3, 8) (3, 0) up (1, 0) (5, 0)"},
        {'E', "up (6, 0) (0, 0) (0, 8) (6, 8) up (3, 4) (0, 4)"},
        {'g',
         "up (5, 2) (3, 0) (1, 0) (0, 1) (0, 4) (1, 5) (3, 5) (5, 3) up (5, 5) (5, -3) "
         "(4, -4) (1, -4) (0, -3)"},
        {127, "(0, 8) (6, 8) (6, 0) (0, 0) (6, 8) up (0, 8) (6, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.code)));
        recorder.Clear();
        vgl_set_text_size(8, 0);  // one page cm per grid unit
        vgl_move_to(20, 30);
        const char text[2] = {static_cast<char>(c.code), '\0'};
        vgl_draw_text(text);
        const std::vector<Segment> expected = Expected(c.strokes, 20, 30);
        const std::vector<RecordedSegment>& got = recorder.Segments();
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x1, expected[i].x1, kTolerance) << i;
            EXPECT_NEAR(got[i].y1, expected[i].y1, kTolerance) << i;
            EXPECT_NEAR(got[i].x2, expected[i].x2, kTolerance) << i;
            EXPECT_NEAR(got[i].y2, expected[i].y2, kTolerance) << i;
        }
        double x, y;
        vgl_current_point(&x, &y);
        EXPECT_NEAR(x, 29, kTolerance);
        EXPECT_NEAR(y, 30, kTolerance);
    }
}

TEST_F(TextTest, EveryGlyphStaysOnTheGridAndDrawsSomething) {
    EXPECT_EQ(vgl_glyph_index(VGL_FIRST_GLYPH), 1);
    EXPECT_EQ(vgl_glyph_index(VGL_LAST_GLYPH + 1), vgl_stroke_count() + 1);
    vgl_set_text_size(8, 0);
    for (int code = VGL_FIRST_GLYPH; code <= VGL_LAST_GLYPH; ++code) {
        SCOPED_TRACE(code);
        EXPECT_LT(vgl_glyph_index(code), vgl_glyph_index(code + 1));
        for (int p = vgl_glyph_index(code); p < vgl_glyph_index(code + 1); ++p) {
            if (vgl_stroke_x(p) == VGL_PEN_UP) continue;
            EXPECT_GE(vgl_stroke_x(p), 0);
            EXPECT_LE(vgl_stroke_x(p), vgl_font_width());
            EXPECT_GE(vgl_stroke_y(p), -4);
            EXPECT_LE(vgl_stroke_y(p), vgl_font_height());
        }
        // The last entry of a glyph is a point, never a marker.
        EXPECT_NE(vgl_stroke_x(vgl_glyph_index(code + 1) - 1), VGL_PEN_UP);
        recorder.Clear();
        vgl_move_to(50, 50);
        vgl_draw_char(static_cast<unsigned char>(code));
        EXPECT_FALSE(recorder.Segments().empty());
        for (const RecordedSegment& s : recorder.Segments()) {
            EXPECT_GT(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 0);
        }
    }
}

TEST_F(TextTest, MeasuresFollowTheSize) {
    vgl_set_text_size(0.4, 0);
    EXPECT_NEAR(vgl_char_height(), 0.4, 1e-15);
    EXPECT_NEAR(vgl_text_width("abc"), 1.35, 1e-15);
    EXPECT_NEAR(vgl_text_length(3), 1.2, 1e-15);
    EXPECT_EQ(vgl_text_length(0), 0);
    EXPECT_NEAR(vgl_glyph_width(0.8), 0.6, 1e-15);
    EXPECT_NEAR(vgl_line_height(0.8), 0.9, 1e-15);
    EXPECT_NEAR(vgl_glyph_width(0), 0.3, 1e-15);
    EXPECT_NEAR(vgl_line_height(0), 0.45, 1e-15);
    EXPECT_EQ(vgl_font_width(), 6);
    EXPECT_EQ(vgl_font_height(), 8);
    EXPECT_EQ(vgl_font_advance(), 9);
}

TEST_F(TextTest, CharactersWithoutAGlyphOnlyAdvance) {
    vgl_set_text_size(0.8, 0);
    vgl_move_to(1, 1);
    vgl_draw_text(" \xC8 ");
    EXPECT_TRUE(recorder.Segments().empty());
    double x, y;
    vgl_current_point(&x, &y);
    EXPECT_NEAR(x, 1 + 3 * 0.9, kTolerance);
    vgl_draw_text("");
    double x2, y2;
    vgl_current_point(&x2, &y2);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
}

TEST_F(TextTest, TextAtNinetyDegreesRunsUpWithItsTopsToTheLeft) {
    vgl_set_text_size(0.8, 90);
    vgl_move_to(10, 10);
    vgl_draw_text("EE");
    for (const RecordedSegment& s : recorder.Segments()) {
        EXPECT_LE(std::max(s.x1, s.x2), 10 + kTolerance);
        EXPECT_GE(std::min(s.x1, s.x2), 10 - 0.8 - kTolerance);
        EXPECT_GE(std::min(s.y1, s.y2), 10 - kTolerance);
    }
    double x, y;
    vgl_current_point(&x, &y);
    EXPECT_NEAR(x, 10, kTolerance);
    EXPECT_NEAR(y, 10 + 2 * 0.9, kTolerance);
}

TEST_F(TextTest, TurnedTextHangsInThePlainTextsBox) {
    vgl_set_text_size(0.8, 0);
    for (int mode : {1, 3}) {
        vgl_move_to(5, 5);
        vgl_draw_text_turned("AB", 4, mode);
        EXPECT_TRUE(recorder.Segments().empty());
        double x, y;
        vgl_current_point(&x, &y);
        EXPECT_EQ(x, 5);
    }
    vgl_move_to(5, 5);
    vgl_draw_text_turned("AB", 4, 2);
    ASSERT_FALSE(recorder.Segments().empty());
    const double length = vgl_text_length(2);
    for (const RecordedSegment& s : recorder.Segments()) {
        for (double x : {s.x1, s.x2}) {
            EXPECT_GE(x, 5 - kTolerance);
            EXPECT_LE(x, 5 + length + kTolerance);
        }
        for (double y : {s.y1, s.y2}) {
            EXPECT_GE(y, 5 - kTolerance);
            EXPECT_LE(y, 5.8 + kTolerance);
        }
    }
    double x, y;
    vgl_current_point(&x, &y);
    EXPECT_NEAR(x, 5 + length, kTolerance);
    EXPECT_NEAR(y, 5, kTolerance);
    EXPECT_EQ(vgl_text_angle(), 0);
}

TEST(TextRounding, HeightsAreWholeEightPixelSteps) {
    vgl_test::CloseAnyDevice();
    struct Case {
        double unitsPerCm;
        double h;
        double rounded;
    };
    const Case cases[] = {
        {40, 0.3, 0.2}, {40, 0, 0.2}, {40, 0.36, 0.4}, {80, 0.3, 0.3}, {80, 0.17, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unitsPerCm) + " " + std::to_string(c.h));
        RecordingDevice device(10, 10, c.unitsPerCm);
        ASSERT_EQ(device.Open(), 0);
        EXPECT_NEAR(vgl_round_text_size(c.h), c.rounded, 1e-15);
        // The open's default size is one rounded 0.3 cm capital.
        EXPECT_NEAR(vgl_char_height(), vgl_round_text_size(0.3), 1e-15);
        vgl_close_device();
    }
}

TEST(TextPixels, ARoundedHeightPutsEveryGridUnitOnWholePixels) {
    vgl_test::CloseAnyDevice();
    ImageDevice image;
    ASSERT_EQ(image.Status(), 0);
    const double h = vgl_round_text_size(0.3);  // 8 pixels: one pixel per grid unit
    vgl_set_text_size(h, 0);
    vgl_move_to(1, 1);
    vgl_draw_text("E");
    image.Close();
    const int left = Column(1), base = Row(1);
    for (int x = left + 1; x < left + 6; ++x) {
        EXPECT_TRUE(image.Inked(x, base)) << x;
        EXPECT_TRUE(image.Inked(x, base - 8)) << x;
        EXPECT_FALSE(image.Inked(x, base - 7)) << x;
        EXPECT_FALSE(image.Inked(x, base - 9)) << x;
        EXPECT_FALSE(image.Inked(x, base + 1)) << x;
    }
    for (int y = base - 7; y < base; ++y) EXPECT_TRUE(image.Inked(left, y)) << y;
    EXPECT_TRUE(image.Inked(left + 3, base - 4));
    EXPECT_FALSE(image.Inked(left + 5, base - 4));
}

// Small labels (a bar chart's concentrations, about 5 pixels high) keep 5 and 6 apart: the 5 has
// no ink on its left below its middle bar, where the 6 closes its loop (the 5's tail back up to
// the left edge made "1.89E-05" read "1.89E-06").
TEST(TextPixels, SmallFivesAndSixesStayApart) {
    for (const char digit : {'5', '6'}) {
        SCOPED_TRACE(std::string(1, digit));
        vgl_test::CloseAnyDevice();
        ImageDevice image;
        ASSERT_EQ(image.Status(), 0);
        vgl_set_text_size(0.125, 0);  // 5 pixels for the 8 units of a capital
        vgl_move_to(1, 1);
        const char text[2] = {digit, '\0'};
        vgl_draw_text(text);
        image.Close();
        const int left = Column(1), base = Row(1);
        bool lowerLeft = false;
        for (int y = base - 2; y < base; ++y) lowerLeft = lowerLeft || image.Inked(left, y);
        EXPECT_EQ(lowerLeft, digit == '6');
    }
}

}  // namespace
