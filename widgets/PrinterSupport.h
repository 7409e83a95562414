#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/DeviceContext.h"
#include "platform/PrinterDevice.h"

class UI_WINDOW_OBJECT;
namespace platform {
class PrintAbortDialog;
}

/// 1 once the user has cancelled the printout in progress; each printout clears it first.
extern int gPrintAborted;
/// The "PrintDlgBox" cancel dialog of the printout in progress; null when there is none.
extern platform::PrintAbortDialog* gPrintAbortDialog;

/// Shows the print dialog over owner (may be null), starting from the default printer each
/// time; dialogResult (may be null) becomes 0 when it was cancelled or failed. Returns the
/// printer device, null when cancelled.
std::unique_ptr<platform::PrinterDevice> GetPrinterDC(UI_WINDOW_OBJECT* owner, int* dialogResult);

/// The abort procedure of every printout: while no cancel has come, handles the waiting
/// messages (the cancel dialog's among them); 1 to go on printing, 0 once cancelled.
int AbortProc(platform::PrinterDevice* device, int error);

/// The dialog procedure of "PrintDlgBox": on building, the title "TAVRIX+" and a greyed Close;
/// on any command, gPrintAborted := 1, the owner enabled again, the dialog destroyed and
/// gPrintAbortDialog cleared. 1 when handled, 0 otherwise.
int PrintAbortDialogProc(platform::PrintAbortDialog* dialog, int message, int wParam, long lParam);

/// The start of a printout after GetPrinterDC: disables owner, clears gPrintAborted and opens
/// "PrintDlgBox" over it into gPrintAbortDialog.
void OpenPrintAbortDialog(UI_WINDOW_OBJECT* owner);

/// The end of a printout: unless it was cancelled, enables owner again and destroys the dialog.
void ClosePrintAbortDialog(UI_WINDOW_OBJECT* owner);

/// The character cell of a printout's font.
struct PrintCell {
    int lineHeight = 1;
    int charWidth = 1;
};
/// Prints one piece of text on the current page, at a row (from 0) of the printout's cells.
using PrintRow = std::function<void(int row, const std::string& text)>;
/// Ends a page (last: the document's final page); false stops the printout.
using PrintPageEnd = std::function<bool(bool last)>;
/// Lays a document out, given its character cell, through its rows and page ends.
using PrintLayout =
    std::function<void(const PrintCell& cell, const PrintRow& row, const PrintPageEnd& pageEnd)>;

/// One printout of text in font on printer: the cancel dialog over owner, the abort procedure,
/// the document started, the cell measured (fallback for a zero metric), rows printed indentChars
/// cells from the left edge, each later page started with the font selected again, the document
/// ended. True when it printed whole; false when it failed or was cancelled.
bool PrintTextDocument(UI_WINDOW_OBJECT* owner, platform::PrinterDevice& printer,
                       const platform::FontSpec& font, const PrintCell& fallback, int indentChars,
                       const PrintLayout& layOut);
