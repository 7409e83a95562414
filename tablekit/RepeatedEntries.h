#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tablekit/PackedKeySort.h"
#include "tablekit/UnsetArray.h"

namespace tablekit {

/// The leaf entries of a run of keys of one tag that share their first `prefix` bytes (and the
/// bits of their packed values above the lowest `restBits`), kept so that a later run whose keys
/// repeat these past the prefix, key for key, is added by copying them: an entry past the first
/// of its leaf depends only on its key's bytes past the prefix and those of the key before it
/// (while its trailing blanks stay past the prefix), but for its record number. Kept entries
/// serve only the tag they were kept in.
class RepeatedEntries {
  public:
    /// Starts keeping a new run of at most `most` keys of keyLength bytes that share their first
    /// prefix bytes and the bits of their packed values above the lowest restBits (1 to 63).
    void Start(int prefix, int restBits, int keyLength, std::size_t most);
    /// The keys of the run kept.
    std::size_t size() const { return count_; }
    /// True when the run's keys can be added again from the entries: no trailing blanks reach
    /// into the prefix.
    bool Usable() const { return usable_; }
    /// Keeps the entries no longer: a run that repeated them only in part.
    void Drop() { usable_ = false; }
    /// True when key's bits below the prefix are those of the run's first key.
    bool StartsLikeRun(const PackedKey& key) const {
        return usable_ && count_ > 0 && (key.value & restMask_) == rests_[0];
    }
    /// The bytes the run's keys share.
    std::size_t Prefix() const { return prefix_; }
    /// The packed value's bits below the prefix's of the run's key k.
    std::uint64_t Rest(std::size_t k) const { return rests_[k]; }
    /// The record number of the run's key k.
    std::uint32_t RecNo(std::size_t k) const { return recNos_[k]; }
    /// The trailing blanks of the run's key k.
    int Trail(std::size_t k) const { return trail_[k]; }
    /// The bytes past the prefix of the run's key k.
    const char* Tail(std::size_t k) const { return tails_.data() + k * tailLength_; }
    /// Where the next key's bytes past the prefix go, before Keep takes it.
    char* NextTail() { return tails_.data() + count_ * tailLength_; }
    /// Keeps the next key of the run (at most `most`), its bytes past the prefix at NextTail():
    /// its packed value, record number, leading bytes shared with the key before (exactly) and
    /// trailing blanks.
    void Keep(std::uint64_t value, std::uint32_t recNo, int shared, int trail) {
        const std::size_t k = count_++;
        usable_ = usable_ && static_cast<std::size_t>(trail) < tailLength_;
        rests_[k] = value & restMask_;
        recNos_[k] = recNo;
        shared_[k] = static_cast<std::uint16_t>(shared);
        trail_[k] = static_cast<std::uint16_t>(trail);
    }

  private:
    friend class CdxWriter;
    std::size_t prefix_ = 0;
    std::size_t tailLength_ = 0;
    std::uint64_t restMask_ = 0;
    std::size_t count_ = 0;
    bool usable_ = false;
    bool sealed_ = false;
    // By key of the run, room for `most` of them taken at the start; the first key's entry
    // follows a key of another prefix, it is never used. Only what the key brings is kept as it
    // is added, its entry made as the run is sealed.
    UnsetArray<std::uint64_t> rests_;   ///< its packed value's bits below the prefix's
    UnsetArray<std::uint32_t> recNos_;  ///< its record number
    UnsetArray<std::uint16_t> shared_;  ///< its leading bytes shared with the key before
    UnsetArray<std::uint16_t> trail_;   ///< its trailing blanks
    UnsetArray<char> tails_;            ///< its bytes past the prefix
    // Made as the run is sealed.
    UnsetArray<std::uint64_t> counts_;  ///< its entry's counts, placed above the record number
    UnsetArray<std::uint64_t> words_;   ///< its entry: the counts and the record number
    UnsetArray<std::uint32_t> low_;     ///< the low half of its entry's word
    UnsetArray<std::uint32_t> used_;    ///< the bytes of a leaf the entries up to its own take
    UnsetArray<std::uint32_t> top_;     ///< where its stored bytes end in bytes_, and a last 0
    UnsetArray<char> bytes_;  ///< the stored bytes as a leaf holds them: each below the one before
};

}  // namespace tablekit
