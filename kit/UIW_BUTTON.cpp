#include "kit/UIW_BUTTON.h"

#include "kit/KitNative.h"
#include "kit/UIW_WINDOW.h"
#include "kit/UI_EVENT_MANAGER.h"

UIW_BUTTON::UIW_BUTTON(int left, int top, int width, const std::string& text, int flags,
                       int objectFlags, EVENT_TYPE buttonValue, const std::string& imageName,
                       USER_FUNCTION function)
    : UI_WINDOW_OBJECT(left, top, width, 1, objectFlags),
      btFlags(flags),
      text_(text),
      imageName_(imageName) {
    value = buttonValue;
    userFunction = std::move(function);
    if ((objectFlags & WOF_MINICELL) != 0) SetRegion(left, top, width, 10);
}

EVENT_TYPE UIW_BUTTON::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_SELECT:
        case ZEV_END_SELECT: {
            if ((woFlags & WOF_NON_SELECTABLE) != 0) return ZEV_UNHANDLED;
            if ((btFlags & BTF_RADIO_BUTTON) != 0) {
                SetSelected(true);
            } else if ((btFlags & (BTF_CHECK_BOX | BTF_TWO_STATE)) != 0) {
                SetSelected(!IsSelected());
            }
            if (userFunction) {
                UserFunction(event, event.type);
            } else if ((btFlags & BTF_SEND_MESSAGE) != 0 && eventManager != nullptr) {
                eventManager->Put(UI_EVENT(value), Q_HEAD);
            }
            return event.type;
        }
        case ZEV_DOUBLE_CLICK:
            if ((woFlags & WOF_NON_SELECTABLE) != 0) return ZEV_UNHANDLED;
            UserFunction(event, event.type);
            return event.type;
        default:
            return UI_WINDOW_OBJECT::Event(event);
    }
}

void* UIW_BUTTON::Information(int request, void* data) {
    return kit::ImageInformation(this, &imageName_, request, data);
}

void UIW_BUTTON::SetText(const std::string& text) {
    text_ = text;
    kit::Internals::Sync(this);
}

void UIW_BUTTON::SetImage(const std::string& imageName) {
    imageName_ = imageName;
    kit::Internals::Sync(this);
}

void UIW_BUTTON::SetSelected(bool selected) {
    if (selected)
        woStatus |= WOS_SELECTED;
    else
        woStatus &= ~WOS_SELECTED;
    if (selected && (btFlags & BTF_RADIO_BUTTON) != 0 && Parent() != nullptr) {
        for (UI_WINDOW_OBJECT* sibling : Parent()->Children()) {
            auto* other = dynamic_cast<UIW_BUTTON*>(sibling);
            if (other != nullptr && other != this && (other->btFlags & BTF_RADIO_BUTTON) != 0 &&
                other->IsSelected()) {
                other->woStatus &= ~WOS_SELECTED;
                kit::Internals::Sync(other);
            }
        }
    }
    kit::Internals::Sync(this);
}
