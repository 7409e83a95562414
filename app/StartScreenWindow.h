#pragma once

#include "app/PictureScreen.h"

/// The start screen: the picture "Front.bmp" over a white strip with the version, shown when the
/// main frame has maximised itself and from the About menu; it closes itself at the first tick
/// of the splash timer after it became current (1500 ms).
class StartScreenWindow : public PictureScreen {
  public:
    /// Name of the picture in the Application Path.
    static constexpr const char* kPictureFile = "Front.bmp";
    /// String id of the window.
    static constexpr const char* kStringId = "START_SCREEN";

    StartScreenWindow();

    /// A timer tick closes the window and switches the timer off (answers ZEV_CLOSE); the rest goes
    /// to the picture screen.
    EVENT_TYPE Event(const UI_EVENT& event) override;
};
