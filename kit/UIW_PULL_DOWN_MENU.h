#pragma once

#include "kit/UIW_WINDOW.h"

#include <string>

/// A window's menu bar; its children are UIW_PULL_DOWN_ITEMs.
class UIW_PULL_DOWN_MENU : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_PULL_DOWN_MENU(int indentation = 0, int woFlags = WOF_NO_FLAGS,
                       int woAdvancedFlags = WOAF_NO_FLAGS);
};

/// An entry of a menu bar: with items (UIW_POP_UP_ITEM) it opens them; without it acts like an
/// item. Items are indexed from 0 in the order added; separators count.
class UIW_PULL_DOWN_ITEM : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_PULL_DOWN_ITEM(const std::string& text, int mniFlags = MNIF_NO_FLAGS,
                       USER_FUNCTION userFunction = {}, EVENT_TYPE value = 0);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override;
    /// Number of items (separators count).
    int Count() const { return static_cast<int>(children_.size()); }
    /// The item at an index, null out of range.
    UI_WINDOW_OBJECT* Item(int index) const;
    /// Menu item flags.
    int mniFlags;

  private:
    std::string text_;
};
