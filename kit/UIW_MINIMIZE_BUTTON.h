#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

/// The minimise button of a window.
class UIW_MINIMIZE_BUTTON : public UI_WINDOW_OBJECT {
 public:
  UIW_MINIMIZE_BUTTON(int woFlags = WOF_NO_FLAGS);
};
