#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

/// The border of a window: the window can be framed and (unless WOAF_NO_SIZE) resized.
class UIW_BORDER : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_BORDER(int woFlags = WOF_NO_FLAGS);
};
