/*
 * Holds a multi-line field's text, cut to maxLength bytes of whole characters, and can mirror it
 * into a caller's buffer. SetText cuts the text, copies it with its terminator into the buffer,
 * and passes the object to kit::Internals::Sync.
 */
#include "kit/UIW_TEXT.h"

#include "base/Utf8Text.h"
#include "kit/KitNative.h"

#include <cstring>

UIW_TEXT::UIW_TEXT(int left, int top, int width, int height, char* buffer, int maxLength, int flags,
                   USER_FUNCTION function)
    : UI_WINDOW_OBJECT(left, top, width, height, flags),
      buffer_(buffer),
      maxLength_(maxLength < 0 ? 0 : maxLength) {
    userFunction = std::move(function);
    if (buffer_ != nullptr)
        text_ = base::WholeCharacters(buffer_, static_cast<std::size_t>(maxLength_));
}

std::string UIW_TEXT::Text() const {
    return text_;
}

void UIW_TEXT::SetText(const std::string& text) {
    text_ = base::WholeCharacters(text, static_cast<std::size_t>(maxLength_));
    // Copies at most maxLength + 1 bytes, the terminator included.
    if (buffer_ != nullptr) std::memcpy(buffer_, text_.c_str(), text_.size() + 1);
    kit::Internals::Sync(this);
}

UIW_TEXT::UIW_TEXT(int left, int top, int width, int height, const std::string& text, int maxLength,
                   int flags, USER_FUNCTION function)
    : UIW_TEXT(left, top, width, height, static_cast<char*>(nullptr), maxLength, flags,
               std::move(function)) {
    text_ = base::WholeCharacters(text, static_cast<std::size_t>(maxLength_));
}
