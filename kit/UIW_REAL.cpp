#include "kit/UIW_REAL.h"

#include "kit/KitNative.h"
#include "kit/NumberText.h"
#include "kit/ObjectTable.h"

UIW_REAL::UIW_REAL(int left, int top, int width, double* value, const std::string& range, int flags,
                   int objectFlags, USER_FUNCTION function)
    : kit::NumberField(left, top, width, range, flags, objectFlags, std::move(function)),
      value_(value != nullptr ? value : &own_) {
    objectID = ID_REAL;
}

EVENT_TYPE UIW_REAL::Event(const UI_EVENT& event) {
    return kit::NumberField::Event(event);
}

double UIW_REAL::Value() const {
    double v = 0.0;
    return TypedValue(&v) ? v : *value_;
}

void UIW_REAL::SetValue(double v) {
    *value_ = v;
    ForgetTyped();
    kit::Internals::Sync(this);
}

std::string UIW_REAL::Format(double v) const {
    return kit::FormatByNumberFlags(v, nmFlags);
}

bool UIW_REAL::Store(double v) {
    *value_ = v;
    return true;
}

std::string UIW_REAL::StoredText() const {
    return Format(*value_);
}
