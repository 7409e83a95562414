/*
 * Runs printing under a modeless cancel dialog. gPrintAborted and gPrintAbortDialog are shared
 * here. OpenPrintAbortDialog disables the owner, clears the flag and creates the dialog before a
 * document starts. AbortProc pumps messages during printing so the dialog's command can set the
 * flag. ClosePrintAbortDialog undoes the opening unless the dialog already did; PrintTextDocument
 * keeps this order around a whole multi-page document.
 */
#include "widgets/PrinterSupport.h"

#include "kit/UI_WINDOW_OBJECT.h"
#include "platform/PrintAbortDialog.h"
#include "platform/PrintDialog.h"

int gPrintAborted = 0;
platform::PrintAbortDialog* gPrintAbortDialog = nullptr;

namespace {

constexpr const char* kCancelDialogTitle = "TAVRIX+";
constexpr const char* kPrintDocumentName = "TAVRIX: Printing";

void* NativeOf(UI_WINDOW_OBJECT* window) {
    return window != nullptr ? window->NativeHandle() : nullptr;
}

}  // namespace

std::unique_ptr<platform::PrinterDevice> GetPrinterDC(UI_WINDOW_OBJECT* owner, int* dialogResult) {
    return platform::ShowPrintDialog(NativeOf(owner), dialogResult);
}

int AbortProc(platform::PrinterDevice* /*device*/, int /*error*/) {
    // Answering 0 asks the printer to stop, 1 to go on; messages are pumped only while not
    // aborted.
    if (gPrintAborted == 0) platform::PumpPlatformMessages();
    return gPrintAborted == 0 ? 1 : 0;
}

int PrintAbortDialogProc(platform::PrintAbortDialog* dialog, int message, int /*wParam*/,
                         long /*lParam*/) {
    switch (message) {
        case platform::PrintAbortDialog::kInitDialog:
            dialog->SetTitle(kCancelDialogTitle);
            // With the system close disabled, the dialog's command is how the user cancels.
            dialog->EnableSystemClose(false);
            return 1;
        case platform::PrintAbortDialog::kCommand:
            gPrintAborted = 1;
            platform::EnableNativeWindow(dialog->Owner(), true);
            dialog->Destroy();
            // The global is cleared only if it still points at this dialog.
            if (gPrintAbortDialog == dialog) gPrintAbortDialog = nullptr;
            return 1;
        default:
            return 0;
    }
}

void OpenPrintAbortDialog(UI_WINDOW_OBJECT* owner) {
    platform::EnableNativeWindow(NativeOf(owner), false);
    gPrintAborted = 0;
    gPrintAbortDialog = platform::PrintAbortDialog::Create(NativeOf(owner), PrintAbortDialogProc);
}

void ClosePrintAbortDialog(UI_WINDOW_OBJECT* owner) {
    // After a cancel, the command case has already re-enabled the dialog's owner and destroyed the
    // dialog.
    if (gPrintAborted != 0) return;
    platform::EnableNativeWindow(NativeOf(owner), true);
    if (gPrintAbortDialog != nullptr) {
        gPrintAbortDialog->Destroy();
        gPrintAbortDialog = nullptr;
    }
}

bool PrintTextDocument(UI_WINDOW_OBJECT* owner, platform::PrinterDevice& printer,
                       const platform::FontSpec& font, const PrintCell& fallback, int indentChars,
                       const PrintLayout& layOut) {
    OpenPrintAbortDialog(owner);
    printer.SetAbortProc(AbortProc);
    bool failed = printer.StartDoc(kPrintDocumentName) <= 0;
    // A failed start or a missing context skips the layout and EndDoc.
    platform::DeviceContext* context = failed ? nullptr : printer.Context();
    if (context == nullptr) failed = true;
    if (!failed) {
        context->SetFont(font);
        const platform::TextMetrics metrics = context->GetTextMetrics();
        PrintCell cell;
        cell.lineHeight = metrics.height > 0 ? metrics.height : fallback.lineHeight;
        cell.charWidth =
            metrics.averageCharWidth > 0 ? metrics.averageCharWidth : fallback.charWidth;
        // layOut gets the measured cell, a draw callback and a page callback. Row 3, with 40-unit
        // lines and 20-unit characters indented 5, lands at (100, 120).
        layOut(
            cell,
            [&](int row, const std::string& text) {
                if (context != nullptr)
                    context->TextOut(indentChars * cell.charWidth, row * cell.lineHeight, text);
            },
            [&](bool last) {
                // NewFrame ends the page. On the last page or a failure the callback records any
                // failure and returns whether NewFrame succeeded; otherwise it starts the next
                // page and reselects the font on that page's context.
                const int result = printer.NewFrame();
                if (last || result <= 0) {
                    failed = failed || result <= 0;
                    return result > 0;
                }
                printer.StartPage();
                context = printer.Context();
                if (context != nullptr) context->SetFont(font);
                return true;
            });
        if (!failed && printer.EndDoc() <= 0) failed = true;
    }
    const bool aborted = gPrintAborted != 0;
    ClosePrintAbortDialog(owner);
    // The result is true only when every step succeeded and the user did not cancel.
    return !failed && !aborted;
}
