#include "tools/imagegen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace imagegen {
namespace {

constexpr int kSupersample = 4;

}  // namespace

void Canvas::Polygon(const std::vector<P>& points, platform::Rgb fill, platform::Rgb outline,
                     double width) {
    std::vector<platform::Point> device;
    device.reserve(points.size());
    for (const P& p : points) device.push_back({X(p.x), X(p.y)});
    if (width > 0) {
        dc_.SetPen(outline, std::max(1, X(width)));
    } else {
        dc_.SetNullPen();
    }
    dc_.SetBrush(fill);
    dc_.Polygon(device);
}

void Canvas::Rect(double x, double y, double w, double h, platform::Rgb fill, platform::Rgb outline,
                  double width) {
    Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, fill, outline, width);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, platform::Rgb fill,
                     platform::Rgb outline, double width) {
    if (width > 0) {
        dc_.SetPen(outline, std::max(1, X(width)));
    } else {
        dc_.SetNullPen();
    }
    dc_.SetBrush(fill);
    dc_.Ellipse(X(cx - rx), X(cy - ry), X(cx + rx), X(cy + ry));
}

void Canvas::Ring(double cx, double cy, double rx, double ry, platform::Rgb colour, double width) {
    dc_.SetPen(colour, std::max(1, X(width)));
    dc_.SetNullBrush();
    dc_.Ellipse(X(cx - rx), X(cy - ry), X(cx + rx), X(cy + ry));
}

void Canvas::Line(P a, P b, platform::Rgb colour, double width) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double length = std::hypot(dx, dy);
    double r = width / 2;
    if (length > 0) {
        double nx = -dy / length * r;
        double ny = dx / length * r;
        Polygon({{a.x + nx, a.y + ny},
                 {b.x + nx, b.y + ny},
                 {b.x - nx, b.y - ny},
                 {a.x - nx, a.y - ny}},
                colour, colour, 0);
    }
    Ellipse(a.x, a.y, r, r, colour, colour, 0);
    Ellipse(b.x, b.y, r, r, colour, colour, 0);
}

void Canvas::Polyline(const std::vector<P>& points, platform::Rgb colour, double width) {
    for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], colour, width);
}

void Canvas::Text(double x, double y, const std::string& text, double height, bool bold,
                  platform::Rgb colour, bool fixed) {
    platform::FontSpec font;
    font.height = X(height);
    font.weight = bold ? 700 : 400;
    font.fixedPitch = fixed;
    dc_.SetFont(font);
    dc_.SetTextColor(colour);
    dc_.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc_.TextOut(X(x), X(y), text);
}

void Canvas::CentredText(double cx, double cy, const std::string& text, double height, bool bold,
                         platform::Rgb colour) {
    platform::FontSpec font;
    font.height = X(height);
    font.weight = bold ? 700 : 400;
    dc_.SetFont(font);
    platform::Size size = dc_.GetTextExtent(text);
    dc_.SetTextColor(colour);
    dc_.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc_.TextOut(X(cx) - size.width / 2, X(cy) - size.height / 2, text);
}

namespace {

struct Sums {
    double r = 0, g = 0, b = 0;
};

Sums Average(const platform::DeviceContext& dc, int x, int y) {
    Sums sums;
    for (int j = 0; j < kSupersample; ++j) {
        for (int i = 0; i < kSupersample; ++i) {
            platform::Rgb c = dc.PixelAt(x * kSupersample + i, y * kSupersample + j);
            sums.r += c.red;
            sums.g += c.green;
            sums.b += c.blue;
        }
    }
    double n = kSupersample * kSupersample;
    sums.r /= n;
    sums.g /= n;
    sums.b /= n;
    return sums;
}

std::unique_ptr<platform::DeviceContext> Draw(int width, int height, platform::Rgb background,
                                              const Drawing& drawing) {
    auto dc = platform::DeviceContext::CreateImage(width * kSupersample, height * kSupersample,
                                                   background);
    if (dc) {
        Canvas canvas(*dc, kSupersample);
        drawing(canvas);
    }
    return dc;
}

std::uint32_t Pack(double a, double r, double g, double b) {
    auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

UI_IMAGE Render(int width, int height, const Drawing& drawing) {
    UI_IMAGE image;
    auto onBlack = Draw(width, height, platform::Rgb{0, 0, 0}, drawing);
    auto onWhite = Draw(width, height, platform::Rgb{255, 255, 255}, drawing);
    if (!onBlack || !onWhite) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Sums black = Average(*onBlack, x, y);
            Sums white = Average(*onWhite, x, y);
            // Over black a pixel shows alpha * colour, over white that plus (1 - alpha) * 255.
            double alpha =
                255.0 - ((white.r - black.r) + (white.g - black.g) + (white.b - black.b)) / 3.0;
            alpha = std::clamp(alpha, 0.0, 255.0);
            double k = alpha > 0 ? 255.0 / alpha : 0;
            image.pixels[static_cast<std::size_t>(y) * width + x] =
                alpha < 1 ? 0u : Pack(alpha, black.r * k, black.g * k, black.b * k);
        }
    }
    return image;
}

UI_IMAGE RenderOpaque(int width, int height, platform::Rgb background, const Drawing& drawing) {
    UI_IMAGE image;
    auto dc = Draw(width, height, background, drawing);
    if (!dc) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Sums c = Average(*dc, x, y);
            image.pixels[static_cast<std::size_t>(y) * width + x] = Pack(255, c.r, c.g, c.b);
        }
    }
    return image;
}

UI_IMAGE Greyed(const UI_IMAGE& image) {
    UI_IMAGE grey = image;
    for (std::uint32_t& pixel : grey.pixels) {
        double r = (pixel >> 16) & 0xFF;
        double g = (pixel >> 8) & 0xFF;
        double b = pixel & 0xFF;
        double luminance = 0.299 * r + 0.587 * g + 0.114 * b;
        double light = 130 + luminance * (215.0 - 130.0) / 255.0;
        std::uint32_t alpha = (pixel >> 24) & 0xFF;
        pixel = Pack(alpha, light, light, light + 4);
    }
    return grey;
}

}  // namespace imagegen
