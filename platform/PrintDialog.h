#pragma once

#include <memory>
#include <string>

#include "platform/PrinterDevice.h"

namespace platform {

/// What ShowPrintDialog does instead of asking the user (headless runs and tests).
enum class PrintDialogOverride {
    None,     ///< show the dialog
    PdfFile,  ///< answer OK at once with a printer writing the override's PDF file
    Cancel,   ///< answer Cancel at once
};

/// Shows the platform's modal print dialog over owner (the QWidget behind a native handle, or
/// null), starting from the default printer without page ranges or selection. dialogResult
/// (may be null) becomes 1 for OK, 0 when cancelled or failed; returns the chosen printer, null
/// when cancelled.
std::unique_ptr<PrinterDevice> ShowPrintDialog(void* owner, int* dialogResult);

/// Makes every later ShowPrintDialog answer without a dialog: a printer writing pdfPath
/// (PdfFile) or a cancel; PrintDialogOverride::None shows the dialog again.
void SetPrintDialogOverride(PrintDialogOverride mode, const std::string& pdfPath = std::string());

/// Number of ShowPrintDialog calls so far (shown or answered by the override).
int PrintDialogCount();

}  // namespace platform
