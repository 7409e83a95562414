#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "tablekit/NumberText.h"
#include "tablekit/PackedKeySort.h"

namespace tablekit {

/// The text of a key part's value, as str(field, width, 0) makes it: blanks for a null value.
/// A value is as the keys keep it: v + 1, or kNullKeyValue.
class KeyPartText {
  public:
    explicit KeyPartText(int width) : text_(static_cast<std::size_t>(width), ' ') {}

    /// The text of value, valid until the next call.
    const char* Text(std::uint64_t value) {
        if (value == kNullKeyValue)
            std::memset(text_.data(), ' ', text_.size());
        else
            formatNumber(static_cast<double>(value - 1), static_cast<int>(text_.size()), 0,
                         text_.data());
        return text_.data();
    }

  private:
    std::vector<char> text_;
};

}  // namespace tablekit
