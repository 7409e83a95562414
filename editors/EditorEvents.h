#pragma once

#include "kit/Kit.h"
#include "model/MessageTable.h"

namespace editors {

/// Puts an event of a type at the tail of the queue (nothing before the kit runs).
inline void PutAtTail(EVENT_TYPE type, int rawCode = 0) {
    if (UI_WINDOW_OBJECT::eventManager != nullptr) {
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(type, rawCode), Q_TAIL);
    }
}

}  // namespace editors
