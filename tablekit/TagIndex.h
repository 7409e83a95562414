#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tablekit/PackedKeySort.h"

namespace tablekit {

/// The keys of one tag in memory: a key per record (indexed by record number) and the record
/// numbers in key order (equal keys by record number). Appended keys wait unsorted until the
/// order is needed, so that bulk appends cost one sort and merge.
class TagIndex {
  public:
    explicit TagIndex(int keyLength) : keyLength_(keyLength) {}

    int keyLength() const { return keyLength_; }
    /// Number of records that have a key.
    long size() const { return size_; }
    /// The key of record n (1-based, n <= size()).
    const char* key(long recNo) const {
        const std::size_t i = static_cast<std::size_t>(recNo - 1);
        return chunks_[i >> kChunkShift].get() + (i & (kChunkRecords - 1)) * keyLength_;
    }
    /// Adds the key of record size() + 1.
    void appendKey(const char* key);
    /// Changes the key of record n (n <= size()), keeping the order.
    void setKey(long recNo, const char* key);
    /// Makes room for the keys of records 1..count, to be filled through keySlot.
    void resize(long count);
    /// The writable key of record n (n <= size()).
    char* keySlot(long recNo) { return const_cast<char*>(key(recNo)); }
    /// Takes the key order read from an index file (already checked).
    void adoptOrder(std::vector<std::uint32_t> order);
    /// Record numbers in key order.
    const std::vector<std::uint32_t>& order();
    /// Position of record n in order(), -1 when it has no key.
    long positionOf(long recNo);
    /// First position whose key, compared on the first min(length, keyLength) bytes, is not
    /// below the text; order().size() when there is none.
    long lowerBound(const char* text, int length);

  private:
    bool less(std::uint32_t a, std::uint32_t b) const;
    std::vector<int> varyingPositions(long from, long to) const;
    bool packPending(std::vector<PackedKey>& packed, int& bits) const;
    void sortPending();

    // Keys live in fixed chunks so that growing never moves them.
    static constexpr int kChunkShift = 16;
    static constexpr std::size_t kChunkRecords = std::size_t{1} << kChunkShift;

    int keyLength_;
    long size_ = 0;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::vector<std::uint32_t> order_;
    long ordered_ = 0;  ///< records 1..ordered_ are in order_; later ones are pending
};

}  // namespace tablekit
