#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/ImageStorage.h"
#include "platform/DeviceContext.h"

namespace imagegen {

/// A point in image pixels (fractions allowed).
struct P {
    double x;
    double y;
};

/// Drawing in image pixels over a device context that is larger by a supersampling factor.
class Canvas {
  public:
    Canvas(platform::DeviceContext& dc, double scale) : dc_(dc), s_(scale) {}

    /// A filled polygon; outline width 0 draws none.
    void Polygon(const std::vector<P>& points, platform::Rgb fill, platform::Rgb outline,
                 double width = 0);
    /// A filled rectangle with an outline (width 0 draws none).
    void Rect(double x, double y, double w, double h, platform::Rgb fill, platform::Rgb outline,
              double width = 0);
    /// A filled ellipse with an outline.
    void Ellipse(double cx, double cy, double rx, double ry, platform::Rgb fill,
                 platform::Rgb outline, double width = 0);
    /// An ellipse outline only.
    void Ring(double cx, double cy, double rx, double ry, platform::Rgb colour, double width);
    /// A thick line with round ends.
    void Line(P a, P b, platform::Rgb colour, double width);
    /// Connected thick lines with round joints.
    void Polyline(const std::vector<P>& points, platform::Rgb colour, double width);
    /// Text with its cell's top left at (x, y), cell height in image pixels.
    void Text(double x, double y, const std::string& text, double height, bool bold,
              platform::Rgb colour, bool fixed = false);
    /// Text centred on (cx, cy).
    void CentredText(double cx, double cy, const std::string& text, double height, bool bold,
                     platform::Rgb colour);

  private:
    int X(double v) const { return static_cast<int>(v * s_ + 0.5); }
    platform::DeviceContext& dc_;
    double s_;
};

/// A drawing routine of one image of width x height pixels.
using Drawing = std::function<void(Canvas&)>;

/// Renders a drawing with 4x supersampling on black and on white and derives each pixel's colour
/// and opacity from the two, so that edges blend over any button face.
UI_IMAGE Render(int width, int height, const Drawing& drawing);

/// Renders a drawing onto an opaque background (pictures).
UI_IMAGE RenderOpaque(int width, int height, platform::Rgb background, const Drawing& drawing);

/// The greyed twin of an image: its colours turned to light greys, opacity kept.
UI_IMAGE Greyed(const UI_IMAGE& image);

}  // namespace imagegen
