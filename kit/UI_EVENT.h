#pragma once

#include "kit/EventCodes.h"
#include "kit/RawMessage.h"

/// A rectangle in pixels, inclusive edges (right = left + width - 1).
struct UI_REGION {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    /// Width in pixels (0 for an empty region).
    int Width() const { return right >= left ? right - left + 1 : 0; }
    /// Height in pixels (0 for an empty region).
    int Height() const { return bottom >= top ? bottom - top + 1 : 0; }
    /// True when the point lies inside.
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool operator==(const UI_REGION&) const = default;
};

/// One event of the kit's queue, or one sent directly to a handler.
struct UI_EVENT {
    /// The event's type: kit code, system command or device state.
    EVENT_TYPE type = 0;
    /// Data carried with the event (a row, a cell index, a target type, a key code).
    int rawCode = 0;
    /// Data pointer (the cell bytes with ZEV_TABLE_RECORD); never owned.
    void* data = nullptr;
    /// Region in pixels (with ZEV_REDRAW_ACTIVE / ZEV_REDRAW_INACTIVE and to DrawItem).
    UI_REGION region{};
    /// The platform message with ZEV_RAW_MESSAGE.
    RawMessage message{};

    UI_EVENT() = default;
    /// An event of the given type and raw code.
    explicit UI_EVENT(EVENT_TYPE eventType, int code = 0) : type(eventType), rawCode(code) {}
    /// A raw platform message event.
    static UI_EVENT Raw(int message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
        UI_EVENT event(ZEV_RAW_MESSAGE);
        event.message = RawMessage{message, wParam, lParam};
        return event;
    }
};
