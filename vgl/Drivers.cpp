/*
 * Implements three drivers as three process-wide Driver objects, one per device number, each
 * reached through its vgl_driverN entry and Driver::Call. A context can be attached early with the
 * set_dc routines. The open validates the parameters, takes a palette, binds the context, saves
 * its state (drivers 1 and 2) and selects colour 1 and a starting pen. The query refreshes the
 * descriptor for the kind and copies it out. Move, draw, colour, palette, locator, width and
 * polygon operations act only while open, with x values in data and y values (or colour percents)
 * in params. The close gives the palette back and restores the context. ToDevice converts page cm
 * to pixels and flips y so that page y grows upward.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/MessageBox.h"
#include "vgl/Device.h"
#include "vgl/Palette.h"

// The three drivers draw on a platform device context in its pixels (origin top left). Driver 1
// works in hundredths of a millimetre with the origin at the lower left, emulated through the
// context's logical resolution; drivers 2 and 3 work in pixels, y measured down from the top.

namespace {

using platform::DeviceContext;
using platform::Rgb;

// Seed values only; each kind's Query overwrites the page and units before copying the descriptor
// out, while driver 1 keeps highest colour 7 for its eight entries.
constexpr double kStaticPageWidth = 25;
constexpr double kStaticPageHeight = 17;
constexpr double kStaticUnitsPerCm = 28;
constexpr int kCapabilities = 3413;
// Percent to byte with truncation: 100 gives 255.99, which becomes 255; 50 gives 127.995, which
// becomes 127.
constexpr double kPercentToByte = 2.5599;
constexpr double kMaxPenWidth = 999;
constexpr double kCmPerInch = 2.54;
constexpr int kHimetricPerCm = 1000;
// Used when a context reports no resolution or is absent.
constexpr int kDefaultLogicalDpi = 96;

constexpr int kDriver1PaletteSize = 8;
constexpr const char* kPaletteCaption = "Debug Window";
constexpr const char* kAllocateFailedText = "Can't allocate palette!";
constexpr const char* kCreateFailedText = "Problem creating palette!";

// NaN and negatives give 0, and values above about 99.6 percent give 255.
std::uint8_t PercentToByte(double percent) {
    const double v = std::clamp(std::isnan(percent) ? 0.0 : percent * kPercentToByte, 0.0, 255.0);
    return static_cast<std::uint8_t>(v);
}

/// The state one driver keeps for the lifetime of the process.
struct Driver {
    // Himetric is driver 1, Pixels is driver 2 and PixelsOwnPage is driver 3, chosen in the
    // instances below.
    enum class Kind { Himetric, Pixels, PixelsOwnPage };
    explicit Driver(Kind k, double identity) : kind(k) {
        desc.identity = identity;
        desc.pageWidth = kStaticPageWidth;
        desc.pageHeight = kStaticPageHeight;
        desc.xUnitsPerCm = kStaticUnitsPerCm;
        desc.yUnitsPerCm = kStaticUnitsPerCm;
        desc.highestColour = 7;
        desc.capabilities = kCapabilities;
        desc.reserved = 1.0;
    }

    Kind kind;
    vgl_device_desc desc;
    DeviceContext* context = nullptr;
    int width = 0;
    int height = 0;
    double xUnitsPerCm = 0;  ///< pixels per cm (driver 1: pixels per cm of its logical units)
    double yUnitsPerCm = 0;
    double pageWidth = 0;
    double pageHeight = 0;
    // colour is a palette index; penWidth is in device pixels.
    int colour = 1;
    int penWidth = 1;
    bool open = false;
    std::unique_ptr<vgl_palette> ownPalette;  ///< driver 1 only; drivers 2 and 3 share theirs
    // The palette the context held before driver 1 selected its own; it is put back at close.
    vgl_palette* replacedPalette = nullptr;
    // Sized once to the largest polygon, so later resizes stay within capacity.
    std::vector<platform::Point> polygon = std::vector<platform::Point>(VGL_MAX_POLYGON_POINTS);

    double LogicalDpi(int cap) const {
        const int dpi = context != nullptr ? context->GetDeviceCaps(cap) : 0;
        return dpi > 0 ? dpi : kDefaultLogicalDpi;
    }

    // Only Himetric derives its units here. Pixels gets them at Query, and PixelsOwnPage gets them
    // from SetOwnPage.
    void SetDc(DeviceContext* dc, int w, int h) {
        context = dc;
        width = w;
        height = h;
        if (kind == Kind::Himetric) {
            // For example, 96 logical dpi / 2.54 gives about 37.8 pixels per cm.
            xUnitsPerCm = LogicalDpi(platform::LOGPIXELSX) / kCmPerInch;
            yUnitsPerCm = LogicalDpi(platform::LOGPIXELSY) / kCmPerInch;
        }
    }

    // Trace for Pixels at 37.8 units per cm and height 600: point (1, 1) maps to x 38 and y 599 -
    // 38 = 561.
    platform::Point ToDevice(double x, double y) const {
        if (kind == Kind::Himetric) {
            // Hundredths of a millimetre first, as the metric mapping mode rounds them.
            const double hx = vgl_round(x * kHimetricPerCm);
            const double hy = vgl_round(y * kHimetricPerCm);
            // Trace for x 1.23456: the first rounding gives 1235 hundredths, then 1235 * 37.8 /
            // 1000 = 46.7, which becomes pixel 47.
            return {vgl_round(hx * xUnitsPerCm / kHimetricPerCm),
                    (height - 1) - vgl_round(hy * yUnitsPerCm / kHimetricPerCm)};
        }
        return {vgl_round(x * xUnitsPerCm), (height - 1) - vgl_round(y * yUnitsPerCm)};
    }

    // Pen and brush share the colour, so polygon fills match the lines.
    void ApplyPen() {
        if (context == nullptr) return;
        const Rgb rgb = vgl_colour_on(context, vgl_palette_colour(static_cast<unsigned>(colour)));
        context->SetPen(rgb, penWidth);
        context->SetBrush(rgb);
    }

    int Open(const vgl_device_params* params) {
        // Failure codes are 3 for driver 1 and 5 for the others, as vgl_open_device documents.
        const int failure = kind == Kind::Himetric ? 3 : 5;
        // A context without pixels, or driver 3 without a page, cannot be drawn on.
        if (params != nullptr && (params->width < 1 || params->height < 1)) return failure;
        // Driver 3 needs at least two pixels each way, because SetOwnPage divides width - 1 by the
        // page; one pixel would give 0 units per cm.
        if (params != nullptr && kind == Kind::PixelsOwnPage &&
            !(params->pageWidth > 0 && params->pageHeight > 0 && params->width > 1 &&
              params->height > 1)) {
            return failure;
        }
        // A palette failure leaves the driver closed and its context unchanged.
        if (!TakePalette(params != nullptr ? params->context : nullptr)) {
            platform::ReportMessage(
                kind == Kind::Himetric ? kAllocateFailedText : kCreateFailedText, kPaletteCaption);
            return failure;
        }
        SetDc(params->context, params->width, params->height);
        if (kind == Kind::PixelsOwnPage) SetOwnPage(params->pageWidth, params->pageHeight);
        // Drivers 1 and 2 save the context state here and Close restores it; driver 3 leaves the
        // context as it is.
        if (kind != Kind::PixelsOwnPage) context->Save();
        colour = 1;
        // Driver 1 starts at 50 hundredths of a mm: at 37.8 units per cm that is 1.89, which
        // becomes 2 pixels. The others start at 1.
        penWidth = kind == Kind::Himetric ? vgl_round(50 * xUnitsPerCm / kHimetricPerCm) : 1;
        ApplyPen();
        open = true;
        return 0;
    }

    // Driver 1 makes its own palette of eight entries; drivers 2 and 3 the shared one.
    bool TakePalette(DeviceContext* dc) {
        if (kind != Kind::Himetric) return vgl_create_palette(dc) != nullptr;
        std::unique_ptr<vgl_palette> palette = vgl_make_palette(kDriver1PaletteSize);
        // The palette returned here is the one being replaced. A null return means the selection
        // failed, and the unique_ptr then frees the new palette.
        replacedPalette = vgl_select_palette(dc, palette.get());
        if (replacedPalette == nullptr) return false;
        ownPalette = std::move(palette);
        return true;
    }

    void GiveBackPalette() {
        if (kind != Kind::Himetric) {
            vgl_release_palette(context);
            return;
        }
        if (replacedPalette != nullptr) vgl_select_palette(context, replacedPalette);
        replacedPalette = nullptr;
        vgl_delete_palette(std::move(ownPalette));
    }

    // percent holds red, green and blue; the fourth byte is 0.
    void SetPaletteEntry(int index, const double* percent) {
        const vgl_palette_entry entry{PercentToByte(percent[0]), PercentToByte(percent[1]),
                                      PercentToByte(percent[2]), 0};
        if (kind != Kind::Himetric) {
            vgl_set_palette_entry(context, index, entry);
        } else if (ownPalette != nullptr && index >= 0 &&
                   index < static_cast<int>(ownPalette->entries.size())) {
            ownPalette->entries[static_cast<std::size_t>(index)] = entry;
        }
        // The pen is reapplied so that further drawing shows the edited current colour.
        if (index == colour) ApplyPen();
    }

    // For example, 800 pixels over 20 cm gives 799 / 20 = 39.95 units per cm, so the page's far
    // edge lands on pixel 799.
    void SetOwnPage(double pw, double ph) {
        pageWidth = pw;
        pageHeight = ph;
        xUnitsPerCm = (width - 1) / pw;
        yUnitsPerCm = (height - 1) / ph;
    }

    // Answers whether the driver is open or not, refreshes the descriptor for the kind, then
    // copies out all eight doubles.
    void Query(double* data) {
        switch (kind) {
            case Kind::Himetric:
                // For example, 800 pixels at 37.8 units per cm gives 799 / 37.8, about 21.1 cm.
                desc.pageWidth = (width - 1) / xUnitsPerCm;
                desc.pageHeight = (height - 1) / yUnitsPerCm;
                desc.xUnitsPerCm = xUnitsPerCm;
                desc.yUnitsPerCm = yUnitsPerCm;
                break;
            case Kind::Pixels: {
                // Driver 2's drawing units are set only here, so ToDevice depends on a query
                // having run; vgl_open_device always queries after opening.
                const vgl_driver2_measures m =
                    context != nullptr
                        ? vgl_driver2_metrics(context->GetDeviceCaps(platform::HORZRES),
                                              context->GetDeviceCaps(platform::VERTRES),
                                              context->GetDeviceCaps(platform::HORZSIZE),
                                              context->GetDeviceCaps(platform::VERTSIZE), width,
                                              height)
                        : vgl_driver2_measures{};
                xUnitsPerCm = m.xUnitsPerCm;
                yUnitsPerCm = m.yUnitsPerCm;
                desc.pageWidth = m.pageWidth;
                desc.pageHeight = m.pageHeight;
                desc.xUnitsPerCm = m.xUnitsPerCm;
                desc.yUnitsPerCm = m.yUnitsPerCm;
                // The colour range follows the shared palette's size.
                desc.highestColour = vgl_palette_size() - 1;
                break;
            }
            case Kind::PixelsOwnPage:
                desc.pageWidth = pageWidth;
                desc.pageHeight = pageHeight;
                desc.xUnitsPerCm = xUnitsPerCm;
                desc.yUnitsPerCm = yUnitsPerCm;
                desc.highestColour = vgl_palette_size() - 1;
                break;
        }
        // Copying eight doubles from identity relies on the descriptor being exactly eight doubles
        // in a row.
        std::copy_n(&desc.identity, 8, data);
    }

    // For example, at 37.8 units per cm a width of 0.1 cm gives 3.78, which becomes 4 pixels;
    // driver 1 gets 100 hundredths, then 100 * 37.8 / 1000 = 3.78, also 4.
    void SetLineWidth(double cm) {
        double w = kind == Kind::Himetric ? kHimetricPerCm * cm : cm * xUnitsPerCm;
        // A negative width or NaN becomes 0, and widths above 999 units are capped before the
        // conversion to pixels.
        if (!(w >= 0)) w = 0;
        if (w > kMaxPenWidth) w = kMaxPenWidth;
        int units = vgl_round(w);
        if (kind == Kind::Himetric) units = vgl_round(units * xUnitsPerCm / kHimetricPerCm);
        penWidth = units;
        ApplyPen();
    }

    // Takes and clears the latch, then converts pixels to cm with y flipped; with no units set it
    // gives 0.
    void Locator(double* data) const {
        int button = 0, x = 0, y = 0;
        vgl_take_locator(&button, &x, &y);
        data[0] = button;
        data[1] = xUnitsPerCm > 0 ? x / xUnitsPerCm : 0;
        data[2] = yUnitsPerCm > 0 ? ((height - 1) - y) / yUnitsPerCm : 0;
    }

    void Close() {
        // A second close, or a close before any open, does nothing.
        if (!open) return;
        GiveBackPalette();
        if (kind != Kind::PixelsOwnPage && context != nullptr) context->Restore();
        open = false;
    }

    // Open and query work even while closed; all other operations need an open driver with a
    // context.
    void Call(int op, double* data, void* params) {
        if (op == VGL_OP_OPEN) {
            data[0] = Open(static_cast<const vgl_device_params*>(params));
            return;
        }
        if (op == VGL_OP_QUERY) {
            Query(data);
            return;
        }
        if (!open || context == nullptr) return;
        const double* ys = static_cast<const double*>(params);
        switch (op) {
            case VGL_OP_MOVE: {
                const platform::Point p = ToDevice(data[0], ys[0]);
                context->MoveTo(p.x, p.y);
                return;
            }
            case VGL_OP_DRAW: {
                const platform::Point p = ToDevice(data[0], ys[0]);
                context->LineTo(p.x, p.y);
                return;
            }
            case VGL_OP_CLOSE:
                Close();
                return;
            case VGL_OP_COLOUR:
                // Only the low 16 bits of the index are kept.
                colour = static_cast<int>(data[0]) & 0xFFFF;
                ApplyPen();
                return;
            case VGL_OP_PALETTE_ENTRY:
                // Indices outside the palette are ignored; percents are held to 0 .. 100.
                SetPaletteEntry(static_cast<int>(data[0]), ys);
                return;
            case VGL_OP_LOCATOR:
                Locator(data);
                return;
            case VGL_OP_LINE_WIDTH:
                SetLineWidth(data[0]);
                return;
            default:
                break;
        }
        // The operation number carries the point count: op 1028 draws 4 points from data[0..3] and
        // ys[0..3]. Counts below 3 or above the maximum are ignored.
        const int n = op - VGL_OP_POLYGON;
        if (n >= 3 && n <= VGL_MAX_POLYGON_POINTS) {
            polygon.resize(n);
            for (int i = 0; i < n; ++i) polygon[i] = ToDevice(data[i], ys[i]);
            context->Polygon(polygon);
        }
    }
};

// The identities 901 to 903 are nonzero, which is what lets vgl_open_device accept a query.
Driver gDriver1(Driver::Kind::Himetric, 901);
Driver gDriver2(Driver::Kind::Pixels, 902);
Driver gDriver3(Driver::Kind::PixelsOwnPage, 903);

}  // namespace

// Trace: 1920 pixels over 508 mm gives 1919 / 50.8, about 37.8 per cm; an 800-pixel window is then
// 799 / 37.8, about 21.1 cm wide.
vgl_driver2_measures vgl_driver2_metrics(int horzres, int vertres, int horzsize, int vertsize,
                                         int width, int height) {
    vgl_driver2_measures m;
    // A device that reports no physical size is taken at the usual 96 pixels per inch.
    const double widthCm =
        horzsize > 0 ? horzsize * 0.1 : horzres * kCmPerInch / kDefaultLogicalDpi;
    const double heightCm =
        vertsize > 0 ? vertsize * 0.1 : vertres * kCmPerInch / kDefaultLogicalDpi;
    // A missing size or a single-pixel device falls back to 96 dpi.
    m.xUnitsPerCm =
        widthCm > 0 && horzres > 1 ? (horzres - 1) / widthCm : kDefaultLogicalDpi / kCmPerInch;
    m.yUnitsPerCm =
        heightCm > 0 && vertres > 1 ? (vertres - 1) / heightCm : kDefaultLogicalDpi / kCmPerInch;
    m.pageWidth = (width - 1) / m.xUnitsPerCm;
    m.pageHeight = (height - 1) / m.yUnitsPerCm;
    return m;
}

void vgl_driver1(int op, double* data, void* params) {
    gDriver1.Call(op, data, params);
}
void vgl_driver2(int op, double* data, void* params) {
    gDriver2.Call(op, data, params);
}
void vgl_driver3(int op, double* data, void* params) {
    gDriver3.Call(op, data, params);
}

void vgl_driver1_set_dc(platform::DeviceContext* context, int width, int height) {
    gDriver1.SetDc(context, width, height);
}
void vgl_driver2_set_dc(platform::DeviceContext* context, int width, int height) {
    gDriver2.SetDc(context, width, height);
}
void vgl_driver3_set_dc(platform::DeviceContext* context, int width, int height, double pageWidth,
                        double pageHeight) {
    gDriver3.SetDc(context, width, height);
    // An invalid page keeps the previous page and units.
    if (pageWidth > 0 && pageHeight > 0 && width > 1 && height > 1) {
        gDriver3.SetOwnPage(pageWidth, pageHeight);
    }
}
