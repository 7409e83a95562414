#pragma once

#include "kit/NumberField.h"

#include <string>

/// An integer field over an int, with an optional range text "low..high" (either end may be left
/// out). A typed text that is not a whole number or lies outside the range is refused and kept for
/// correcting (see kit::NumberField).
class UIW_INTEGER : public kit::NumberField {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A field over *value (its own int when value is null).
    UIW_INTEGER(int left, int top, int width, int* value, const std::string& range = "",
                int nmFlags = NMF_NO_FLAGS, int woFlags = WOF_NO_FLAGS,
                USER_FUNCTION userFunction = {});

    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The value: a typed whole number the field would take while it waits to be confirmed, else
    /// the stored int.
    int Value() const;
    /// Sets the value (without a range check) and shows it; what was typed is dropped.
    void SetValue(int value);
    /// The stored int, whatever is being typed.
    int StoredValue() const { return *value_; }

  protected:
    bool Store(double value) override;
    std::string StoredText() const override;
    bool TakesWholeNumbers() const override { return true; }

  private:
    int own_ = 0;
    int* value_;
};
