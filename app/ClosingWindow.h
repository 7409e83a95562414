#pragma once

#include "app/PictureScreen.h"

/// The closing window: the picture "back.bmp" and an OK button, shown after the main event loop
/// has ended; its OK (or closing it) ends the second event loop, after which the process cleans
/// up.
class ClosingWindow : public PictureScreen {
  public:
    /// Name of the picture in the Application Path.
    static constexpr const char* kPictureFile = "back.bmp";
    /// String id of the window.
    static constexpr const char* kStringId = "CLOSING_WINDOW";

    ClosingWindow();

    /// OK or a close: closes the window, switches the timer off and queues ZEV_EXIT (answers
    /// ZEV_CLOSE); the rest goes to the picture screen.
    EVENT_TYPE Event(const UI_EVENT& event) override;

  private:
    bool ended_ = false;
};
