#include "widgets/ProgressBar.h"

#include "kit/FontTable.h"
#include "kit/Palette.h"
#include "platform/DeviceContext.h"

namespace {

constexpr int kScaleFont = FNT_SMALL_FONT;

int TextHeight(platform::DeviceContext& context) {
    context.SetFont(gFontTable.Get(kScaleFont));
    return context.GetTextMetrics().height;
}

}  // namespace

ProgressBar::ProgressBar(int left, int top, int width, int height, int woFlags)
    : UIW_WINDOW(left, top, width, height, woFlags) {
    woStatus |= WOS_OWNERDRAW;
}

EVENT_TYPE ProgressBar::DrawItem(const UI_EVENT& event, EVENT_TYPE /*ccode*/) {
    platform::DeviceContext* context = BeginDrawing();
    if (context == nullptr) return 1;
    Paint(*context, event.region);
    EndDrawing();
    return 1;
}

void ProgressBar::Redraw() {
    platform::DeviceContext* context = BeginDrawing();
    if (context == nullptr) return;
    const UI_REGION region = TrueRegion();
    PaintBar(*context, UI_REGION{0, 0, region.Width() - 1, region.Height() - 1});
    EndDrawing();
}

void ProgressBar::Paint(platform::DeviceContext& context, const UI_REGION& r) const {
    const platform::Rgb black = KitColourRgb(CLR_BLACK);
    const platform::Rgb white = KitColourRgb(CLR_WHITE);
    context.FillRect(r.left, r.top, r.right + 1, r.bottom + 1, white);
    const int h = TextHeight(context);
    const int w0 = context.GetTextExtent("0").width;
    const int w100 = context.GetTextExtent("100").width;
    context.SetTextColor(black);
    context.SetBackgroundMode(platform::BackgroundMode::Transparent);
    context.TextOut(r.left + w0, r.bottom - h, "0");
    context.TextOut(r.right - w100, r.bottom - h, "100");
    PaintBar(context, r);
    const int base = r.bottom - 2 * h;
    context.SetPen(black, 1);
    context.Line(r.left, base, r.right, base);
    for (int x : {r.left, r.right, (r.left + r.right) / 2}) context.Line(x, r.bottom - h, x, base);
}

void ProgressBar::PaintBar(platform::DeviceContext& context, const UI_REGION& r) const {
    const int h = TextHeight(context);
    // The right edge is cut to a whole pixel, never rounded past the percent.
    const int right = r.left + static_cast<int>((r.right - r.left) * percent / 100.0);
    context.SetPen(KitColourRgb(CLR_WHITE), 1);
    context.SetBrush(KitColourRgb(CLR_BLUE));
    context.Rectangle(r.left, r.top, right, r.bottom - 2 * h);
}
