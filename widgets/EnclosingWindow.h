#pragma once

#include "kit/EventCodes.h"
#include "kit/UIW_WINDOW.h"

// What the user functions of a window's controls share: they find their window through their
// parents and act only on the codes that mean a choice or a confirmed entry.

/// The nearest window of type W that holds object (object itself included), or null.
template <class W>
W* EnclosingWindow(UI_WINDOW_OBJECT* object) {
    for (UI_WINDOW_OBJECT* up = object; up != nullptr; up = up->Parent())
        if (auto* window = dynamic_cast<W*>(up)) return window;
    return nullptr;
}

/// A choice of a list item, radio button or check box: select or end select.
inline bool IsChoiceCode(EVENT_TYPE ccode) {
    return ccode == ZEV_SELECT || ccode == ZEV_END_SELECT;
}

/// A field's value confirmed (select) or left (not current).
inline bool IsEntryCode(EVENT_TYPE ccode) {
    return ccode == ZEV_SELECT || ccode == ZEV_NOT_CURRENT;
}

/// The window of type W that holds object when ccode is a choice, else null.
template <class W>
W* ChoosingWindow(UI_WINDOW_OBJECT* object, EVENT_TYPE ccode) {
    return IsChoiceCode(ccode) ? EnclosingWindow<W>(object) : nullptr;
}

/// The value a chosen item or control carries (a list item's 0-based index).
inline int ChosenIndex(const UI_WINDOW_OBJECT* object) {
    return static_cast<int>(object->value);
}
