#pragma once

#include <cstdint>

#include "kit/UIW_SCROLL_BAR.h"
#include "model/Commands.h"

/// Scroll-bar kinds of ScrollBarControl.
enum ScrollBarKind : int {
    kScrollCorner = SBF_CORNER,
    kScrollVertical = SBF_VERTICAL,
    kScrollHorizontal = SBF_HORIZONTAL,
};

/// A scroll bar of a pane that turns each scroll action into a command for the pane, and lets the
/// click that activates an inactive window pass without scrolling.
class ScrollBarControl : public UIW_SCROLL_BAR {
  public:
    /// A bar of kind (2 vertical, 4 horizontal, 1 or 9 the corner) with the scroll state; the
    /// pane places it. A vertical bar counts its position up from the bottom.
    ScrollBarControl(const UI_SCROLL_INFORMATION& scrollState, int kind);

    /// Marks a hit test while the pane's window is not current, and turns the button message that
    /// follows into a right-button press; everything else goes to the kit's scroll bar.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// 1 between a hit test over an inactive window and the next left-button message.
    int hitTestInactive = 0;
};

/// The user function of ScrollBarControl: for ZEV_SELECT sends the pane the command of the
/// scroll action (the event's type); returns ccode.
EVENT_TYPE OnScrollBarAction(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);

/// The maximum of a kit scroll bar.
int GetScrollMaximum(const UIW_SCROLL_BAR* scrollBar);
/// The current position of a kit scroll bar.
int GetScrollCurrent(const UIW_SCROLL_BAR* scrollBar);
/// Sets how many units the owner shows; returns the scroll bar.
UIW_SCROLL_BAR* SetScrollShowing(UIW_SCROLL_BAR* scrollBar, std::int16_t showing);

/// A count of lines or characters in scroll-bar units (clamped to 0 .. 32767).
std::int16_t ScrollUnits(long value);
/// The state of a pane's bar, each value in scroll-bar units.
UI_SCROLL_INFORMATION ScrollState(long current, long minimum, long maximum, long showing,
                                  long delta);
/// True for the scroll commands (13568 to 13574) that a pane's bars send it.
bool IsScrollCommand(EVENT_TYPE type);
