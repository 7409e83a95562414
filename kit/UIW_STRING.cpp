/*
 * Keeps a one-line field's text within maxLength bytes of whole UTF-8 characters and can mirror it
 * into a caller's buffer. Both constructors cut the first text with base::WholeCharacters. The
 * buffer form reads the buffer through the string constructor and only then keeps the pointer.
 * SetText cuts the text, copies it into the buffer and passes the object to kit::Internals::Sync.
 */
#include "kit/UIW_STRING.h"

#include "base/Utf8Text.h"
#include "kit/KitNative.h"
#include "kit/ObjectTable.h"

#include <cstring>

UIW_STRING::UIW_STRING(int left, int top, int width, const std::string& text, int maxLength,
                       int flags, int objectFlags, USER_FUNCTION function)
    : UI_WINDOW_OBJECT(left, top, width, 1, objectFlags),
      stFlags(flags),
      maxLength_(maxLength < 0 ? 0 : maxLength) {
    objectID = ID_STRING;
    userFunction = std::move(function);
    text_ = base::WholeCharacters(text, static_cast<std::size_t>(maxLength_));
    // A WOF_MINICELL field gets its region set again with a height of 10.
    if ((objectFlags & WOF_MINICELL) != 0) SetRegion(left, top, width, 10);
}

UIW_STRING::UIW_STRING(int left, int top, int width, char* buffer, int maxLength, int flags,
                       int objectFlags, USER_FUNCTION function)
    : UIW_STRING(left, top, width, std::string(buffer != nullptr ? buffer : ""), maxLength, flags,
                 objectFlags, std::move(function)) {
    // The constructor does not write to the buffer, so the buffer's bytes change only when SetText
    // runs.
    buffer_ = buffer;
}

EVENT_TYPE UIW_STRING::Event(const UI_EVENT& event) {
    return UI_WINDOW_OBJECT::Event(event);
}

std::string UIW_STRING::Text() const {
    return text_;
}

void UIW_STRING::SetText(const std::string& text) {
    text_ = base::WholeCharacters(text, static_cast<std::size_t>(maxLength_));
    if (buffer_ != nullptr) {
        // Copies size + 1 bytes, the terminator included. Because the text is cut to maxLength
        // bytes, this is at most maxLength + 1 bytes.
        std::memcpy(buffer_, text_.c_str(), text_.size() + 1);
    }
    kit::Internals::Sync(this);
}
