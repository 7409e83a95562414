#pragma once

/// The kit's event type: a kit code (ZEV_*), a system command (10000 and up) or a handler's answer.
using EVENT_TYPE = int;

/// A platform message rides in UI_EVENT::message.
constexpr EVENT_TYPE ZEV_RAW_MESSAGE = 1;
/// A tick of a timer device that queues its ticks.
constexpr EVENT_TYPE ZEV_TIMER_TICK = 70;
/// Ends an event loop.
constexpr EVENT_TYPE ZEV_EXIT = 1000;
/// Select: a click on a button or item, a confirmed field.
constexpr EVENT_TYPE ZEV_SELECT = 1002;
/// End of a mouse selection (check boxes, list and combo items); a scroll thumb released.
constexpr EVENT_TYPE ZEV_END_SELECT = 1005;
/// Exit request: the window manager calls its exit hook.
constexpr EVENT_TYPE ZEV_EXIT_REQUEST = 1011;
/// Double click.
constexpr EVENT_TYPE ZEV_DOUBLE_CLICK = 1012;
/// Scroll action line up or left.
constexpr EVENT_TYPE ZEV_MOVE_UP = 1050;
/// Scroll action line down or right.
constexpr EVENT_TYPE ZEV_MOVE_DOWN = 1051;
/// Scroll action to the top.
constexpr EVENT_TYPE ZEV_MOVE_FIRST = 1056;
/// Scroll action to the bottom.
constexpr EVENT_TYPE ZEV_MOVE_LAST = 1057;
/// Page up.
constexpr EVENT_TYPE ZEV_PAGE_UP = 1058;
/// Page down.
constexpr EVENT_TYPE ZEV_PAGE_DOWN = 1059;

/// A handler's answer: the event was not used.
constexpr EVENT_TYPE ZEV_UNHANDLED = -2;
/// The window manager holds no window: the loop ends.
constexpr EVENT_TYPE ZEV_NO_WINDOW = -3;
/// Maximise a window.
constexpr EVENT_TYPE ZEV_MAXIMIZE = -5;
/// The exit hook's answer "do not exit now".
constexpr EVENT_TYPE ZEV_EXIT_REFUSED = -7;
/// Minimise a window.
constexpr EVENT_TYPE ZEV_MINIMIZE = -8;
/// The native window of an object was created.
constexpr EVENT_TYPE ZEV_CREATE = -10;
/// Close: from the queue the front window, sent directly the window it is sent to.
constexpr EVENT_TYPE ZEV_CLOSE = -11;
/// A field, item or window stops being current.
constexpr EVENT_TYPE ZEV_NOT_CURRENT = -13;
/// Redraw an object.
constexpr EVENT_TYPE ZEV_REDISPLAY = -17;
/// A window is being removed (also during a re-creation by the flags-changed request).
constexpr EVENT_TYPE ZEV_DEINITIALIZE = -20;
/// Restore a minimised or maximised window.
constexpr EVENT_TYPE ZEV_RESTORE = -25;
/// Show an object again with its new state.
constexpr EVENT_TYPE ZEV_RECREATE = -26;
/// A pane was resized.
constexpr EVENT_TYPE ZEV_RESIZE = -201;
/// Redraw a region as active (region in UI_EVENT::region).
constexpr EVENT_TYPE ZEV_REDRAW_ACTIVE = -202;
/// Redraw a region as inactive.
constexpr EVENT_TYPE ZEV_REDRAW_INACTIVE = -203;
/// A window, field or item becomes current.
constexpr EVENT_TYPE ZEV_CURRENT = -204;
/// A table scrolled vertically.
constexpr EVENT_TYPE ZEV_SCROLL_VERTICAL = -300;
/// A table scrolled horizontally.
constexpr EVENT_TYPE ZEV_SCROLL_HORIZONTAL = -301;
/// A list scrolls to its current item.
constexpr EVENT_TYPE ZEV_SCROLL_TO_CURRENT = -304;
/// Close and delete the current MDI child of the MDI frame.
constexpr EVENT_TYPE ZEV_CLOSE_MDI_CHILD = -511;
/// A table asks its record object to show cell rawCode, whose bytes are at data.
constexpr EVENT_TYPE ZEV_TABLE_RECORD = -700;
/// Device state off (timer).
constexpr EVENT_TYPE ZEV_DEVICE_OFF = -1000;
/// Device state on (timer).
constexpr EVENT_TYPE ZEV_DEVICE_ON = -1001;
/// Pointer device state: the normal pointer.
constexpr EVENT_TYPE ZEV_POINTER_NORMAL = -1200;
/// Pointer device state: the wait pointer.
constexpr EVENT_TYPE ZEV_POINTER_WAIT = -1202;

/// Information requests of UI_WINDOW_OBJECT::Information.
enum INFO_REQUEST : int {
    /// Find a descendant (or the object itself) by string id; data = const char*; answers the
    /// object or null.
    INFO_FIND_OBJECT = 2,
    /// Find a descendant (or the object itself) by number id; data = int*; answers the object or
    /// null.
    INFO_FIND_NUMBER_ID = 3,
    /// Flags changed: re-read flags, text, image and palette; a window with a native window is
    /// re-created.
    INFO_CHANGED_FLAGS = 6,
    /// Answers the object's vertical scroll bar (UIW_SCROLL_BAR*) or null.
    INFO_VERTICAL_SCROLL = 17,
    /// Answers the object's horizontal scroll bar (UIW_SCROLL_BAR*) or null.
    INFO_HORIZONTAL_SCROLL = 18,
    /// Copies the client region (UI_REGION, pixels, origin 0,0) into data (UI_REGION*); answers
    /// data.
    INFO_CLIENT_REGION = 1003,
    /// Answers the object's image name (const std::string*) or null.
    INFO_GET_IMAGE = 1100,
    /// Sets the object's image from storage; data = const char* name; answers the object.
    INFO_SET_IMAGE = 1101,
};

/// The number id of every window's title object.
constexpr int NUMID_TITLE = 0xFFFB;

/// Event-manager device type of the mouse pointer.
constexpr int E_POINTER_DEVICE = 30;
/// Event-manager device type of timers.
constexpr int E_TIMER_DEVICE = 40;
