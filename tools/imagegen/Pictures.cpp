#include "tools/imagegen/Pictures.h"

#include <cmath>

#include "tools/imagegen/Canvas.h"

namespace imagegen {
namespace {

using platform::Rgb;

constexpr Rgb kNight{0x12, 0x24, 0x5e};
constexpr Rgb kDeep{0x1f, 0x3a, 0x93};
constexpr Rgb kSky{0x3c, 0x9d, 0xe0};
constexpr Rgb kFoam{0xdc, 0xee, 0xfb};
constexpr Rgb kGold{0xf4, 0xc4, 0x2c};
constexpr Rgb kWhite{0xff, 0xff, 0xff};
constexpr Rgb kRed{0xd9, 0x4a, 0x3d};

void Molecule(Canvas& c, double x, double y, double r) {
    c.Line({x, y}, {x + r * 1.6, y - r * 1.1}, kFoam, r * 0.35);
    c.Line({x, y}, {x - r * 1.6, y - r * 1.1}, kFoam, r * 0.35);
    c.Ellipse(x, y, r, r, kRed, kWhite, r * 0.15);
    c.Ellipse(x + r * 1.6, y - r * 1.1, r * 0.6, r * 0.6, kWhite, kFoam, 0);
    c.Ellipse(x - r * 1.6, y - r * 1.1, r * 0.6, r * 0.6, kWhite, kFoam, 0);
}

void Flask(Canvas& c, double x, double y, double s) {
    auto p = [&](double u, double v) { return P{x + u * s, y + v * s}; };
    std::vector<P> outline{p(-3, -9), p(3, -9), p(3, -2), p(10, 10), p(-10, 10), p(-3, -2)};
    c.Polygon(outline, kFoam, kWhite, 0.6);
    c.Polygon({p(-6.4, 3.6), p(6.4, 3.6), p(10, 10), p(-10, 10)}, kSky, kSky);
    c.Polyline({p(-3, -9), p(-3, -2), p(-10, 10), p(10, 10), p(3, -2), p(3, -9)}, kWhite, s * 0.6);
    c.Line(p(-4.4, -9), p(4.4, -9), kWhite, s * 0.7);
    c.Ellipse(x - 2 * s, y + 7 * s, 0.9 * s, 0.9 * s, kWhite, kWhite);
    c.Ellipse(x + 2.5 * s, y + 5.5 * s, 0.6 * s, 0.6 * s, kWhite, kWhite);
}

void Waves(Canvas& c, double width, double top, double height) {
    std::vector<P> wave;
    for (double x = 0; x <= width; x += 4) wave.push_back({x, top + std::sin(x / 38.0) * 6});
    wave.push_back({width, top + height});
    wave.push_back({0, top + height});
    c.Polygon(wave, kDeep, kDeep);
    std::vector<P> crest;
    for (double x = 0; x <= width; x += 4)
        crest.push_back({x, top + 14 + std::sin(x / 30.0 + 1.3) * 5});
    crest.push_back({width, top + height});
    crest.push_back({0, top + height});
    c.Polygon(crest, Rgb{0x2a, 0x5c, 0xb8}, Rgb{0x2a, 0x5c, 0xb8});
}

}  // namespace

UI_IMAGE FrontPicture() {
    return RenderOpaque(534, 250, kNight, [](Canvas& c) {
        Waves(c, 534, 190, 60);
        Flask(c, 92, 118, 5.2);
        Molecule(c, 490, 34, 8);
        Molecule(c, 36, 40, 6);
        Molecule(c, 470, 176, 5);
        c.Text(172, 46, "TAVRIX+", 58, true, kWhite);
        c.Line({176, 116}, {420, 116}, kGold, 3);
        c.Text(174, 126, "Chemical Equilibrium Modeling System", 16, false, kFoam);
        c.Text(174, 150, "Aqueous speciation, titrations and surfaces", 13, false, kSky);
    });
}

UI_IMAGE BackPicture() {
    return RenderOpaque(559, 320, kNight, [](Canvas& c) {
        Waves(c, 559, 236, 84);
        Flask(c, 279, 92, 4.2);
        Molecule(c, 90, 80, 9);
        Molecule(c, 470, 100, 10);
        c.CentredText(279.5, 176, "Thank you for using TAVRIX+", 30, true, kWhite);
        c.Line({150, 200}, {409, 200}, kGold, 3);
        c.CentredText(279.5, 218, "Your data objects are kept in the Output Path.", 14, false,
                      kFoam);
    });
}

}  // namespace imagegen
