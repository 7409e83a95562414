/*
 * Lets one record object stand for whichever record a table or header shows. ZEV_TABLE_RECORD
 * stores the index and data pointer before calling the user function, so RecordIndex and
 * RecordData answer for the latest record.
 */
#include "kit/UIW_TABLE_RECORD.h"

#include "kit/ObjectTable.h"

UIW_TABLE_RECORD::UIW_TABLE_RECORD(int width, int height, USER_FUNCTION function, int flags,
                                   int advancedFlags)
    : UIW_WINDOW(0, 0, width, height, flags, advancedFlags) {
    objectID = ID_TABLE_RECORD;
    userFunction = std::move(function);
}

EVENT_TYPE UIW_TABLE_RECORD::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_TABLE_RECORD:
            recordIndex_ = event.rawCode;
            // The pointer is kept, not a copy of the bytes.
            recordData_ = event.data;
            UserFunction(event, event.type);
            return event.type;
        case ZEV_CURRENT:
        case ZEV_NOT_CURRENT:
        case ZEV_SELECT:
            return NoteToUser(event);
        default:
            return UIW_WINDOW::Event(event);
    }
}
