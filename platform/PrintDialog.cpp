#include "platform/PrintDialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QWidget>

#include "platform/PrinterDeviceImpl.h"

namespace platform {

namespace {

struct OverrideState {
    PrintDialogOverride mode = PrintDialogOverride::None;
    std::string pdfPath;
    int calls = 0;
};

OverrideState& State() {
    static OverrideState state;
    return state;
}

}  // namespace

std::unique_ptr<PrinterDevice> ShowPrintDialog(void* owner, int* dialogResult) {
    int ignored = 0;
    int& result = dialogResult != nullptr ? *dialogResult : ignored;
    result = 0;
    OverrideState& state = State();
    ++state.calls;
    if (state.mode == PrintDialogOverride::Cancel) return nullptr;
    if (state.mode == PrintDialogOverride::PdfFile) {
        std::unique_ptr<PrinterDevice> printer = PrinterDevice::CreatePdf(state.pdfPath);
        if (printer) result = 1;
        return printer;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    // A fresh printer each time, so the dialog always starts from the default printer.
    auto impl = std::make_unique<PrinterDevice::Impl>();
    QPrintDialog dialog(&impl->printer, static_cast<QWidget*>(owner));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    result = 1;
    return std::make_unique<PrinterDevice>(std::move(impl));
}

void SetPrintDialogOverride(PrintDialogOverride mode, const std::string& pdfPath) {
    State().mode = mode;
    State().pdfPath = pdfPath;
}

int PrintDialogCount() {
    return State().calls;
}

}  // namespace platform
