#pragma once

#include "kit/UIW_WINDOW.h"

class UIW_VT_LIST;

/// A drop-down list. Its items live in an inner UIW_VT_LIST (item -> list -> combo box -> ...);
/// choosing an item calls that item's user function with ZEV_SELECT.
class UIW_COMBO_BOX : public UIW_WINDOW {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A combo box width wide; height counts the lines of the opened list (in cells or mini-cells).
    UIW_COMBO_BOX(int left, int top, int width, int height, int woFlags = WOF_NO_FLAGS,
                  int woAdvancedFlags = WOAF_NO_FLAGS);
    /// Items go into the inner list; a scroll bar is kept there too.
    UI_WINDOW_OBJECT* Add(UI_WINDOW_OBJECT* object) override;
    UI_WINDOW_OBJECT* Subtract(UI_WINDOW_OBJECT* object) override;
    /// Empties the list (items deleted once no call is running in them).
    void Destroy() override;
    std::string Text() const override;
    void* Information(int request, void* data = nullptr) override;

    /// The inner list.
    UIW_VT_LIST* List() const { return list_; }
    /// Number of items.
    int Count() const;
    /// Index of the shown item, -1 when none.
    int CurrentIndex() const;
    /// Shows the item at an index without calling its user function.
    void SetCurrentIndex(int index);
    /// Chooses the item at an index as the user would: shows it and calls its user function with
    /// ZEV_SELECT.
    void SelectIndex(int index);

  private:
    UIW_VT_LIST* list_;
};
