#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>

/// A real-number field over a double that it edits, with a range text "low..high" (either end may
/// be left out). The display format comes from the number flags and never rounds the stored value.
/// A typed value outside the range or not a number is refused: the field shows its last value again
/// (with NMF_WINDOW_RANGE any number is taken and the window checks the range).
class UIW_REAL : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A field over *value (its own double when value is null).
    UIW_REAL(int left, int top, int width, double* value, const std::string& range = "",
             int nmFlags = NMF_NO_FLAGS, int woFlags = WOF_NO_FLAGS,
             USER_FUNCTION userFunction = {});

    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The shown text.
    std::string Text() const override;
    /// Takes a typed text as the user would: converted as strtod does, refused out of range.
    void SetText(const std::string& text) override;
    /// The value: the typed text converted as strtod does while being edited, else the stored
    /// double.
    double Value() const;
    /// Sets the value (without a range check) and shows it.
    void SetValue(double value);
    /// Replaces the range text.
    void SetRange(const std::string& range) { range_ = range; }
    /// The range text.
    const std::string& Range() const { return range_; }
    /// True when the value lies within the range text.
    bool InRange(double value) const;
    /// True when the field takes a typed value: within the range, or any value with
    /// NMF_WINDOW_RANGE.
    bool Accepts(double value) const;
    /// The text of a value in the field's number format.
    std::string Format(double value) const;

    /// Number flags (NMF_*); 0 general form, digits in bits 8 to 11, NMF_SCIENTIFIC exponent form.
    int nmFlags;

  private:
    double own_ = 0.0;
    double* value_;
    std::string range_;
    std::string editText_;
    bool editing_ = false;
    friend class kit::Internals;
};
