#pragma once

#include <memory>
#include <string>

#include "kit/UIW_WINDOW.h"

namespace platform {
struct BitmapPicture;
}

/// A picture window: reads a bitmap file when built and paints it at its top left corner; a
/// file that cannot be read leaves the window blank.
class BitmapWindow : public UIW_WINDOW {
  public:
    /// A window at (left, top), width x height in pixels, showing the bitmap file at path.
    BitmapWindow(int left, int top, int width, int height, const std::string& path,
                 int woFlags = WOF_NO_FLAGS);
    ~BitmapWindow() override;

    /// Reads a bitmap file; null when it is missing, damaged or unsupported.
    static std::unique_ptr<platform::BitmapPicture> LoadBitmapFile(const std::string& path);

    /// Paints the picture (nothing when there is none); returns 1.
    EVENT_TYPE DrawItem(const UI_EVENT& event, EVENT_TYPE ccode) override;
    /// On creation shows the window again with its picture; the rest goes to the kit window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The picture read, null when the file could not be read.
    const platform::BitmapPicture* Picture() const { return picture_.get(); }

  private:
    std::unique_ptr<platform::BitmapPicture> picture_;
};
