#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tablekit {

/// A key part's value as the keys keep it when null; a value v is kept as v + 1.
constexpr std::uint64_t kNullKeyValue = 0;

/// A key packed into an integer that orders as the key does, with its record number.
struct PackedKey {
    /// Left unset: keys are made in bulk, each written before it is read.
    PackedKey() {}
    PackedKey(std::uint64_t packed, std::uint32_t record) : value(packed), recNo(record) {}

    std::uint64_t value;
    std::uint32_t recNo;
};

/// True when key a stands before key b: by value, equal values by record number.
inline bool keyBefore(const PackedKey& a, const PackedKey& b) {
    return a.value < b.value || (a.value == b.value && a.recNo < b.recNo);
}

/// Runs of sorted keys found repeating the run right before them: each run's keys share their
/// bits above the lowest restBits, and those lowest bits are the run before's, key for key (that
/// run of the same length, its keys too sharing their bits above them).
struct RepeatedRuns {
    struct Run {
        std::size_t first;
        std::size_t length;
    };
    int restBits = 0;       ///< 0 with no runs
    std::vector<Run> runs;  ///< in the keys' order
};

/// Sorts keys given in ascending record number into the keys' order (equal values by record
/// number), for values of at most `bits` bits. The order they come in is used: the leading bits
/// by which they stand in order already split them into runs that are sorted apart, a run whose
/// remaining bits repeat those of the run before is ordered as that one was, and the lowest bits
/// are skipped when they stand in order already below one of `boundaries` (bit counts, as the
/// parts of a key end).
/// Where `repeated` is given it is told runs that repeat (not necessarily all of them).
void sortPackedKeys(std::vector<PackedKey>& keys, int bits, const std::vector<int>& boundaries = {},
                    RepeatedRuns* repeated = nullptr);

}  // namespace tablekit
