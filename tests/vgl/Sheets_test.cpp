// Picture sheets of the drawing library, written into the build tree for a person to look at
// (tests/vgl/sheets/): the whole font at three sizes and two angles, every plot symbol, shape,
// line style and hatch pattern, and framed plots with logarithmic and linear axes on an image,
// on a screen-like black context and printed to PDF (read back through pdftoppm). Each image
// sheet is compared with a recording of the same drawing: it shows every line and polygon the
// library sent, in its colour, and no ink anywhere else.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Utf8Text.h"
#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"
#include "tests/support/ScratchDirectory.h"
#include "vgl/Axes.h"
#include "vgl/Device.h"
#include "vgl/Hatch.h"
#include "vgl/Lines.h"
#include "vgl/Palette.h"
#include "vgl/RecordingDevice.h"
#include "vgl/Shapes.h"
#include "vgl/Text.h"

namespace {

constexpr double kUnitsPerCm = 40;

std::string SheetPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TAVRIX_BINARY_DIR) / "tests/vgl/sheets";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

/// An image of width x height cm at 40 pixels per cm opened as device 3.
class Sheet {
  public:
    Sheet(double width, double height, platform::Rgb background = {255, 255, 255})
        : context_(platform::DeviceContext::CreateImage(vgl_round(width * kUnitsPerCm) + 1,
                                                        vgl_round(height * kUnitsPerCm) + 1,
                                                        background)) {
        vgl_device_params params{context_.get(), context_->Width(), context_->Height(), width,
                                 height};
        vgl_open_device(3, &params, &status_);
    }
    ~Sheet() { vgl_close_device(); }
    int Status() const { return status_; }
    /// Closes the device and writes the PNG.
    bool Save(const std::string& name) {
        vgl_close_device();
        return context_->SavePng(SheetPath(name));
    }
    platform::DeviceContext& Context() { return *context_; }

  private:
    std::unique_ptr<platform::DeviceContext> context_;
    int status_ = -1;
};

/// What a drawing sent to a device of the sheet's page, resolution, colours and capabilities.
struct Recording {
    std::vector<vgl::RecordedSegment> segments;
    std::vector<vgl::RecordedPolygon> polygons;
};

Recording Record(double width, double height, const std::function<void()>& draw) {
    int highestColour = 0, capabilities = 0;
    {
        Sheet probe(width, height);
        highestColour = vgl_highest_colour();
        capabilities = vgl_capabilities();
    }
    vgl::RecordingDevice recorder(width, height, kUnitsPerCm, highestColour, capabilities);
    EXPECT_EQ(recorder.Open(), 0);
    draw();
    vgl_close_device();
    return {recorder.Segments(), recorder.Polygons()};
}

/// The sheet's pixels against the recording: every recorded line shows at its middle in its
/// palette colour (all but the few a later line covers), and every inked pixel lies on a
/// recorded line or polygon.
void ExpectSheetShowsRecording(const platform::DeviceContext& sheet, const Recording& recording) {
    ASSERT_FALSE(recording.segments.empty());
    const int w = sheet.Width(), h = sheet.Height();
    const platform::Rgb background{255, 255, 255};
    const auto palette = vgl_make_palette(vgl_palette_size());
    auto column = [](double x) { return vgl_round(x * kUnitsPerCm); };
    auto row = [h](double y) { return (h - 1) - vgl_round(y * kUnitsPerCm); };
    auto rgbOf = [&palette](int colour) {
        const vgl_palette_entry& e = palette->entries.at(static_cast<std::size_t>(colour));
        return platform::Rgb{e.red, e.green, e.blue};
    };
    std::vector<char> drawn(static_cast<std::size_t>(w) * h, 0);
    auto mark = [&](int x, int y, int radius) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
                    drawn[static_cast<std::size_t>(y + dy) * w + x + dx] = 1;
    };
    int shown = 0, inColour = 0;
    for (const vgl::RecordedSegment& s : recording.segments) {
        const int radius = 1 + vgl_round(s.width * kUnitsPerCm / 2);
        const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1) * kUnitsPerCm;
        const int steps = std::max(1, static_cast<int>(std::ceil(length * 4)));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            mark(column(s.x1 + t * (s.x2 - s.x1)), row(s.y1 + t * (s.y2 - s.y1)), radius);
        }
        const int mx = column((s.x1 + s.x2) / 2), my = row((s.y1 + s.y2) / 2);
        bool ink = false, colour = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const platform::Rgb pixel =
                    sheet.PixelAt(std::clamp(mx + dx, 0, w - 1), std::clamp(my + dy, 0, h - 1));
                ink = ink || !(pixel == background);
                colour = colour || pixel == rgbOf(s.colour);
            }
        }
        shown += ink ? 1 : 0;
        inColour += colour ? 1 : 0;
    }
    const int count = static_cast<int>(recording.segments.size());
    EXPECT_EQ(shown, count) << "recorded lines missing from the sheet";
    EXPECT_GE(inColour, count - count / 50) << "lines in another colour than the one recorded";
    for (const vgl::RecordedPolygon& p : recording.polygons) {
        const auto [left, right] = std::minmax_element(p.x.begin(), p.x.end());
        const auto [low, high] = std::minmax_element(p.y.begin(), p.y.end());
        for (int y = row(*high) - 1; y <= row(*low) + 1; ++y)
            for (int x = column(*left) - 1; x <= column(*right) + 1; ++x) mark(x, y, 0);
    }
    int stray = 0;
    std::string where;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (drawn[static_cast<std::size_t>(y) * w + x] || sheet.PixelAt(x, y) == background)
                continue;
            if (++stray <= 5) where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(stray, 0) << "ink where nothing was drawn, at" << where;
}

/// Draws on the recording device and then on a sheet of width x height cm saved as file, and
/// compares the two.
void DrawSheet(double width, double height, const std::string& file,
               const std::function<void()>& draw) {
    const Recording recording = Record(width, height, draw);
    Sheet sheet(width, height);
    ASSERT_EQ(sheet.Status(), 0);
    draw();
    ASSERT_TRUE(sheet.Save(file));
    ExpectSheetShowsRecording(sheet.Context(), recording);
}

void Colour(int c) {
    int status = 0;
    vgl_set_colour(c, &status);
}

void Text(double x, double y, const char* text) {
    vgl_move_to(x, y);
    vgl_draw_text(text);
}

/// The 95 glyphs in rows of 32, at heights 0.3, 0.5 and 0.8 cm, along direction angle from
/// the origin (ox, oy); rows follow each other down the text's up direction.
void DrawFont(double ox, double oy, double angle) {
    const double a = angle * M_PI / 180;
    const double ux = std::cos(a), uy = std::sin(a), vx = -std::sin(a), vy = std::cos(a);
    double down = 0;
    for (double size : {0.3, 0.5, 0.8}) {
        for (int first = VGL_FIRST_GLYPH; first <= VGL_LAST_GLYPH; first += 32) {
            down += 2 * size;
            std::string row;
            for (int code = first; code < first + 32 && code <= VGL_LAST_GLYPH; ++code) {
                row += static_cast<char>(code);
            }
            vgl_set_text_size(size, angle);
            Colour(size == 0.5 ? 4 : 1);
            vgl_move_to(ox - down * vx + 0 * ux, oy - down * vy + 0 * uy);
            vgl_draw_text(row.c_str());
        }
        down += size;
    }
}

TEST(Sheets, FontAtThreeSizesAndTwoAngles) {
    struct Case {
        double width, height, x, y, angle;
        const char* file;
    };
    for (const Case& c : {Case{31, 12, 0.5, 11.5, 0, "font-upright.png"},
                          Case{12, 31, 0.5, 0.5, 90, "font-turned.png"}}) {
        SCOPED_TRACE(c.file);
        DrawSheet(c.width, c.height, c.file, [&c] { DrawFont(c.x, c.y, c.angle); });
    }
}

/// UTF-8 of code point c (below U+10000).
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

/// The letters past ASCII in rows of 32 (Latin-1 from U+00A1, the Greek capitals, the Greek
/// small letters) under a row of the capitals they are built on, at heights 0.3, 0.5 and 0.8 cm.
void DrawLetters() {
    std::vector<std::string> rows = {"AEIOUY aeiouy ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    auto add = [&rows](char32_t from, char32_t to) {
        std::string row;
        for (char32_t c = from; c <= to; ++c) {
            if (c == 0x3A2) continue;  // no capital final sigma
            row += Utf8(c);
            if (base::Utf8CharacterCount(row) == 32 || c == to) {
                rows.push_back(row);
                row.clear();
            }
        }
    };
    add(0xA1, 0xFF);
    add(0x391, 0x3B0);
    add(0x3B1, 0x3C9);
    rows.push_back(
        "Flu\xC3\x9Fwasser \xCE\xA9mega \xC2\xB5(\xC2\xB0"
        "C) \xCE\xB1 \xCE\xB2 \xE2\x82\xAC \xC3");
    double y = 23.5;
    for (double size : {0.3, 0.5, 0.8}) {
        for (const std::string& text : rows) {
            y -= 2 * size;
            vgl_set_text_size(size, 0);
            Colour(size == 0.5 ? 4 : 1);
            Text(0.5, y, text.c_str());
        }
        y -= size;
    }
}

TEST(Sheets, LettersPastAsciiAtThreeSizes) {
    DrawSheet(31, 24, "font-letters.png", DrawLetters);
}

void DrawSymbolsShapesLineStylesAndHatching() {
    vgl_set_text_size(0.3, 0);
    char label[16];
    for (int m = 1; m <= VGL_SYMBOL_COUNT; ++m) {
        const double x = 1 + (m - 1) * 2.4;
        Colour(1);
        std::snprintf(label, sizeof label, "%d", m);
        Text(x - 0.15, 15.8, label);
        Colour(2);
        vgl_move_to(x, 15);
        DrawSymbol(m, 0.3);
        vgl_move_to(x, 13.8);
        DrawSymbol(m, 0.8);
    }
    for (int k = 1; k <= VGL_SHAPE_COUNT; ++k) {
        const double x = 1 + (k - 1) * 2;
        Colour(1);
        std::snprintf(label, sizeof label, "S%d", k);
        Text(x - 0.3, 11.7, label);
        Colour(4);
        vgl_move_to(x, 12.6);
        vgl_draw_shape(k, 0.6);
    }
    for (int style = 1; style <= 4; ++style) {
        const double y = 11 - style * 0.5;
        Colour(1);
        vgl_set_line_style(style);
        vgl_move_to(1, y);
        vgl_draw_to(10, y);
        vgl_draw_to(11, y + 0.4);
        vgl_set_line_style(1);
        static const char* const kStyleNames[] = {"1 solid", "2 dashed", "3 dotted", "4 dash-dot"};
        Text(11.5, y - 0.1, kStyleNames[style - 1]);
    }
    struct Pattern {
        double angle;
        int passes;
        const char* name;
    };
    const Pattern patterns[] = {{0, 1, "0"},   {20, 1, "20"}, {-20, 1, "-20"},
                                {45, 1, "45"}, {90, 1, "90"}, {20, 2, "+-20"}};
    double wx[16], wy[16];
    for (int i = 0; i < 6; ++i) {
        const double x0 = 1 + i * 4;
        const double x[] = {x0, x0 + 3, x0 + 3, x0};
        const double y[] = {4.5, 4.5, 7.5, 7.5};
        Colour(3 + i % 4);
        if (patterns[i].passes == 2) {
            vgl_hatch_polygon(x, y, 4, -20, 0.3, 0, wx, wy);
            vgl_hatch_polygon(x, y, 4, 20, 0.3, 1, wx, wy);
        } else {
            vgl_hatch_polygon(x, y, 4, patterns[i].angle, 0.3, 1, wx, wy);
        }
        Colour(1);
        Text(x0, 3.9, patterns[i].name);
    }
    // A notched outline and a ring inside a ring.
    const double ux[] = {1, 6, 6, 4, 4, 3, 3, 1}, uy[] = {0.5, 0.5, 3, 3, 1.5, 1.5, 3, 3};
    Colour(2);
    vgl_hatch_polygon(ux, uy, 8, 30, 0.2, 1, wx, wy);
    const double rx[] = {8, 14, 14, 8, VGL_RING_BREAK, 10, 12, 12, 10};
    const double ry[] = {0.5, 0.5, 3, 3, 0, 1.2, 1.2, 2.3, 2.3};
    Colour(4);
    vgl_hatch_polygon(rx, ry, 9, -45, 0.2, 1, wx, wy);
}

TEST(Sheets, SymbolsShapesLineStylesAndHatching) {
    DrawSheet(25, 17, "symbols-hatching.png", DrawSymbolsShapesLineStylesAndHatching);
}

struct PlotStyle {
    int axisColour;
    int curveColours[2];
    const char* xTitle = "Total Cd (M)";
    const char* yTitle = "Percent sorbed";
    const char* title = "Sorption edge";
};

/// The sorption edge's titles in letters past ASCII, accented capitals among them.
PlotStyle WithLetterTitles(PlotStyle style) {
    style.xTitle = "\xC3\x84quivalente Cd (\xC2\xB5M) \xC3\x97 10\xC2\xB3";
    style.yTitle = "Sorbiert (%) \xC3\x89\xC3\x85\xC3\x96 \xCE\x94\xCF\x88";
    style.title =
        "Flu\xC3\x9Fwasser \xCE\xA9mega \xC2\xB5(\xC2\xB0"
        "C) \xCE\xB1 \xCE\xB2 \xC3\x89t\xC3\xA9 \xC3\x85ngstr\xC3\xB6m";
    return style;
}

/// A framed plot of a sorption edge: logarithmic x, linear y, grids, two curves and symbols.
void DrawLogXPlot(const PlotStyle& style) {
    vgl_set_axis_colours(style.axisColour);
    vgl_draw_frame(1e-7, 1e-2, -3.7, 128, style.xTitle, style.yTitle, style.title, 0xF1 | 0x0C);
    std::vector<double> x, y1, y2;
    for (int i = 0; i <= 50; ++i) {
        const double lx = -7 + 5.0 * i / 50;
        x.push_back(std::pow(10.0, lx));
        y1.push_back(100 / (1 + std::pow(10.0, 2 * (lx + 4.5))));
        y2.push_back(120 / (1 + std::pow(10.0, 1.5 * (lx + 3.5))) - 3);
    }
    Colour(style.curveColours[0]);
    vgl_polyline(x.data(), y1.data(), static_cast<int>(x.size()));
    PlotSymbols(x.data(), y1.data(), static_cast<int>(x.size()), 1);
    Colour(style.curveColours[1]);
    vgl_set_line_style(2);
    vgl_polyline(x.data(), y2.data(), static_cast<int>(x.size()));
    vgl_set_line_style(1);
    PlotSymbols(x.data(), y2.data(), static_cast<int>(x.size()), 6);
}

TEST(Sheets, FramedPlotsWithLogarithmicAndLinearAxes) {
    DrawSheet(25, 17, "plot-log-x.png", [] {
        vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
        DrawLogXPlot({1, {2, 4}});
    });
    DrawSheet(25, 17, "plot-log-y.png", [] {
        vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
        vgl_set_axis_colours(1);
        vgl_draw_frame(0, 14, 1e-9, 1e-1, "pH", "Concentration (M)", "Speciation", 0xF2 | 0x08);
        std::vector<double> x, y;
        for (int i = 0; i <= 140; ++i) {
            x.push_back(i * 0.1);
            y.push_back(std::pow(10.0, -0.5 * std::fabs(x.back() - 7) - 2));
        }
        Colour(2);
        vgl_polyline(x.data(), y.data(), static_cast<int>(x.size()));
    });
}

/// The plot drawn as a window paints it: driver 2 on an 800 x 500 image, with its right and
/// bottom edges, saved as file; returns the image and the plot's left axis column.
std::unique_ptr<platform::DeviceContext> DrawOnScreen(const PlotStyle& style,
                                                      const std::string& file, int* axisColumn) {
    auto context = platform::DeviceContext::CreateImage(800, 500, {0, 0, 0});
    vgl_device_params params{context.get(), 799, 499, 0, 0};
    int status = -1;
    vgl_open_device(2, &params, &status);
    EXPECT_EQ(status, 0);
    const double w = vgl_page_width(), h = vgl_page_height();
    vgl_set_plot_area(0, w, 0.15 * h, 0.95 * h, 0.019 * h, -0.2, 0);
    DrawLogXPlot(style);
    *axisColumn = vgl_round(vgl_viewport_x() * vgl_x_units_per_cm());
    vgl_close_device();
    EXPECT_TRUE(context->SavePng(SheetPath(file)));
    return context;
}

TEST(Sheets, ScreenPlotOnABlackContextThroughTheScreenDriver) {
    int column = 0;
    const auto context = DrawOnScreen({7, {3, 2}}, "plot-screen.png", &column);
    EXPECT_EQ(context->PixelAt(column, 250), (platform::Rgb{0, 255, 255}));
    EXPECT_EQ(context->PixelAt(799, 499), (platform::Rgb{0, 0, 0}));
}

/// Fraction of the pixels along a line of the image (inclusive ends) that carry ink in a band
/// of +-2 pixels across it.
double InkAlong(const QImage& image, bool vertical, int at, int from, int to) {
    int inked = 0, total = 0;
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
        bool any = false;
        for (int d = -2; d <= 2; ++d) {
            const int x = vertical ? at + d : i, y = vertical ? i : at + d;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                qGray(image.pixel(x, y)) < 160) {
                any = true;
            }
        }
        inked += any ? 1 : 0;
        ++total;
    }
    return total > 0 ? static_cast<double>(inked) / total : 0;
}

/// The plot printed to name.pdf and read back at 60 dpi (saved as name.png): the page image and
/// the plot's edges and the left axis's x on it, in pixels.
struct PrintedPlot {
    QImage image;
    int left = 0, right = 0, bottom = 0, top = 0, beside = 0, below = 0;
};

PrintedPlot PrintPlot(const PlotStyle& style, const std::string& name) {
    PrintedPlot printed;
    tavrix_test::ScratchDirectory dir;
    const std::string pdf = SheetPath(name + ".pdf");
    std::filesystem::remove(pdf);
    auto printer = platform::PrinterDevice::CreatePdf(pdf);
    EXPECT_NE(printer, nullptr);
    if (printer == nullptr || printer->StartDoc("plot") <= 0) return printed;
    platform::DeviceContext* context = printer->Context();
    EXPECT_NE(context, nullptr);
    vgl_device_params params{context, context->GetDeviceCaps(platform::HORZRES),
                             context->GetDeviceCaps(platform::VERTRES), 0, 0};
    int status = -1;
    vgl_open_device(2, &params, &status);
    EXPECT_EQ(status, 0);
    int widthStatus = 0;
    vgl_set_line_width(0.03, &widthStatus);
    vgl_set_plot_area_percent(5, 100, 20, 70, 0.019 * vgl_page_height() * 0.5, -0.2, 0);
    DrawLogXPlot(style);
    const double upc = vgl_x_units_per_cm();
    const double left = vgl_viewport_x() * upc,
                 right = (vgl_viewport_x() + vgl_viewport_width()) * upc;
    const double bottom = (params.height - 1) - vgl_viewport_y() * upc;
    const double top = (params.height - 1) - (vgl_viewport_y() + vgl_viewport_height()) * upc;
    vgl_close_device();
    EXPECT_GT(printer->EndDoc(), 0);

    // The painted area sits inside the paper at the printer's margins.
    auto* qprinter = static_cast<QPrinter*>(printer->NativePrinter());
    const QRect paint = qprinter->pageLayout().paintRectPixels(qprinter->resolution());
    const QRect full = qprinter->pageLayout().fullRectPixels(qprinter->resolution());
    const std::string prefix = dir / "page";
    const std::string command =
        "pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + prefix + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    printed.image = QImage(QString::fromStdString(prefix + ".png"));
    EXPECT_FALSE(printed.image.isNull());
    if (printed.image.isNull()) return printed;
    printed.image.save(QString::fromStdString(SheetPath(name + ".png")));
    const double scale = static_cast<double>(printed.image.width()) / full.width();
    auto px = [&](double device) { return vgl_round((device + paint.left()) * scale); };
    auto py = [&](double device) { return vgl_round((device + paint.top()) * scale); };
    printed.left = px(left);
    printed.right = px(right);
    printed.bottom = py(bottom);
    printed.top = py(top);
    printed.beside = px(left * 0.1);
    printed.below = py(bottom) + (printed.image.height() - py(bottom)) / 2;
    return printed;
}

TEST(Sheets, ThePlotPrintedToPdfHasInkWhereTheAxesAre) {
    const PrintedPlot p = PrintPlot({1, {1, 1}}, "plot-printed");
    ASSERT_FALSE(p.image.isNull());
    EXPECT_GT(InkAlong(p.image, true, p.left, p.top + 3, p.bottom - 3), 0.95);     // left axis
    EXPECT_GT(InkAlong(p.image, true, p.right, p.top + 3, p.bottom - 3), 0.95);    // right axis
    EXPECT_GT(InkAlong(p.image, false, p.bottom, p.left + 3, p.right - 3), 0.95);  // bottom axis
    EXPECT_GT(InkAlong(p.image, false, p.top, p.left + 3, p.right - 3), 0.95);     // top axis
    // Beside the plot, left of the labels and title, the paper is blank.
    EXPECT_LT(InkAlong(p.image, true, p.beside, p.top, p.bottom), 0.02);
    EXPECT_LT(InkAlong(p.image, false, p.below, 0, p.image.width() - 1), 0.02);
}

// Titles past ASCII, for a person to look at at the three sizes the system draws them: on a
// sheet (compared with its recording), as a window paints and printed.
TEST(Sheets, PlotTitledInLettersPastAsciiOnASheetOnScreenAndPrinted) {
    DrawSheet(25, 17, "plot-letters.png", [] {
        vgl_set_plot_area(0, 25, 0, 17, 0.3, -0.2, 0);
        DrawLogXPlot(WithLetterTitles({1, {2, 4}}));
    });
    int column = 0;
    DrawOnScreen(WithLetterTitles({7, {3, 2}}), "plot-letters-screen.png", &column);
    const PrintedPlot p = PrintPlot(WithLetterTitles({1, {1, 1}}), "plot-letters-printed");
    ASSERT_FALSE(p.image.isNull());
    EXPECT_GT(InkAlong(p.image, false, p.top, p.left + 3, p.right - 3), 0.95);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
