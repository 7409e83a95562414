#include "widgets/ScrolledTextPane.h"

#include <algorithm>

#include "base/Utf8Text.h"
#include "kit/FontTable.h"
#include "kit/UI_EVENT.h"
#include "platform/DeviceContext.h"
#include "widgets/ScrollBarControl.h"

namespace {

// The corner piece as the pane asks for it (corner plus the count-from-bottom bit).
constexpr int kCornerKind = SBF_CORNER | SBF_FROM_BOTTOM;

int RegionWidth(const UI_REGION& r) {
    return r.right - r.left;
}
int RegionHeight(const UI_REGION& r) {
    return r.bottom - r.top;
}

}  // namespace

PaneMeasures MeasureText(UI_WINDOW_OBJECT* pane, int width, int height) {
    PaneMeasures m;
    if (platform::DeviceContext* context = pane->BeginDrawing()) {
        context->SetFont(gFontTable.Get(FNT_FIXED_FONT));
        m.lineHeight = std::max(1, context->GetTextExtent("123").height);
        m.charWidth = std::max(1, context->GetTextExtent("E").width);
        pane->EndDrawing();
    }
    m.textWidth = std::max(0, width);
    m.textHeight = std::max(0, height);
    m.lines = std::max(0, m.textHeight / m.lineHeight - 1);
    m.columns = std::max(0, m.textWidth / m.charWidth - 1);
    return m;
}

void DrawTextRows(UI_WINDOW_OBJECT* pane, EVENT_TYPE ccode, const PaneMeasures& m, int firstLine,
                  std::size_t firstColumn, int columns,
                  const std::function<std::string(int)>& row) {
    platform::DeviceContext* context = pane->BeginDrawing();
    if (context == nullptr) return;
    const platform::Rgb white{255, 255, 255};
    const platform::Rgb black{0, 0, 0};
    const UI_REGION region = pane->TrueRegion();
    if (ccode != CMD_SCROLL_LINE_UP && ccode != CMD_SCROLL_LINE_DOWN)
        context->FillRect(0, 0, RegionWidth(region), RegionHeight(region), white);
    context->SetFont(gFontTable.Get(FNT_FIXED_FONT));
    context->SetTextColor(black);
    context->SetBackgroundColor(white);
    context->SetBackgroundMode(platform::BackgroundMode::Opaque);
    context->SetClipRect(0, 0, m.textWidth, m.textHeight);
    const std::size_t width = static_cast<std::size_t>(std::max(0, columns));
    for (int i = 0; i < m.lines; ++i) {
        // Columns are characters of the fixed font, not bytes: a name with letters beyond ASCII
        // keeps its row lined up with the others, and no letter is cut in two.
        const std::string text =
            base::LeftAligned(base::CharacterSlice(row(i), firstColumn, width), width);
        context->TextOut(0, (firstLine + i) * m.lineHeight, text);
    }
    context->ClearClip();
    pane->EndDrawing();
}

ScrolledTextPane::ScrolledTextPane(int left, int top, int width, int height, int woFlags,
                                   int woAdvancedFlags, int helpContext)
    : UIW_WINDOW(left, top, width, height, woFlags, woAdvancedFlags, helpContext) {
    woStatus |= WOS_OWNERDRAW;
}

void ScrolledTextPane::AddScrollBars(const UI_SCROLL_INFORMATION& horizontal,
                                     const UI_SCROLL_INFORMATION& vertical) {
    lineLength_ = horizontal.maximum;
    horizontal_ = new ScrollBarControl(horizontal, kScrollHorizontal);
    vertical_ = new ScrollBarControl(vertical, kScrollVertical);
    corner_ = new ScrollBarControl(vertical, kCornerKind);
    corner_->woFlags |= WOF_NON_SELECTABLE;
    Add(corner_);
    Add(vertical_);
    Add(horizontal_);
}

int ScrolledTextPane::FirstVisibleRow() const {
    return GetScrollMaximum(vertical_) - GetScrollCurrent(vertical_);
}

int ScrolledTextPane::FirstVisibleColumn() const {
    return GetScrollCurrent(horizontal_);
}

void ScrolledTextPane::TextArea(int& width, int& height) const {
    const UI_REGION view = TrueRegion();
    width = RegionWidth(view) - RegionWidth(vertical_->TrueRegion());
    height = RegionHeight(view) - RegionHeight(horizontal_->TrueRegion());
}

PaneMeasures ScrolledTextPane::Measure() {
    int width = 0;
    int height = 0;
    TextArea(width, height);
    return MeasureText(this, width, height);
}

EVENT_TYPE ScrolledTextPane::Event(const UI_EVENT& event) {
    if (event.type == ZEV_RESIZE) {
        const PaneMeasures m = Measure();
        SetScrollShowing(vertical_, ScrollUnits(m.lines));
        SetScrollShowing(horizontal_, ScrollUnits(m.columns));
        // The bars stop with the last line at the bottom and the end of the longest line at the
        // right: scrolled further, the pane would show nothing but white.
        UI_SCROLL_INFORMATION& rows = vertical_->scroll;
        rows.minimum = std::min(rows.maximum, ScrollUnits(m.lines));
        rows.current = std::max(rows.current, rows.minimum);
        UI_SCROLL_INFORMATION& columns = horizontal_->scroll;
        columns.maximum = ScrollUnits(std::max(0, lineLength_ - m.columns));
        columns.current = std::min(columns.current, columns.maximum);
        for (ScrollBarControl* bar : {corner_, vertical_, horizontal_})
            bar->Information(INFO_CHANGED_FLAGS);
        return UIW_WINDOW::Event(event);
    }
    if (IsScrollCommand(event.type)) {
        DrawItem(event, event.type);
        Scrolled(event);
        return event.type;
    }
    return UIW_WINDOW::Event(event);
}

void ScrolledTextPane::Scrolled(const UI_EVENT& /*event*/) {}
