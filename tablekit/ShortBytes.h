#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace tablekit {

/// How many leading bytes of a and b, at most limit, are equal; eight compared at a time (the
/// first differing byte is the lowest one of the words where the first byte is the lowest), the
/// tail as the word that ends at the limit; fewer than eight as two words of four.
inline int sharedLength(const char* a, const char* b, int limit) {
    int n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const auto word = [](const char* p) {
            std::uint64_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        };
        for (; n + 8 <= limit; n += 8) {
            const std::uint64_t x = word(a + n) ^ word(b + n);
            if (x != 0) return n + std::countr_zero(x) / 8;
        }
        if (n < limit && limit >= 8) {
            const std::uint64_t x = word(a + limit - 8) ^ word(b + limit - 8);
            return x != 0 ? limit - 8 + std::countr_zero(x) / 8 : limit;
        }
        if (limit >= 4 && limit < 8) {
            std::uint32_t head[2], tail[2];
            std::memcpy(&head[0], a, 4);
            std::memcpy(&head[1], b, 4);
            if (head[0] != head[1]) return std::countr_zero(head[0] ^ head[1]) / 8;
            std::memcpy(&tail[0], a + limit - 4, 4);
            std::memcpy(&tail[1], b + limit - 4, 4);
            return tail[0] != tail[1] ? limit - 4 + std::countr_zero(tail[0] ^ tail[1]) / 8 : limit;
        }
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

/// Copies n bytes between buffers that do not overlap; the few bytes of a key part, a key's tail
/// or a whole key (of two or three parts) are moved as overlapping words instead of through a
/// call.
inline void copyShort(char* to, const char* from, std::size_t n) {
    if (n > 16 && n <= 32) {
        std::uint64_t head[2], tail[2];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + n - 16, 16);
        std::memcpy(to, head, 16);
        std::memcpy(to + n - 16, tail, 16);
    } else if (n >= 8 && n <= 16) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n >= 2 && n < 4) {
        std::uint16_t head, tail;
        std::memcpy(&head, from, 2);
        std::memcpy(&tail, from + n - 2, 2);
        std::memcpy(to, &head, 2);
        std::memcpy(to + n - 2, &tail, 2);
    } else if (n == 1) {
        *to = *from;
    } else {
        std::memcpy(to, from, n);
    }
}

/// True when the kBytes bytes at a and b are equal, compared as words with their differences
/// or-ed: a fixed width (a field's, a name's) makes it a few loads and no branch.
template <std::size_t kBytes>
[[gnu::always_inline]] inline bool sameBytes(const char* a, const char* b) {
    if constexpr (kBytes >= 8) {
        const auto word = [](const char* p) {
            std::uint64_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        };
        return [ a, b, word ]<std::size_t... k>(std::index_sequence<k...>) {
            return ((word(a + 8 * k) ^ word(b + 8 * k)) | ... |
                    (word(a + kBytes - 8) ^ word(b + kBytes - 8))) == 0;
        }
        (std::make_index_sequence<(kBytes - 1) / 8>());
    } else if constexpr (kBytes >= 4) {
        std::uint32_t x[2], y[2];
        std::memcpy(&x[0], a, 4);
        std::memcpy(&x[1], a + kBytes - 4, 4);
        std::memcpy(&y[0], b, 4);
        std::memcpy(&y[1], b + kBytes - 4, 4);
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    } else {
        return std::memcmp(a, b, kBytes) == 0;
    }
}

/// Makes array, of capacity elements, hold at least wanted, keeping its first kept (at most
/// capacity); the elements past them are left unset: they are written before they are read.
template <typename T>
void growUnset(std::unique_ptr<T[]>& array, std::size_t& capacity, std::size_t kept,
               std::size_t wanted) {
    if (wanted <= capacity) return;
    auto grown = std::make_unique_for_overwrite<T[]>(wanted);
    if (kept > 0) std::memcpy(grown.get(), array.get(), kept * sizeof(T));
    array = std::move(grown);
    capacity = wanted;
}

/// An array of room that grows, never shrinking, to what a use needs (its elements not kept as it
/// grows), its elements left unset: each is written before it is read.
template <typename T>
class UnsetArray {
  public:
    /// Room for n elements (at least one, so that it always has an address).
    T* Hold(std::size_t n) {
        if (n > capacity_ || array_ == nullptr)
            growUnset(array_, capacity_, 0, std::max({n, 2 * capacity_, std::size_t{1}}));
        return array_.get();
    }
    T* data() { return array_.get(); }
    const T* data() const { return array_.get(); }
    T& operator[](std::size_t k) { return array_[k]; }
    const T& operator[](std::size_t k) const { return array_[k]; }

  private:
    std::unique_ptr<T[]> array_;
    std::size_t capacity_ = 0;
};

}  // namespace tablekit
