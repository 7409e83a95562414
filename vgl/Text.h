#pragma once

// Text drawn as strokes of the library's own vector font, through vgl_move_to and vgl_draw_to:
// clipped like any line, in the current colour, at any size and angle. Text is UTF-8; the font
// holds ASCII, the Latin-1 letters and signs and the Greek letters, and draws any other letter,
// and any byte that starts no valid UTF-8 letter, as one replacement box.

/// Pen-up marker of the stroke tables: not a point; the next point is reached with the pen up.
constexpr int VGL_PEN_UP = -64;
/// First and last ASCII code with a glyph.
constexpr int VGL_FIRST_GLYPH = 33;
constexpr int VGL_LAST_GLYPH = 127;

/// Glyph width in grid units (x from 0 to 6).
int vgl_font_width();
/// Height of capitals and digits in grid units.
int vgl_font_height();
/// Advance from one character origin to the next in grid units.
int vgl_font_advance();

/// The font tables: for code c (33 to 128) the 1-based first stroke position of its glyph;
/// glyph c uses the positions up to, not including, the entry of c + 1.
int vgl_glyph_index(int code);
/// The stroke positions from *first up to, not including, *end of the glyph that draws code
/// point codePoint: its own, the replacement box for one the font lacks, and none
/// (*first == *end) for a space, a no-break space or an ASCII control code.
void vgl_glyph_strokes(char32_t codePoint, int* first, int* end);
/// Stroke table entry p (1-based): grid x (VGL_PEN_UP for a marker) and grid y.
int vgl_stroke_x(int p);
int vgl_stroke_y(int p);
/// Number of stroke entries of all glyphs, the ASCII ones first.
int vgl_stroke_count();

/// Text height h (of a capital, page cm) and direction (degrees counter-clockwise).
void vgl_set_text_size(double h, double angle);
/// Draws UTF-8 text from the current point, which ends at the next letter's origin.
void vgl_draw_text(const char* text);
/// Draws the letter of code point codePoint at the text origin and moves the current point one
/// advance on.
void vgl_draw_letter(char32_t codePoint);
/// Draws the letter of code (a code point below 256) as vgl_draw_letter does.
void vgl_draw_char(unsigned char code);
/// Letters of UTF-8 text, each drawn one advance wide (a byte that starts no valid letter is one).
int vgl_text_letters(const char* text);
/// Text turned through 180 degrees inside the box of the plain text (mode 2 or above 3; other
/// modes draw nothing); the current point ends at the end of the plain text's inked baseline.
void vgl_draw_text_turned(const char* text, int ignored, int mode);
/// Height of a capital at the current size, cm.
double vgl_char_height();
/// Glyph width at height h (0: the current size), cm.
double vgl_glyph_width(double h);
/// Line height (one advance) at height h (0: the current size), cm.
double vgl_line_height(double h);
/// Advance of the whole text, including the space after its last glyph, cm.
double vgl_text_width(const char* text);
/// Inked length of n characters, from the first origin to the right edge of the last glyph, cm.
double vgl_text_length(int n);
/// h rounded to a whole number (at least 1) of 8-pixel steps of the device.
double vgl_round_text_size(double h);
/// The text scale: page cm per grid unit.
double vgl_text_scale();
/// The text direction in degrees.
double vgl_text_angle();
/// The page point of grid point (gx, gy) of the character at the text origin.
void vgl_glyph_point(double gx, double gy, double* x, double* y);

/// The next point of a glyph from stroke position *position (1-based) before end: its page point
/// and whether the pen was lifted before it; the position moves past it. Returns 0 when the glyph
/// has no further point.
int vgl_next_stroke(int* position, int end, double* x, double* y, int* penUp);

/// Resets the direction to 0 degrees and the size to one rounded 0.3 cm (done by the open).
void vgl_reset_text();
