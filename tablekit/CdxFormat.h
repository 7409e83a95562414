#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The layout of a compound index file: a tag directory, then for each tag a header and a compact
// B-tree of 512-byte nodes (interior nodes hold whole keys, leaves bit-packed entries).
namespace tablekit::cdx {

constexpr std::size_t kNodeSize = 512;
constexpr std::size_t kHeaderSize = 1024;
constexpr std::size_t kLeafHeaderSize = 24;
constexpr std::size_t kInteriorHeaderSize = 12;
constexpr std::size_t kExpressionPool = 512;
constexpr std::uint16_t kAttrRoot = 1;
constexpr std::uint16_t kAttrLeaf = 2;
constexpr std::uint8_t kOptionCompact = 0x20;
constexpr std::uint8_t kOptionCompound = 0x40;
constexpr std::uint8_t kOptionUniqueOrFiltered = 0x09;
constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;
constexpr int kTagNameLength = 10;
constexpr int kMaxKeyLength = 240;
constexpr char kTrailByte = ' ';

// Offsets in a tag header.
constexpr std::size_t kHeaderRoot = 0;
constexpr std::size_t kHeaderFreeList = 4;
constexpr std::size_t kHeaderKeyLength = 12;
constexpr std::size_t kHeaderOptions = 14;
constexpr std::size_t kHeaderSignature = 15;
constexpr std::size_t kHeaderDescending = 502;
constexpr std::size_t kHeaderForExpressionLength = 504;
constexpr std::size_t kHeaderExpressionLength = 510;

// Offsets in a node of either kind.
constexpr std::size_t kNodeAttributes = 0;
constexpr std::size_t kNodeKeyCount = 2;
constexpr std::size_t kNodeLeft = 4;
constexpr std::size_t kNodeRight = 8;
// Offsets in a leaf node: the free space, then how its entries are packed.
constexpr std::size_t kLeafFreeSpace = 12;
constexpr std::size_t kLeafRecordMask = 14;
constexpr std::size_t kLeafDuplicateMask = 18;
constexpr std::size_t kLeafTrailMask = 19;
constexpr std::size_t kLeafRecordBits = 20;
constexpr std::size_t kLeafDuplicateBits = 21;
constexpr std::size_t kLeafTrailBits = 22;
constexpr std::size_t kLeafEntryBytes = 23;

/// How many leading bytes of a and b, at most limit, are equal: what a key shares with the key
/// before it, which its leaf entry does not store again.
inline int sharedLength(const char* a, const char* b, int limit) {
    return static_cast<int>(std::mismatch(a, a + limit, b).first - a);
}

/// Bits needed for value (at least 1).
inline int bitsFor(std::uint64_t value) {
    int bits = 1;
    while (bits < 64 && (value >> bits) != 0) ++bits;
    return bits;
}

}  // namespace tablekit::cdx
