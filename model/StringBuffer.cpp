#include "model/StringBuffer.h"

#include <cstring>

StringBuffer::StringBuffer() : text_(new char[kDefaultCapacity]()), capacity_(kDefaultCapacity) {}

StringBuffer::StringBuffer(const char* text) {
    const char* source = text != nullptr ? text : "";
    const std::size_t length = std::strlen(source);
    capacity_ = static_cast<int>(length + 1);
    text_.reset(new char[length + 1]);
    std::memcpy(text_.get(), source, length + 1);
}

StringBuffer::StringBuffer(const StringBuffer& other)
    : text_(new char[other.capacity_]()), capacity_(other.capacity_) {
    std::memcpy(text_.get(), other.text_.get(), static_cast<std::size_t>(capacity_));
}

StringBuffer& StringBuffer::operator=(const StringBuffer& other) {
    if (this != &other) {
        std::unique_ptr<char[]> copy(new char[other.capacity_]());
        std::memcpy(copy.get(), other.text_.get(), static_cast<std::size_t>(other.capacity_));
        text_ = std::move(copy);
        capacity_ = other.capacity_;
    }
    return *this;
}

StringBuffer::~StringBuffer() = default;

void StringBuffer::Assign(const char* text) {
    const char* source = text != nullptr ? text : "";
    std::size_t length = std::strlen(source);
    if (length >= static_cast<std::size_t>(capacity_))
        length = static_cast<std::size_t>(capacity_) - 1;
    std::memmove(text_.get(), source, length);
    text_[length] = '\0';
}
