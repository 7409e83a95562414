#pragma once

#include "kit/UIW_WINDOW.h"

#include <string>

/// A pop-up menu: items (UIW_POP_UP_ITEM) shown at a point.
class UIW_POP_UP_MENU : public UIW_WINDOW {
  public:
    UIW_POP_UP_MENU(int left = 0, int top = 0, int woFlags = WOF_NO_FLAGS,
                    int woAdvancedFlags = WOAF_NO_FLAGS);
    /// Number of items (separators count).
    int Count() const { return static_cast<int>(children_.size()); }
    /// The item at an index, null out of range.
    UI_WINDOW_OBJECT* Item(int index) const;
};

/// An item of a pull-down or pop-up menu. An empty text with MNIF_SEPARATOR makes a separator. On
/// select it calls its user function with ZEV_SELECT; without one a send-message item puts its
/// value at the tail of the queue. With items of its own it is a sub-menu. WOF_NON_SELECTABLE greys
/// it.
class UIW_POP_UP_ITEM : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_POP_UP_ITEM(const std::string& text, int mniFlags = MNIF_NO_FLAGS,
                    int btFlags = BTF_NO_FLAGS, int woFlags = WOF_NO_FLAGS,
                    USER_FUNCTION userFunction = {}, EVENT_TYPE value = 0);
    /// A separator.
    UIW_POP_UP_ITEM();
    EVENT_TYPE Event(const UI_EVENT& event) override;
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override;
    /// Number of sub-items.
    int Count() const { return static_cast<int>(children_.size()); }
    /// The sub-item at an index, null out of range.
    UI_WINDOW_OBJECT* Item(int index) const;
    /// True for a separator.
    bool IsSeparator() const { return (mniFlags & MNIF_SEPARATOR) != 0; }
    /// Menu item flags (MNIF_*).
    int mniFlags;
    /// Button flags as given (BTF_SEND_MESSAGE counts as MNIF_SEND_MESSAGE).
    int btFlags;

  private:
    std::string text_;
};
