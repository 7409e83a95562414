#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>

/// An icon from the image storage: a picture at (left, top), or with ICF_MINIMIZE_OBJECT the
/// window's own icon.
class UIW_ICON : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_ICON(int left, int top, const std::string& imageName, const std::string& title = "",
             int icFlags = ICF_NO_FLAGS, int woFlags = WOF_NO_FLAGS);
    void* Information(int request, void* data = nullptr) override;
    std::string Text() const override { return title_; }
    /// The image name.
    const std::string& ImageName() const { return imageName_; }
    /// Switches the picture (an active and an inactive picture, say) and shows it.
    void SetImage(const std::string& imageName);
    /// Icon flags (ICF_*).
    int icFlags;

  private:
    std::string imageName_;
    std::string title_;
};
