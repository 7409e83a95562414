#include "kit/UIW_INTEGER.h"

#include "kit/KitNative.h"
#include "kit/NumberText.h"

#include <climits>
#include <cmath>

UIW_INTEGER::UIW_INTEGER(int left, int top, int width, int* value, const std::string& range,
                         int flags, int objectFlags, USER_FUNCTION function)
    : UI_WINDOW_OBJECT(left, top, width, 1, objectFlags),
      nmFlags(flags),
      value_(value != nullptr ? value : &own_),
      range_(range) {
    userFunction = std::move(function);
    if ((objectFlags & WOF_MINICELL) != 0) SetRegion(left, top, width, 10);
}

EVENT_TYPE UIW_INTEGER::Event(const UI_EVENT& event) {
    return UI_WINDOW_OBJECT::Event(event);
}

std::string UIW_INTEGER::Text() const {
    return std::to_string(*value_);
}

void UIW_INTEGER::SetText(const std::string& text) {
    double v = 0.0;
    if (kit::ParseNumber(text, &v) && v == std::floor(v) && v >= INT_MIN && v <= INT_MAX &&
        Accepts(static_cast<int>(v))) {
        *value_ = static_cast<int>(v);
    }
    kit::Internals::Sync(this);
}

void UIW_INTEGER::SetValue(int v) {
    *value_ = v;
    kit::Internals::Sync(this);
}

bool UIW_INTEGER::InRange(int v) const {
    return kit::NumberRange::Parse(range_).Contains(v);
}

bool UIW_INTEGER::Accepts(int v) const {
    return (nmFlags & NMF_WINDOW_RANGE) != 0 || InRange(v);
}
