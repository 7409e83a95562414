#pragma once

#include <memory>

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
