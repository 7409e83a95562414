#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

/// The system button of a window: its system menu (restore, move, size, minimise, maximise, close).
class UIW_SYSTEM_BUTTON : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_SYSTEM_BUTTON(int woFlags = WOF_NO_FLAGS);
};
