#pragma once

#include <string>

#include "model/Commands.h"
#include "widgets/ToolBarWindow.h"

class TextFileView;

/// Help context of the text window.
constexpr int kTextWindowHelpContext = 230;
/// Slot of the run-log window, which has no entry in `gTextWindows`.
constexpr int kRunLogSlot = -1;

/// An MDI child showing one text file, with buttons to save a copy, print it, copy it to the
/// clipboard and call help. Windows of consecutive slots step one row down and one column left
/// from the top right corner.
class TextWindow : public ToolBarWindow {
  public:
    /// Builds the window on fileName for a slot (0 to 24, or -1 for the run log); the opener
    /// stores it in its slot and adds it to the main frame.
    TextWindow(const std::string& fileName, int slot, const std::string& title);
    /// Clears the window's entry: `gRunLogWindow` for slot -1, else its `gTextWindows` slot.
    ~TextWindow() override;

    /// The Save dialog until a name that is not reserved is chosen, then the copy; a copy that
    /// cannot be written is reported.
    void SaveAs() override;

    /// The pane.
    TextFileView* View() const { return view_; }
    /// The window's slot.
    int Slot() const { return slot_; }

  protected:
    PaneOutcome CopyPane() override;
    PaneOutcome PrintPane() override;

  private:
    int slot_;
    TextFileView* view_ = nullptr;
};
