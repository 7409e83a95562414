#include "kit/UIW_COMBO_BOX.h"

#include "kit/KitNative.h"
#include "kit/UIW_VT_LIST.h"

UIW_COMBO_BOX::UIW_COMBO_BOX(int left, int top, int width, int height, int flags, int advancedFlags)
    : UIW_WINDOW(left, top, width, height, flags, advancedFlags) {
    list_ = new UIW_VT_LIST(0, 0, width, height, flags & (WOF_MINICELL | WOF_PIXEL));
    UIW_WINDOW::Add(list_);
}

UI_WINDOW_OBJECT* UIW_COMBO_BOX::Add(UI_WINDOW_OBJECT* object) {
    UI_WINDOW_OBJECT* added = list_->Add(object);
    kit::Internals::Sync(this);
    return added;
}

UI_WINDOW_OBJECT* UIW_COMBO_BOX::Subtract(UI_WINDOW_OBJECT* object) {
    if (object == list_) return nullptr;
    UI_WINDOW_OBJECT* removed = list_->Subtract(object);
    kit::Internals::Sync(this);
    return removed;
}

void UIW_COMBO_BOX::Destroy() {
    list_->Destroy();
    kit::Internals::Sync(this);
}

std::string UIW_COMBO_BOX::Text() const {
    UI_WINDOW_OBJECT* item = list_->Item(list_->CurrentIndex());
    return item != nullptr ? item->Text() : std::string();
}

void* UIW_COMBO_BOX::Information(int request, void* data) {
    return UIW_WINDOW::Information(request, data);
}

int UIW_COMBO_BOX::Count() const {
    return list_->Count();
}

int UIW_COMBO_BOX::CurrentIndex() const {
    return list_->CurrentIndex();
}

void UIW_COMBO_BOX::SetCurrentIndex(int index) {
    UI_WINDOW_OBJECT* item = list_->Item(index);
    if (item != nullptr) kit::Internals::MakeCurrent(item, false);
    kit::Internals::Sync(this);
}

void UIW_COMBO_BOX::SelectIndex(int index) {
    UI_WINDOW_OBJECT* item = list_->Item(index);
    if (item == nullptr) return;
    kit::Internals::MakeCurrent(item, false);
    kit::Internals::Sync(this);
    kit::Internals::Dispatch(item, UI_EVENT(ZEV_SELECT));
}
