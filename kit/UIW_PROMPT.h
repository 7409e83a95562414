#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>

/// A prompt: static text, one line per "\n".
class UIW_PROMPT : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A prompt at (left, top) with text; width 0 takes the text's width.
    UIW_PROMPT(int left, int top, int width, const std::string& text, int woFlags = WOF_NO_FLAGS);
    /// A prompt at (left, top) with text, as wide as the text.
    UIW_PROMPT(int left, int top, const std::string& text, int woFlags = WOF_NO_FLAGS);
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override;

  private:
    std::string text_;
};
