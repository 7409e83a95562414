#include "kit/UIW_POP_UP_MENU.h"
#include "kit/UIW_PULL_DOWN_MENU.h"

#include "kit/KitNative.h"
#include "kit/ObjectTable.h"
#include "kit/UI_EVENT_MANAGER.h"

namespace {

// Menu items put their value at the tail; with a user function only the function runs, so a
// command never arrives twice.
EVENT_TYPE SelectMenuItem(UI_WINDOW_OBJECT* item, const UI_EVENT& event, int mniFlags,
                          int btFlags) {
    if ((item->woFlags & WOF_NON_SELECTABLE) != 0) return ZEV_UNHANDLED;
    if ((mniFlags & MNIF_CHECK_MARK) != 0) item->woStatus ^= WOS_SELECTED;
    if (item->userFunction) {
        item->UserFunction(event, ZEV_SELECT);
    } else if (((mniFlags & MNIF_SEND_MESSAGE) != 0 || (btFlags & BTF_SEND_MESSAGE) != 0) &&
               UI_WINDOW_OBJECT::eventManager != nullptr) {
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(item->value), Q_TAIL);
    }
    return ZEV_SELECT;
}

}  // namespace

UIW_PULL_DOWN_MENU::UIW_PULL_DOWN_MENU(int, int flags, int advancedFlags)
    : UIW_WINDOW(0, 0, 0, 0, flags | WOF_SUPPORT_OBJECT, advancedFlags) {
    objectID = ID_PULL_DOWN_MENU;
}

UIW_PULL_DOWN_ITEM::UIW_PULL_DOWN_ITEM(const std::string& text, int flags, USER_FUNCTION function,
                                       EVENT_TYPE itemValue)
    : UIW_WINDOW(0, 0, 0, 0), mniFlags(flags), text_(text) {
    objectID = ID_PULL_DOWN_ITEM;
    userFunction = std::move(function);
    value = itemValue;
}

EVENT_TYPE UIW_PULL_DOWN_ITEM::Event(const UI_EVENT& event) {
    if (event.type == ZEV_SELECT && children_.empty())
        return SelectMenuItem(this, event, mniFlags, 0);
    if (event.type == ZEV_REDISPLAY) {
        kit::Internals::SyncTree(this);
        return event.type;
    }
    return UIW_WINDOW::Event(event);
}

void UIW_PULL_DOWN_ITEM::SetText(const std::string& text) {
    text_ = text;
    kit::Internals::Sync(this);
}

UI_WINDOW_OBJECT* UIW_PULL_DOWN_ITEM::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

UIW_POP_UP_MENU::UIW_POP_UP_MENU(int left, int top, int flags, int advancedFlags)
    : UIW_WINDOW(left, top, 0, 0, flags, advancedFlags) {
    objectID = ID_POP_UP_MENU;
}

UI_WINDOW_OBJECT* UIW_POP_UP_MENU::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

UIW_POP_UP_ITEM::UIW_POP_UP_ITEM(const std::string& text, int flags, int buttonFlags,
                                 int objectFlags, USER_FUNCTION function, EVENT_TYPE itemValue)
    : UIW_WINDOW(0, 0, 0, 0, objectFlags), mniFlags(flags), btFlags(buttonFlags), text_(text) {
    objectID = ID_POP_UP_ITEM;
    userFunction = std::move(function);
    value = itemValue;
    if (text.empty() && !userFunction && itemValue == 0) mniFlags |= MNIF_SEPARATOR;
}

UIW_POP_UP_ITEM::UIW_POP_UP_ITEM() : UIW_POP_UP_ITEM("", MNIF_SEPARATOR) {}

EVENT_TYPE UIW_POP_UP_ITEM::Event(const UI_EVENT& event) {
    if (event.type == ZEV_SELECT && children_.empty() && !IsSeparator()) {
        return SelectMenuItem(this, event, mniFlags, btFlags);
    }
    if (event.type == ZEV_REDISPLAY) {
        kit::Internals::SyncTree(this);
        return event.type;
    }
    return UIW_WINDOW::Event(event);
}

void UIW_POP_UP_ITEM::SetText(const std::string& text) {
    text_ = text;
    kit::Internals::Sync(this);
}

UI_WINDOW_OBJECT* UIW_POP_UP_ITEM::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}
