#include "kit/UIW_INTEGER.h"

#include "kit/KitNative.h"

UIW_INTEGER::UIW_INTEGER(int left, int top, int width, int* value, const std::string& range,
                         int flags, int objectFlags, USER_FUNCTION function)
    : kit::NumberField(left, top, width, range, flags, objectFlags, std::move(function)),
      value_(value != nullptr ? value : &own_) {}

EVENT_TYPE UIW_INTEGER::Event(const UI_EVENT& event) {
    return kit::NumberField::Event(event);
}

int UIW_INTEGER::Value() const {
    double v = 0.0;
    return TypedValue(&v) ? static_cast<int>(v) : *value_;
}

void UIW_INTEGER::SetValue(int v) {
    *value_ = v;
    ForgetTyped();
    kit::Internals::Sync(this);
}

bool UIW_INTEGER::Store(double v) {
    *value_ = static_cast<int>(v);
    return true;
}

std::string UIW_INTEGER::StoredText() const {
    return std::to_string(*value_);
}
