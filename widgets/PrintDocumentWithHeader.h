#pragma once

class Printable;
class UI_WINDOW_OBJECT;

namespace platform {
class DeviceContext;
}

/// Result of `PrintDocumentWithHeader` when the print dialog was cancelled or gave no printer.
constexpr int kPrintDialogCancelled = 1000;

/// Prints one page on a printer the user picks: the two header lines in the printer's default
/// font, then whatever the printable draws. The print and cancel dialogs are owned by owner, which
/// is disabled while the page prints (null: the main window). Returns 1000 when the print dialog
/// was cancelled, non-zero when the document could not be started or finished or the user
/// cancelled printing, 0 after a complete page.
int PrintDocumentWithHeader(Printable* printable, const char* line1, const char* line2,
                            UI_WINDOW_OBJECT* owner = nullptr);

/// Prints the two header lines in the device's default family at 10 points (by the device's
/// resolution): each without its line end, at most its first 80 characters, 5 character widths
/// from the left, one line height apart.
void PrintHeaderLines(Printable* printable, platform::DeviceContext* printerContext,
                      const char* line1, const char* line2);
