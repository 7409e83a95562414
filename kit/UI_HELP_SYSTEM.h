#pragma once

class UI_WINDOW_MANAGER;
class UI_WINDOW_OBJECT;

/// The kit's help-system base: windows ask it for a help context.
class UI_HELP_SYSTEM {
  public:
    UI_HELP_SYSTEM() = default;
    virtual ~UI_HELP_SYSTEM() = default;
    /// Shows help context (0 the index) for a request made with the window manager; the base does
    /// nothing.
    virtual void DisplayHelp(UI_WINDOW_MANAGER* windowManager, int helpContext);
    /// Shows help context for a request made by a window; the base does nothing.
    virtual void DisplayHelp(UI_WINDOW_OBJECT* window, int helpContext);
};

/// The installed help system, null when none.
extern UI_HELP_SYSTEM* gHelpSystem;
