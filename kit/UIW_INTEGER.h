#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>

/// An integer field over an int, with an optional range text "low..high" (either end may be left
/// out). A typed value outside the range or not a number is refused: the field shows its last value
/// again.
class UIW_INTEGER : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A field over *value (its own int when value is null).
    UIW_INTEGER(int left, int top, int width, int* value, const std::string& range = "",
                int nmFlags = NMF_NO_FLAGS, int woFlags = WOF_NO_FLAGS,
                USER_FUNCTION userFunction = {});

    EVENT_TYPE Event(const UI_EVENT& event) override;
    std::string Text() const override;
    /// Takes a typed text as the user would (refused when not a number or out of range; answers
    /// whether taken).
    void SetText(const std::string& text) override;
    /// The value.
    int Value() const { return *value_; }
    /// Sets the value (without a range check) and shows it.
    void SetValue(int value);
    /// Replaces the range text.
    void SetRange(const std::string& range) { range_ = range; }
    /// The range text.
    const std::string& Range() const { return range_; }
    /// True when the value lies within the range text.
    bool InRange(int value) const;
    /// True when the field takes a typed value: within the range, or any value with
    /// NMF_WINDOW_RANGE.
    bool Accepts(int value) const;

    /// Number flags (NMF_*).
    int nmFlags;

  private:
    int own_ = 0;
    int* value_;
    std::string range_;
};
