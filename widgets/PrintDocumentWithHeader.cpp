/*
 * Prints one page with a two-line header on a printer chosen in the print dialog. The abort dialog
 * opens before the document starts and closes after it ends, so the user can cancel while
 * AbortProc pumps messages. The header and then the printable's page are drawn within one saved
 * and restored context state.
 */
#include "widgets/PrintDocumentWithHeader.h"

#include <string>

#include "base/Utf8Text.h"
#include "kit/UI_APPLICATION.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"
#include "widgets/Printable.h"
#include "widgets/PrinterSupport.h"

namespace {

constexpr std::size_t kHeaderLineMax = 80;
constexpr int kHeaderIndent = 5;
constexpr int kFallbackLineHeight = 50;
constexpr int kFallbackCharWidth = 30;
constexpr const char* kDocumentName = "TAVRIX: Printing";
// The header's size on paper, whatever the printer's resolution: a font of fixed pixels would
// come out 3 points high at 300 dots per inch and under 1 point at 1200.
constexpr int kHeaderPoints = 10;
constexpr int kPointsPerInch = 72;

UI_WINDOW_OBJECT* MainWindow() {
    UI_APPLICATION* application = UI_APPLICATION::Current();
    if (application == nullptr || application->windowManager == nullptr) return nullptr;
    return application->windowManager->MainWindow();
}

// Trailing CR and LF are dropped and the first 80 characters kept; a null line prints as empty.
std::string HeaderText(const char* line) {
    std::string text = line != nullptr ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return base::CharacterSlice(text, 0, kHeaderLineMax);
}

}  // namespace

void PrintHeaderLines(Printable* /*printable*/, platform::DeviceContext* printerContext,
                      const char* line1, const char* line2) {
    if (printerContext == nullptr) return;
    platform::FontSpec font;
    // Points become device pixels with rounding: 10 points at 300 dots per inch is (3000 + 36) /
    // 72 = 42. A resolution of 0 or less keeps the font's own height.
    const int dotsPerInch = printerContext->GetDeviceCaps(platform::LOGPIXELSY);
    if (dotsPerInch > 0)
        font.height = (kHeaderPoints * dotsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    printerContext->SetFont(font);
    const platform::TextMetrics metrics = printerContext->GetTextMetrics();
    // Zero metrics fall back to fixed sizes, so the lines still get a position.
    const int lineHeight = metrics.height != 0 ? metrics.height : kFallbackLineHeight;
    const int charWidth =
        metrics.averageCharWidth != 0 ? metrics.averageCharWidth : kFallbackCharWidth;
    const char* lines[2] = {line1, line2};
    for (int k = 0; k < 2; ++k)
        printerContext->TextOut(kHeaderIndent * charWidth, k * lineHeight, HeaderText(lines[k]));
}

int PrintDocumentWithHeader(Printable* printable, const char* line1, const char* line2,
                            UI_WINDOW_OBJECT* owner) {
    if (owner == nullptr) owner = MainWindow();
    int dialogResult = 0;
    std::unique_ptr<platform::PrinterDevice> printer = GetPrinterDC(owner, &dialogResult);
    // The function returns before any dialog is opened, so there is nothing to close.
    if (dialogResult == 0 || printer == nullptr) return kPrintDialogCancelled;

    OpenPrintAbortDialog(owner);
    printer->SetAbortProc(AbortProc);
    bool failed = printer->StartDoc(kDocumentName) <= 0;
    if (!failed) {
        platform::DeviceContext* context = printer->Context();
        if (context != nullptr) {
            context->Save();
            PrintHeaderLines(printable, context, line1, line2);
            // Without a context nothing is drawn, but the page and document are still ended below.
            if (printable != nullptr) printable->PrintPage(context);
            context->Restore();
        }
        // A page or document that does not end is reported too, so that no failed printout
        // passes for a finished one.
        failed = printer->NewFrame() <= 0 || printer->EndDoc() <= 0;
    }
    const bool aborted = gPrintAborted != 0;
    ClosePrintAbortDialog(owner);
    // A failed document and a user cancel both give 1, apart from the 1000 of a cancelled dialog.
    return failed || aborted ? 1 : 0;
}
