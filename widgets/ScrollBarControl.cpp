#include "widgets/ScrollBarControl.h"

#include <algorithm>
#include <limits>

#include "kit/UIW_WINDOW.h"

namespace {

constexpr int kScrollObjectFlags = WOF_NON_FIELD_REGION | WOF_BORDER;

// The window whose activation decides whether a click may scroll: the one holding the pane.
const UI_WINDOW_OBJECT* HoldingWindow(const UI_WINDOW_OBJECT& bar) {
    const UI_WINDOW_OBJECT* pane = bar.Parent();
    if (pane == nullptr) return nullptr;
    return pane->Parent() != nullptr ? pane->Parent() : pane;
}

int CommandOf(EVENT_TYPE action) {
    switch (action) {
        case ZEV_MOVE_LAST:
            return CMD_SCROLL_BOTTOM;
        case ZEV_MOVE_DOWN:
            return CMD_SCROLL_LINE_DOWN;
        case ZEV_END_SELECT:
            return CMD_SCROLL_THUMB;
        case ZEV_PAGE_DOWN:
            return CMD_SCROLL_PAGE_DOWN;
        case ZEV_PAGE_UP:
            return CMD_SCROLL_PAGE_UP;
        case ZEV_MOVE_FIRST:
            return CMD_SCROLL_TOP;
        case ZEV_MOVE_UP:
            return CMD_SCROLL_LINE_UP;
        default:
            return 0;
    }
}

}  // namespace

ScrollBarControl::ScrollBarControl(const UI_SCROLL_INFORMATION& scrollState, int kind)
    : UIW_SCROLL_BAR(0, 0, 0, 0, kind | SBF_FROM_BOTTOM, kScrollObjectFlags, OnScrollBarAction) {
    woAdvancedFlags = WOAF_NO_FLAGS;
    scroll = scrollState;
}

EVENT_TYPE ScrollBarControl::Event(const UI_EVENT& event) {
    if (event.type == ZEV_RAW_MESSAGE) {
        const int message = event.message.message;
        if (message == WM_NCHITTEST) {
            const UI_WINDOW_OBJECT* window = HoldingWindow(*this);
            hitTestInactive = window != nullptr && !window->IsCurrent() ? 1 : 0;
        } else if (hitTestInactive != 0 && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
                                            message == WM_LBUTTONDBLCLK)) {
            hitTestInactive = 0;
            UI_EVENT activation = event;
            activation.message.message = WM_RBUTTONDOWN;
            return UIW_SCROLL_BAR::Event(activation);
        }
    }
    return UIW_SCROLL_BAR::Event(event);
}

EVENT_TYPE OnScrollBarAction(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode) {
    if (ccode != ZEV_SELECT || object == nullptr) return ccode;
    const int command = CommandOf(event.type);
    if (command != 0 && object->Parent() != nullptr) object->Parent()->Event(UI_EVENT(command));
    return ccode;
}

int GetScrollMaximum(const UIW_SCROLL_BAR* scrollBar) {
    return scrollBar->scroll.maximum;
}

int GetScrollCurrent(const UIW_SCROLL_BAR* scrollBar) {
    return scrollBar->scroll.current;
}

UIW_SCROLL_BAR* SetScrollShowing(UIW_SCROLL_BAR* scrollBar, std::int16_t showing) {
    scrollBar->scroll.showing = showing;
    return scrollBar;
}

std::int16_t ScrollUnits(long value) {
    return static_cast<std::int16_t>(
        std::clamp<long>(value, 0, std::numeric_limits<std::int16_t>::max()));
}

UI_SCROLL_INFORMATION ScrollState(long current, long minimum, long maximum, long showing,
                                  long delta) {
    UI_SCROLL_INFORMATION state;
    state.current = ScrollUnits(current);
    state.minimum = ScrollUnits(minimum);
    state.maximum = ScrollUnits(maximum);
    state.showing = ScrollUnits(showing);
    state.delta = ScrollUnits(delta);
    return state;
}

bool IsScrollCommand(EVENT_TYPE type) {
    return type >= CMD_SCROLL_BOTTOM && type <= CMD_SCROLL_LINE_UP;
}
