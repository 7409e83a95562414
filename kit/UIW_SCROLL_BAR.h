#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <cstdint>

/// Scroll state: each value 16-bit.
struct UI_SCROLL_INFORMATION {
    std::int16_t current = 0;
    std::int16_t minimum = 0;
    std::int16_t maximum = 0;
    std::int16_t showing = 0;
    std::int16_t delta = 1;
};

/// A scroll bar: vertical, horizontal or the corner piece (SBF_*). With WOF_SUPPORT_OBJECT it docks
/// on its parent's right or bottom edge. Each user action comes to Event as a pair of raw
/// WM_VSCROLL (or WM_HSCROLL) messages, the action and the end of scrolling, as the platform sends
/// them; the base handler moves the position and calls the user function with ZEV_SELECT and the
/// action (ZEV_MOVE_UP, ZEV_MOVE_DOWN, ZEV_PAGE_UP, ZEV_PAGE_DOWN, ZEV_MOVE_FIRST, ZEV_MOVE_LAST,
/// or ZEV_END_SELECT for a released thumb) as the event's type.
class UIW_SCROLL_BAR : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    UIW_SCROLL_BAR(int left, int top, int width, int height, int sbFlags = SBF_VERTICAL,
                   int woFlags = WOF_NO_FLAGS, USER_FUNCTION userFunction = {});
    /// Raw scroll messages move the position; WM_RBUTTONDOWN passes without scrolling; ZEV_RECREATE
    /// shows the state.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Shows the scroll state again after it was set directly.
    void Refresh();

    /// Scroll state, read and set directly; Refresh or ZEV_RECREATE shows it.
    UI_SCROLL_INFORMATION scroll;
    /// Scroll-bar flags (SBF_*).
    int sbFlags;
};

/// Scroll codes of WM_VSCROLL / WM_HSCROLL (wParam).
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
