#include "kit/UIW_BORDER.h"
#include "kit/UIW_MAXIMIZE_BUTTON.h"
#include "kit/UIW_MINIMIZE_BUTTON.h"
#include "kit/UIW_SYSTEM_BUTTON.h"
#include "kit/UIW_TITLE.h"

#include "kit/KitNative.h"
#include "kit/ObjectTable.h"

UIW_BORDER::UIW_BORDER(int flags) : UI_WINDOW_OBJECT(0, 0, 0, 0, flags | WOF_SUPPORT_OBJECT) {
    objectID = ID_BORDER;
}

UIW_SYSTEM_BUTTON::UIW_SYSTEM_BUTTON(int flags)
    : UI_WINDOW_OBJECT(0, 0, 0, 0, flags | WOF_SUPPORT_OBJECT) {
    objectID = ID_SYSTEM_BUTTON;
}

UIW_MINIMIZE_BUTTON::UIW_MINIMIZE_BUTTON(int flags)
    : UI_WINDOW_OBJECT(0, 0, 0, 0, flags | WOF_SUPPORT_OBJECT) {
    objectID = ID_MINIMIZE_BUTTON;
}

UIW_MAXIMIZE_BUTTON::UIW_MAXIMIZE_BUTTON(int flags)
    : UI_WINDOW_OBJECT(0, 0, 0, 0, flags | WOF_SUPPORT_OBJECT) {
    objectID = ID_MAXIMIZE_BUTTON;
}

UIW_TITLE::UIW_TITLE(const std::string& text, int flags)
    : UI_WINDOW_OBJECT(0, 0, 0, 0, WOF_SUPPORT_OBJECT), titleFlags(flags), text_(text) {
    objectID = ID_TITLE;
    NumberID(NUMID_TITLE);
}

void UIW_TITLE::SetText(const std::string& text) {
    text_ = text;
    if (Parent() != nullptr) kit::Internals::Sync(Parent());
}
