#include "widgets/PrinterSupport.h"

#include "kit/UI_WINDOW_OBJECT.h"
#include "platform/PrintAbortDialog.h"
#include "platform/PrintDialog.h"

int gPrintAborted = 0;
platform::PrintAbortDialog* gPrintAbortDialog = nullptr;

namespace {

constexpr const char* kCancelDialogTitle = "TAVRIX+";

void* NativeOf(UI_WINDOW_OBJECT* window) {
    return window != nullptr ? window->NativeHandle() : nullptr;
}

}  // namespace

std::unique_ptr<platform::PrinterDevice> GetPrinterDC(UI_WINDOW_OBJECT* owner, int* dialogResult) {
    return platform::ShowPrintDialog(NativeOf(owner), dialogResult);
}

int AbortProc(platform::PrinterDevice* /*device*/, int /*error*/) {
    if (gPrintAborted == 0) platform::PumpPlatformMessages();
    return gPrintAborted == 0 ? 1 : 0;
}

int PrintAbortDialogProc(platform::PrintAbortDialog* dialog, int message, int /*wParam*/,
                         long /*lParam*/) {
    switch (message) {
        case platform::PrintAbortDialog::kInitDialog:
            dialog->SetTitle(kCancelDialogTitle);
            dialog->EnableSystemClose(false);
            return 1;
        case platform::PrintAbortDialog::kCommand:
            gPrintAborted = 1;
            platform::EnableNativeWindow(dialog->Owner(), true);
            dialog->Destroy();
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
    if (gPrintAborted != 0) return;
    platform::EnableNativeWindow(NativeOf(owner), true);
    if (gPrintAbortDialog != nullptr) {
        gPrintAbortDialog->Destroy();
        gPrintAbortDialog = nullptr;
    }
}
