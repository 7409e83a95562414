#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/Utf8Text.h"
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

/// Checks that got holds the expected segments, in order, and no more.
void ExpectSegments(const std::vector<RecordedSegment>& got, const std::vector<Segment>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x1, expected[i].x1, kTolerance) << i;
        EXPECT_NEAR(got[i].y1, expected[i].y1, kTolerance) << i;
        EXPECT_NEAR(got[i].x2, expected[i].x2, kTolerance) << i;
        EXPECT_NEAR(got[i].y2, expected[i].y2, kTolerance) << i;
    }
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
        ExpectSegments(recorder.Segments(), expected);
        double x, y;
        vgl_current_point(&x, &y);
        EXPECT_NEAR(x, 29, kTolerance);
        EXPECT_NEAR(y, 30, kTolerance);
    }
}

/// Checks the glyph of stroke positions [first, end) inside the grid up to height top, ending on
/// a point, and drawn by vgl_draw_letter as segments of some length.
void ExpectGlyphOnTheGrid(RecordingDevice& recorder, char32_t codePoint, int top) {
    int first = 0, end = 0;
    vgl_glyph_strokes(codePoint, &first, &end);
    EXPECT_GE(first, 1);
    EXPECT_LT(first, end);
    EXPECT_LE(end, vgl_stroke_count() + 1);
    for (int p = first; p < end; ++p) {
        if (vgl_stroke_x(p) == VGL_PEN_UP) continue;
        EXPECT_GE(vgl_stroke_x(p), 0);
        EXPECT_LE(vgl_stroke_x(p), vgl_font_width());
        EXPECT_GE(vgl_stroke_y(p), -4);
        EXPECT_LE(vgl_stroke_y(p), top);
    }
    // The last entry of a glyph is a point, never a marker.
    EXPECT_NE(vgl_stroke_x(end - 1), VGL_PEN_UP);
    recorder.Clear();
    vgl_move_to(50, 50);
    vgl_draw_letter(codePoint);
    EXPECT_FALSE(recorder.Segments().empty());
    for (const RecordedSegment& s : recorder.Segments()) {
        EXPECT_GT(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 0);
    }
}

TEST_F(TextTest, EveryGlyphStaysOnTheGridAndDrawsSomething) {
    EXPECT_EQ(vgl_glyph_index(VGL_FIRST_GLYPH), 1);
    vgl_set_text_size(8, 0);
    for (int code = VGL_FIRST_GLYPH; code <= VGL_LAST_GLYPH; ++code) {
        SCOPED_TRACE(code);
        int first = 0, end = 0;
        vgl_glyph_strokes(static_cast<char32_t>(code), &first, &end);
        EXPECT_EQ(first, vgl_glyph_index(code));
        EXPECT_EQ(end, vgl_glyph_index(code + 1));
        ExpectGlyphOnTheGrid(recorder, static_cast<char32_t>(code), vgl_font_height());
    }
}

// The Latin-1 letters and signs and the Greek letters each have a glyph of their own, not the
// replacement box; an accent over a capital reaches 10, two units above it.
TEST_F(TextTest, EveryLetterPastAsciiHasItsOwnGlyphOnTheGrid) {
    int box = 0, boxEnd = 0;
    vgl_glyph_strokes(0xFFFD, &box, &boxEnd);
    std::vector<char32_t> letters;
    for (char32_t c = 0xA1; c <= 0xFF; ++c) letters.push_back(c);
    for (char32_t c = 0x391; c <= 0x3C9; ++c)
        if (c != 0x3A2) letters.push_back(c);  // no capital final sigma
    vgl_set_text_size(8, 0);
    for (char32_t c : letters) {
        SCOPED_TRACE(static_cast<int>(c));
        int first = 0, end = 0;
        vgl_glyph_strokes(c, &first, &end);
        EXPECT_NE(first, box);
        EXPECT_GE(first, vgl_glyph_index(VGL_LAST_GLYPH + 1));
        ExpectGlyphOnTheGrid(recorder, c, 10);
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

TEST_F(TextTest, SpacesAndControlCodesOnlyAdvance) {
    vgl_set_text_size(0.8, 0);
    vgl_move_to(1, 1);
    vgl_draw_text(" \xC2\xA0\t ");  // a no-break space between
    EXPECT_TRUE(recorder.Segments().empty());
    double x, y;
    vgl_current_point(&x, &y);
    EXPECT_NEAR(x, 1 + 4 * 0.9, kTolerance);
    vgl_draw_text("");
    double x2, y2;
    vgl_current_point(&x2, &y2);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
}

/// The extent of what the recorder drew, at one page cm per grid unit from origin (20, 30).
struct Ink {
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
};
Ink InkOf(const std::vector<RecordedSegment>& segments) {
    Ink ink;
    for (const RecordedSegment& s : segments) {
        ink.left = std::min({ink.left, s.x1 - 20, s.x2 - 20});
        ink.right = std::max({ink.right, s.x1 - 20, s.x2 - 20});
        ink.bottom = std::min({ink.bottom, s.y1 - 30, s.y2 - 30});
        ink.top = std::max({ink.top, s.y1 - 30, s.y2 - 30});
    }
    return ink;
}

// A letter of two or three bytes is one glyph in one advance, and the text's width counts it
// once; an accented letter is its base letter's strokes with the accent over it.
TEST_F(TextTest, LettersPastAsciiDrawOneGlyphInOneAdvance) {
    struct Case {
        const char* what;
        const char* text;
        const char* base;  // the letter drawn first, stroke for stroke; "" for none
        double inkBottom, inkTop;
    };
    const Case cases[] = {
        {"sharp s", "\xC3\x9F", "", 0, 8},     {"capital omega", "\xCE\xA9", "", 0, 8},
        {"e acute", "\xC3\xA9", "e", 0, 8},    {"E acute", "\xC3\x89", "E", 0, 10},
        {"A ring", "\xC3\x85", "A", 0, 10},    {"c cedilla", "\xC3\xA7", "c", -3, 5},
        {"micro sign", "\xC2\xB5", "", -4, 5}, {"Greek mu", "\xCE\xBC", "\xC2\xB5", -4, 5},
        {"degree sign", "\xC2\xB0", "", 5, 8}, {"alpha", "\xCE\xB1", "", 0, 5},
    };
    int box = 0, boxEnd = 0;
    vgl_glyph_strokes(0xFFFD, &box, &boxEnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vgl_set_text_size(8, 0);  // one page cm per grid unit
        recorder.Clear();
        vgl_move_to(20, 30);
        vgl_draw_text(c.base);
        const std::vector<RecordedSegment> base = recorder.Segments();
        std::vector<Segment> baseSegments;
        for (const RecordedSegment& b : base) baseSegments.push_back({b.x1, b.y1, b.x2, b.y2});
        recorder.Clear();
        vgl_move_to(20, 30);
        vgl_draw_text(c.text);
        const std::vector<RecordedSegment>& got = recorder.Segments();
        ASSERT_FALSE(got.empty());
        ASSERT_GE(got.size(), base.size());
        ExpectSegments({got.begin(), got.begin() + static_cast<std::ptrdiff_t>(base.size())},
                       baseSegments);
        const Ink ink = InkOf(got);
        EXPECT_GE(ink.left, 0);
        EXPECT_LE(ink.right, 6);
        EXPECT_NEAR(ink.bottom, c.inkBottom, kTolerance);
        EXPECT_NEAR(ink.top, c.inkTop, kTolerance);
        if (!base.empty() && got.size() > base.size()) {
            const Ink accent =
                InkOf({got.begin() + static_cast<std::ptrdiff_t>(base.size()), got.end()});
            const Ink letter = InkOf(base);
            EXPECT_TRUE(accent.bottom >= letter.top || accent.top <= letter.bottom)
                << "the accent stands outside its letter";
        }
        double x, y;
        vgl_current_point(&x, &y);
        EXPECT_NEAR(x, 29, kTolerance);
        EXPECT_NEAR(y, 30, kTolerance);
        EXPECT_NEAR(vgl_text_width(c.text), 9, kTolerance);
        int first = 0, end = 0;
        vgl_glyph_strokes(base::DecodeUtf8Character(c.text, 0).codePoint, &first, &end);
        EXPECT_NE(first, box);
    }
    vgl_set_text_size(0.8, 0);
    EXPECT_NEAR(vgl_text_width("Flu\xC3\x9Fwasser \xCE\xA9mega"), 16 * 0.9, kTolerance);
    EXPECT_EQ(vgl_text_letters("\xC2\xB5(\xC2\xB0"
                               "C)"),
              5);
}

// A letter the font lacks, of any length, and every byte that starts no valid letter draw one
// box each in one advance: never a gap, never the bytes as Latin-1 letters.
TEST_F(TextTest, UnknownLettersAndBrokenUtf8DrawOneBoxEach) {
    struct Case {
        const char* what;
        std::string text;
        int boxes;
    };
    const Case cases[] = {
        {"euro sign", "\xE2\x82\xAC", 1},
        {"a four-byte sign", "\xF0\x9F\x98\x80", 1},
        {"the gap in the Greek capitals", "\xCE\xA2", 1},
        {"a C1 control code", "\xC2\x80", 1},
        {"the replacement character itself", "\xEF\xBF\xBD", 1},
        {"Windows ANSI sharp s", "\xDF", 1},
        {"cut inside a letter", "\xC3", 1},
        {"a lone continuation byte", "\x9F", 1},
        {"an overlong slash", "\xC0\xAF", 2},
        {"a surrogate", "\xED\xA0\x80", 3},
    };
    const std::string box = "(0, 8) (6, 8) (6, 0) (0, 0) (6, 8) up (0, 8) (6, 0)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.Clear();
        vgl_set_text_size(8, 0);
        vgl_move_to(20, 30);
        vgl_draw_text(c.text.c_str());
        std::vector<Segment> expected;
        for (int k = 0; k < c.boxes; ++k) {
            const std::vector<Segment> one = Expected(box, 20 + 9 * k, 30);
            expected.insert(expected.end(), one.begin(), one.end());
        }
        ExpectSegments(recorder.Segments(), expected);
        double x, y;
        vgl_current_point(&x, &y);
        EXPECT_NEAR(x, 20 + 9 * c.boxes, kTolerance);
        EXPECT_NEAR(vgl_text_width(c.text.c_str()), 9 * c.boxes, kTolerance);
    }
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
