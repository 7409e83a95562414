#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

/// The maximise button of a window.
class UIW_MAXIMIZE_BUTTON : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_MAXIMIZE_BUTTON(int woFlags = WOF_NO_FLAGS);
};
