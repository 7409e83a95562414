#pragma once

#include "kit/UIW_WINDOW.h"

#include <string>

/// A titled frame around radio buttons or prompts and fields; its children are placed inside it.
/// WOF_NON_SELECTABLE on the group greys it and everything in it.
class UIW_GROUP : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_GROUP(int left, int top, int width, int height, const std::string& text, int groupFlags = 0,
              int woFlags = WOF_NO_FLAGS);
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override;
    /// Group flags as given.
    int groupFlags;

  private:
    std::string text_;
};
