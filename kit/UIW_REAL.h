#pragma once

#include "kit/NumberField.h"

#include <string>

/// A real-number field over a double that it edits, with a range text "low..high" (either end may
/// be left out). The display format comes from the number flags and never rounds the stored value.
/// A typed value outside the range or not a number is refused and kept for correcting (see
/// kit::NumberField); with NMF_WINDOW_RANGE any number is taken and the window checks the range.
class UIW_REAL : public kit::NumberField {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A field over *value (its own double when value is null).
    UIW_REAL(int left, int top, int width, double* value, const std::string& range = "",
             int nmFlags = NMF_NO_FLAGS, int woFlags = WOF_NO_FLAGS,
             USER_FUNCTION userFunction = {});

    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The value: a typed text the field would take (converted as strtod does) while it waits to
    /// be confirmed, else the stored double.
    double Value() const;
    /// Sets the value (without a range check) and shows it; what was typed is dropped.
    void SetValue(double value);
    /// The stored double, whatever is being typed.
    double StoredValue() const { return *value_; }
    /// The text of a value in the field's number format.
    std::string Format(double value) const;

  protected:
    bool Store(double value) override;
    std::string StoredText() const override;
    bool TakesWholeNumbers() const override { return false; }

  private:
    double own_ = 0.0;
    double* value_;
    friend class kit::Internals;
};
