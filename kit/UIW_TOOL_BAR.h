#pragma once

#include "kit/UIW_WINDOW.h"

/// A bar of buttons along the top of its window, below the menu; it places its buttons in a row.
class UIW_TOOL_BAR : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_TOOL_BAR(int left, int top, int width, int height, int wnFlags = 0,
                 int woFlags = WOF_NO_FLAGS, int woAdvancedFlags = WOAF_NO_FLAGS);
    /// Window flags as given.
    int wnFlags;
};
