#include "vgl/Text.h"

#include <cmath>
#include <string_view>

#include "base/Utf8Text.h"
#include "vgl/Device.h"
#include "vgl/Lines.h"

namespace {

constexpr int kFontWidth = 6;
constexpr int kFontHeight = 8;
constexpr int kFontAdvance = 9;
constexpr double kRadiansPerDegree = 0.01745329252;
constexpr double kDefaultTextHeight = 0.3;
constexpr double kPixelsPerStep = 8;

struct TextState {
    double scale = kDefaultTextHeight / kFontHeight;
    double angle = 0;
    double cosine = 1;
    double sine = 0;
};

TextState gText;
double gOriginX = 0, gOriginY = 0;

void SetDirection(double angle) {
    gText.angle = angle;
    gText.cosine = std::cos(angle * kRadiansPerDegree);
    gText.sine = std::sin(angle * kRadiansPerDegree);
}

}  // namespace

int vgl_font_width() {
    return kFontWidth;
}
int vgl_font_height() {
    return kFontHeight;
}
int vgl_font_advance() {
    return kFontAdvance;
}

void vgl_reset_text() {
    SetDirection(0);
    // The open's default size is one rounded 0.3 cm capital (its scale per grid unit is an
    // eighth of that height).
    gText.scale = vgl_round_text_size(kDefaultTextHeight) / kFontHeight;
}

void vgl_set_text_size(double h, double angle) {
    gText.scale = h / kFontHeight;
    SetDirection(angle);
}

double vgl_text_scale() {
    return gText.scale;
}
double vgl_text_angle() {
    return gText.angle;
}

void vgl_glyph_point(double gx, double gy, double* x, double* y) {
    const double s = gText.scale;
    *x = gOriginX + s * (gx * gText.cosine - gy * gText.sine);
    *y = gOriginY + s * (gx * gText.sine + gy * gText.cosine);
}

int vgl_next_stroke(int* position, int end, double* x, double* y, int* penUp) {
    int p = *position;
    *penUp = 0;
    while (p < end && vgl_stroke_x(p) == VGL_PEN_UP) {
        *penUp = 1;
        ++p;
    }
    if (p >= end) {
        *position = p;
        return 0;
    }
    vgl_glyph_point(vgl_stroke_x(p), vgl_stroke_y(p), x, y);
    *position = p + 1;
    return 1;
}

void vgl_draw_letter(char32_t codePoint) {
    double x, y;
    int p = 0, end = 0;
    vgl_glyph_strokes(codePoint, &p, &end);
    int penUp = 0;
    while (p < end && vgl_next_stroke(&p, end, &x, &y, &penUp)) {
        if (penUp) {
            vgl_move_to(x, y);
        } else {
            vgl_draw_to(x, y);
        }
    }
    vgl_glyph_point(kFontAdvance, 0, &x, &y);
    vgl_move_to(x, y);
}

void vgl_draw_char(unsigned char code) {
    vgl_draw_letter(code);
}

void vgl_draw_text(const char* text) {
    if (text == nullptr) return;
    const int style = vgl_line_style();
    vgl_set_line_style(1);
    const std::string_view utf8(text);
    for (std::size_t at = 0; at < utf8.size();) {
        const base::Utf8Character letter = base::DecodeUtf8Character(utf8, at);
        vgl_current_point(&gOriginX, &gOriginY);
        vgl_draw_letter(letter.codePoint);
        at += letter.length;
    }
    vgl_current_point(&gOriginX, &gOriginY);
    vgl_set_line_style(style);
}

int vgl_text_letters(const char* text) {
    return text == nullptr ? 0 : static_cast<int>(base::Utf8CharacterCount(text));
}

void vgl_draw_text_turned(const char* text, int /*ignored*/, int mode) {
    if (text == nullptr || !(mode == 2 || mode > 3)) return;
    const TextState saved = gText;
    const double length = vgl_text_length(vgl_text_letters(text));
    const double height = vgl_char_height();
    double px, py;
    vgl_current_point(&px, &py);
    const double ux = gText.cosine, uy = gText.sine;
    const double vx = -gText.sine, vy = gText.cosine;
    const double ex = px + length * ux, ey = py + length * uy;
    vgl_move_to(ex + height * vx, ey + height * vy);
    SetDirection(gText.angle + 180);
    vgl_draw_text(text);
    vgl_move_to(ex, ey);
    gText = saved;
}

double vgl_char_height() {
    return kFontHeight * gText.scale;
}

double vgl_glyph_width(double h) {
    return h == 0 ? kFontWidth * gText.scale : kFontWidth * h / kFontHeight;
}

double vgl_line_height(double h) {
    return h == 0 ? kFontAdvance * gText.scale : kFontAdvance * h / kFontHeight;
}

double vgl_text_width(const char* text) {
    return vgl_text_letters(text) * kFontAdvance * gText.scale;
}

double vgl_text_length(int n) {
    if (n < 1) return 0;
    return kFontWidth * gText.scale + kFontAdvance * gText.scale * (n - 1);
}

double vgl_round_text_size(double h) {
    double y0, y1, x;
    vgl_page_to_device(0, 0, &x, &y0);
    vgl_page_to_device(0, 1, &x, &y1);
    const double pageScaleY = y1 - y0;
    const double unitsPerCm = vgl_y_units_per_cm();
    if (!(unitsPerCm > 0) || pageScaleY == 0) return h;
    const double step = kPixelsPerStep / unitsPerCm / pageScaleY;
    int n = static_cast<int>(std::fmin(h / step + 0.25, 1e9));
    if (n < 1) n = 1;
    return n * step;
}
