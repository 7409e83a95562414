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

}  // namespace

TextFileView::TextFileView(int column, int row, int width, int height, const std::string& fileName,
                           int woFlags, int woAdvancedFlags, int helpContext)
    : ScrolledTextPane(column, row, width, height, woFlags, woAdvancedFlags, helpContext),
      lines_(fileName) {
    const int lineCount = lines_.LineCount();
    AddScrollBars(
        ScrollState(0, 0, lines_.LongestLine(),
                    width * kHorizontalShowingNumerator / kHorizontalShowingDenominator, 1),
        ScrollState(lineCount, 0, lineCount,
                    height * kVerticalShowingNumerator / kVerticalShowingDenominator, 1));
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

EVENT_TYPE TextFileView::DrawItem(const UI_EVENT& /*event*/, EVENT_TYPE ccode) {
    const PaneMeasures m = Measure();
    const int first = FirstVisibleLine();
    DrawTextRows(this, ccode, m, 0, static_cast<std::size_t>(std::max(0, FirstVisibleColumn())),
                 m.columns, [&](int r) { return lines_.Row(first + r); });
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
