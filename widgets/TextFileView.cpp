#include "widgets/TextFileView.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "kit/FontTable.h"
#include "kit/UI_EVENT.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "platform/DeviceContext.h"
#include "platform/FileSystem.h"
#include "platform/PrinterDevice.h"
#include "widgets/PrinterSupport.h"
#include "widgets/ScrollBarControl.h"
#include "widgets/TextClipboard.h"

namespace {

constexpr int kViewSlots = 25;
// The corner piece as the pane asks for it (corner plus the count-from-bottom bit).
constexpr int kCornerKind = 9;
constexpr int kPrintIndentChars = 10;
constexpr int kPrintMarginChars = 20;
constexpr double kPrintFontAspect = 2.5;
constexpr int kPrintFontWeight = 700;
constexpr int kPrintFallbackHeight = 50;
constexpr int kPrintFallbackWidth = 30;
constexpr int kPrintRowsKeptFree = 5;
constexpr int kHorizontalShowingNumerator = 7;
constexpr int kHorizontalShowingDenominator = 8;
constexpr int kVerticalShowingNumerator = 23;
constexpr int kVerticalShowingDenominator = 13;

int RegionWidth(const UI_REGION& r) {
    return r.right - r.left;
}
int RegionHeight(const UI_REGION& r) {
    return r.bottom - r.top;
}

}  // namespace

TextFileView::TextFileView(int column, int row, int width, int height, const std::string& fileName,
                           int woFlags, int woAdvancedFlags, int helpContext)
    : UIW_WINDOW(column, row, width, height, woFlags, woAdvancedFlags, helpContext),
      lines_(fileName) {
    woStatus |= WOS_OWNERDRAW;
    const int lineCount = lines_.LineCount();
    horizontal_ = new ScrollBarControl(
        ScrollState(0, 0, lines_.LongestLine(),
                    width * kHorizontalShowingNumerator / kHorizontalShowingDenominator, 1),
        kScrollHorizontal);
    const UI_SCROLL_INFORMATION verticalState =
        ScrollState(lineCount, 0, lineCount,
                    height * kVerticalShowingNumerator / kVerticalShowingDenominator, 1);
    vertical_ = new ScrollBarControl(verticalState, kScrollVertical);
    corner_ = new ScrollBarControl(verticalState, kCornerKind);
    corner_->woFlags |= WOF_NON_SELECTABLE;
    Add(corner_);
    Add(vertical_);
    Add(horizontal_);
}

TextFileView::~TextFileView() {
    if (slot < 0 || slot >= kViewSlots || gTempReportNames[slot][0] == '\0') return;
    const std::string report =
        JoinDirectoryAndName(gRunConfiguration.storagePath, gTempReportNames[slot]);
    if (platform::FileExists(report)) {
        platform::SetReadOnly(report, false);
        platform::RemoveFile(report);
    }
}

int TextFileView::FirstVisibleLine() const {
    return GetScrollMaximum(vertical_) - GetScrollCurrent(vertical_);
}

int TextFileView::FirstVisibleColumn() const {
    return GetScrollCurrent(horizontal_);
}

TextFileView::Measures TextFileView::Measure() {
    Measures m;
    const platform::FontSpec& font = gFontTable.Get(FNT_FIXED_FONT);
    platform::DeviceContext* context = BeginDrawing();
    if (context != nullptr) {
        context->SetFont(font);
        m.lineHeight = std::max(1, context->GetTextExtent("123").height);
        m.charWidth = std::max(1, context->GetTextExtent("E").width);
        EndDrawing();
    }
    const UI_REGION view = TrueRegion();
    m.textWidth = RegionWidth(view) - RegionWidth(vertical_->TrueRegion());
    m.textHeight = RegionHeight(view) - RegionHeight(horizontal_->TrueRegion());
    m.visibleColumns = std::max(0, m.textWidth / m.charWidth - 1);
    m.visibleLines = std::max(0, m.textHeight / m.lineHeight - 1);
    return m;
}

EVENT_TYPE TextFileView::Event(const UI_EVENT& event) {
    if (event.type == ZEV_RESIZE) {
        const Measures m = Measure();
        SetScrollShowing(vertical_, ScrollUnits(m.visibleLines));
        SetScrollShowing(horizontal_, ScrollUnits(m.visibleColumns));
        for (ScrollBarControl* bar : {corner_, vertical_, horizontal_})
            bar->Information(INFO_CHANGED_FLAGS);
        return UIW_WINDOW::Event(event);
    }
    if (IsScrollCommand(event.type)) {
        DrawItem(event, event.type);
        return event.type;
    }
    return UIW_WINDOW::Event(event);
}

EVENT_TYPE TextFileView::DrawItem(const UI_EVENT& /*event*/, EVENT_TYPE ccode) {
    const Measures m = Measure();
    platform::DeviceContext* context = BeginDrawing();
    if (context == nullptr) return 1;
    const platform::Rgb white{255, 255, 255};
    const platform::Rgb black{0, 0, 0};
    // A one-line scroll repaints every row padded with blanks, so the old text needs no fill.
    if (ccode != CMD_SCROLL_LINE_UP && ccode != CMD_SCROLL_LINE_DOWN)
        context->FillRect(0, 0, m.textWidth, m.textHeight, white);
    context->SetFont(gFontTable.Get(FNT_FIXED_FONT));
    context->SetTextColor(black);
    context->SetBackgroundColor(white);
    context->SetBackgroundMode(platform::BackgroundMode::Opaque);
    context->SetClipRect(0, 0, m.textWidth, m.textHeight);
    const int first = FirstVisibleLine();
    const std::size_t column = static_cast<std::size_t>(std::max(0, FirstVisibleColumn()));
    for (int r = 0; r < m.visibleLines; ++r) {
        const std::string row = lines_.Row(first + r);
        const std::string shown =
            column < row.size() ? row.substr(column, static_cast<std::size_t>(m.visibleColumns))
                                : std::string();
        context->TextOut(0, r * m.lineHeight, shown);
    }
    context->ClearClip();
    EndDrawing();
    return 1;
}

int TextFileView::SaveCopy(const std::string& path, std::string* reason) {
    return lines_.SaveCopy(path, reason);
}

int TextFileView::CopyToClipboard() {
    std::string text;
    const int result = lines_.BuildClipboardText(text);
    if (result != kClipboardCopied) return result;
    return PutTextOnClipboard(text) ? kClipboardCopied : kClipboardNoMemory;
}

int TextFileView::Print() {
    int dialogResult = 0;
    std::unique_ptr<platform::PrinterDevice> printer = GetPrinterDC(this, &dialogResult);
    if (dialogResult == 0 || printer == nullptr) return kTextPrintCancelled;
    const int pageWidth = printer->Width();
    const int pageHeight = printer->Height();

    platform::FontSpec font;
    font.width = pageWidth / (lines_.LongestLine() + kPrintMarginChars);
    font.height = static_cast<int>(font.width * kPrintFontAspect);
    font.weight = kPrintFontWeight;
    font.fixedPitch = true;
    const bool printed = PrintTextDocument(
        this, *printer, font, PrintCell{kPrintFallbackHeight, kPrintFallbackWidth},
        kPrintIndentChars,
        [&](const PrintCell& cell, const PrintRow& row, const PrintPageEnd& pageEnd) {
            const int charsPerLine = pageWidth / cell.charWidth;
            const int rowsPerPage = pageHeight / cell.lineHeight - kPrintRowsKeptFree;
            LayOutTextPages(lines_, charsPerLine - kPrintIndentChars, rowsPerPage, row, pageEnd);
        });
    return printed ? 0 : 1;
}
