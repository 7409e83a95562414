#include "tablekit/TagIndex.h"

#include <algorithm>
#include <cstring>

namespace tablekit {

bool TagIndex::less(std::uint32_t a, std::uint32_t b) const {
    const int c = std::memcmp(key(a), key(b), static_cast<std::size_t>(keyLength_));
    return c < 0 || (c == 0 && a < b);
}

void TagIndex::appendKey(const char* newKey) {
    if (static_cast<std::size_t>(size_) == chunks_.size() * kChunkRecords)
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkRecords * keyLength_));
    ++size_;
    std::memcpy(keySlot(size_), newKey, static_cast<std::size_t>(keyLength_));
}

void TagIndex::setKey(long recNo, const char* newKey) {
    char* stored = keySlot(recNo);
    if (std::memcmp(stored, newKey, static_cast<std::size_t>(keyLength_)) == 0) return;
    if (recNo > ordered_) {
        std::memcpy(stored, newKey, static_cast<std::size_t>(keyLength_));
        return;
    }
    const long old = positionOf(recNo);
    order_.erase(order_.begin() + old);
    std::memcpy(stored, newKey, static_cast<std::size_t>(keyLength_));
    const std::uint32_t rec = static_cast<std::uint32_t>(recNo);
    auto at = std::lower_bound(order_.begin(), order_.end(), rec,
                               [this](std::uint32_t a, std::uint32_t b) { return less(a, b); });
    order_.insert(at, rec);
}

void TagIndex::resize(long count) {
    while (chunks_.size() * kChunkRecords < static_cast<std::size_t>(count))
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkRecords * keyLength_));
    size_ = count;
}

void TagIndex::adoptOrder(std::vector<std::uint32_t> order) {
    order_ = std::move(order);
    ordered_ = static_cast<long>(order_.size());
}

namespace {

std::uint64_t bigEndian64(const char* p, int available) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | (i < available ? static_cast<unsigned char>(p[i]) : 0u);
    return v;
}

}  // namespace

// Pending keys are sorted on their first 16 bytes held as integers, the rest compared only
// on ties; then merged with the ordered part.
void TagIndex::sortPending() {
    const long count = size();
    if (ordered_ == count) return;
    struct Item {
        std::uint64_t high, low;
        std::uint32_t recNo;
    };
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(count - ordered_));
    for (long r = ordered_ + 1; r <= count; ++r) {
        const char* k = key(r);
        items.push_back({bigEndian64(k, keyLength_), bigEndian64(k + 8, keyLength_ - 8),
                         static_cast<std::uint32_t>(r)});
    }
    const int rest = std::max(0, keyLength_ - 16);
    auto itemLess = [this, rest](const Item& a, const Item& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        if (rest > 0) {
            const int c =
                std::memcmp(key(a.recNo) + 16, key(b.recNo) + 16, static_cast<std::size_t>(rest));
            if (c != 0) return c < 0;
        }
        return a.recNo < b.recNo;
    };
    if (!std::is_sorted(items.begin(), items.end(), itemLess))
        std::sort(items.begin(), items.end(), itemLess);
    const std::size_t middle = order_.size();
    for (const Item& item : items) order_.push_back(item.recNo);
    auto cmp = [this](std::uint32_t a, std::uint32_t b) { return less(a, b); };
    std::inplace_merge(order_.begin(), order_.begin() + static_cast<long>(middle), order_.end(),
                       cmp);
    ordered_ = count;
}

const std::vector<std::uint32_t>& TagIndex::order() {
    sortPending();
    return order_;
}

long TagIndex::positionOf(long recNo) {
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
    const std::size_t n = static_cast<std::size_t>(std::min(length, keyLength_));
    auto at = std::lower_bound(
        order_.begin(), order_.end(), text,
        [this, n](std::uint32_t a, const char* t) { return std::memcmp(key(a), t, n) < 0; });
    return static_cast<long>(at - order_.begin());
}

}  // namespace tablekit
