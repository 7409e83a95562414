#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>

/// The title of a window (its caption; a notebook page's tab text). Number id NUMID_TITLE.
class UIW_TITLE : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A title with text (may be empty) and title flags.
    explicit UIW_TITLE(const std::string& text, int titleFlags = 0);
    std::string Text() const override { return text_; }
    /// Sets the text and shows it in the window's caption.
    void SetText(const std::string& text) override;
    /// Title flags as given.
    int titleFlags;

  private:
    std::string text_;
};
