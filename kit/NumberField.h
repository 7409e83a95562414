#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <functional>
#include <string>

namespace kit {

/// What the kit's number fields (UIW_REAL, UIW_INTEGER) share: a range text "low..high" (either
/// end may be left out) and the fate of what the user types. A typed text that is not a number,
/// or a number outside the range, is refused: the stored value stays as it was, and the field
/// keeps showing the text, marked, for correcting. It then answers IsRefused() and its
/// RefusalMessage(): the range message set for it, else a message that names the field and what it
/// takes. kit/FieldCheck.h tells the user and keeps a window from going on with such a field.
class NumberField : public UI_WINDOW_OBJECT {
  public:
    NumberField(int left, int top, int width, const std::string& range, int nmFlags, int woFlags,
                USER_FUNCTION userFunction);

    /// A rule of the window's own on a number the range takes: the message that refuses it, ""
    /// to take it.
    using Check = std::function<std::string(double value)>;

    /// A field left with a refused text tells nobody: its user function (and a table's record
    /// object) hear ZEV_NOT_CURRENT only for a text the field took.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Switching the field off drops a refused text: the field shows its stored value again.
    void* Information(int request, void* data = nullptr) override;
    /// The text shown: what is being typed or was refused, else the stored value in the field's
    /// format.
    std::string Text() const override;
    /// Takes a text as typed and confirmed by the user: stored when it is a number the field takes,
    /// else refused and kept.
    void SetText(const std::string& text) override;

    /// Replaces the range text (a refused text is not looked at again until it is confirmed).
    void SetRange(const std::string& range) { range_ = range; }
    /// The range text.
    const std::string& Range() const { return range_; }
    /// True when the value lies within the range text.
    bool InRange(double value) const;
    /// True when the field takes a typed value: within the range, or any value with
    /// NMF_WINDOW_RANGE (the window checks the range itself).
    bool Accepts(double value) const;

    /// Names the field in the kit's message ("Temp. (°C)"); without a name the field is named by
    /// the prompt on its left on the same line, else by the prompt above it.
    void SetFieldName(const std::string& name) { fieldName_ = name; }
    /// The name the field's message gives it.
    std::string FieldName() const;
    /// A message of the window's own, shown for a refused text instead of the kit's ("" for the
    /// kit's).
    void SetRangeMessage(const std::string& message) { rangeMessage_ = message; }
    /// Adds the window's own rule (empty for none); a number it refuses is refused with its
    /// message.
    void SetCheck(Check check) { check_ = std::move(check); }

    /// The user typed text that is not confirmed yet.
    void NoteTyped(const std::string& text);
    /// True while a typed text waits to be confirmed (it is neither stored nor refused yet).
    bool IsBeingTyped() const { return typing_ && !refused_; }
    /// True when the field shows a text it refused.
    bool IsRefused() const { return refused_; }
    /// Why the shown text was refused ("" when it was not).
    std::string RefusalMessage() const;
    /// Drops what was typed or refused: the field shows its stored value again.
    void DropTyped();

    /// What the user typed and its fate, for putting back after the field showed something else
    /// for a while (a table's record object painting the other records).
    struct Typing {
        std::string text;
        bool typing = false;
        bool refused = false;
        std::string checkMessage;
    };
    Typing TypingState() const { return Typing{typed_, typing_, refused_, checkMessage_}; }
    void RestoreTyping(const Typing& state);

    /// Number flags (NMF_*); 0 general form, digits in bits 8 to 11, NMF_SCIENTIFIC exponent form.
    int nmFlags;

  protected:
    /// Stores a confirmed value that fits the field; false when it cannot be stored.
    virtual bool Store(double value) = 0;
    /// The stored value in the field's format.
    virtual std::string StoredText() const = 0;
    /// True for a field of whole numbers.
    virtual bool TakesWholeNumbers() const = 0;
    /// True when the field can hold the number (whole numbers in an int for an integer field).
    bool Fits(double value) const;
    /// The typed value while it waits to be confirmed and would be taken; false otherwise.
    bool TypedValue(double* value) const;
    /// Forgets what was typed after the stored value changed from code.
    void ForgetTyped();

  private:
    std::string range_;
    std::string fieldName_;
    std::string rangeMessage_;
    Check check_;
    std::string checkMessage_;
    std::string typed_;
    bool typing_ = false;
    bool refused_ = false;
};

}  // namespace kit
