#include "kit/UIW_PROMPT.h"

#include "kit/KitNative.h"
#include "kit/ObjectTable.h"

UIW_PROMPT::UIW_PROMPT(int left, int top, int width, const std::string& text, int flags)
    : UI_WINDOW_OBJECT(left, top, width, 1, flags), text_(text) {
    objectID = ID_PROMPT;
    if ((flags & WOF_MINICELL) != 0) SetRegion(left, top, width, 10);
}

UIW_PROMPT::UIW_PROMPT(int left, int top, const std::string& text, int flags)
    : UIW_PROMPT(left, top, 0, text, flags) {}

void UIW_PROMPT::SetText(const std::string& text) {
    text_ = text;
    kit::Internals::Sync(this);
}
