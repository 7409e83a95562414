#pragma once

#include <string>

class UI_WINDOW_OBJECT;
class UIW_WINDOW;

/// What the shells of the windows ask of the main frame. The hooks that open windows and fill
/// their shells reach the frame only through this, so that they never include the frame.
class FrameServices {
  public:
    /// Adds an MDI child and shows it active over the frame; answers the child.
    virtual UI_WINDOW_OBJECT* AddMdiChild(UIW_WINDOW* child) = 0;
    /// The open child of that string id, null when none is open.
    virtual UI_WINDOW_OBJECT* FindChild(const std::string& stringId) = 0;
    /// Brings the open child of that string id to the front; false when none is open.
    virtual bool ShowOpenChild(const std::string& stringId) = 0;
    /// Shows an open AutoPilot over a step window just opened, which keeps the keys.
    virtual void ShowAutoPilotInFront() = 0;
    /// Greys the items of a menu mask, counted per window that asks.
    virtual void GreyMenuItems(int mask) = 0;
    /// Takes back one greying of a menu mask.
    virtual void RestoreMenuItems(int mask) = 0;
    /// Greys the items of a mask when it is not in force, else takes it back.
    virtual void ToggleMenuItems(int mask) = 0;
    /// Closes the run log window of an earlier run (nothing when none is open).
    virtual void CloseRunLog() = 0;
    /// Closes every text, data and graph window of the slot tables.
    virtual void CloseOutputWindows() = 0;
    /// Redraws the frame and its children.
    virtual void RedisplayFrame() = 0;
    /// Opens the Calculation Wizard (once); an open tableau closes on its OK and comes back.
    virtual void OpenWizard() = 0;

  protected:
    ~FrameServices() = default;
};
