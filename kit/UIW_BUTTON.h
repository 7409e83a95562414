#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>

/// A button: push, bitmap, check box, radio button, two-state, or an item of a list or combo box.
/// On select it calls its user function with ZEV_SELECT (a mouse click on a check box, radio button
/// or list item gives ZEV_END_SELECT instead); without a user function a send-message button puts
/// its value at the head of the queue. "&" or "~" marks the hotkey, "&&" shows "&".
class UIW_BUTTON : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A button at (left, top), width in cells (mini-cells with WOF_MINICELL), one line high.
    UIW_BUTTON(int left, int top, int width, const std::string& text, int btFlags = BTF_NO_FLAGS,
               int woFlags = WOF_NO_FLAGS, EVENT_TYPE value = 0, const std::string& imageName = "",
               USER_FUNCTION userFunction = {});

    /// Select (ZEV_SELECT / ZEV_END_SELECT): toggles check boxes and two-state buttons, selects
    /// radio buttons, then calls the user function or sends the value. Current and not current go
    /// to the user function.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Adds INFO_GET_IMAGE and INFO_SET_IMAGE.
    void* Information(int request, void* data = nullptr) override;

    std::string Text() const override { return text_; }
    /// Sets the label and shows it.
    void SetText(const std::string& text) override;
    /// The image name from storage ("" for none).
    const std::string& ImageName() const { return imageName_; }
    /// Sets the image by name from gDefaultStorage ("" removes it) and shows it.
    void SetImage(const std::string& imageName);
    /// True when checked, selected (radio) or pressed in (two-state).
    bool IsSelected() const { return (woStatus & WOS_SELECTED) != 0; }
    /// Sets the selected state without calling anything; a selected radio button clears its
    /// siblings.
    void SetSelected(bool selected);

    /// Button flags (BTF_*); after a change send INFO_CHANGED_FLAGS.
    int btFlags;

  private:
    std::string text_;
    std::string imageName_;
};
