// The stroke font, one line per glyph from "!" (33) to code 127, on a grid 6 units wide with
// capitals 8 high, the x-height at 5, descenders down to -4 and an advance of 9. A glyph starts
// with the pen down on its origin (0, 0); "|" lifts the pen before the next point. The letters
// past ASCII follow (the Latin-1 letters and signs, the Greek letters and the replacement box),
// most of them a glyph listed before with strokes and an accent of their own. The tables the
// text routines read are built from this source at compile time, the ASCII glyphs first.

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "base/Utf8Text.h"
#include "vgl/Text.h"

namespace {

// Glyph sources indexed by code minus VGL_FIRST_GLYPH, so entry 0 is "!" and the last is code 127;
// the assertion on kGlyphCount below fails the build if an entry is added or dropped. A source
// that does not start with "|" draws its first segment from the origin, as "%" and the capitals
// with a left stem do.
constexpr std::string_view kGlyphs[] = {
    /* !   */ "| 3,8 3,3 | 3,0 2,0 2,1 3,1 3,0",
    /* "   */ "| 2,8 2,6 | 4,8 4,6",
    /* #   */ "| 2,7 1,1 | 5,7 4,1 | 0,5 6,5 | 0,3 6,3",
    /* $   */ "| 6,6 5,7 1,7 0,6 0,5 1,4 5,4 6,3 6,2 5,1 1,1 0,2 | 3,8 3,0",
    /* %   */ "6,8 | 1,8 0,7 1,6 2,7 1,8 | 5,2 4,1 5,0 6,1 5,2",
    /* &   */ "| 6,0 1,6 1,7 2,8 3,8 4,7 4,6 0,2 0,1 1,0 3,0 6,3",
    /* '   */ "| 3,8 3,6",
    /* (   */ "| 4,8 2,6 2,0 4,-2",
    /* )   */ "| 2,8 4,6 4,0 2,-2",
    /* *   */ "| 3,7 3,1 | 0,6 6,2 | 0,2 6,6",
    /* +   */ "| 3,7 3,1 | 0,4 6,4",
    /* ,   */ "| 3,0 2,0 2,1 3,1 3,-1 2,-2",
    /* -   */ "| 0,4 6,4",
    /* .   */ "| 3,0 2,0 2,1 3,1 3,0",
    /* /   */ "6,8",
    /* 0   */ "| 1,0 0,1 0,7 1,8 5,8 6,7 6,1 5,0 1,0 | 0,1 6,7",
    /* 1   */ "| 1,6 3,8 3,0 | 1,0 5,0",
    /* 2   */ "| 0,7 1,8 5,8 6,7 6,5 0,0 6,0",
    /* 3   */ "| 0,7 1,8 5,8 6,7 6,5 5,4 2,4 | 5,4 6,3 6,1 5,0 1,0 0,1",
    /* 4   */ "| 5,0 5,8 0,2 6,2",
    /* 5   */ "| 6,8 0,8 0,4 5,4 6,3 6,1 5,0 1,0",
    /* 6   */ "| 5,8 2,8 0,6 0,1 1,0 5,0 6,1 6,3 5,4 0,4",
    /* 7   */ "| 0,8 6,8 2,0",
    /* 8   */ "| 1,4 0,5 0,7 1,8 5,8 6,7 6,5 5,4 1,4 0,3 0,1 1,0 5,0 6,1 6,3 5,4",
    /* 9   */ "| 6,4 1,4 0,5 0,7 1,8 5,8 6,7 6,2 4,0 1,0",
    /* :   */ "| 3,5 2,5 2,4 3,4 3,5 | 3,1 2,1 2,0 3,0 3,1",
    /* ;   */ "| 3,5 2,5 2,4 3,4 3,5 | 3,0 2,0 2,1 3,1 3,-1 2,-2",
    /* <   */ "| 5,7 1,4 5,1",
    /* =   */ "| 0,5 6,5 | 0,3 6,3",
    /* >   */ "| 1,7 5,4 1,1",
    /* ?   */ "| 0,7 1,8 5,8 6,7 6,6 3,4 3,3 | 3,0 2,0 2,1 3,1 3,0",
    /* @   */ "| 4,2 2,2 2,5 4,5 4,2 6,2 6,7 5,8 1,8 0,7 0,1 1,0 6,0",
    /* A   */ "0,6 2,8 4,8 6,6 6,0 | 0,3 6,3",
    /* B   */ "0,8 5,8 6,7 6,5 5,4 0,4 | 5,4 6,3 6,1 5,0 0,0",
    /* C   */ "| 6,7 5,8 1,8 0,7 0,1 1,0 5,0 6,1",
    /* D   */ "0,8 4,8 6,6 6,2 4,0 0,0",
    /* E   */ "| 6,0 0,0 0,8 6,8 | 3,4 0,4",
    /* F   */ "0,8 6,8 | 4,4 0,4",
    /* G   */ "| 6,7 5,8 1,8 0,7 0,1 1,0 5,0 6,1 6,4 3,4",
    /* H   */ "0,8 | 6,8 6,0 | 0,4 6,4",
    /* I   */ "| 1,8 5,8 | 3,8 3,0 | 1,0 5,0",
    /* J   */ "| 2,8 6,8 | 5,8 5,1 4,0 1,0 0,1 0,3",
    /* K   */ "0,8 | 6,8 0,2 | 2,4 6,0",
    /* L   */ "| 0,8 0,0 6,0",
    /* M   */ "0,8 3,4 6,8 6,0",
    /* N   */ "0,8 6,0 6,8",
    /* O   */ "| 1,0 0,1 0,7 1,8 5,8 6,7 6,1 5,0 1,0",
    /* P   */ "0,8 5,8 6,7 6,5 5,4 0,4",
    /* Q   */ "| 1,0 0,1 0,7 1,8 5,8 6,7 6,1 5,0 1,0 | 4,2 6,-1",
    /* R   */ "0,8 5,8 6,7 6,5 5,4 0,4 | 3,4 6,0",
    /* S   */ "| 0,1 1,0 5,0 6,1 6,3 5,4 1,4 0,5 0,7 1,8 5,8 6,7",
    /* T   */ "| 0,8 6,8 | 3,8 3,0",
    /* U   */ "| 0,8 0,1 1,0 5,0 6,1 6,8",
    /* V   */ "| 0,8 3,0 6,8",
    /* W   */ "| 0,8 1,0 3,4 5,0 6,8",
    /* X   */ "6,8 | 0,8 6,0",
    /* Y   */ "| 0,8 3,4 6,8 | 3,4 3,0",
    /* Z   */ "| 0,8 6,8 0,0 6,0",
    /* [   */ "| 4,8 2,8 2,-2 4,-2",
    /* \   */ "| 0,8 6,0",
    /* ]   */ "| 2,8 4,8 4,-2 2,-2",
    /* ^   */ "| 1,5 3,8 5,5",
    /* _   */ "| 0,-1 6,-1",
    /* `   */ "| 2,8 4,6",
    /* a   */ "| 1,5 5,5 6,4 6,0 | 6,3 1,3 0,2 0,1 1,0 4,0 6,2",
    /* b   */ "0,8 | 0,3 2,5 5,5 6,4 6,1 5,0 2,0 0,2",
    /* c   */ "| 6,4 5,5 1,5 0,4 0,1 1,0 5,0 6,1",
    /* d   */ "| 6,8 6,0 | 6,3 4,5 1,5 0,4 0,1 1,0 4,0 6,2",
    /* e   */ "| 0,3 6,3 6,4 5,5 1,5 0,4 0,1 1,0 5,0 6,1",
    /* f   */ "| 2,0 2,7 3,8 5,8 6,7 | 0,5 4,5",
    /* g   */ "| 5,2 3,0 1,0 0,1 0,4 1,5 3,5 5,3 | 5,5 5,-3 4,-4 1,-4 0,-3",
    /* h   */ "0,8 | 0,3 2,5 5,5 6,4 6,0",
    /* i   */ "| 2,5 3,5 3,0 | 3,7 3,8",
    /* j   */ "| 3,5 4,5 4,-3 3,-4 1,-4 0,-3 | 4,7 4,8",
    /* k   */ "0,8 | 6,5 0,2 | 2,3 6,0",
    /* l   */ "| 2,8 3,8 3,1 4,0 5,0",
    /* m   */ "0,5 | 0,4 1,5 2,5 3,4 3,0 | 3,4 4,5 5,5 6,4 6,0",
    /* n   */ "0,5 | 0,4 1,5 5,5 6,4 6,0",
    /* o   */ "| 1,0 0,1 0,4 1,5 5,5 6,4 6,1 5,0 1,0",
    /* p   */ "| 0,5 0,-4 | 0,3 2,5 5,5 6,4 6,1 5,0 2,0 0,2",
    /* q   */ "| 6,5 6,-4 | 6,3 4,5 1,5 0,4 0,1 1,0 4,0 6,2",
    /* r   */ "0,5 | 0,3 2,5 5,5 6,4",
    /* s   */ "| 0,0 5,0 6,1 5,2 1,3 0,4 1,5 6,5",
    /* t   */ "| 2,7 2,1 3,0 5,0 6,1 | 0,5 5,5",
    /* u   */ "| 0,5 0,1 1,0 4,0 6,2 | 6,5 6,0",
    /* v   */ "| 0,5 3,0 6,5",
    /* w   */ "| 0,5 1,0 3,3 5,0 6,5",
    /* x   */ "6,5 | 0,5 6,0",
    /* y   */ "| 0,5 3,0 | 6,5 3,0 1,-4 0,-4",
    /* z   */ "| 0,5 6,5 0,0 6,0",
    /* {   */ "| 4,8 3,7 3,4 2,3 3,2 3,-1 4,-2",
    /* |   */ "| 3,8 3,-2",
    /* }   */ "| 2,8 3,7 3,4 4,3 3,2 3,-1 2,-2",
    /* ~   */ "| 0,3 1,4 2,4 4,3 5,3 6,4",
    /* 127 */ "0,8 6,8 6,0 0,0 6,8 | 0,8 6,0",
};

// kNone gives no strokes. Every other accent has a low form over glyphs no taller than kXHeight
// and a high form over taller ones, except kCedilla, which always hangs below the baseline in one
// form.
enum class Accent { kNone, kAcute, kGrave, kCircumflex, kDiaeresis, kTilde, kRing, kCedilla };

/// A letter past ASCII: the glyph of base (0 for none), then its own strokes, then its accent.
struct Letter {
    // Lookup key; codes in kLetters must rise strictly, which LettersSorted checks, because
    // vgl_glyph_strokes finds them by binary search.
    char32_t code;
    // 0 means no base; otherwise the whole glyph of this code, ASCII or another letter, is put
    // first by a recursive PutGlyph, and its highest y decides the accent's height.
    char32_t base;
    // Extra strokes in the same source format as kGlyphs, put after the base; empty for most
    // accented letters.
    std::string_view strokes;
    // Put last. Its form is chosen from the highest y reached by the base and strokes together.
    Accent accent;
};

using enum Accent;

// Sorted by code, for the search. A base may be any glyph of the font but a letter built on it.
constexpr Letter kLetters[] = {
    {0x00A1, 0, "| 3,5 2,5 2,4 3,4 3,5 | 3,2 3,-3", kNone},                               // ¡
    {0x00A2, 'c', "| 3,6 3,-1", kNone},                                                   // ¢
    {0x00A3, 0, "| 6,7 5,8 3,8 2,7 2,1 1,0 0,0 6,0 | 0,4 4,4", kNone},                    // £
    {0x00A4, 0, "| 1,2 5,2 5,6 1,6 1,2 | 0,1 1,2 | 6,1 5,2 | 0,7 1,6 | 6,7 5,6", kNone},  // ¤
    {0x00A5, 'Y', "| 1,3 5,3 | 1,1 5,1", kNone},                                          // ¥
    {0x00A6, 0, "| 3,8 3,4 | 3,2 3,-2", kNone},                                           // ¦
    {0x00A7, 0, "| 5,7 4,8 2,8 1,7 2,6 4,5 5,4 4,3 | 2,5 1,4 2,3 4,2 5,1 4,0 2,0 1,1", kNone},
    {0x00A8, 0, "", kDiaeresis},                                                        // ¨
    {0x00A9, 0, "| 2,1 4,1 6,3 6,5 4,7 2,7 0,5 0,3 2,1 | 4,5 3,5 2,4 3,3 4,3", kNone},  // ©
    {0x00AA, 0, "| 1,8 4,8 4,5 2,5 1,6 2,7 4,7 | 1,3 4,3", kNone},                      // ª
    {0x00AB, 0, "| 3,6 1,4 3,2 | 6,6 4,4 6,2", kNone},                                  // «
    {0x00AC, 0, "| 0,4 6,4 6,2", kNone},                                                // ¬
    {0x00AD, '-', "", kNone},  // soft hyphen
    {0x00AE, 0, "| 2,1 4,1 6,3 6,5 4,7 2,7 0,5 0,3 2,1 | 2,2 2,6 4,6 4,4 2,4 | 3,4 4,2", kNone},
    {0x00AF, 0, "| 1,8 5,8", kNone},                                                 // ¯
    {0x00B0, 0, "| 2,8 3,8 4,7 4,6 3,5 2,5 1,6 1,7 2,8", kNone},                     // °
    {0x00B1, 0, "| 3,7 3,3 | 0,5 6,5 | 0,1 6,1", kNone},                             // ±
    {0x00B2, 0, "| 1,7 2,8 3,8 4,7 4,6 1,4 4,4", kNone},                             // ²
    {0x00B3, 0, "| 1,8 4,8 2,6 3,6 4,5 3,4 1,4", kNone},                             // ³
    {0x00B4, 0, "", kAcute},                                                         // ´
    {0x00B5, 0, "| 0,-4 0,5 | 0,1 1,0 4,0 6,2 | 6,5 6,0", kNone},                    // µ
    {0x00B6, 0, "| 6,8 2,8 0,7 0,5 2,4 3,4 | 3,8 3,0 | 5,8 5,0", kNone},             // ¶
    {0x00B7, 0, "| 3,3 2,3 2,4 3,4 3,3", kNone},                                     // ·
    {0x00B8, 0, "", kCedilla},                                                       // ¸
    {0x00B9, 0, "| 1,7 2,8 2,4", kNone},                                             // ¹
    {0x00BA, 0, "| 2,8 3,8 4,7 4,6 3,5 2,5 1,6 1,7 2,8 | 1,3 4,3", kNone},           // º
    {0x00BB, 0, "| 0,6 2,4 0,2 | 3,6 5,4 3,2", kNone},                               // »
    {0x00BC, 0, "| 0,7 1,8 1,5 | 0,0 6,8 | 5,0 5,3 3,1 6,1", kNone},                 // ¼
    {0x00BD, 0, "| 0,7 1,8 1,5 | 0,0 6,8 | 4,3 5,3 6,2 4,0 6,0", kNone},             // ½
    {0x00BE, 0, "| 0,8 2,8 1,7 2,6 0,5 | 0,0 6,8 | 5,0 5,3 3,1 6,1", kNone},         // ¾
    {0x00BF, 0, "| 6,-2 5,-3 1,-3 0,-2 0,-1 3,1 3,2 | 3,5 4,5 4,4 3,4 3,5", kNone},  // ¿
    {0x00C0, 'A', "", kGrave},                                                       // À
    {0x00C1, 'A', "", kAcute},                                                       // Á
    {0x00C2, 'A', "", kCircumflex},                                                  // Â
    {0x00C3, 'A', "", kTilde},                                                       // Ã
    {0x00C4, 'A', "", kDiaeresis},                                                   // Ä
    {0x00C5, 'A', "", kRing},                                                        // Å
    {0x00C6, 0, "| 0,0 0,6 2,8 6,8 | 3,8 3,0 6,0 | 0,3 3,3 | 3,4 5,4", kNone},       // Æ
    {0x00C7, 'C', "", kCedilla},                                                     // Ç
    {0x00C8, 'E', "", kGrave},                                                       // È
    {0x00C9, 'E', "", kAcute},                                                       // É
    {0x00CA, 'E', "", kCircumflex},                                                  // Ê
    {0x00CB, 'E', "", kDiaeresis},                                                   // Ë
    {0x00CC, 'I', "", kGrave},                                                       // Ì
    {0x00CD, 'I', "", kAcute},                                                       // Í
    {0x00CE, 'I', "", kCircumflex},                                                  // Î
    {0x00CF, 'I', "", kDiaeresis},                                                   // Ï
    {0x00D0, 0, "| 1,0 1,8 4,8 6,6 6,2 4,0 1,0 | 0,4 3,4", kNone},                   // Ð
    {0x00D1, 'N', "", kTilde},                                                       // Ñ
    {0x00D2, 'O', "", kGrave},                                                       // Ò
    {0x00D3, 'O', "", kAcute},                                                       // Ó
    {0x00D4, 'O', "", kCircumflex},                                                  // Ô
    {0x00D5, 'O', "", kTilde},                                                       // Õ
    {0x00D6, 'O', "", kDiaeresis},                                                   // Ö
    {0x00D7, 0, "| 1,6 5,2 | 1,2 5,6", kNone},                                       // ×
    {0x00D8, 'O', "| 0,-1 6,9", kNone},                                              // Ø
    {0x00D9, 'U', "", kGrave},                                                       // Ù
    {0x00DA, 'U', "", kAcute},                                                       // Ú
    {0x00DB, 'U', "", kCircumflex},                                                  // Û
    {0x00DC, 'U', "", kDiaeresis},                                                   // Ü
    {0x00DD, 'Y', "", kAcute},                                                       // Ý
    {0x00DE, 0, "| 0,8 0,0 | 0,6 5,6 6,5 6,3 5,2 0,2", kNone},                       // Þ
    {0x00DF, 0, "0,7 1,8 4,8 5,7 5,6 3,5 5,4 6,3 6,1 5,0 3,0", kNone},               // ß
    {0x00E0, 'a', "", kGrave},                                                       // à
    {0x00E1, 'a', "", kAcute},                                                       // á
    {0x00E2, 'a', "", kCircumflex},                                                  // â
    {0x00E3, 'a', "", kTilde},                                                       // ã
    {0x00E4, 'a', "", kDiaeresis},                                                   // ä
    {0x00E5, 'a', "", kRing},                                                        // å
    {0x00E6, 0, "| 0,5 2,5 3,4 3,1 2,0 1,0 0,1 0,2 1,3 6,3 6,4 5,5 4,5 3,4 | 3,1 4,0 5,0 6,1",
     kNone},                                                                               // æ
    {0x00E7, 'c', "", kCedilla},                                                           // ç
    {0x00E8, 'e', "", kGrave},                                                             // è
    {0x00E9, 'e', "", kAcute},                                                             // é
    {0x00EA, 'e', "", kCircumflex},                                                        // ê
    {0x00EB, 'e', "", kDiaeresis},                                                         // ë
    {0x00EC, 0, "| 2,5 3,5 3,0", kGrave},                                                  // ì
    {0x00ED, 0, "| 2,5 3,5 3,0", kAcute},                                                  // í
    {0x00EE, 0, "| 2,5 3,5 3,0", kCircumflex},                                             // î
    {0x00EF, 0, "| 2,5 3,5 3,0", kDiaeresis},                                              // ï
    {0x00F0, 0, "| 6,4 5,5 1,5 0,4 0,1 1,0 5,0 6,1 6,6 3,8 | 3,6 6,8", kNone},             // ð
    {0x00F1, 'n', "", kTilde},                                                             // ñ
    {0x00F2, 'o', "", kGrave},                                                             // ò
    {0x00F3, 'o', "", kAcute},                                                             // ó
    {0x00F4, 'o', "", kCircumflex},                                                        // ô
    {0x00F5, 'o', "", kTilde},                                                             // õ
    {0x00F6, 'o', "", kDiaeresis},                                                         // ö
    {0x00F7, 0, "| 0,4 6,4 | 3,7 2,7 2,6 3,6 3,7 | 3,2 2,2 2,1 3,1 3,2", kNone},           // ÷
    {0x00F8, 'o', "| 0,-1 6,6", kNone},                                                    // ø
    {0x00F9, 'u', "", kGrave},                                                             // ù
    {0x00FA, 'u', "", kAcute},                                                             // ú
    {0x00FB, 'u', "", kCircumflex},                                                        // û
    {0x00FC, 'u', "", kDiaeresis},                                                         // ü
    {0x00FD, 'y', "", kAcute},                                                             // ý
    {0x00FE, 0, "| 0,8 0,-4 | 0,3 2,5 5,5 6,4 6,1 5,0 2,0 0,2", kNone},                    // þ
    {0x00FF, 'y', "", kDiaeresis},                                                         // ÿ
    {0x0391, 'A', "", kNone},                                                              // Α
    {0x0392, 'B', "", kNone},                                                              // Β
    {0x0393, 0, "| 6,8 0,8 0,0", kNone},                                                   // Γ
    {0x0394, 0, "| 3,8 0,0 6,0 3,8", kNone},                                               // Δ
    {0x0395, 'E', "", kNone},                                                              // Ε
    {0x0396, 'Z', "", kNone},                                                              // Ζ
    {0x0397, 'H', "", kNone},                                                              // Η
    {0x0398, 'O', "| 2,4 4,4", kNone},                                                     // Θ
    {0x0399, 'I', "", kNone},                                                              // Ι
    {0x039A, 'K', "", kNone},                                                              // Κ
    {0x039B, 0, "| 0,0 3,8 6,0", kNone},                                                   // Λ
    {0x039C, 'M', "", kNone},                                                              // Μ
    {0x039D, 'N', "", kNone},                                                              // Ν
    {0x039E, 0, "| 0,8 6,8 | 1,4 5,4 | 0,0 6,0", kNone},                                   // Ξ
    {0x039F, 'O', "", kNone},                                                              // Ο
    {0x03A0, 0, "| 0,0 0,8 6,8 6,0", kNone},                                               // Π
    {0x03A1, 'P', "", kNone},                                                              // Ρ
    {0x03A3, 0, "| 6,8 0,8 3,4 0,0 6,0", kNone},                                           // Σ
    {0x03A4, 'T', "", kNone},                                                              // Τ
    {0x03A5, 'Y', "", kNone},                                                              // Υ
    {0x03A6, 0, "| 3,8 3,0 | 2,6 1,6 0,5 0,3 1,2 5,2 6,3 6,5 5,6 2,6", kNone},             // Φ
    {0x03A7, 'X', "", kNone},                                                              // Χ
    {0x03A8, 0, "| 0,8 0,5 1,3 5,3 6,5 6,8 | 3,8 3,0", kNone},                             // Ψ
    {0x03A9, 0, "| 0,0 2,0 2,1 0,3 0,6 2,8 4,8 6,6 6,3 4,1 4,0 6,0", kNone},               // Ω
    {0x03AA, 'I', "", kDiaeresis},                                                         // Ϊ
    {0x03AB, 'Y', "", kDiaeresis},                                                         // Ϋ
    {0x03AC, 0x03B1, "", kAcute},                                                          // ά
    {0x03AD, 0x03B5, "", kAcute},                                                          // έ
    {0x03AE, 0x03B7, "", kAcute},                                                          // ή
    {0x03AF, 0x03B9, "", kAcute},                                                          // ί
    {0x03B0, 0x03C5, "| 0,7 0,8 | 6,7 6,8 | 2,6 4,8", kNone},                              // ΰ
    {0x03B1, 0, "| 6,5 5,4 3,0 1,0 0,1 0,4 1,5 3,5 5,1 6,0", kNone},                       // α
    {0x03B2, 0, "| 0,-4 0,7 1,8 4,8 5,7 5,6 4,5 1,5 | 4,5 6,4 6,1 5,0 1,0 0,1", kNone},    // β
    {0x03B3, 0, "| 0,5 1,5 3,0 3,-4 | 3,0 6,5", kNone},                                    // γ
    {0x03B4, 0, "| 5,8 2,8 1,7 2,6 4,5 5,5 6,4 6,1 5,0 1,0 0,1 0,4 1,5 4,5", kNone},       // δ
    {0x03B5, 0, "| 6,4 5,5 1,5 0,4 1,3 4,3 | 1,3 0,2 0,1 1,0 5,0 6,1", kNone},             // ε
    {0x03B6, 0, "| 1,8 5,8 2,5 0,3 0,1 1,0 4,0 5,-1 5,-2 4,-3", kNone},                    // ζ
    {0x03B7, 0, "0,5 | 0,4 1,5 5,5 6,4 6,-4", kNone},                                      // η
    {0x03B8, 0, "| 2,0 1,1 1,7 2,8 4,8 5,7 5,1 4,0 2,0 | 1,4 5,4", kNone},                 // θ
    {0x03B9, 0, "| 2,5 2,1 3,0 4,0", kNone},                                               // ι
    {0x03BA, 0, "0,5 | 5,5 0,2 | 2,3 5,0", kNone},                                         // κ
    {0x03BB, 0, "| 1,8 2,8 6,0 | 4,4 0,0", kNone},                                         // λ
    {0x03BC, 0x00B5, "", kNone},                                                           // μ
    {0x03BD, 0, "| 0,5 1,5 3,0 5,3 6,5", kNone},                                           // ν
    {0x03BE, 0, "| 1,8 5,8 | 4,8 2,7 2,6 4,5 1,4 0,3 0,1 1,0 4,0 5,-1 5,-2 4,-3", kNone},  // ξ
    {0x03BF, 'o', "", kNone},                                                              // ο
    {0x03C0, 0, "| 0,5 6,5 | 1,5 1,0 | 5,5 5,0", kNone},                                   // π
    {0x03C1, 0, "| 0,-4 0,4 1,5 5,5 6,4 6,1 5,0 1,0 0,1", kNone},                          // ρ
    {0x03C2, 0, "| 6,4 5,5 1,5 0,4 0,2 1,1 4,1 5,0 5,-1 4,-2", kNone},                     // ς
    {0x03C3, 0, "| 6,5 1,5 0,4 0,1 1,0 4,0 5,1 5,4 4,5", kNone},                           // σ
    {0x03C4, 0, "| 0,5 6,5 | 3,5 3,1 4,0 5,0", kNone},                                     // τ
    {0x03C5, 0, "| 0,5 0,1 1,0 5,0 6,1 6,5", kNone},                                       // υ
    {0x03C6, 0, "| 1,5 0,4 0,1 1,0 5,0 6,1 6,4 5,5 1,5 | 3,7 3,-4", kNone},                // φ
    {0x03C7, 0, "| 0,5 1,5 5,-4 6,-4 | 6,5 0,-4", kNone},                                  // χ
    {0x03C8, 0, "| 0,5 0,2 1,0 5,0 6,2 6,5 | 3,7 3,-4", kNone},                            // ψ
    {0x03C9, 0, "| 1,5 0,4 0,1 1,0 2,0 3,1 4,0 5,0 6,1 6,4 5,5 | 3,1 3,3", kNone},         // ω
    {base::kReplacementCharacter, 127, "", kNone},
};

// One slot per code from VGL_FIRST_GLYPH through VGL_LAST_GLYPH inclusive; for the range 33 to 127
// named in the assertion below, 127 - 33 + 1 = 95.
constexpr int kGlyphCount = VGL_LAST_GLYPH - VGL_FIRST_GLYPH + 1;
// Also sizes letterIndex (plus a sentinel) and letterCode in Tables.
constexpr int kLetterCount = static_cast<int>(std::size(kLetters));
static_assert(std::size(kGlyphs) == kGlyphCount, "one glyph for each code from 33 to 127");

// Strict comparison, so a duplicated code fails as well as one out of order. A duplicate would
// leave lower_bound free to return either entry.
constexpr bool LettersSorted() {
    for (int k = 1; k < kLetterCount; ++k)
        if (!(kLetters[k - 1].code < kLetters[k].code)) return false;
    return true;
}
static_assert(LettersSorted(), "the letters in ascending code order, for the search");

// Accents stand over the x-height from 6 to 8, as over a lowercase letter; over a taller glyph
// they stand from 9 to 10, flatter, so that a capital's accent stays inside the room the layout
// keeps above a title at the top of the page (two sizes and 0.25 cm, the title raised by half a
// size): at 11 it would be cut there from a size of 0.29 cm, at 10 from 0.33 cm.
constexpr int kXHeight = 5;

// Returns the accent's source, ready for PutSource. overCapital is true when the glyph below it
// reaches above kXHeight. For example, 'A' reaches 8 and gets the 9-to-10 forms, while 'a' reaches
// 5 and gets the 6-to-8 forms.
constexpr std::string_view AccentStrokes(Accent accent, bool overCapital) {
    switch (accent) {
        case kAcute:
            return overCapital ? "| 2,9 4,10" : "| 2,6 4,8";
        case kGrave:
            return overCapital ? "| 2,10 4,9" : "| 2,8 4,6";
        case kCircumflex:
            return overCapital ? "| 1,9 3,10 5,9" : "| 1,6 3,8 5,6";
        case kDiaeresis:
            return overCapital ? "| 2,9 2,10 | 4,9 4,10" : "| 2,7 2,8 | 4,7 4,8";
        case kTilde:
            return overCapital ? "| 0,9 1,10 2,10 4,9 5,9 6,10" : "| 0,6 1,7 2,7 4,6 5,6 6,7";
        case kRing:
            return overCapital ? "| 3,8 2,9 3,10 4,9 3,8" : "| 3,6 2,7 3,8 4,7 3,6";
        case kCedilla:
            return "| 3,0 3,-1 4,-1 5,-2 4,-3 2,-3";
        case kNone:
            break;
    }
    // kNone and any value outside the switch give an empty source, which PutSource turns into no
    // entries and no change to top.
    return "";
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Calls point(x, y) for every point and marker() for every "|" of one glyph's source.
template <typename Point, typename Marker>
constexpr void ParseGlyph(std::string_view source, Point point, Marker marker) {
    // Single cursor shared by the number lambda and the loop, so each number read advances the
    // loop past its digits.
    std::size_t i = 0;
    // Reads an optional "-" and then a run of digits. A run with no digits yields 0. For example,
    // on "-3,4" it returns -3 and leaves i on the comma.
    auto number = [&]() {
        int sign = 1;
        if (source[i] == '-') {
            sign = -1;
            ++i;
        }
        int value = 0;
        while (i < source.size() && IsDigit(source[i])) value = value * 10 + (source[i++] - '0');
        return sign * value;
    };
    // Spaces only separate tokens; "|" is a marker token of its own; anything else must be an
    // "x,y" pair. The source is not validated, so a malformed pair is parsed as whatever the digit
    // runs give.
    while (i < source.size()) {
        const char c = source[i];
        if (c == ' ') {
            ++i;
        } else if (c == '|') {
            marker();
            ++i;
        } else {
            const int x = number();
            // Exactly one character is skipped between x and y, so a pair must be written with no
            // spaces around its comma.
            ++i;  // the comma
            const int y = number();
            point(x, y);
        }
    }
}

/// Where the entries of glyphs go: counted only while x is null, else written at x[count].
struct StrokeSink {
    // Both pointers are set or both are null; only x is tested, so a sink with x set must have y
    // set as well.
    signed char* x = nullptr;
    signed char* y = nullptr;
    // Number of entries put so far, which is also the zero-based slot of the next write. The
    // tables expose positions one higher.
    int count = 0;

    // Coordinates are narrowed to signed char. The font's values span -4 to 10, and VGL_PEN_UP
    // must also fit that type.
    constexpr void Put(int px, int py) {
        if (x != nullptr) {
            x[count] = static_cast<signed char>(px);
            y[count] = static_cast<signed char>(py);
        }
        ++count;
    }
};

// Linear search, used only while the tables are built at compile time. It returns null for a code
// that has no letter.
constexpr const Letter* FindLetter(char32_t code) {
    for (const Letter& letter : kLetters)
        if (letter.code == code) return &letter;
    return nullptr;
}

/// Puts the strokes of source; top becomes the highest y among them.
constexpr void PutSource(std::string_view source, StrokeSink& sink, int& top) {
    ParseGlyph(
        source,
        [&](int x, int y) {
            top = std::max(top, y);
            sink.Put(x, y);
        },
        [&]() { sink.Put(VGL_PEN_UP, 0); });
}

/// Puts the entries of the glyph of code (an ASCII glyph or a letter); returns its highest y.
constexpr int PutGlyph(char32_t code, StrokeSink& sink) {
    // Starting at 0 means a glyph drawn wholly below the baseline still reports a top of 0.
    int top = 0;
    if (code >= VGL_FIRST_GLYPH && code <= VGL_LAST_GLYPH) {
        // ASCII glyphs need no lookup: code minus VGL_FIRST_GLYPH is their slot in kGlyphs.
        PutSource(kGlyphs[code - VGL_FIRST_GLYPH], sink, top);
        return top;
    }
    // Every code reaching this point comes from kLetters or from a base that names a glyph of the
    // font, so the search finds it.
    const Letter* letter = FindLetter(code);
    // A base is put in full, including its own accent, and its top is taken over. For example,
    // 0x00C0 puts 'A' with top 8, and 8 > 5 selects the high grave.
    if (letter->base != 0) top = PutGlyph(letter->base, sink);
    PutSource(letter->strokes, sink, top);
    // The accent form is chosen after the letter's own strokes have raised top. For example,
    // 0x00EC has no base and strokes that reach only 5, so it gets the low grave.
    PutSource(AccentStrokes(letter->accent, top > kXHeight), sink, top);
    return top;
}

// Counting pass with a null sink. It must visit the glyphs and letters in the same order and set
// as BuildTables, or the writing pass would run past x and y and the constant evaluation would
// fail to compile.
constexpr int CountEntries() {
    StrokeSink sink;
    for (int g = 0; g < kGlyphCount; ++g)
        PutGlyph(static_cast<char32_t>(VGL_FIRST_GLYPH + g), sink);
    for (const Letter& letter : kLetters) PutGlyph(letter.code, sink);
    return sink.count;
}

// Total entries of all glyphs and letters. It sizes the stroke tables and is what vgl_stroke_count
// reports.
constexpr int kEntries = CountEntries();

// index and letterIndex hold one-based start positions into x and y, each with a trailing end
// sentinel. letterCode lies parallel to letterIndex for the binary search.
struct Tables {
    std::array<int, kGlyphCount + 1> index{};
    std::array<int, kLetterCount + 1> letterIndex{};
    std::array<char32_t, kLetterCount> letterCode{};
    // One slot more than the entries. The last slot stays zero, so position kEntries + 1 reads as
    // (0, 0).
    std::array<signed char, kEntries + 1> x{};
    std::array<signed char, kEntries + 1> y{};
};

// The ASCII glyphs first, so that their positions stand as they did before the letters came.
constexpr Tables BuildTables() {
    // Value-initialised, so every slot not written below, including the spare last one, is zero.
    Tables t;
    StrokeSink sink{t.x.data(), t.y.data()};
    for (int g = 0; g < kGlyphCount; ++g) {
        // Positions are one-based: the first glyph starts at 1. If it puts 6 entries, the next
        // glyph starts at 7, so a glyph's range ends where the next one begins.
        t.index[g] = sink.count + 1;
        PutGlyph(static_cast<char32_t>(VGL_FIRST_GLYPH + g), sink);
    }
    // End sentinel for the last ASCII glyph, read by vgl_glyph_index(VGL_LAST_GLYPH + 1). It is
    // also where the letters begin.
    t.index[kGlyphCount] = sink.count + 1;
    for (int k = 0; k < kLetterCount; ++k) {
        t.letterIndex[k] = sink.count + 1;
        // Copied in kLetters order, which is ascending by code as LettersSorted asserts, so
        // std::lower_bound can search it.
        t.letterCode[k] = kLetters[k].code;
        PutGlyph(kLetters[k].code, sink);
    }
    // End sentinel for the last letter, the replacement glyph, read as letterIndex[k + 1].
    t.letterIndex[kLetterCount] = sink.count + 1;
    return t;
}

// Built during compilation, so no parsing or counting happens at run time.
constexpr Tables kTables = BuildTables();

// The replacement entry must be the last in kLetters. The assertion ties that slot to
// base::kReplacementCharacter, and the sort check then requires its code to be the largest.
constexpr int kReplacementLetter = kLetterCount - 1;
static_assert(kLetters[kReplacementLetter].code == base::kReplacementCharacter);

// Treated like the codes below the first glyph: an empty stroke range.
constexpr char32_t kNoBreakSpace = 0x00A0;

}  // namespace

// Returns the one-based start position of an ASCII glyph's entries. VGL_LAST_GLYPH + 1 is accepted
// and returns the end sentinel, so callers can take a glyph's end from the next code. Any other
// code outside the range gives 0.
int vgl_glyph_index(int code) {
    return code >= VGL_FIRST_GLYPH && code <= VGL_LAST_GLYPH + 1
               ? kTables.index[code - VGL_FIRST_GLYPH]
               : 0;
}

// Writes the half-open position range [first, end) of a code point's entries for vgl_stroke_x and
// vgl_stroke_y. Codes below VGL_FIRST_GLYPH and the no-break space get the empty range 1 to 1. The
// ASCII range is read from the index pair. Higher codes go through the letter tables.
void vgl_glyph_strokes(char32_t codePoint, int* first, int* end) {
    if (codePoint < VGL_FIRST_GLYPH || codePoint == kNoBreakSpace) {
        *first = *end = 1;
    } else if (codePoint <= VGL_LAST_GLYPH) {
        *first = vgl_glyph_index(static_cast<int>(codePoint));
        *end = vgl_glyph_index(static_cast<int>(codePoint) + 1);
    } else {
        // Binary search over the sorted codes. It returns the first code not less than codePoint,
        // or end when every code is smaller.
        const auto* found =
            std::lower_bound(kTables.letterCode.begin(), kTables.letterCode.end(), codePoint);
        // A hit needs an exact match. For example, 0x03A2 is absent, lower_bound stops on 0x03A3,
        // and the comparison fails.
        const bool known = found != kTables.letterCode.end() && *found == codePoint;
        // Any code that is not a letter, such as 0x03A2 or a code above the last entry, is drawn
        // with the replacement glyph, so first and end always form a real range.
        const auto k = known ? found - kTables.letterCode.begin() : kReplacementLetter;
        *first = kTables.letterIndex[static_cast<std::size_t>(k)];
        *end = kTables.letterIndex[static_cast<std::size_t>(k) + 1];
    }
}

// p is a one-based position as handed out by vgl_glyph_strokes. kEntries + 1 reads the zeroed
// spare slot, and anything outside 1 to kEntries + 1 gives 0. A pen-up entry returns VGL_PEN_UP
// here.
int vgl_stroke_x(int p) {
    return p >= 1 && p <= kEntries + 1 ? kTables.x[p - 1] : 0;
}
// Same range rule as vgl_stroke_x. Pen-up entries return 0.
int vgl_stroke_y(int p) {
    return p >= 1 && p <= kEntries + 1 ? kTables.y[p - 1] : 0;
}
// Number of real entries. Valid positions run from 1 to this value.
int vgl_stroke_count() {
    return kEntries;
}
