#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

/// The maximise button of a window.
class UIW_MAXIMIZE_BUTTON : public UI_WINDOW_OBJECT {
 public:
  UIW_MAXIMIZE_BUTTON(int woFlags = WOF_NO_FLAGS);
};
