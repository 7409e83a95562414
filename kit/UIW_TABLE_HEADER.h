#pragma once

#include "kit/UIW_WINDOW.h"

class UIW_TABLE_RECORD;

/// A header of a table: THF_COLUMN_HEADER above the cells (one record per visible column, raw code
/// = column), THF_ROW_HEADER left of them (raw code = row) or THF_CORNER_HEADER between them (raw
/// code 0). Its one record object (a UIW_TABLE_RECORD child) gets ZEV_TABLE_RECORD for every header
/// cell shown.
class UIW_TABLE_HEADER : public UIW_WINDOW {
  public:
    UIW_TABLE_HEADER(int headerFlags, int woFlags = WOF_NO_FLAGS,
                     int woAdvancedFlags = WOAF_NO_FLAGS);
    UI_WINDOW_OBJECT* Add(UI_WINDOW_OBJECT* object) override;
    /// The record object, null before one is added.
    UIW_TABLE_RECORD* RecordObject() const { return record_; }
    /// Header flags (THF_* plus TBLF_*).
    int headerFlags;

  private:
    UIW_TABLE_RECORD* record_ = nullptr;
};
