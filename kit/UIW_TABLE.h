#pragma once

#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_WINDOW.h"

#include <vector>

class UIW_TABLE_RECORD;

/// A table of fixed-size records in one buffer, shown columns records to a row. One record object
/// (the UIW_TABLE_RECORD child) moves over every visible cell: the table sends it ZEV_TABLE_RECORD
/// with the record index as raw code and the record's bytes as data, then paints what its fields
/// show. The current record shows the record object's own fields for editing. Scroll bars
/// (UIW_SCROLL_BAR children with WOF_SUPPORT_OBJECT) and headers (UIW_TABLE_HEADER children) are
/// optional. A scroll action gives ZEV_SCROLL_VERTICAL / ZEV_SCROLL_HORIZONTAL (raw code = the new
/// position) to the table, then to its parent window.
class UIW_TABLE : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A table at (left, top) of width x height cells; records of recordSize bytes, at most
    /// maxRecords. data (records x recordSize bytes) is copied in when given; otherwise the records
    /// start zeroed.
    UIW_TABLE(int left, int top, int width, int height, int columns, int recordSize, int maxRecords,
              const void* data = nullptr, int records = 0, int tableFlags = TBLF_NO_FLAGS,
              int woFlags = WOF_NO_FLAGS, int woAdvancedFlags = WOAF_NO_FLAGS);
    ~UIW_TABLE() override;

    /// Adds ZEV_SCROLL_VERTICAL / ZEV_SCROLL_HORIZONTAL (scroll to raw code) and page keys.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The record object becomes the table's record; headers and scroll bars find their places.
    UI_WINDOW_OBJECT* Add(UI_WINDOW_OBJECT* object) override;
    /// Answers INFO_VERTICAL_SCROLL / INFO_HORIZONTAL_SCROLL and INFO_CLIENT_REGION (the cell
    /// area).
    void* Information(int request, void* data = nullptr) override;

    /// Records per row.
    int Columns() const { return columns_; }
    /// Number of records.
    int RecordCount() const { return records_; }
    /// Maximum number of records.
    int MaxRecords() const { return maxRecords_; }
    /// Record size in bytes.
    int RecordSize() const { return recordSize_; }
    /// The bytes of a record, null out of range.
    void* RecordData(int index);
    /// Sets the number of records (new ones zeroed), at most MaxRecords; answers the count.
    int SetRecordCount(int records);
    /// Inserts a copy of record (recordSize bytes; zeros when null) at index; later records move
    /// back. False when full or the index is outside 0..count.
    bool InsertRecord(int index, const void* record);
    /// Deletes the record at index; later records move forward. False out of range.
    bool DeleteRecord(int index);
    /// Index of the current record, -1 when none.
    int CurrentRecord() const { return current_; }
    /// Makes a record current: what was typed into the record object's fields is taken, the record
    /// object gets ZEV_NOT_CURRENT for the old one, then ZEV_TABLE_RECORD and ZEV_CURRENT for the
    /// new one; the table scrolls to show it, giving ZEV_SCROLL_VERTICAL / ZEV_SCROLL_HORIZONTAL
    /// (raw code = the new position) to itself and its parent when it moves. -1 clears.
    void SetCurrentRecord(int index);
    /// Takes what was typed into the current record's fields and gives the record object
    /// ZEV_NOT_CURRENT for it, without moving (the table loses the user, so nothing typed is lost);
    /// nothing when no record is current.
    void CommitCurrentRecord();
    /// Whole rows the cell area shows (vertical showing / delta), at least 1.
    int VisibleRows() const;
    /// Whole columns the cell area shows (horizontal showing / delta), at least 1.
    int VisibleColumns() const;
    /// Index of the first visible record (first visible row x columns + first visible column).
    int FirstVisibleRecord() const;
    /// The record object, null before one is added.
    UIW_TABLE_RECORD* RecordObject() const { return record_; }
    /// Redraws one record's cell (no event when it is not visible).
    void RedrawRecord(int index);

    /// Vertical scroll state in pixels: current = first visible row x delta; delta = a record's
    /// height.
    UI_SCROLL_INFORMATION vScroll;
    /// Horizontal scroll state in pixels: current = first visible column x delta; delta = a
    /// record's width.
    UI_SCROLL_INFORMATION hScroll;
    /// Table flags (TBLF_*).
    int tableFlags;

  private:
    friend class kit::Internals;
    void CommitRecordFields();
    /// A move the user asks for leaves the current record only when its fields took what was
    /// typed; a refused text keeps the record and tells why.
    bool UserMayLeave();
    void ScrollToRecord(int index);
    int columns_;
    int recordSize_;
    int maxRecords_;
    int records_ = 0;
    int current_ = -1;
    std::vector<unsigned char> data_;
    UIW_TABLE_RECORD* record_ = nullptr;
};
