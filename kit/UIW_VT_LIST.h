#pragma once

#include "kit/UIW_WINDOW.h"

class UIW_BUTTON;

/// A vertical list of items (buttons, check boxes, two-state items), with a vertical scroll bar
/// when one is added. An item becomes current (ZEV_CURRENT to its user function) when it is
/// highlighted; a click then selects it (ZEV_END_SELECT), Enter or space ZEV_SELECT.
class UIW_VT_LIST : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// Pixels from a list's outer left edge to the text of its check, radio and two-state items
    /// (the list's frame, a margin and the tick box), so that a heading above the list can line up
    /// with them.
    static constexpr int kCheckItemTextLeft = 19;
    UIW_VT_LIST(int left, int top, int width, int height, int woFlags = WOF_NO_FLAGS,
                int woAdvancedFlags = WOAF_NO_FLAGS);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    void* Information(int request, void* data = nullptr) override;

    /// The items (children that are not scroll bars), in order.
    std::vector<UI_WINDOW_OBJECT*> Items() const;
    /// Number of items.
    int Count() const;
    /// The item at an index, null out of range.
    UI_WINDOW_OBJECT* Item(int index) const;
    /// Index of the current item, -1 when none.
    int CurrentIndex() const;
    /// Makes the item at an index current (its user function gets ZEV_CURRENT); -1 clears.
    void SetCurrentIndex(int index);
};
