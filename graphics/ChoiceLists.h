#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/UI_WINDOW_OBJECT.h"

class UIW_COMBO_BOX;

// The drop-down lists of the graphics windows: items carry their 0-based index as their value.

/// A user function that calls choice with the item's value on select and end select.
USER_FUNCTION OnChoice(std::function<void(int)> choice);
/// A drop-down list of texts with one item selected (shown without calling choice); a scroll bar
/// when it holds more than five.
UIW_COMBO_BOX* MakeChoiceList(int left, int top, int width, const std::vector<std::string>& texts,
                              int selected, const std::function<void(int)>& choice);
