#pragma once

#include <string>
#include <vector>

#include "kit/UI_WINDOW_OBJECT.h"
#include "widgets/EnclosingWindow.h"

class UIW_COMBO_BOX;

// The drop-down lists of the graphics windows: items carry their 0-based index as their value.

/// A drop-down list of texts with one item selected (shown without calling its user function);
/// a scroll bar when it holds more than five. Each item carries userFunction.
UIW_COMBO_BOX* MakeChoiceList(int left, int top, int width, const std::vector<std::string>& texts,
                              int selected, const USER_FUNCTION& userFunction);
