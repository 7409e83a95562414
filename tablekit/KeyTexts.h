#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tablekit/NumberText.h"
#include "tablekit/PackedKeySort.h"

namespace tablekit {

/// The texts of one width of the key-part values met last, so that a value met again is copied
/// instead of formatted: a small value (an observation's number) has a slot of its own, a larger
/// one a slot picked by a multiplicative hash of the value. A value is as the keys keep it: v + 1,
/// or kNullKeyValue for blanks.
class PartTexts {
  public:
    explicit PartTexts(int width)
        : width_(static_cast<std::size_t>(width)),
          values_(kSlots, kNoValue),
          texts_(std::make_unique_for_overwrite<char[]>(kSlots * width_)) {}

    int Width() const { return static_cast<int>(width_); }

    /// The text of value, valid until the next call.
    const char* Text(std::uint64_t value) {
        const std::size_t slot =
            value < kSlots ? static_cast<std::size_t>(value)
                           : static_cast<std::size_t>((value * kSpread) >> (64 - kSlotBits));
        char* text = texts_.get() + slot * width_;
        if (values_[slot] != value) {
            values_[slot] = value;
            if (value == kNullKeyValue)
                std::memset(text, ' ', width_);
            else
                formatNumber(static_cast<double>(value - 1), static_cast<int>(width_), 0, text);
        }
        return text;
    }

  private:
    static constexpr int kSlotBits = 11;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ULL;
    static constexpr std::uint64_t kNoValue = ~std::uint64_t{0};
    std::size_t width_;
    std::vector<std::uint64_t> values_;
    std::unique_ptr<char[]> texts_;  ///< read only where values_ holds the value
};

/// The key-part texts of each width the tags of some tables have: the tables of one run share
/// their observations' numbers and species, so one set serves all their indexes.
class KeyTexts {
  public:
    /// The texts of that width (1 to the longest key part).
    PartTexts* Of(int width) {
        for (const auto& texts : texts_)
            if (texts->Width() == width) return texts.get();
        texts_.push_back(std::make_unique<PartTexts>(width));
        return texts_.back().get();
    }

  private:
    std::vector<std::unique_ptr<PartTexts>> texts_;
};

}  // namespace tablekit
