#include "kit/UIW_REAL.h"

#include "kit/KitNative.h"
#include "kit/NumberText.h"
#include "kit/ObjectTable.h"

UIW_REAL::UIW_REAL(int left, int top, int width, double* value, const std::string& range, int flags,
                   int objectFlags, USER_FUNCTION function)
    : UI_WINDOW_OBJECT(left, top, width, 1, objectFlags),
      nmFlags(flags),
      value_(value != nullptr ? value : &own_),
      range_(range) {
    objectID = ID_REAL;
    userFunction = std::move(function);
    if ((objectFlags & WOF_MINICELL) != 0) SetRegion(left, top, width, 10);
}

EVENT_TYPE UIW_REAL::Event(const UI_EVENT& event) {
    return UI_WINDOW_OBJECT::Event(event);
}

std::string UIW_REAL::Text() const {
    return editing_ ? editText_ : Format(*value_);
}

void UIW_REAL::SetText(const std::string& text) {
    double v = 0.0;
    editing_ = false;
    editText_.clear();
    if (kit::ParseNumber(text, &v) && Accepts(v)) *value_ = v;
    kit::Internals::Sync(this);
}

double UIW_REAL::Value() const {
    if (editing_) {
        double v = 0.0;
        if (kit::ParseNumber(editText_, &v)) return v;
    }
    return *value_;
}

void UIW_REAL::SetValue(double v) {
    *value_ = v;
    editing_ = false;
    editText_.clear();
    kit::Internals::Sync(this);
}

bool UIW_REAL::InRange(double v) const {
    return kit::NumberRange::Parse(range_).Contains(v);
}

bool UIW_REAL::Accepts(double v) const {
    return (nmFlags & NMF_WINDOW_RANGE) != 0 || InRange(v);
}

std::string UIW_REAL::Format(double v) const {
    return kit::FormatByNumberFlags(v, nmFlags);
}
