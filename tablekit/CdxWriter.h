#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tablekit/CdxFormat.h"
#include "tablekit/PackedKeySort.h"
#include "tablekit/RepeatedEntries.h"

namespace tablekit {

/// Builds a compound index file in memory from the keys of each tag in ascending order: the
/// leaves are filled one after the other, each entry packed as it comes, then the levels above
/// and the tag header; the tag directory comes last. The file is written through a temporary
/// file that replaces the index only when complete.
class CdxWriter {
  public:
    /// Makes room for `keys` keys of keyLength bytes in all (a hint, never a limit).
    void Reserve(std::size_t keys, int keyLength);
    /// Starts the tree of a tag (name at most 10 characters) whose record numbers are at most
    /// maxRecNo; a tag begun before must have ended.
    void BeginTag(const std::string& name, const std::string& expression, int keyLength,
                  std::uint32_t maxRecNo);
    /// Adds the next key (keyLength bytes) of the tag with its record number; false, with
    /// nothing added, when it stands before the key added last (or is equal to it with a record
    /// number not above).
    bool Add(const char* key, std::uint32_t recNo);
    /// Adds the next key as Add does, for a caller that knows it comes after the key added last
    /// and how many leading bytes it shares with it and how many trailing blanks it has.
    void AddInOrder(const char* key, int shared, int trail, std::uint32_t recNo);
    /// Adds the next key (text and packed) as AddInOrder does and keeps its entry in the run
    /// entries keeps.
    void AddAndKeep(RepeatedEntries& entries, const char* key, int shared, int trail,
                    const PackedKey& packed);
    /// Adds keys[1..available) from the entries kept while they repeat the run kept past its
    /// prefix, key for key, keys[0] (added last) starting like the run; returns how many of keys
    /// are added, keys[0] counted. The first `known` keys (0 or the run's length, within
    /// available) are known to repeat it: they are not compared.
    std::size_t AddRepeated(RepeatedEntries& entries, const PackedKey* keys, std::size_t available,
                            std::size_t known = 0);
    /// Adds the entries kept of the run's keys [from, to) (from at least 1, the key before them
    /// added last), each key's record number moved by delta.
    void AddShifted(RepeatedEntries& entries, std::size_t from, std::size_t to, std::int64_t delta);
    /// Adds the run kept again `count` times after it, repeat j (0-based) with the prefix at
    /// leads + j * prefix, each rising, and record numbers (j + 1) * step past the run's.
    void AddShiftedBlocks(RepeatedEntries& entries, const char* leads, std::size_t count,
                          std::uint32_t step);
    /// Ends the tag: the levels above its leaves and its header.
    void EndTag();
    /// Writes the tag directory (by name) and the file; r4success, or e4create or e4write with
    /// a message naming the file.
    int Write(const std::string& path, std::string& error);

  private:
    struct NodeRef {
        std::uint32_t offset;
        std::uint32_t recNo;  ///< of its last entry
    };
    // The tree of one tag while its keys come.
    struct Tree {
        int keyLength = 0;
        int countBits = 0;  ///< bits of each of the two counts of a leaf entry
        int entryBytes = 0;
        int recBits = 0;
        std::uint32_t recMask = 0;
        unsigned char leafHeader[cdx::kLeafHeaderSize] = {};  ///< each leaf's, but counts, links
        std::uint32_t node = 0;                               ///< the leaf being filled
        std::size_t count = 0;                                ///< its entries
        std::size_t keyPos = 0;  ///< where its lowest stored key bytes begin
        std::uint64_t keys = 0;  ///< keys added to the tag
        std::uint32_t previousRec = 0;
        std::vector<char> previous;    ///< the key added last
        std::vector<NodeRef> level;    ///< the nodes of the level being built
        std::vector<char> lastKeys;    ///< the last key of each of them, in its first bytes
        std::size_t lastKeysUsed = 0;  ///< those bytes
    };

    void BeginTree(int keyLength, std::uint32_t maxRecNo);
    void StartLeaf();
    void FinishLeaf();
    std::uint32_t FinishTree(std::size_t headerOffset, const std::string& expression);
    void WriteInteriorLevel();
    void LinkLevel();
    void Grow(std::size_t bytes);
    std::size_t Take(std::size_t bytes);
    std::size_t TakeUnset(std::size_t bytes);
    std::uint32_t AllocateNode();
    void Seal(RepeatedEntries& entries) const;
    void TakeRepeatedKey(const RepeatedEntries& entries, std::size_t k, std::uint32_t recNo);
    /// True when the leaf being filled holds one more entry of that many stored bytes.
    bool LeafHolds(std::size_t stored) const;
    /// Writes the next entry of the leaf (its counts and record number in info); its stored
    /// bytes go where it returns.
    char* PutEntry(std::uint64_t info, std::size_t stored);
    template <class Word>
    void AddKept(RepeatedEntries& entries, std::size_t from, std::size_t n, Word word);

    std::unique_ptr<unsigned char[]> file_;  ///< the file being built: size_ bytes of capacity_
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    Tree tree_;
    std::size_t header_ = 0;  ///< of the tag begun last
    std::string expression_;
    bool inTag_ = false;
    std::vector<std::pair<std::string, std::uint32_t>> directory_;  ///< names and header offsets
};

inline bool CdxWriter::Add(const char* key, std::uint32_t recNo) {
    const Tree& t = tree_;
    const int length = t.keyLength;
    const char* const previous = t.previous.data();
    const int shared = t.keys > 0 ? cdx::sharedLength(previous, key, length) : 0;
    if (t.keys > 0 && (shared < length ? static_cast<unsigned char>(key[shared]) <
                                             static_cast<unsigned char>(previous[shared])
                                       : recNo <= t.previousRec))
        return false;
    int trail = 0;
    while (trail < length && key[length - 1 - trail] == cdx::kTrailByte) ++trail;
    AddInOrder(key, shared, trail, recNo);
    return true;
}

// Always inline: it runs once for every key of every tag, and a call costs as much as its work.
[[gnu::always_inline]] inline void CdxWriter::AddInOrder(const char* key, int shared, int trail,
                                                         std::uint32_t recNo) {
    Tree& t = tree_;
    const int length = t.keyLength;
    int dup = t.count > 0 ? std::min(shared, length - trail) : 0;
    std::size_t stored = static_cast<std::size_t>(length - dup - trail);
    if (!LeafHolds(stored)) {
        FinishLeaf();
        StartLeaf();
        dup = 0;
        stored = static_cast<std::size_t>(length - trail);
    }
    const std::uint64_t info = recNo | (static_cast<std::uint64_t>(dup) << t.recBits) |
                               (static_cast<std::uint64_t>(trail) << (t.recBits + t.countBits));
    std::memcpy(PutEntry(info, stored), key + dup, stored);
    std::memcpy(t.previous.data() + shared, key + shared,
                static_cast<std::size_t>(length - shared));
    t.previousRec = recNo;
}

inline bool CdxWriter::LeafHolds(std::size_t stored) const {
    const Tree& t = tree_;
    return t.count == 0 || cdx::kLeafHeaderSize + (t.count + 1) * t.entryBytes +
                                   (cdx::kNodeSize - t.keyPos) + stored <=
                               cdx::kNodeSize;
}

[[gnu::always_inline]] inline char* CdxWriter::PutEntry(std::uint64_t info, std::size_t stored) {
    Tree& t = tree_;
    unsigned char* const node = file_.get() + t.node;
    unsigned char* const entry = node + cdx::kLeafHeaderSize + t.count * t.entryBytes;
    t.keyPos -= stored;
    // The entry as one word when the bytes past it are free space (zero, as they stay).
    if (std::endian::native == std::endian::little && entry + 8 <= node + t.keyPos) {
        std::memcpy(entry, &info, sizeof info);
    } else {
        for (int b = 0; b < t.entryBytes; ++b)
            entry[b] = static_cast<unsigned char>(info >> (8 * b));
    }
    ++t.keys;
    ++t.count;
    return reinterpret_cast<char*>(node + t.keyPos);
}

}  // namespace tablekit
