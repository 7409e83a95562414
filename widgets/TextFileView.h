#pragma once

#include <string>

#include "widgets/ScrolledTextPane.h"
#include "widgets/TextFileViewLines.h"

/// Result of `TextFileView::Print` when the print dialog was cancelled.
constexpr int kTextPrintCancelled = 1000;

/// The pane of a text window: draws the rows of a text file that its scroll bars select, one
/// seek and one read per row, in the fixed-pitch font; saves, prints and copies the file.
class TextFileView : public ScrolledTextPane {
  public:
    /// Opens, counts and indexes fileName and builds the corner, vertical and horizontal bars.
    TextFileView(int column, int row, int width, int height, const std::string& fileName,
                 int woFlags, int woAdvancedFlags, int helpContext);
    /// Closes the file; for a window of slots 0 to 24 deletes that slot's scratch report file.
    ~TextFileView() override;

    /// Draws the visible rows (without the background fill for a one-line scroll).
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;

    /// Copies the viewed file to path; 0, or -1 when it cannot be written (why, in reason).
    int SaveCopy(const std::string& path, std::string* reason = nullptr);
    /// Prints the file: 1000 when the print dialog is cancelled, 0 after a complete printout,
    /// 1 after a failure or an abort.
    int Print();
    /// Copies the file to the clipboard as text: 0 copied, 1 no memory, 2 over 100000 bytes.
    int CopyToClipboard();

    /// The first line the view shows (vertical maximum - vertical current).
    int FirstVisibleLine() const { return FirstVisibleRow(); }
    /// The file's lines.
    const TextFileViewLines& Lines() const { return lines_; }

    /// The slot of the text window that holds the view (-1 for the run log).
    int slot = -1;

  private:
    TextFileViewLines lines_;
};
