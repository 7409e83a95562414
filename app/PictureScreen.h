#pragma once

#include <string>

#include "kit/UIW_WINDOW.h"

class BitmapWindow;
class UI_GEOMETRY_MANAGER;

/// The frame that the start screen and the closing window share: a modal window of pixels with a
/// blue panel behind everything, the title "TAVRIX+ Version 4.6", a border and, when its file is in
/// the Application Path, a picture attached to the top and centred. While it is current the splash
/// timer runs; it stops when the window goes.
class PictureScreen : public UIW_WINDOW {
  public:
    /// Title of both windows.
    static constexpr const char* kTitle = "TAVRIX+ Version 4.6";

    /// A window of width x height pixels at (10, 4) showing pictureFile (a name in the Application
    /// Path) in a picture window of pictureWidth x pictureHeight pixels.
    PictureScreen(int width, int height, const std::string& pictureFile, int pictureWidth,
                  int pictureHeight);
    /// Switches the splash timer off.
    ~PictureScreen() override;

    /// On becoming current switches the splash timer on and restarts its clock; everything else
    /// goes to the kit window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The picture window, null when the file is not there.
    BitmapWindow* Picture() const { return picture_; }

  protected:
    /// Adds a child below the picture (or at the top without one), centred horizontally.
    void AddCentredBelowPicture(UI_WINDOW_OBJECT* object);
    /// Switches the splash timer off, when there is one.
    static void StopTimer();

    UI_GEOMETRY_MANAGER* geometry_ = nullptr;

  private:
    BitmapWindow* picture_ = nullptr;
};
