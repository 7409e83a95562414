#pragma once

#include "kit/UI_EVENT.h"

#include <functional>
#include <string>
#include <vector>

class UI_WINDOW_OBJECT;
class UI_DISPLAY;
class UI_EVENT_MANAGER;
class UI_WINDOW_MANAGER;
namespace kit {
class Internals;
}

/// The exit hook: called on ZEV_EXIT_REQUEST; its answer is the window manager's (ZEV_EXIT_REFUSED
/// refuses).
using EXIT_FUNCTION = std::function<EVENT_TYPE(UI_DISPLAY*, UI_EVENT_MANAGER*, UI_WINDOW_MANAGER*)>;

/// The top-level windows, front first; it routes each event to the front window.
class UI_WINDOW_MANAGER {
  public:
    UI_WINDOW_MANAGER(UI_DISPLAY* display, UI_EVENT_MANAGER* eventManager);
    /// Deletes every window still attached.
    ~UI_WINDOW_MANAGER();
    UI_WINDOW_MANAGER(const UI_WINDOW_MANAGER&) = delete;
    UI_WINDOW_MANAGER& operator=(const UI_WINDOW_MANAGER&) = delete;

    /// Adds a window in front (the manager owns it) and shows it; an attached window is brought to
    /// the front.
    void Add(UI_WINDOW_OBJECT* window);
    /// Removes a window without deleting it; ownership goes back to the caller.
    void Subtract(UI_WINDOW_OBJECT* window);
    /// Adds a window; answers the manager for chaining.
    UI_WINDOW_MANAGER& operator+(UI_WINDOW_OBJECT* window);
    /// Subtracts a window; answers the manager for chaining.
    UI_WINDOW_MANAGER& operator-(UI_WINDOW_OBJECT* window);
    /// Centres a window on the screen (before or after it is added).
    void Center(UI_WINDOW_OBJECT* window);
    /// Centres a new window and adds it in front (the manager owns it).
    void AddCentered(UI_WINDOW_OBJECT* window);

    /// Routes an event: ZEV_EXIT_REQUEST to the exit hook; ZEV_CLOSE closes the front window (on
    /// the main window it is an exit request); ZEV_CLOSE_MDI_CHILD closes the MDI frame's current
    /// child; anything else goes to the front window. Answers ZEV_NO_WINDOW when no window is
    /// attached.
    EVENT_TYPE Event(const UI_EVENT& event);
    /// A dialog key of the front window (its current MDI child in an MDI frame), raw WM_KEYDOWN:
    /// Enter presses the push button with the focus, else the window's default button; Escape
    /// presses the cancel button, else closes a modal window. Answers ZEV_UNHANDLED when the key
    /// does nothing.
    EVENT_TYPE DialogKey(int virtualKey);
    /// Adds a modal window and runs a nested loop over the same queue until it is no longer
    /// attached; answers the last code (ZEV_EXIT and ZEV_NO_WINDOW also end it and are queued again
    /// for the outer loop).
    EVENT_TYPE Modal(UI_WINDOW_OBJECT* window);

    /// The front window, null when none.
    UI_WINDOW_OBJECT* First() const;
    /// The attached windows, front first.
    const std::vector<UI_WINDOW_OBJECT*>& Windows() const { return windows_; }
    /// True when the window is attached.
    bool Contains(const UI_WINDOW_OBJECT* window) const;
    /// The first attached window or descendant with that string id, null when none.
    UI_WINDOW_OBJECT* Get(const std::string& stringID) const;

    /// The exit hook, empty for none (an exit request then exits).
    EXIT_FUNCTION exitFunction;
    /// Sets the main window: its close becomes an exit request and it owns help requests made with
    /// the manager.
    void SetMainWindow(UI_WINDOW_OBJECT* window) { mainWindow_ = window; }
    /// The main window, null when none.
    UI_WINDOW_OBJECT* MainWindow() const { return mainWindow_; }

  private:
    friend class kit::Internals;
    void BringToFront(UI_WINDOW_OBJECT* window, bool notify);
    void CloseWindow(UI_WINDOW_OBJECT* window);

    UI_DISPLAY* display_;
    UI_EVENT_MANAGER* eventManager_;
    std::vector<UI_WINDOW_OBJECT*> windows_;
    UI_WINDOW_OBJECT* mainWindow_ = nullptr;
};

/// Hands a new window to the window manager, centred, which then owns it; with no window
/// manager (nothing is shown) the window is deleted.
void ShowCentered(UI_WINDOW_OBJECT* window);
