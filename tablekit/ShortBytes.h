#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

}  // namespace tablekit
