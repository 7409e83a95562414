#include "widgets/ColorPanel.h"

#include "kit/Palette.h"
#include "platform/DeviceContext.h"

namespace {

constexpr int kPanelFlags = WOF_NON_SELECTABLE | WOF_MINICELL;

}  // namespace

ColorPanel::ColorPanel(int left, int top, int width, int height, int fill, int outline, int border)
    : UIW_WINDOW(left, top, width, height, kPanelFlags, WOAF_NO_FLAGS),
      borderWidth(border),
      fillColour(fill),
      outlineColour(outline) {
    woStatus |= WOS_OWNERDRAW;
    UI_PALETTE palette;
    palette.fillCharacter = ' ';
    palette.pattern = 1;
    palette.foreground = outlineColour;
    palette.background = fillColour;
    SetPalette(palette);
}

EVENT_TYPE ColorPanel::DrawItem(const UI_EVENT& event, EVENT_TYPE /*ccode*/) {
    platform::DeviceContext* context = BeginDrawing();
    if (context == nullptr) return 1;
    Paint(*context, event.region);
    EndDrawing();
    return 1;
}

void ColorPanel::Paint(platform::DeviceContext& context, const UI_REGION& r) const {
    context.SetPen(KitColourRgb(outlineColour), borderWidth);
    context.SetBrush(KitColourRgb(fillColour));
    context.Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
}
