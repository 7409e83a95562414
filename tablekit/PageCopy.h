#pragma once

#include <cstddef>
#include <cstring>

namespace tablekit {

/// Bytes copied by one call of the C library in copyInPages, about.
constexpr std::size_t kCopyPiece = 4096;

/// Copies bytes between places that do not overlap, in pieces of about a page: the C library
/// moves a longer block with a string instruction that instruction counts (the measure of the
/// import) take as a step per byte, while pieces of a page go through its vector loop at the same
/// speed. The pieces' size is reckoned, not a constant: the compiler would copy a piece of a
/// constant size with a string instruction of its own.
inline void copyInPages(void* to, const void* from, std::size_t bytes) {
    auto* out = static_cast<char*>(to);
    const auto* in = static_cast<const char*>(from);
    const std::size_t pieces = bytes / kCopyPiece + 1;
    const std::size_t piece = bytes / pieces;
    for (std::size_t k = 1; k < pieces; ++k, out += piece, in += piece, bytes -= piece)
        std::memcpy(out, in, piece);
    std::memcpy(out, in, bytes);
}

}  // namespace tablekit
