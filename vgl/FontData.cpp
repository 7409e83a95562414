// The stroke font, one line per glyph from "!" (33) to code 127, on a grid 6 units wide with
// capitals 8 high, the x-height at 5, descenders down to -4 and an advance of 9. A glyph starts
// with the pen down on its origin (0, 0); "|" lifts the pen before the next point. The tables
// the text routines read are built from this source at compile time.

#include <array>
#include <string_view>

#include "vgl/Text.h"

namespace {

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

constexpr int kGlyphCount = VGL_LAST_GLYPH - VGL_FIRST_GLYPH + 1;
static_assert(std::size(kGlyphs) == kGlyphCount, "one glyph for each code from 33 to 127");

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Calls point(x, y) for every point and marker() for every "|" of one glyph's source.
template <typename Point, typename Marker>
constexpr void ParseGlyph(std::string_view source, Point point, Marker marker) {
    std::size_t i = 0;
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
    while (i < source.size()) {
        const char c = source[i];
        if (c == ' ') {
            ++i;
        } else if (c == '|') {
            marker();
            ++i;
        } else {
            const int x = number();
            ++i;  // the comma
            const int y = number();
            point(x, y);
        }
    }
}

constexpr int CountEntries() {
    int count = 0;
    for (std::string_view glyph : kGlyphs) {
        ParseGlyph(
            glyph, [&](int, int) { ++count; }, [&]() { ++count; });
    }
    return count;
}

constexpr int kEntries = CountEntries();

struct Tables {
    std::array<int, kGlyphCount + 1> index{};
    std::array<signed char, kEntries + 1> x{};
    std::array<signed char, kEntries + 1> y{};
};

constexpr Tables BuildTables() {
    Tables t;
    int p = 0;
    for (int g = 0; g < kGlyphCount; ++g) {
        t.index[g] = p + 1;
        ParseGlyph(
            kGlyphs[g],
            [&](int x, int y) {
                t.x[p] = static_cast<signed char>(x);
                t.y[p] = static_cast<signed char>(y);
                ++p;
            },
            [&]() {
                t.x[p] = static_cast<signed char>(VGL_PEN_UP);
                t.y[p] = 0;
                ++p;
            });
    }
    t.index[kGlyphCount] = p + 1;
    return t;
}

constexpr Tables kTables = BuildTables();

}  // namespace

int vgl_glyph_index(int code) {
    return code >= VGL_FIRST_GLYPH && code <= VGL_LAST_GLYPH + 1
               ? kTables.index[code - VGL_FIRST_GLYPH]
               : 0;
}

int vgl_stroke_x(int p) {
    return p >= 1 && p <= kEntries + 1 ? kTables.x[p - 1] : 0;
}
int vgl_stroke_y(int p) {
    return p >= 1 && p <= kEntries + 1 ? kTables.y[p - 1] : 0;
}
int vgl_stroke_count() {
    return kEntries;
}
