#pragma once

#include <functional>
#include <string>

#include "widgets/ToolBarWindow.h"

class ColumnTitleView;
class CornerView;
class RecordView;
class RowNumberView;

/// Help context of the data window.
constexpr int kDataWindowHelpContext = 280;

/// An MDI child showing one table of result data (a scratch table of the Storage Path) in the
/// record, title, row-number and corner panes, under buttons to save it as a worksheet or text,
/// print it, copy it to the clipboard, call help and extract columns.
class DataWindow : public ToolBarWindow {
  public:
    /// Builds the window on the table at tablePath for the data object whose descriptor is at
    /// objectPath, in slot (0 to 24) of `gDataWindows`, which the opener fills.
    DataWindow(const std::string& tablePath, const std::string& objectPath, int slot,
               const std::string& title);
    /// Empties the window's entry of `gDataWindows`; the record pane then deletes its table.
    ~DataWindow() override;

    /// Col Xtract; everything else to the tool-bar window.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The save dialog until a name that is not reserved is chosen, then the worksheet or text
    /// export by the chosen filter; a failed export is reported.
    void SaveAs() override;

    RecordView* Records() const { return records_; }
    int Slot() const { return slot_; }

    /// Called when a column extraction has written its table (the opener tells the Output
    /// Manager); passed on to each column extraction dialog.
    std::function<void()> onColumnsExtracted;

  protected:
    PaneOutcome CopyPane() override;
    PaneOutcome PrintPane() override;

  private:
    int slot_;
    std::string objectPath_;
    RecordView* records_ = nullptr;
    ColumnTitleView* title_ = nullptr;
    RowNumberView* rows_ = nullptr;
    CornerView* corner_ = nullptr;
};
