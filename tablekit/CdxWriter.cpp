#include "tablekit/CdxWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "tablekit/ByteOrder.h"
#include "tablekit/CdxFormat.h"
#include "tablekit/IndexFileWrite.h"
#include "tablekit/TableKit.h"
#include "tablekit/UnsetArray.h"

namespace tablekit {
namespace {

using namespace cdx;

constexpr int kMinEntryBytes = 3;

void grow(std::vector<char>& buffer, std::size_t size) {
    constexpr std::size_t kFirstBytes = 4096;
    buffer.resize(std::max(2 * buffer.size(), size + kFirstBytes));
}

// Room for n more bytes past the used ones of buffer, which grows by doubling; never empty, so
// that even no bytes are copied to an address.
char* extend(std::vector<char>& buffer, std::size_t& used, std::size_t n) {
    if (used + n > buffer.size() || buffer.empty()) grow(buffer, used + n);
    char* at = buffer.data() + used;
    used += n;
    return at;
}

}  // namespace

void CdxWriter::Reserve(std::size_t keys, int keyLength) {
    // A leaf entry takes at most its key and 8 bytes of counts; a tenth more for the levels above.
    const std::size_t bytes = keys * (static_cast<std::size_t>(keyLength) + 8) * kNodeSize /
                              (kNodeSize - kLeafHeaderSize) * 11 / 10;
    const std::size_t wanted = std::max(size_, kHeaderSize) + bytes + 4 * kHeaderSize;
    if (wanted > capacity_) Grow(wanted);
}

void CdxWriter::Grow(std::size_t bytes) {
    growUnset(file_, capacity_, size_, std::max(bytes, 2 * capacity_));
}

// A node or a header at the file's end, its bytes unset.
std::size_t CdxWriter::TakeUnset(std::size_t bytes) {
    if (size_ + bytes > capacity_) Grow(size_ + bytes);
    const std::size_t offset = size_;
    size_ += bytes;
    return offset;
}

// A node or a header, zero: its free space stays so. Only what is taken is cleared, a node at
// a time.
std::size_t CdxWriter::Take(std::size_t bytes) {
    const std::size_t offset = TakeUnset(bytes);
    std::memset(file_.get() + offset, 0, bytes);
    return offset;
}

std::uint32_t CdxWriter::AllocateNode() {
    return static_cast<std::uint32_t>(Take(kNodeSize));
}

void CdxWriter::BeginTag(const std::string& name, const std::string& expression, int keyLength,
                         std::uint32_t maxRecNo) {
    if (size_ == 0) Take(kHeaderSize);
    header_ = Take(kHeaderSize);
    std::string stored = name.substr(0, kTagNameLength);
    stored.resize(kTagNameLength, kTrailByte);
    directory_.emplace_back(stored, static_cast<std::uint32_t>(header_));
    expression_ = expression;
    inTag_ = true;
    BeginTree(keyLength, maxRecNo);
}

// Leaf entries are bit-packed (record number, then the count of bytes shared with the previous
// key, then the count of trailing blanks) in as few bytes as the record numbers allow.
void CdxWriter::BeginTree(int keyLength, std::uint32_t maxRecNo) {
    Tree& t = tree_;
    t.keyLength = keyLength;
    t.countBits = bitsFor(static_cast<std::uint64_t>(keyLength));
    t.entryBytes = std::max(kMinEntryBytes, (bitsFor(maxRecNo) + 2 * t.countBits + 7) / 8);
    t.recBits = std::min(32, t.entryBytes * 8 - 2 * t.countBits);
    t.recMask = t.recBits == 32 ? 0xFFFFFFFFu : ((1u << t.recBits) - 1);
    // What every leaf's header holds but its counts and links.
    unsigned char* h = t.leafHeader;
    const unsigned countMask = (1u << t.countBits) - 1;
    std::memset(h, 0, kLeafHeaderSize);
    PutLE16(h + kNodeAttributes, kAttrLeaf);
    PutLE32(h + kLeafRecordMask, t.recMask);
    h[kLeafDuplicateMask] = static_cast<unsigned char>(countMask);
    h[kLeafTrailMask] = static_cast<unsigned char>(countMask);
    h[kLeafRecordBits] = static_cast<unsigned char>(t.recBits);
    h[kLeafDuplicateBits] = static_cast<unsigned char>(t.countBits);
    h[kLeafTrailBits] = static_cast<unsigned char>(t.countBits);
    h[kLeafEntryBytes] = static_cast<unsigned char>(t.entryBytes);
    t.keys = 0;
    t.previousRec = 0;
    t.previous.assign(static_cast<std::size_t>(keyLength), kTrailByte);
    t.level.clear();
    t.lastKeysUsed = 0;
    StartLeaf();
}

// A leaf's every byte is written: its header, its entries and keys as they come, its free space
// as it is finished.
void CdxWriter::StartLeaf() {
    tree_.node = static_cast<std::uint32_t>(TakeUnset(kNodeSize));
    tree_.count = 0;
    tree_.keyPos = kNodeSize;
}

void CdxWriter::FinishLeaf() {
    const Tree& t = tree_;
    unsigned char* p = file_.get() + t.node;
    const std::size_t entriesEnd = kLeafHeaderSize + t.count * t.entryBytes;
    std::memset(p + entriesEnd, 0, t.keyPos - entriesEnd);
    // Its neighbours are linked as the level is.
    std::memcpy(p, t.leafHeader, kLeafHeaderSize);
    PutLE16(p + kNodeKeyCount, static_cast<unsigned>(t.count));
    PutLE16(p + kLeafFreeSpace, static_cast<unsigned>(t.keyPos - entriesEnd));
    tree_.level.push_back({t.node, t.previousRec});
    const std::size_t length = t.previous.size();
    std::memcpy(extend(tree_.lastKeys, tree_.lastKeysUsed, length), t.previous.data(), length);
}

void CdxWriter::LinkLevel() {
    const std::vector<NodeRef>& level = tree_.level;
    for (std::size_t i = 0; i < level.size(); ++i) {
        unsigned char* node = file_.get() + level[i].offset;
        PutLE32(node + kNodeLeft, i == 0 ? kNoNode : level[i - 1].offset);
        PutLE32(node + kNodeRight, i + 1 == level.size() ? kNoNode : level[i + 1].offset);
    }
}

// Interior entries hold the last key of each child with its record number and the child's
// offset, both stored high byte first.
void CdxWriter::WriteInteriorLevel() {
    const std::size_t keyLength = static_cast<std::size_t>(tree_.keyLength);
    const std::size_t entrySize = keyLength + 8;
    const std::size_t perNode = (kNodeSize - kInteriorHeaderSize) / entrySize;
    const std::vector<NodeRef> children = std::move(tree_.level);
    // The level's last keys take the places of its children's: a node's last key is that of a
    // child at or past its own place, read before it is overwritten.
    const char* const childKeys = tree_.lastKeys.data();
    tree_.level.clear();
    tree_.lastKeysUsed = 0;
    for (std::size_t first = 0; first < children.size(); first += perNode) {
        const std::size_t n = std::min(perNode, children.size() - first);
        const std::uint32_t node = AllocateNode();
        unsigned char* p = file_.get() + node;
        PutLE16(p + kNodeAttributes, 0);
        PutLE16(p + kNodeKeyCount, static_cast<unsigned>(n));
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char* e = p + kInteriorHeaderSize + i * entrySize;
            std::memcpy(e, childKeys + (first + i) * keyLength, keyLength);
            PutBE32(e + keyLength, children[first + i].recNo);
            PutBE32(e + keyLength + 4, children[first + i].offset);
        }
        const std::size_t last = first + n - 1;
        tree_.level.push_back({node, children[last].recNo});
        std::memmove(tree_.lastKeys.data() + tree_.lastKeysUsed, childKeys + last * keyLength,
                     keyLength);
        tree_.lastKeysUsed += keyLength;
    }
    LinkLevel();
}

std::uint32_t CdxWriter::FinishTree(std::size_t headerOffset, const std::string& expression) {
    FinishLeaf();
    LinkLevel();
    while (tree_.level.size() > 1) WriteInteriorLevel();
    const std::uint32_t rootOffset = tree_.level[0].offset;
    unsigned char* root = file_.get() + rootOffset;
    PutLE16(root + kNodeAttributes, GetLE16(root + kNodeAttributes) | kAttrRoot);
    unsigned char* h = file_.get() + headerOffset;
    PutLE32(h + kHeaderRoot, rootOffset);
    PutLE32(h + kHeaderFreeList, kNoNode);
    PutLE16(h + kHeaderKeyLength, static_cast<unsigned>(tree_.keyLength));
    h[kHeaderOptions] = kOptionCompact | kOptionCompound;
    h[kHeaderSignature] = 1;
    const std::size_t exprLength = std::min(expression.size(), kExpressionPool - 1);
    std::memcpy(h + kNodeSize, expression.data(), exprLength);
    PutLE16(h + kHeaderForExpressionLength, static_cast<unsigned>(exprLength + 1));
    PutLE16(h + kHeaderExpressionLength, static_cast<unsigned>(exprLength + 1));
    return rootOffset;
}

void CdxWriter::AddAndKeep(RepeatedEntries& entries, const char* key, int shared, int trail,
                           const PackedKey& packed) {
    AddInOrder(key, shared, trail, packed.recNo);
    std::memcpy(entries.NextTail(), key + entries.prefix_, entries.tailLength_);
    entries.Keep(packed.value, packed.recNo, shared, trail);
}

// Makes the entries of the run kept, as AddInOrder makes them past a leaf's first, and lays their
// stored bytes out as a leaf holds them (each below the one before, from the last key's up), so
// that the bytes of the entries that go into one leaf are copied at once. The keys past the first
// share the prefix and their trailing blanks lie past it (else the run is not used): their
// stored bytes lie in their tails. The first's entry is never taken, its bytes are not laid out.
void CdxWriter::Seal(RepeatedEntries& entries) const {
    const Tree& t = tree_;
    const std::size_t n = entries.count_;
    const int length = t.keyLength;
    const std::size_t prefix = entries.prefix_;
    const std::size_t tail = entries.tailLength_;
    const std::uint32_t entryBytes = static_cast<std::uint32_t>(t.entryBytes);
    const int recBits = t.recBits;
    const int trailShift = t.recBits + t.countBits;
    // In locals: the stored bytes written below could be taken to change the arrays' places.
    std::uint64_t* const counts = entries.counts_.Hold(n);
    std::uint64_t* const words = entries.words_.Hold(n);
    std::uint32_t* const low = entries.low_.Hold(n);
    std::uint32_t* const used = entries.used_.Hold(n);
    std::uint32_t* const tops = entries.top_.Hold(n + 1);
    const std::size_t most = n * tail;  // no key stores more than its tail
    char* const bytes = entries.bytes_.Hold(most);
    const std::uint16_t* const shared = entries.shared_.data();
    const std::uint16_t* const trails = entries.trail_.data();
    const std::uint32_t* const recNos = entries.recNos_.data();
    const char* const tails = entries.tails_.data();
    std::uint32_t top = 0;
    tops[n] = 0;
    for (std::size_t k = n; k-- > 0;) {
        const int trail = trails[k];
        const int dup = k == 0 ? 0 : std::min<int>(shared[k], length - trail);
        counts[k] = static_cast<std::uint64_t>(dup) << recBits | static_cast<std::uint64_t>(trail)
                                                                     << trailShift;
        words[k] = counts[k] | recNos[k];
        low[k] = static_cast<std::uint32_t>(words[k]);
        // The bytes of a leaf the entries up to k's take, but for a constant: only differences
        // are taken.
        used[k] =
            static_cast<std::uint32_t>(most) - top + static_cast<std::uint32_t>(k + 1) * entryBytes;
        if (k > 0) {
            const std::size_t stored = static_cast<std::size_t>(length - dup - trail);
            std::memcpy(bytes + top, tails + k * tail + (static_cast<std::size_t>(dup) - prefix),
                        stored);
            top += static_cast<std::uint32_t>(stored);
        }
        tops[k] = top;
    }
    entries.sealed_ = true;
}

// A repeated key that starts a leaf is stored whole: made whole after the run's key k - 1 (the one
// added before), it is added as any key.
void CdxWriter::TakeRepeatedKey(const RepeatedEntries& entries, std::size_t k,
                                std::uint32_t recNo) {
    Tree& t = tree_;
    const std::size_t prefix = entries.prefix_;
    const std::size_t tail = entries.tailLength_;
    // The leaf's last key (the run's key k - 1) is the one its parent takes.
    std::memcpy(t.previous.data() + prefix, entries.Tail(k - 1), tail);
    if (t.count > 0) {
        FinishLeaf();
        StartLeaf();
    }
    const std::size_t trail = entries.trail_[k];
    const std::uint64_t info = recNo | static_cast<std::uint64_t>(trail)
                                           << (t.recBits + t.countBits);
    char* const at = PutEntry(info, prefix + tail - trail);
    std::memcpy(at, t.previous.data(), prefix);
    std::memcpy(at + prefix, entries.Tail(k), tail - trail);
    std::memcpy(t.previous.data() + prefix, entries.Tail(k), tail);
    t.previousRec = recNo;
}

namespace {

// How many of keys[0..n) are lead | rests[k], from keys[from] on: four compared at a time.
std::size_t repeatedKeys(const PackedKey* keys, const std::uint64_t* rests, std::size_t from,
                         std::size_t n, std::uint64_t lead) {
    std::size_t m = from;
    const auto other = [&](std::size_t k) { return (keys[k].value ^ rests[k]) ^ lead; };
    while (m + 4 <= n && (other(m) | other(m + 1) | other(m + 2) | other(m + 3)) == 0) m += 4;
    while (m < n && other(m) == 0) ++m;
    return m;
}

}  // namespace

namespace {

// The words of the entries of a run's keys moved by one amount, and their low halves, which
// entries of three or four bytes are written from (those of four in vectors).
struct ShiftedWords {
    const std::uint64_t* words;
    const std::uint32_t* low;
    std::uint64_t by;
    std::uint64_t operator()(std::size_t k) const { return words[k] + by; }
};

// The words of the entries of keys that repeat the run's past its prefix: its counts and their
// record numbers.
struct RepeatedWords {
    const std::uint64_t* counts;
    const PackedKey* keys;
    std::uint64_t operator()(std::size_t k) const { return counts[k] | keys[k].recNo; }
};

// Writes the entries of words k..k + count as words, entry after entry, each written before the
// next: the next covers the zero bytes past it. Four a turn, of a stride known at compile time
// where it is the usual (kStride, else 0 and stride).
template <std::size_t kStride, class Word>
unsigned char* putWords(unsigned char* entry, std::size_t stride, std::size_t k, std::size_t count,
                        const Word& word) {
    const std::size_t step = kStride != 0 ? kStride : stride;
    const auto put = [&](std::size_t i, unsigned char* at) {
        const std::uint64_t info = word(k + i);
        std::memcpy(at, &info, sizeof info);
    };
    std::size_t w = 0;
    for (; w + 4 <= count; w += 4, entry += 4 * step) {
        put(w, entry);
        put(w + 1, entry + step);
        put(w + 2, entry + 2 * step);
        put(w + 3, entry + 3 * step);
    }
    for (; w < count; ++w, entry += step) put(w, entry);
    return entry;
}

// Writes count entries of four bytes, low[i] + by each: four of them a vector's add and store.
[[gnu::always_inline]] inline unsigned char* putFourByteEntries(unsigned char* entry,
                                                                const std::uint32_t* low,
                                                                std::size_t count,
                                                                std::uint32_t by) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t v[4];
        std::memcpy(v, low + i, sizeof v);
        for (std::uint32_t& x : v) x += by;
        std::memcpy(entry + 4 * i, v, sizeof v);
    }
    for (; i < count; ++i) {
        const std::uint32_t x = low[i] + by;
        std::memcpy(entry + 4 * i, &x, sizeof x);
    }
    return entry + 4 * count;
}

// Writes count entries of three bytes, low[i] + by each, as words of four while room (bytes from
// entry on) holds one: the byte past each, zero, is free space or the next entry's. Returns the
// entries written so.
[[gnu::always_inline]] inline std::size_t putThreeByteEntries(unsigned char* entry,
                                                              const std::uint32_t* low,
                                                              std::size_t count, std::size_t room,
                                                              std::uint32_t by) {
    constexpr std::size_t kWord = sizeof(std::uint32_t);
    const std::size_t words = room >= kWord ? std::min(count, (room - kWord) / 3 + 1) : 0;
    const auto put = [&](std::size_t i) {
        const std::uint32_t x = low[i] + by;
        std::memcpy(entry + 3 * i, &x, sizeof x);
    };
    std::size_t i = 0;
    for (; i + 4 <= words; i += 4) {
        put(i);
        put(i + 1);
        put(i + 2);
        put(i + 3);
    }
    for (; i < words; ++i) put(i);
    return words;
}

// Writes the entries of words k..k + count from entry on, room bytes before the stored bytes
// begin: as words while the bytes past an entry are free space, zero as they stay (the stored
// bytes come after them), the last ones byte by byte.
template <class Word>
[[gnu::always_inline]] inline void putEntries(unsigned char* entry, std::size_t entryBytes,
                                              std::size_t room, std::size_t k, std::size_t count,
                                              const Word& word) {
    if constexpr (std::is_same_v<Word, ShiftedWords>) {
        if (entryBytes == 4) {
            putFourByteEntries(entry, word.low + k, count, static_cast<std::uint32_t>(word.by));
            return;
        }
        if (entryBytes == 3) {
            const std::size_t words = putThreeByteEntries(entry, word.low + k, count, room,
                                                          static_cast<std::uint32_t>(word.by));
            for (std::size_t j = k + words; j < k + count; ++j) {
                const std::uint64_t info = word(j);
                for (std::size_t b = 0; b < 3; ++b)
                    entry[3 * (j - k) + b] = static_cast<unsigned char>(info >> (8 * b));
            }
            return;
        }
    }
    const std::size_t words = room >= sizeof(std::uint64_t)
                                  ? std::min(count, (room - sizeof(std::uint64_t)) / entryBytes + 1)
                                  : 0;
    if (entryBytes == 3)
        entry = putWords<3>(entry, entryBytes, k, words, word);
    else if (entryBytes == 4)
        entry = putWords<4>(entry, entryBytes, k, words, word);
    else
        entry = putWords<0>(entry, entryBytes, k, words, word);
    for (std::size_t j = k + words; j < k + count; ++j, entry += entryBytes) {
        const std::uint64_t info = word(j);
        for (std::size_t b = 0; b < entryBytes; ++b)
            entry[b] = static_cast<unsigned char>(info >> (8 * b));
    }
}

// The first of keys [k, n) whose entry does not fit in a leaf's free space: the first m with
// used[m] above limit (used rising, used[k - 1] at most limit), n when none. Mostly all fit;
// else the search starts where the run's mean bytes per entry put it.
[[gnu::always_inline]] inline std::size_t firstNotFitting(const std::uint32_t* used, std::size_t k,
                                                          std::size_t n, std::uint32_t limit) {
    if (used[n - 1] <= limit) return n;
    const std::uint32_t mean = (used[n - 1] - used[k - 1]) / static_cast<std::uint32_t>(n - k);
    std::size_t m = std::min(n - 1, k + (limit - used[k - 1]) / std::max(mean, 1u));
    while (used[m] <= limit) ++m;
    while (m > k && used[m - 1] > limit) --m;
    return m;
}

}  // namespace

template <class Word>
void CdxWriter::AddKept(RepeatedEntries& entries, std::size_t from, std::size_t n, Word word) {
    Tree& t = tree_;
    const auto recNo = [&t, word](std::size_t k) {
        return static_cast<std::uint32_t>(word(k)) & t.recMask;
    };
    const std::size_t entryBytes = static_cast<std::size_t>(t.entryBytes);
    const std::uint32_t* const used = entries.used_.data();
    const std::uint32_t* const top = entries.top_.data();
    for (std::size_t k = from; k < n;) {
        // The entries that fit in the leaf: those whose entries and stored bytes fit in its free
        // space.
        const std::size_t room = t.keyPos - kLeafHeaderSize - t.count * entryBytes;
        const std::size_t free = t.count > 0 ? room : 0;
        const std::size_t end =
            firstNotFitting(used, k, n, used[k - 1] + static_cast<std::uint32_t>(free));
        const std::size_t fit = end - k;
        unsigned char* const node = file_.get() + t.node;
        putEntries(node + kLeafHeaderSize + t.count * entryBytes, entryBytes, room, k, fit, word);
        const std::size_t stored = top[k] - top[end];
        t.keyPos -= stored;
        std::memcpy(node + t.keyPos, entries.bytes_.data() + top[end], stored);
        t.count += fit;
        t.keys += fit;
        if (fit > 0) t.previousRec = recNo(end - 1);
        k = end;
        if (k == n) break;
        TakeRepeatedKey(entries, k, recNo(k));
        ++k;
    }
    std::memcpy(t.previous.data() + entries.prefix_, entries.Tail(n - 1), entries.tailLength_);
    t.previousRec = recNo(n - 1);
}

std::size_t CdxWriter::AddRepeated(RepeatedEntries& entries, const PackedKey* keys,
                                   std::size_t available, std::size_t known) {
    const std::size_t n = known > 0 ? known
                                    : repeatedKeys(keys, entries.rests_.data(), 1,
                                                   std::min(available, entries.count_),
                                                   keys[0].value & ~entries.restMask_);
    if (!entries.sealed_) Seal(entries);
    AddKept(entries, 1, n, RepeatedWords{entries.counts_.data(), keys});
    return n;
}

void CdxWriter::AddShifted(RepeatedEntries& entries, std::size_t from, std::size_t to,
                           std::int64_t delta) {
    if (!entries.sealed_) Seal(entries);
    // Modulo 2^64: a move back is a large one forward, and the record numbers moved stay within
    // their bits.
    const std::uint64_t by = static_cast<std::uint64_t>(delta);
    AddKept(entries, from, to, ShiftedWords{entries.words_.data(), entries.low_.data(), by});
}

void CdxWriter::AddShiftedBlocks(RepeatedEntries& entries, const char* leads, std::size_t count,
                                 std::uint32_t step) {
    if (!entries.sealed_) Seal(entries);
    Tree& t = tree_;
    const std::size_t prefix = entries.prefix_;
    const std::size_t tail = entries.tailLength_;
    const std::size_t n = entries.count_;
    const int trail = entries.trail_[0];
    const std::uint64_t* const words = entries.words_.data();
    const std::size_t entryBytes = static_cast<std::size_t>(t.entryBytes);
    // The stored bytes of the run's keys past its first, as a leaf holds them.
    const std::size_t restBytes = entries.top_[1];
    // The key added last is in t.previous and t.previousRec; a repeat added whole into the leaf
    // leaves them as they were, for the repeat that needs them.
    bool previousMade = true;
    const auto makePrevious = [&](std::size_t repeats) {
        std::memcpy(t.previous.data(), leads + (repeats - 1) * prefix, prefix);
        std::memcpy(t.previous.data() + prefix, entries.Tail(n - 1), tail);
        t.previousRec = static_cast<std::uint32_t>(words[n - 1] + repeats * step) & t.recMask;
    };
    for (std::size_t j = 0; j < count; ++j) {
        const char* const lead = leads + j * prefix;
        const ShiftedWords shifted{words, entries.low_.data(),
                                   static_cast<std::uint64_t>(j + 1) * step};
        // The first key of a repeat shares less than the prefix with the key before (the run's
        // last, whose prefix is the lead before): the prefixes rise. Past the prefix it is the
        // run's first key, whose trailing blanks lie past it.
        std::size_t dup = static_cast<std::size_t>(cdx::sharedLength(
            j == 0 ? t.previous.data() : lead - prefix, lead, static_cast<int>(prefix)));
        std::size_t stored = static_cast<std::size_t>(t.keyLength - trail) - dup;
        if (t.count > 0 &&
            kLeafHeaderSize + (t.count + n) * entryBytes + stored + restBytes <= t.keyPos) {
            // The whole repeat fits in the leaf: its first key, then the others' entries and
            // their stored bytes below the first's, as AddKept adds them.
            char* const at =
                PutEntry(shifted(0) | static_cast<std::uint64_t>(dup) << t.recBits, stored);
            std::memcpy(at, lead + dup, prefix - dup);
            std::memcpy(at + (prefix - dup), entries.Tail(0),
                        tail - static_cast<std::size_t>(trail));
            unsigned char* const node = file_.get() + t.node;
            const std::size_t entriesEnd = kLeafHeaderSize + t.count * entryBytes;
            putEntries(node + entriesEnd, entryBytes, t.keyPos - entriesEnd, 1, n - 1, shifted);
            t.keyPos -= restBytes;
            std::memcpy(node + t.keyPos, entries.bytes_.data(), restBytes);
            t.count += n - 1;
            t.keys += n - 1;
            previousMade = false;
            continue;
        }
        if (!previousMade) makePrevious(j);
        if (!LeafHolds(stored)) {
            FinishLeaf();
            StartLeaf();
            stored += dup;
            dup = 0;
        }
        const std::uint64_t word = shifted(0) | static_cast<std::uint64_t>(dup) << t.recBits;
        char* const at = PutEntry(word, stored);
        std::memcpy(at, lead + dup, prefix - dup);
        std::memcpy(at + (prefix - dup), entries.Tail(0), tail - static_cast<std::size_t>(trail));
        std::memcpy(t.previous.data(), lead, prefix);
        std::memcpy(t.previous.data() + prefix, entries.Tail(0), tail);
        t.previousRec = static_cast<std::uint32_t>(word) & t.recMask;
        AddKept(entries, 1, n, shifted);
        previousMade = true;
    }
    if (!previousMade) makePrevious(count);
}

void CdxWriter::EndTag() {
    if (!inTag_) return;
    FinishTree(header_, expression_);
    inTag_ = false;
}

int CdxWriter::Write(const std::string& path, std::string& error) {
    EndTag();
    if (size_ == 0) Take(kHeaderSize);
    std::sort(directory_.begin(), directory_.end());
    std::uint32_t maxOffset = 1;
    for (const auto& [name, offset] : directory_) maxOffset = std::max(maxOffset, offset);
    BeginTree(kTagNameLength, maxOffset);
    for (const auto& [name, offset] : directory_) Add(name.data(), offset);
    FinishTree(0, "");
    return writeIndexFile(path, file_.get(), size_, error);
}

}  // namespace tablekit
