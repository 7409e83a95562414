#pragma once

#include <string>

#include "kit/UIW_WINDOW.h"
#include "output/FieldList.h"
#include "tablekit/ScopedTable.h"
#include "widgets/ScrolledTextPane.h"

class ColumnTitleView;
class RowNumberView;

/// Results of `RecordView::Print`.
enum RecordPrintResult : int {
    kRecordsPrinted = 0,
    kRecordPrintFailed = 1,
    kRecordPrintTooWide = 100,
    kRecordPrintNoPrinter = 1000,
};

/// The record pane of a data window: owns one table (opened at construction with a settings
/// structure of its own), draws its records as fixed-width text lines under its scroll bars, and
/// saves, prints and copies them. A scratch table of the Storage Path is deleted with the pane.
class RecordView : public ScrolledTextPane {
  public:
    /// Opens the table at tablePath; objectPath is the data object's descriptor (for the print
    /// header).
    RecordView(int left, int top, int width, int height, const std::string& tablePath,
               const std::string& objectPath, int woFlags);
    /// Closes the table; deletes it when it is a scratch table (temporary name, Storage Path).
    ~RecordView() override;

    /// Draws the visible records as text lines.
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;

    /// True when the table could be opened.
    bool IsOpen() const { return fields_.table != nullptr; }
    /// Why the table could not be opened.
    const std::string& OpenError() const { return openError_; }
    /// 0-based index of the first visible record.
    int FirstVisibleRecord() const { return FirstVisibleRow(); }
    /// 0 copied, 1 the clipboard refused, 2 over the limit.
    int CopyToClipboard();
    /// 0 printed, 1 failed or cancelled, 100 too many columns (before the print dialog when the
    /// record line cannot fit the widest page a printout starts on), 1000 no printer chosen.
    int Print();
    /// The text export; 0, or -1 with the reason.
    int SaveText(const std::string& path, std::string* reason = nullptr);
    /// The worksheet export; 0, or -1 with the reason.
    int SaveWks(const std::string& path, std::string* reason = nullptr);

    const FieldList& Fields() const { return fields_; }
    long RecordCount() const { return recordCount_; }
    const std::string& TablePath() const { return tablePath_; }
    /// The panes that follow this one's scrolling (the data window sets them).
    ColumnTitleView* titlePane = nullptr;
    RowNumberView* rowPane = nullptr;

  private:
    /// The title and row-number panes follow the scroll.
    void Scrolled(const UI_EVENT& event) override;

    tablekit::ScopedTable table_;
    FieldList fields_;
    long recordCount_ = 0;
    std::string tablePath_;
    std::string objectPath_;
    std::string openError_;
};

/// A pane beside the record pane, drawn from its records and redrawn with each scroll command
/// it passes on: the title line and the row numbers.
class RecordFollowerPane : public UIW_WINDOW {
  public:
    RecordFollowerPane(int left, int top, int width, int height, RecordView* records, int woFlags);
    /// Scroll commands redraw the pane; everything else to the kit's window handler.
    EVENT_TYPE Event(const UI_EVENT& event) override;

  protected:
    /// This pane's measures; records gets the record pane's text area measured in this pane.
    PaneMeasures Measure(PaneMeasures& records);

    RecordView* records_;
};

/// The line of field names above the record pane; follows its horizontal scrolling.
class ColumnTitleView : public RecordFollowerPane {
  public:
    using RecordFollowerPane::RecordFollowerPane;
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;
};

/// The record numbers left of the record pane; follows its vertical scrolling.
class RowNumberView : public RecordFollowerPane {
  public:
    using RecordFollowerPane::RecordFollowerPane;
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;
};

/// The corner between the title line and the row numbers: only the fill.
class CornerView : public UIW_WINDOW {
  public:
    CornerView(int left, int top, int width, int height, int woFlags);
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;
};
