#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A colour as red, green and blue, 0 to 255 each.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

/// A point in device pixels.
struct Point {
    int x = 0;
    int y = 0;
};

/// A size in device pixels.
struct Size {
    int width = 0;
    int height = 0;
};

/// A font request in the manner of a logical font.
struct FontSpec {
    /// Family name; empty takes the default proportional or fixed-pitch family.
    std::string family;
    /// Character cell height in pixels (0 = default, 12).
    int height = 0;
    /// Average character width in pixels (0 = natural width).
    int width = 0;
    /// Weight, 100 to 900 (400 normal, 700 bold).
    int weight = 400;
    /// Fixed-pitch font.
    bool fixedPitch = false;
    /// Italic.
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

/// Text metrics of the selected font, in pixels.
struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int externalLeading = 0;
};

/// Indexes of DeviceContext::GetDeviceCaps, with the numbers GDI gives them.
enum DeviceCap : int {
    HORZSIZE = 4,     ///< width in millimetres
    VERTSIZE = 6,     ///< height in millimetres
    HORZRES = 8,      ///< width in pixels
    VERTRES = 10,     ///< height in pixels
    BITSPIXEL = 12,   ///< colour bits per pixel
    PLANES = 14,      ///< colour planes (1)
    NUMCOLORS = 24,   ///< colours: 2 for a monochrome device, -1 for true colour
    LOGPIXELSX = 88,  ///< pixels per logical inch across
    LOGPIXELSY = 90,  ///< pixels per logical inch down
};

/// Background mode of text and hatch drawing.
enum class BackgroundMode { Transparent, Opaque };

/// A drawing surface: a window being painted, an offscreen image or a printer page.
/// Coordinates are device pixels with the origin top left. Rectangles take inclusive
/// left/top and exclusive right/bottom edges, as GDI does.
class DeviceContext {
  public:
    /// An offscreen image of width x height pixels, filled with background; nullptr when the size
    /// is not positive.
    static std::unique_ptr<DeviceContext> CreateImage(int width, int height,
                                                      Rgb background = Rgb{255, 255, 255});
    /// A context painting on a paint device (an opaque QPaintDevice*, e.g. a printer); nullptr when
    /// it cannot be painted.
    static std::unique_ptr<DeviceContext> ForPaintDevice(void* paintDevice);
    /// A context over an active painter (an opaque QPainter*) that stays owned by the caller.
    static std::unique_ptr<DeviceContext> ForPainter(void* painter);

    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    /// Width in pixels.
    int Width() const;
    /// Height in pixels.
    int Height() const;
    /// A device capability (DeviceCap); 0 for an unknown index.
    int GetDeviceCaps(int index) const;
    /// True for a device of two colours (a monochrome printer).
    bool IsMonochrome() const;

    /// Pen for lines and outlines: colour and width in pixels (0 draws 1 pixel wide); a null pen
    /// draws no outline.
    void SetPen(Rgb colour, int width = 1);
    /// No outline for the shapes that follow.
    void SetNullPen();
    /// Solid brush for the insides of shapes.
    void SetBrush(Rgb colour);
    /// No fill for the shapes that follow.
    void SetNullBrush();
    /// Colour of text.
    void SetTextColor(Rgb colour);
    /// Colour behind text when the background mode is opaque.
    void SetBackgroundColor(Rgb colour);
    /// Transparent or opaque text background.
    void SetBackgroundMode(BackgroundMode mode);
    /// Selects a font for TextOut and the measures.
    void SetFont(const FontSpec& font);

    /// Sets the current position.
    void MoveTo(int x, int y);
    /// A line with the pen from the current position to (x, y), which becomes current.
    void LineTo(int x, int y);
    /// A line from (x1, y1) to (x2, y2).
    void Line(int x1, int y1, int x2, int y2);
    /// Connected lines through the points.
    void Polyline(const std::vector<Point>& points);
    /// A closed polygon, filled with the brush and outlined with the pen.
    void Polygon(const std::vector<Point>& points);
    /// A rectangle from (left, top) to (right, bottom) exclusive, filled with the brush and
    /// outlined with the pen.
    void Rectangle(int left, int top, int right, int bottom);
    /// Fills a rectangle (exclusive right and bottom) with a colour, ignoring pen and brush.
    void FillRect(int left, int top, int right, int bottom, Rgb colour);
    /// An ellipse in the bounding rectangle, filled and outlined.
    void Ellipse(int left, int top, int right, int bottom);
    /// Sets one pixel.
    void SetPixel(int x, int y, Rgb colour);
    /// Text with the top left of its cell at (x, y), in the selected font and text colour.
    void TextOut(int x, int y, const std::string& text);
    /// Width and height of a text in the selected font.
    Size GetTextExtent(const std::string& text) const;
    /// Metrics of the selected font.
    TextMetrics GetTextMetrics() const;
    /// Draws 32-bit pixels (0xAARRGGBB, rows top down, width x height) at (x, y), scaled to
    /// destWidth x destHeight when those are positive.
    void DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels,
                    int destWidth = 0, int destHeight = 0);

    /// Limits drawing to a rectangle (exclusive right and bottom).
    void SetClipRect(int left, int top, int right, int bottom);
    /// Removes the clip rectangle.
    void ClearClip();
    /// Saves pen, brush, font, colours and clipping.
    void Save();
    /// Restores the state of the last Save.
    void Restore();

    /// Colour of one pixel of an image context (black for other contexts or outside).
    Rgb PixelAt(int x, int y) const;
    /// Writes an image context as a PNG file; false (and nothing written) for other contexts or on
    /// failure.
    bool SavePng(const std::string& path) const;
    /// Ends painting on a paint device (before a printer is finished); later calls draw nothing.
    void End();
    /// The underlying painter (an opaque QPainter*), for the kit and the drivers; null after End.
    void* NativePainter() const;

    class Impl;

  private:
    explicit DeviceContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
