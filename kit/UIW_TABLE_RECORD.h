#pragma once

#include "kit/UIW_WINDOW.h"

/// The record object of a table or header: a small window of one cell whose child fields show one
/// record at a time. It calls its user function with ZEV_TABLE_RECORD, ZEV_CURRENT, ZEV_NOT_CURRENT
/// and ZEV_SELECT.
class UIW_TABLE_RECORD : public UIW_WINDOW {
  public:
    /// A record object of width x height cells.
    UIW_TABLE_RECORD(int width, int height, USER_FUNCTION userFunction = {},
                     int woFlags = WOF_NO_FLAGS, int woAdvancedFlags = WOAF_NO_FLAGS);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The table or header that holds the record, null when none.
    UIW_WINDOW* Table() const { return Parent(); }
    /// Index of the record last shown (the raw code of the last ZEV_TABLE_RECORD).
    int RecordIndex() const { return recordIndex_; }
    /// The bytes of the record last shown.
    void* RecordData() const { return recordData_; }

  private:
    int recordIndex_ = -1;
    void* recordData_ = nullptr;
};
