/*
 * Turns raw WM_VSCROLL and WM_HSCROLL messages into a new, clamped scroll position and a call to
 * the user function. Event reads the scroll code from the low word of wParam and picks a move: a
 * step, a page, an end, or the thumb position from the high word. It clamps the result into
 * minimum..maximum and reports the change to the kit. When the kit runs the bar, it lays out the
 * parent again. Last, it calls the user function with ZEV_SELECT and an event whose type is the
 * action. ZEV_RECREATE and Refresh both go through kit::Internals::Sync, and any other event goes
 * to the base class.
 */
#include "kit/UIW_SCROLL_BAR.h"

#include "kit/KitAdapter.h"
#include "kit/KitNative.h"
#include "kit/ObjectTable.h"

#include <algorithm>

UIW_SCROLL_BAR::UIW_SCROLL_BAR(int left, int top, int width, int height, int flags, int objectFlags,
                               USER_FUNCTION function)
    : UI_WINDOW_OBJECT(left, top, width, height, objectFlags), sbFlags(flags) {
    objectID = ID_SCROLL_BAR;
    userFunction = std::move(function);
}

EVENT_TYPE UIW_SCROLL_BAR::Event(const UI_EVENT& event) {
    if (event.type == ZEV_RECREATE) {
        Refresh();
        return event.type;
    }
    if (event.type != ZEV_RAW_MESSAGE) return UI_WINDOW_OBJECT::Event(event);
    int message = event.message.message;
    if (message == WM_RBUTTONDOWN) {
        kit::Internals::swallowPress = true;
        return 0;
    }
    if (message != WM_VSCROLL && message != WM_HSCROLL) return 0;
    int code = static_cast<int>(event.message.wParam & 0xFFFF);
    // A step is at least 1, so a zero delta still moves the bar. A page is at least one step: with
    // delta 16 and showing 5, a page is 16.
    int step = std::max<int>(1, scroll.delta);
    int page = std::max<int>(step, scroll.showing);
    int position = scroll.current;
    EVENT_TYPE action = 0;
    switch (code) {
        case SB_LINEUP:
            position -= step;
            action = ZEV_MOVE_UP;
            break;
        case SB_LINEDOWN:
            position += step;
            action = ZEV_MOVE_DOWN;
            break;
        case SB_PAGEUP:
            position -= page;
            action = ZEV_PAGE_UP;
            break;
        case SB_PAGEDOWN:
            position += page;
            action = ZEV_PAGE_DOWN;
            break;
        case SB_TOP:
            position = scroll.minimum;
            action = ZEV_MOVE_FIRST;
            break;
        case SB_BOTTOM:
            position = scroll.maximum;
            action = ZEV_MOVE_LAST;
            break;
        case SB_THUMBPOSITION:
            // The high word is read as a signed 16-bit value, so 0xFFFF gives -1 before the clamp.
            position = static_cast<int>(static_cast<std::int16_t>(event.message.wParam >> 16));
            action = ZEV_END_SELECT;
            break;
        // SB_THUMBTRACK and SB_ENDSCROLL end here, without moving the bar or calling the user
        // function, so the end-of-scrolling half of each pair does nothing.
        default:
            return 0;
    }
    // The upper bound is max(minimum, maximum), which keeps the range valid for std::clamp when
    // the two are inverted. For example, a position of 120 with a range of 0..100 gives 100.
    scroll.current = static_cast<std::int16_t>(std::clamp(
        position, static_cast<int>(scroll.minimum), std::max<int>(scroll.minimum, scroll.maximum)));
    kit::Internals::ScrollBarChanged(this);
    // A bar its window leaves to the kit moves the window's children.
    if (Parent() != nullptr && kit::KitRunsBar(this)) kit::Internals::Layout(Parent());
    // The raw code is the clamped position, not the one that was asked for.
    UI_EVENT actionEvent(action, scroll.current);
    UserFunction(actionEvent, ZEV_SELECT);
    return 0;
}

void UIW_SCROLL_BAR::Refresh() {
    kit::Internals::Sync(this);
}
