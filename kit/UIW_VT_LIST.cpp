/*
 * Treats every child that is not a scroll bar as a list item. The item list is rebuilt on each
 * query, so indexes follow the children's present order. Count, Item and CurrentIndex all go
 * through Items. SetCurrentIndex hands a valid item to kit::Internals::MakeCurrent and clears the
 * current item itself for an invalid index. ZEV_SCROLL_TO_CURRENT goes to kit::Internals::Sync.
 */
#include "kit/UIW_VT_LIST.h"

#include "kit/KitNative.h"
#include "kit/UIW_SCROLL_BAR.h"

UIW_VT_LIST::UIW_VT_LIST(int left, int top, int width, int height, int flags, int advancedFlags)
    : UIW_WINDOW(left, top, width, height, flags, advancedFlags) {}

EVENT_TYPE UIW_VT_LIST::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_SCROLL_TO_CURRENT:
            kit::Internals::Sync(this);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

void* UIW_VT_LIST::Information(int request, void* data) {
    return UIW_WINDOW::Information(request, data);
}

std::vector<UI_WINDOW_OBJECT*> UIW_VT_LIST::Items() const {
    std::vector<UI_WINDOW_OBJECT*> items;
    for (UI_WINDOW_OBJECT* child : children_) {
        // With the children button, scroll bar and check box, the button is item 0 and the check
        // box is item 1.
        if (dynamic_cast<UIW_SCROLL_BAR*>(child) == nullptr) items.push_back(child);
    }
    return items;
}

int UIW_VT_LIST::Count() const {
    return static_cast<int>(Items().size());
}

UI_WINDOW_OBJECT* UIW_VT_LIST::Item(int index) const {
    std::vector<UI_WINDOW_OBJECT*> items = Items();
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<std::size_t>(index)];
}

int UIW_VT_LIST::CurrentIndex() const {
    std::vector<UI_WINDOW_OBJECT*> items = Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == current_) return static_cast<int>(i);
    }
    return -1;
}

void UIW_VT_LIST::SetCurrentIndex(int index) {
    UI_WINDOW_OBJECT* item = Item(index);
    // Any invalid index clears the current item, not only -1.
    if (item == nullptr) {
        if (current_ != nullptr) {
            // The WOS_CURRENT bit is cleared and current_ is reset before the old item is passed
            // to Sync. No event goes to a user function here.
            current_->woStatus &= ~WOS_CURRENT;
            UI_WINDOW_OBJECT* old = current_;
            current_ = nullptr;
            kit::Internals::Sync(old);
        }
        return;
    }
    kit::Internals::MakeCurrent(item, true);
}
