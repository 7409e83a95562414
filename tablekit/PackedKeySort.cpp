#include "tablekit/PackedKeySort.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "tablekit/CdxFormat.h"

namespace tablekit {
namespace {

// Runs of more keys than this are sorted by digits, shorter ones by comparison.
constexpr std::size_t kRadixRun = 256;
// Digits of at most this many bits: two passes cover the record numbers of most tables.
constexpr int kMaxDigitBits = 16;
constexpr int kMinDigitBits = 8;
// Runs of at most this many keys are remembered for the run after them.
constexpr std::size_t kRememberedRun = 4096;

std::uint64_t lowMask(int bits) {
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// True when the keys stand in order of their lowest bits.
bool lowBitsInOrder(const std::vector<PackedKey>& keys, int bits) {
    const std::uint64_t mask = lowMask(bits);
    const std::size_t n = keys.size();
    const auto low = [&keys, mask](std::size_t i) { return keys[i].value & mask; };
    // Four at a time without a branch for each: they mostly stand in order.
    std::size_t i = 1;
    for (; i + 4 <= n; i += 4) {
        const std::uint64_t a = low(i - 1), b = low(i), c = low(i + 1), d = low(i + 2),
                            e = low(i + 3);
        if ((a > b) | (b > c) | (c > d) | (d > e)) return false;
    }
    for (; i < n; ++i)
        if (low(i - 1) > low(i)) return false;
    return true;
}

// The leading bits (of bits) by which keys stand in order: those above the highest bit where a
// key differs from a greater key before it.
int orderedBits(const std::vector<PackedKey>& keys, int bits) {
    const std::size_t n = keys.size();
    const auto value = [&keys](std::size_t i) { return keys[i].value; };
    int ordered = bits;
    const auto drop = [&](std::size_t i) {
        if (value(i - 1) > value(i))
            ordered = std::min(ordered, std::countl_zero(value(i - 1) ^ value(i)) - (64 - bits));
    };
    // Four at a time without a branch for each: drops are few.
    std::size_t i = 1;
    for (; i + 4 <= n && ordered > 0; i += 4) {
        const std::uint64_t a = value(i - 1), b = value(i), c = value(i + 1), d = value(i + 2),
                            e = value(i + 3);
        if ((a > b) | (b > c) | (c > d) | (d > e))
            for (std::size_t j = i; j < i + 4; ++j) drop(j);
    }
    for (; i < n && ordered > 0; ++i) drop(i);
    return ordered;
}

// Sorts keys[0..n) stably by bits low..high of their values, a digit at a time from the lowest;
// a digit by which the keys stand in order already costs no pass.
void radixSort(PackedKey* keys, std::size_t n, int low, int high, std::vector<PackedKey>& spare,
               std::vector<std::uint32_t>& counts) {
    const int span = high - low;
    if (span <= 0 || n < 2) return;
    const int most = std::clamp(cdx::bitsFor(n) - 1, kMinDigitBits, kMaxDigitBits);
    const int passes = (span + most - 1) / most;
    const int digitBits = (span + passes - 1) / passes;
    const std::uint64_t mask = lowMask(digitBits);
    spare.resize(std::max(spare.size(), n));
    PackedKey* from = keys;
    PackedKey* to = spare.data();
    for (int p = 0; p < passes; ++p) {
        const int shift = low + p * digitBits;
        const auto digit = [shift, mask](const PackedKey& k) {
            return static_cast<std::size_t>((k.value >> shift) & mask);
        };
        bool inOrder = true;
        for (std::size_t i = 1; i < n && inOrder; ++i)
            inOrder = digit(from[i - 1]) <= digit(from[i]);
        if (inOrder) continue;
        counts.assign(static_cast<std::size_t>(mask) + 1, 0);
        for (std::size_t i = 0; i < n; ++i) ++counts[digit(from[i])];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : counts) {
            const std::uint32_t here = c;
            c = sum;
            sum += here;
        }
        for (std::size_t i = 0; i < n; ++i) to[counts[digit(from[i])]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys) std::copy(from, from + n, keys);
}

// Sorts the runs of keys that share their leading bits, one after the other.
class RunSorter {
  public:
    RunSorter(int rest, int low) : rest_(rest), low_(low), restMask_(lowMask(rest)) {}

    /// The length of the run remembered, 0 when none is.
    std::size_t RememberedLength() const { return remembered_ ? originalRest_.size() : 0; }

    /// Sorts keys[first, first + n), telling `repeated` (when given) of a run that repeats the
    /// one sorted right before it.
    void Sort(PackedKey* keys, std::size_t first, std::size_t n, RepeatedRuns* repeated) {
        PackedKey* const run = keys + first;
        if (n < 2) return;
        if (Repeats(run, n)) {
            const std::uint64_t lead = run[0].value & ~restMask_;
            const std::uint32_t base = run[0].recNo;
            for (std::size_t k = 0; k < n; ++k)
                run[k] = {lead | sortedRest_[k], base + position_[k]};
            // The run before was the one remembered or one ordered as it was.
            if (repeated != nullptr && sortedEnd_ == first) repeated->runs.push_back({first, n});
            sortedEnd_ = first + n;
            return;
        }
        const bool remember = n <= kRememberedRun && Consecutive(run, n);
        const std::uint32_t base = run[0].recNo;
        if (remember) {
            originalRest_.resize(n);
            for (std::size_t k = 0; k < n; ++k) originalRest_[k] = run[k].value & restMask_;
        }
        if (n > kRadixRun)
            radixSort(run, n, low_, rest_, spare_, counts_);
        else
            std::sort(run, run + n, keyBefore);
        remembered_ = remember;
        if (!remember) return;
        sortedEnd_ = first + n;
        sortedRest_.resize(n);
        position_.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            sortedRest_[k] = run[k].value & restMask_;
            position_[k] = run[k].recNo - base;
        }
    }

  private:
    static bool Consecutive(const PackedKey* run, std::size_t n) {
        return run[n - 1].recNo - run[0].recNo == n - 1;
    }
    // True when the run's remaining bits, in record order, are those of the run remembered: its
    // keys differ from those bits only by the leading bits they share.
    bool Repeats(const PackedKey* run, std::size_t n) const {
        if (!remembered_ || n != originalRest_.size() || !Consecutive(run, n)) return false;
        const std::uint64_t lead = run[0].value & ~restMask_;
        const std::uint64_t* rest = originalRest_.data();
        std::uint64_t other = 0;
        for (std::size_t k = 0; k < n; ++k) other |= run[k].value ^ rest[k] ^ lead;
        return other == 0;
    }

    int rest_;
    int low_;
    std::uint64_t restMask_;
    bool remembered_ = false;
    std::size_t sortedEnd_ = 0;  ///< where the run remembered or ordered as it was ends
    std::vector<std::uint64_t> originalRest_;  ///< the remembered run's remaining bits, as it came
    std::vector<std::uint64_t> sortedRest_;    ///< the same, sorted
    std::vector<std::uint32_t> position_;      ///< where each sorted key stood in the run
    std::vector<PackedKey> spare_;
    std::vector<std::uint32_t> counts_;
};

// Keys that come in blocks of one length, each with bits below `low` of its own, rising from
// block to block, and above them bits that differ from key to key of a block, the same set of
// them in every block (an observation's lines): the key of rank r in its block stands at r times
// the blocks plus its block's number. A block whose keys repeat those of the block before, key
// for key, ranks them as that one did. False, the keys as they came, when they are not such
// blocks.
bool placeRepeatedBlocks(std::vector<PackedKey>& keys, int low, RepeatedRuns* repeated) {
    const std::size_t n = keys.size();
    const std::uint64_t lowBits = lowMask(low);
    const std::uint64_t highBits = ~lowBits;
    std::size_t period = 1;
    while (period < n && ((keys[period].value ^ keys[0].value) & lowBits) == 0) ++period;
    if (period == n || n % period != 0 || keys[n - 1].recNo - keys[0].recNo != n - 1) return false;
    const std::size_t blocks = n / period;
    std::vector<std::uint32_t> order(period);
    std::vector<std::uint64_t> ranked(period);  // the first block's high bits, in order
    std::vector<PackedKey> placed(n);
    for (std::size_t b = 0; b < blocks; ++b) {
        const PackedKey* block = keys.data() + b * period;
        const std::uint64_t own = block[0].value & lowBits;
        PackedKey* to = placed.data() + b;
        if (b > 0) {
            const std::uint64_t ownBefore = block[-1].value & lowBits;
            if (own <= ownBefore) return false;
            // Every key of the block before has its block's own bits: a key that differs from the
            // one a block before by the two blocks' own bits alone has the same high bits and the
            // bits of its own block. The keys are placed as ranked a block before while each is
            // compared with the one of its rank there (so all are, the ranks being a
            // permutation); those of a block that does not repeat are placed again below.
            const std::uint64_t step = own ^ ownBefore;
            std::uint64_t other = 0;
            PackedKey* at = to;
            for (std::size_t r = 0; r < period; ++r, at += blocks) {
                const PackedKey& key = block[order[r]];
                other |= key.value ^ at[-1].value ^ step;
                *at = key;
            }
            if (other == 0) continue;
        }
        for (std::size_t j = 0; j < period; ++j)
            if ((block[j].value & lowBits) != own) return false;
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [block](std::uint32_t x, std::uint32_t y) {
            return block[x].value < block[y].value;
        });
        for (std::size_t r = 0; r < period; ++r) {
            const std::uint64_t high = block[order[r]].value & highBits;
            if (r > 0 && high == (block[order[r - 1]].value & highBits)) return false;
            if (b == 0) ranked[r] = high;
            if (high != ranked[r]) return false;
        }
        for (std::size_t r = 0; r < period; ++r, to += blocks) *to = block[order[r]];
    }
    keys.swap(placed);
    // Each rank's keys have the blocks' own bits, block by block.
    if (repeated != nullptr) {
        repeated->restBits = low;
        for (std::size_t r = 1; r < period; ++r) repeated->runs.push_back({r * blocks, blocks});
    }
    return true;
}

}  // namespace

void sortPackedKeys(std::vector<PackedKey>& keys, int bits, const std::vector<int>& boundaries,
                    RepeatedRuns* repeated) {
    const std::size_t n = keys.size();
    if (repeated != nullptr) *repeated = {};
    const int ordered = orderedBits(keys, bits);
    if (ordered == bits) return;
    int rest = bits - ordered;
    // Repeated blocks check their own bits in order as they are placed: they are tried at the
    // highest boundary before its bits are scanned.
    int highest = 0;
    for (int boundary : boundaries)
        if (boundary < rest) highest = std::max(highest, boundary);
    if (highest > 0 && placeRepeatedBlocks(keys, highest, repeated)) return;
    int low = 0;
    for (int boundary : boundaries)
        if (boundary > low && boundary < rest && lowBitsInOrder(keys, boundary)) low = boundary;
    if (low > 0 && low != highest && placeRepeatedBlocks(keys, low, repeated)) return;
    // Runs end at a part's end where they can: the runs of an observation's lines then repeat
    // from one observation to the next, and each is ordered as the one before.
    int runRest = 64;
    for (int boundary : boundaries)
        if (boundary >= rest) runRest = std::min(runRest, boundary);
    if (runRest < bits) rest = runRest;
    const auto lead = [rest](std::uint64_t value) { return rest >= 64 ? 0 : value >> rest; };
    RunSorter sorter(rest, low);
    if (repeated != nullptr) repeated->restBits = rest;
    for (std::size_t first = 0; first < n;) {
        // The leading bits rise: a run as long as the one before is found by its ends.
        const std::uint64_t runLead = lead(keys[first].value);
        const std::size_t guess = first + sorter.RememberedLength();
        std::size_t last = first + 1;
        if (guess > last && guess <= n && lead(keys[guess - 1].value) == runLead &&
            (guess == n || lead(keys[guess].value) != runLead))
            last = guess;
        while (last < n && lead(keys[last].value) == runLead) ++last;
        sorter.Sort(keys.data(), first, last - first, repeated);
        first = last;
    }
}

}  // namespace tablekit
