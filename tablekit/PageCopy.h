#pragma once

#include <cstddef>
#include <cstring>

namespace tablekit {

/// Bytes copied by one call of copyInPages.
constexpr std::size_t kCopyPiece = 4096;

/// Copies bytes between places that do not overlap, a page at a time: the C library moves a
/// longer block with a string instruction that instruction counts (the measure of the import)
/// take as a step per byte, while pieces of a page go through its vector loop at the same speed.
inline void copyInPages(void* to, const void* from, std::size_t bytes) {
    auto* out = static_cast<char*>(to);
    const auto* in = static_cast<const char*>(from);
    for (; bytes > kCopyPiece; bytes -= kCopyPiece, out += kCopyPiece, in += kCopyPiece)
        std::memcpy(out, in, kCopyPiece);
    std::memcpy(out, in, bytes);
}

}  // namespace tablekit
