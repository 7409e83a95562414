/*
 * Keeps one tag's fixed-length keys in chunks of 65536 records, plus order_, the record numbers in
 * key order. Records 1..ordered_ are in order_; records appended after them wait until order,
 * positionOf or lowerBound calls sortPending. sortPending sorts only the waiting records, as
 * packed integers when their differing bytes allow it, and merges them into order_. setKey keeps
 * an ordered record in place by taking it out and putting it back.
 */
#include "tablekit/TagIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tablekit {

// Breaking ties by record number makes the order total, so each record has exactly one place and
// lower_bound on a record finds that record itself.
bool TagIndex::less(std::uint32_t a, std::uint32_t b) const {
    const int c = std::memcmp(key(a), key(b), static_cast<std::size_t>(keyLength_));
    return c < 0 || (c == 0 && a < b);
}

void TagIndex::appendKey(const char* newKey) {
    // A chunk is added when size_ is a multiple of the chunk size: at size 0 the first chunk, at
    // 65536 the second.
    if (static_cast<std::size_t>(size_) == chunks_.size() * kChunkRecords)
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkRecords * keyLength_));
    ++size_;
    // size_ is raised first because keySlot is 1-based and the new record is the old size_ + 1.
    std::memcpy(keySlot(size_), newKey, static_cast<std::size_t>(keyLength_));
}

void TagIndex::setKey(long recNo, const char* newKey) {
    char* stored = keySlot(recNo);
    if (std::memcmp(stored, newKey, static_cast<std::size_t>(keyLength_)) == 0) return;
    // A pending record has no place in order_ yet, so only its bytes change; sortPending places it
    // later.
    if (recNo > ordered_) {
        std::memcpy(stored, newKey, static_cast<std::size_t>(keyLength_));
        return;
    }
    // The old place must be found and erased while the old key is still stored; the new key is
    // then used to find where to insert.
    const long old = positionOf(recNo);
    order_.erase(order_.begin() + old);
    std::memcpy(stored, newKey, static_cast<std::size_t>(keyLength_));
    const std::uint32_t rec = static_cast<std::uint32_t>(recNo);
    auto at = std::lower_bound(order_.begin(), order_.end(), rec,
                               [this](std::uint32_t a, std::uint32_t b) { return less(a, b); });
    order_.insert(at, rec);
}

// Only adds chunks and never frees them; ordered_ is left as is, so the records past it count as
// pending.
void TagIndex::resize(long count) {
    while (chunks_.size() * kChunkRecords < static_cast<std::size_t>(count))
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkRecords * keyLength_));
    size_ = count;
}

void TagIndex::adoptOrder(std::vector<std::uint32_t> order) {
    order_ = std::move(order);
    // Records 1..n are taken as ordered, where n is the length of the given order.
    ordered_ = static_cast<long>(order_.size());
}

namespace {

// Reads up to 8 bytes, most significant first, with zeros past available, which may be 0 or less.
// For example, bytes 0x01 0x02 with available 2 give 0x0102000000000000, so comparing these
// integers compares like memcmp.
std::uint64_t bigEndian64(const char* p, int available) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | (i < available ? static_cast<unsigned char>(p[i]) : 0u);
    return v;
}

// The characters of number keys (blanks, '*', '-', '.', digits), coded in four bits each in
// their byte order; any other character gets kNotPackable.
constexpr unsigned kNotPackable = 0x10;
// The codes run 0..13 and fit in four bits, while kNotPackable is bit 4, so OR-ing all codes shows
// whether any character was outside the set.
struct PackCodes {
    unsigned char code[256];
    PackCodes() {
        std::memset(code, kNotPackable, sizeof code);
        const char order[] = " *-.0123456789";
        for (int i = 0; order[i] != '\0'; ++i) code[static_cast<unsigned char>(order[i])] = i;
    }
};

// memcpy reads the word at any alignment; its byte order does not matter because the XOR below is
// only tested for nonzero bytes.
std::uint64_t load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

// The byte positions at which the keys of records from..to differ from the first of them.
std::vector<int> TagIndex::varyingPositions(long from, long to) const {
    // One word per 8 key bytes, rounded up: a 10-byte key uses 2 words. Whole words take the XOR
    // directly; the tail bytes are shifted to bits 8*(i%8) of the last word, where the extraction
    // loop reads them.
    std::vector<std::uint64_t> differ(static_cast<std::size_t>(keyLength_ + 7) / 8, 0);
    const char* first = key(from);
    const int words = keyLength_ / 8;
    for (long r = from + 1; r <= to; ++r) {
        const char* k = key(r);
        for (int w = 0; w < words; ++w) differ[w] |= load64(k + 8 * w) ^ load64(first + 8 * w);
        for (int i = words * 8; i < keyLength_; ++i)
            differ[static_cast<std::size_t>(words)] |=
                static_cast<std::uint64_t>(static_cast<unsigned char>(k[i] ^ first[i]))
                << (8 * (i - words * 8));
    }
    std::vector<int> positions;
    for (int i = 0; i < keyLength_; ++i)
        if (((differ[static_cast<std::size_t>(i / 8)] >> (8 * (i % 8))) & 0xFF) != 0)
            positions.push_back(i);
    return positions;
}

// The pending keys as integers made of the bytes in which they differ (they are equal
// elsewhere): up to 8 such bytes as they are, or up to 16 of the characters of numbers in four
// bits each. False when the keys differ in more places or in other characters.
bool TagIndex::packPending(std::vector<PackedKey>& packed, int& bits) const {
    static const PackCodes codes;
    const long count = size();
    const std::vector<int> varying = varyingPositions(ordered_ + 1, count);
    // Up to 8 differing bytes take 8 bits each, and 9 to 16 take 4 bits each, so the value stays
    // within 64 bits: 12 differing bytes give 48 bits.
    const int width = varying.size() <= 8 ? 8 : 4;
    if (varying.size() > 16) return false;
    packed.resize(static_cast<std::size_t>(count - ordered_));
    unsigned notPackable = 0;
    for (long r = ordered_ + 1; r <= count; ++r) {
        const unsigned char* k = reinterpret_cast<const unsigned char*>(key(r));
        std::uint64_t value = 0;
        if (width == 8) {
            for (int i : varying) value = (value << 8) | k[i];
        } else {
            for (int i : varying) {
                const unsigned c = codes.code[k[i]];
                // The values are still built when a character is not packable, but the false
                // result below makes the caller discard them.
                notPackable |= c;
                value = (value << 4) | c;
            }
        }
        packed[static_cast<std::size_t>(r - ordered_ - 1)] = {value, static_cast<std::uint32_t>(r)};
    }
    bits = static_cast<int>(varying.size()) * width;
    return (notPackable & kNotPackable) == 0;
}

// Pending keys are sorted as packed integers when they can be, else on their first 16 bytes
// with the rest compared only on ties; then merged with the ordered part.
void TagIndex::sortPending() {
    const long count = size();
    if (ordered_ == count) return;
    // middle marks where the already ordered part ends and the newly sorted tail begins for the
    // merge.
    const std::size_t middle = order_.size();
    std::vector<PackedKey> packed;
    int bits = 0;
    if (packPending(packed, bits)) {
        sortPackedKeys(packed, bits);
        for (const PackedKey& k : packed) order_.push_back(k.recNo);
    } else {
        struct Item {
            std::uint64_t high, low;
            std::uint32_t recNo;
        };
        std::vector<Item> items;
        items.reserve(static_cast<std::size_t>(count - ordered_));
        for (long r = ordered_ + 1; r <= count; ++r) {
            const char* k = key(r);
            // The first 16 bytes become two big-endian words; for keys of 8 bytes or less, low is
            // 0 for every key.
            items.push_back({bigEndian64(k, keyLength_), bigEndian64(k + 8, keyLength_ - 8),
                             static_cast<std::uint32_t>(r)});
        }
        // Bytes past the first 16 are compared by memcmp, and only when both words tie.
        const int rest = std::max(0, keyLength_ - 16);
        auto itemLess = [this, rest](const Item& a, const Item& b) {
            if (a.high != b.high) return a.high < b.high;
            if (a.low != b.low) return a.low < b.low;
            if (rest > 0) {
                const int c = std::memcmp(key(a.recNo) + 16, key(b.recNo) + 16,
                                          static_cast<std::size_t>(rest));
                if (c != 0) return c < 0;
            }
            return a.recNo < b.recNo;
        };
        // Already ordered appends, such as ascending keys, skip the sort and pay only the check.
        if (!std::is_sorted(items.begin(), items.end(), itemLess))
            std::sort(items.begin(), items.end(), itemLess);
        for (const Item& item : items) order_.push_back(item.recNo);
    }
    auto cmp = [this](std::uint32_t a, std::uint32_t b) { return less(a, b); };
    // Both halves are sorted, so one linear merge under less yields the full order.
    std::inplace_merge(order_.begin(), order_.begin() + static_cast<long>(middle), order_.end(),
                       cmp);
    ordered_ = count;
}

const std::vector<std::uint32_t>& TagIndex::order() {
    sortPending();
    return order_;
}

long TagIndex::positionOf(long recNo) {
    // Out of range gives -1 before any sorting.
    if (recNo < 1 || recNo > size()) return -1;
    sortPending();
    const std::uint32_t rec = static_cast<std::uint32_t>(recNo);
    auto at = std::lower_bound(order_.begin(), order_.end(), rec,
                               [this](std::uint32_t a, std::uint32_t b) { return less(a, b); });
    if (at == order_.end() || *at != rec) return -1;
    return static_cast<long>(at - order_.begin());
}

long TagIndex::lowerBound(const char* text, int length) {
    sortPending();
    // Only the first n bytes are compared. A shorter text therefore finds the first key that
    // starts with it; this works because order by whole keys is also order by their prefixes.
    const std::size_t n = static_cast<std::size_t>(std::min(length, keyLength_));
    auto at = std::lower_bound(
        order_.begin(), order_.end(), text,
        [this, n](std::uint32_t a, const char* t) { return std::memcmp(key(a), t, n) < 0; });
    return static_cast<long>(at - order_.begin());
}

}  // namespace tablekit
