#include "kit/UIW_GROUP.h"

#include "kit/KitNative.h"

UIW_GROUP::UIW_GROUP(int left, int top, int width, int height, const std::string& text, int flags,
                     int objectFlags)
    : UIW_WINDOW(left, top, width, height, objectFlags), groupFlags(flags), text_(text) {}

void UIW_GROUP::SetText(const std::string& text) {
    text_ = text;
    kit::Internals::Sync(this);
}
