#pragma once

#include "kit/UI_EVENT.h"

#include <memory>
#include <string>

class UI_DISPLAY;
class UI_EVENT_MANAGER;
class UI_WINDOW_MANAGER;
class UI_WINDOW_OBJECT;

/// The kit's application: the platform's GUI, the display, the event manager and the window
/// manager. One exists at a time; deleting it deletes every window still attached and the devices.
class UI_APPLICATION {
  public:
    /// Starts the platform's GUI with the program's arguments (argc must outlive the application).
    UI_APPLICATION(int& argc, char** argv);
    ~UI_APPLICATION();
    UI_APPLICATION(const UI_APPLICATION&) = delete;
    UI_APPLICATION& operator=(const UI_APPLICATION&) = delete;

    /// Runs the event loop: take the next event, give it to the window manager, until ZEV_EXIT or
    /// ZEV_NO_WINDOW; answers that code.
    EVENT_TYPE Control();

    /// The running application, null when none.
    static UI_APPLICATION* Current();

    UI_DISPLAY* display;
    UI_EVENT_MANAGER* eventManager;
    UI_WINDOW_MANAGER* windowManager;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
