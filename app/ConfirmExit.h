#pragma once

#include "kit/UI_EVENT.h"

class UI_DISPLAY;
class UI_EVENT_MANAGER;
class UI_WINDOW_MANAGER;
class UI_WINDOW_OBJECT;

/// String name of the exit confirmation box.
inline constexpr const char* kExitBoxName = "EXIT_CONFIRMATION";

/// The window manager's exit hook: shows the modal box "THIS WILL CLOSE TAVRIX+" with OK and
/// Cancel, centred on the screen; answers ZEV_EXIT_REFUSED (-7), so only the box's OK ends the
/// loop.
EVENT_TYPE ConfirmExit(UI_DISPLAY* display, UI_EVENT_MANAGER* eventManager,
                       UI_WINDOW_MANAGER* windowManager);

/// The user function of the box's OK: on select queues ZEV_EXIT and closes the box; answers 0.
EVENT_TYPE OnExitOk(UI_WINDOW_OBJECT* button, UI_EVENT& event, EVENT_TYPE ccode);
