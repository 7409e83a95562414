#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>

/// A multi-line text field with a vertical scroll bar.
class UIW_TEXT : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A field that edits buffer in place (maxLength + 1 bytes, NUL-terminated), or its own text
    /// when buffer is null.
    UIW_TEXT(int left, int top, int width, int height, char* buffer, int maxLength,
             int woFlags = WOF_NO_FLAGS, USER_FUNCTION userFunction = {});
    /// A field with its own text.
    UIW_TEXT(int left, int top, int width, int height, const std::string& text, int maxLength,
             int woFlags = WOF_NO_FLAGS, USER_FUNCTION userFunction = {});
    std::string Text() const override;
    /// Sets the text (cut to the whole characters that fit maxLength bytes) and shows it.
    void SetText(const std::string& text) override;
    int MaxLength() const { return maxLength_; }

  private:
    std::string text_;
    char* buffer_;
    int maxLength_;
};
