#include "kit/UIW_ICON.h"

#include "kit/KitNative.h"
#include "kit/UIW_WINDOW.h"

UIW_ICON::UIW_ICON(int left, int top, const std::string& imageName, const std::string& title,
                   int flags, int objectFlags)
    : UI_WINDOW_OBJECT(left, top, 4, 2,
                       objectFlags | ((flags & ICF_MINIMIZE_OBJECT) != 0 ? WOF_SUPPORT_OBJECT : 0)),
      icFlags(flags),
      imageName_(imageName),
      title_(title) {}

void* UIW_ICON::Information(int request, void* data) {
    return kit::ImageInformation(this, &imageName_, request, data);
}

void UIW_ICON::SetImage(const std::string& imageName) {
    imageName_ = imageName;
    kit::Internals::Sync(this);
    if ((icFlags & ICF_MINIMIZE_OBJECT) != 0 && Parent() != nullptr) kit::Internals::Sync(Parent());
}
