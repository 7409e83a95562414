#pragma once

#include "kit/UI_WINDOW_OBJECT.h"

#include <string>
#include <utility>

/// A one-line text field. Enter calls the user function with ZEV_SELECT; entering and leaving the
/// field call it with ZEV_CURRENT and ZEV_NOT_CURRENT.
class UIW_STRING : public UI_WINDOW_OBJECT {
  public:
    /// The kit's Qt side of this class (kit sources only).
    const kit::WidgetAdapter& NativeAdapter() const override;
    /// A field with its own text of at most maxLength bytes of UTF-8.
    UIW_STRING(int left, int top, int width, const std::string& text, int maxLength,
               int stFlags = STF_NO_FLAGS, int woFlags = WOF_NO_FLAGS,
               USER_FUNCTION userFunction = {});
    /// A field with its own text (a literal text takes this form).
    UIW_STRING(int left, int top, int width, const char* text, int maxLength,
               int stFlags = STF_NO_FLAGS, int woFlags = WOF_NO_FLAGS,
               USER_FUNCTION userFunction = {})
        : UIW_STRING(left, top, width, std::string(text != nullptr ? text : ""), maxLength, stFlags,
                     woFlags, std::move(userFunction)) {}
    /// A field that edits buffer in place (maxLength + 1 bytes, NUL-terminated); the caller keeps
    /// the buffer alive.
    UIW_STRING(int left, int top, int width, char* buffer, int maxLength,
               int stFlags = STF_NO_FLAGS, int woFlags = WOF_NO_FLAGS,
               USER_FUNCTION userFunction = {});

    EVENT_TYPE Event(const UI_EVENT& event) override;
    std::string Text() const override;
    /// Sets the text (cut to the whole characters that fit maxLength bytes) and shows it.
    void SetText(const std::string& text) override;
    /// Maximum length in bytes (a letter beyond ASCII takes two to four).
    int MaxLength() const { return maxLength_; }

    /// String flags (STF_*).
    int stFlags;

  private:
    std::string text_;
    char* buffer_ = nullptr;
    int maxLength_;
};
