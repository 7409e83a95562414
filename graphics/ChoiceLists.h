#pragma once

#include <string>
#include <vector>

#include "kit/UIW_WINDOW.h"
#include "kit/UI_WINDOW_OBJECT.h"

class UIW_COMBO_BOX;

// The drop-down lists of the graphics windows: items carry their 0-based index as their value.

/// A drop-down list of texts with one item selected (shown without calling its user function);
/// a scroll bar when it holds more than five. Each item carries userFunction.
UIW_COMBO_BOX* MakeChoiceList(int left, int top, int width, const std::vector<std::string>& texts,
                              int selected, const USER_FUNCTION& userFunction);

/// The window of type W that holds object when ccode is a choice (select or end select), else
/// null: the user functions of a window's controls act only on a choice.
template <class W>
W* ChoosingWindow(UI_WINDOW_OBJECT* object, EVENT_TYPE ccode) {
    if (ccode != ZEV_SELECT && ccode != ZEV_END_SELECT) return nullptr;
    for (UI_WINDOW_OBJECT* up = object; up != nullptr; up = up->Parent())
        if (auto* window = dynamic_cast<W*>(up)) return window;
    return nullptr;
}
/// The item index a choice carries (the chosen object's value).
inline int ChosenIndex(const UI_WINDOW_OBJECT* object) {
    return static_cast<int>(object->value);
}
/// Makes an object selectable or not and has it redrawn (nothing when it already is).
void SetSelectable(UI_WINDOW_OBJECT* object, bool selectable);
