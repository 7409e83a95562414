/*
 * Builds a table header with an empty region and keeps the last UIW_TABLE_RECORD added to it as
 * its record object.
 */
#include "kit/UIW_TABLE_HEADER.h"

#include "kit/ObjectTable.h"
#include "kit/UIW_TABLE_RECORD.h"

UIW_TABLE_HEADER::UIW_TABLE_HEADER(int flags, int objectFlags, int advancedFlags)
    : UIW_WINDOW(0, 0, 0, 0, objectFlags, advancedFlags), headerFlags(flags) {
    objectID = ID_TABLE_HEADER;
}

UI_WINDOW_OBJECT* UIW_TABLE_HEADER::Add(UI_WINDOW_OBJECT* object) {
    if (auto* record = dynamic_cast<UIW_TABLE_RECORD*>(object)) record_ = record;
    return UIW_WINDOW::Add(object);
}
