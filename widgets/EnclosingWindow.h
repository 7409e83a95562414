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

/// The body of a user function that hands a choice to its window: on a choice, select (a member
/// of W taking the chosen value) is called on the window of type W that holds object. Answers
/// ccode.
template <class W>
EVENT_TYPE ChoiceToWindow(UI_WINDOW_OBJECT* object, EVENT_TYPE ccode, void (W::*select)(int)) {
    if (W* window = ChoosingWindow<W>(object, ccode)) (window->*select)(ChosenIndex(object));
    return ccode;
}

/// The same for a member that takes nothing (a check box that flips a setting).
template <class W>
EVENT_TYPE ChoiceToWindow(UI_WINDOW_OBJECT* object, EVENT_TYPE ccode, void (W::*flip)()) {
    if (W* window = ChoosingWindow<W>(object, ccode)) (window->*flip)();
    return ccode;
}

/// The body of a user function that hands a field confirmed or left to its window: changed (a
/// member of W taking the field) is called on the window of type W that holds it. Answers ccode.
template <class W, class Field>
EVENT_TYPE EntryToWindow(UI_WINDOW_OBJECT* object, EVENT_TYPE ccode, void (W::*changed)(Field*)) {
    auto* field = dynamic_cast<Field*>(object);
    if (!IsEntryCode(ccode) || field == nullptr) return ccode;
    if (W* window = EnclosingWindow<W>(object)) (window->*changed)(field);
    return ccode;
}
