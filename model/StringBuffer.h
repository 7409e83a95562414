#pragma once

#include <memory>

/// A heap text with a fixed capacity; the text of component names.
class StringBuffer {
  public:
    /// Default capacity in bytes of a buffer built without a text.
    static constexpr int kDefaultCapacity = 160;

    /// An empty text in 160 zeroed bytes.
    StringBuffer();
    /// A copy of text (null counts as empty) in its length + 1 bytes.
    explicit StringBuffer(const char* text);
    /// A copy with the other's capacity and text.
    StringBuffer(const StringBuffer& other);
    /// Takes over the other's capacity and a copy of its text.
    StringBuffer& operator=(const StringBuffer& other);
    ~StringBuffer();

    /// Copies text (null counts as empty); a text of capacity or more characters is cut to
    /// capacity - 1.
    void Assign(const char* text);
    /// The NUL-terminated text; never null.
    const char* Text() const { return text_.get(); }
    /// Size in bytes of the text's allocation.
    int Capacity() const { return capacity_; }

  private:
    std::unique_ptr<char[]> text_;
    int capacity_ = 0;
};
