#include "tablekit/CdxFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "tablekit/ByteOrder.h"
#include "tablekit/FileDescriptor.h"
#include "tablekit/TableKit.h"

namespace tablekit {
namespace {

constexpr std::size_t kNodeSize = 512;
constexpr std::size_t kHeaderSize = 1024;
constexpr std::size_t kLeafHeaderSize = 24;
constexpr std::size_t kInteriorHeaderSize = 12;
constexpr std::size_t kExpressionPool = 512;
constexpr std::uint16_t kAttrRoot = 1;
constexpr std::uint16_t kAttrLeaf = 2;
constexpr std::uint8_t kOptionCompact = 0x20;
constexpr std::uint8_t kOptionCompound = 0x40;
constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;
constexpr int kTagNameLength = 10;
constexpr int kMaxDepth = 32;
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
constexpr std::uint8_t kOptionUniqueOrFiltered = 0x09;
constexpr int kMaxKeyLength = 240;
constexpr std::size_t kMaxTags = 64;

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

using Bytes = std::vector<unsigned char>;

int bitsFor(std::uint64_t value) {
    int bits = 1;
    while (bits < 64 && (value >> bits) != 0) ++bits;
    return bits;
}

struct Entry {
    const char* key;
    std::uint32_t recNo;
};

struct NodeRef {
    std::uint32_t offset;
    Entry last;
};

std::uint32_t allocateNode(Bytes& file) {
    const std::size_t offset = file.size();
    file.resize(offset + kNodeSize, 0);
    return static_cast<std::uint32_t>(offset);
}

void linkLevel(Bytes& file, const std::vector<NodeRef>& level) {
    for (std::size_t i = 0; i < level.size(); ++i) {
        unsigned char* node = file.data() + level[i].offset;
        PutLE32(node + kNodeLeft, i == 0 ? kNoNode : level[i - 1].offset);
        PutLE32(node + kNodeRight, i + 1 == level.size() ? kNoNode : level[i + 1].offset);
    }
}

// How many leading bytes of a and b, at most limit, are equal; eight compared at a time (the
// first differing byte is the lowest one of the words where the first byte is the lowest).
int sharedLength(const char* a, const char* b, int limit) {
    int n = 0;
    for (; std::endian::native == std::endian::little && n + 8 <= limit; n += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + n, sizeof x);
        std::memcpy(&y, b + n, sizeof y);
        if (x != y) return n + std::countr_zero(x ^ y) / 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// Leaf entries are bit-packed (record number, then the count of bytes shared with the
// previous key, then the count of trailing blanks); the rest of each key is stored from the
// node's end downward.
std::vector<NodeRef> writeLeaves(Bytes& file, int keyLength, const std::vector<Entry>& entries,
                                 std::uint32_t maxRecNo) {
    const int countBits = bitsFor(static_cast<std::uint64_t>(keyLength));
    int bytes = std::max(3, (bitsFor(maxRecNo) + 2 * countBits + 7) / 8);
    int recBits = bytes * 8 - 2 * countBits;
    if (recBits > 32) recBits = 32;
    const std::uint32_t recMask = recBits == 32 ? 0xFFFFFFFFu : ((1u << recBits) - 1);
    const unsigned countMask = (1u << countBits) - 1;

    std::vector<NodeRef> leaves;
    std::uint32_t node = 0;
    std::size_t count = 0, keyPos = kNodeSize;
    const char* previous = nullptr;
    Entry last{nullptr, 0};
    auto finish = [&]() {
        unsigned char* p = file.data() + node;
        PutLE16(p + kNodeAttributes, kAttrLeaf);
        PutLE16(p + kNodeKeyCount, static_cast<unsigned>(count));
        PutLE16(p + kLeafFreeSpace,
                static_cast<unsigned>(keyPos - kLeafHeaderSize - count * bytes));
        PutLE32(p + kLeafRecordMask, recMask);
        p[kLeafDuplicateMask] = static_cast<unsigned char>(countMask);
        p[kLeafTrailMask] = static_cast<unsigned char>(countMask);
        p[kLeafRecordBits] = static_cast<unsigned char>(recBits);
        p[kLeafDuplicateBits] = static_cast<unsigned char>(countBits);
        p[kLeafTrailBits] = static_cast<unsigned char>(countBits);
        p[kLeafEntryBytes] = static_cast<unsigned char>(bytes);
    };
    auto start = [&]() {
        node = allocateNode(file);
        count = 0;
        keyPos = kNodeSize;
        previous = nullptr;
    };
    start();
    for (const Entry& e : entries) {
        int trail = 0;
        while (trail < keyLength && e.key[keyLength - 1 - trail] == kTrailByte) ++trail;
        int dup = previous != nullptr ? sharedLength(previous, e.key, keyLength - trail) : 0;
        std::size_t stored = static_cast<std::size_t>(keyLength - dup - trail);
        if (count > 0 &&
            kLeafHeaderSize + (count + 1) * bytes + (kNodeSize - keyPos) + stored > kNodeSize) {
            finish();
            leaves.push_back({node, last});
            start();
            dup = 0;
            stored = static_cast<std::size_t>(keyLength - trail);
        }
        std::uint64_t info = e.recNo | (static_cast<std::uint64_t>(dup) << recBits) |
                             (static_cast<std::uint64_t>(trail) << (recBits + countBits));
        unsigned char* p = file.data() + node;
        for (int b = 0; b < bytes; ++b)
            p[kLeafHeaderSize + count * bytes + b] = static_cast<unsigned char>(info >> (8 * b));
        keyPos -= stored;
        std::memcpy(p + keyPos, e.key + dup, stored);
        previous = e.key;
        last = e;
        ++count;
    }
    finish();
    leaves.push_back({node, last});
    linkLevel(file, leaves);
    return leaves;
}

// Interior entries hold the last key of each child with its record number and the child's
// offset, both stored high byte first.
std::vector<NodeRef> writeInterior(Bytes& file, int keyLength,
                                   const std::vector<NodeRef>& children) {
    const std::size_t entrySize = static_cast<std::size_t>(keyLength) + 8;
    const std::size_t perNode = (kNodeSize - kInteriorHeaderSize) / entrySize;
    std::vector<NodeRef> level;
    for (std::size_t first = 0; first < children.size(); first += perNode) {
        const std::size_t n = std::min(perNode, children.size() - first);
        const std::uint32_t node = allocateNode(file);
        unsigned char* p = file.data() + node;
        PutLE16(p + kNodeAttributes, 0);
        PutLE16(p + kNodeKeyCount, static_cast<unsigned>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const NodeRef& child = children[first + i];
            unsigned char* e = p + kInteriorHeaderSize + i * entrySize;
            std::memcpy(e, child.last.key, static_cast<std::size_t>(keyLength));
            PutBE32(e + keyLength, child.last.recNo);
            PutBE32(e + keyLength + 4, child.offset);
        }
        level.push_back({node, children[first + n - 1].last});
    }
    linkLevel(file, level);
    return level;
}

std::uint32_t writeTree(Bytes& file, std::size_t headerOffset, int keyLength,
                        const std::vector<Entry>& entries, std::uint32_t maxRecNo,
                        const std::string& expression, std::uint8_t options) {
    std::vector<NodeRef> level = writeLeaves(file, keyLength, entries, maxRecNo);
    while (level.size() > 1) level = writeInterior(file, keyLength, level);
    unsigned char* root = file.data() + level[0].offset;
    PutLE16(root + kNodeAttributes, GetLE16(root + kNodeAttributes) | kAttrRoot);
    unsigned char* h = file.data() + headerOffset;
    PutLE32(h + kHeaderRoot, level[0].offset);
    PutLE32(h + kHeaderFreeList, kNoNode);
    PutLE16(h + kHeaderKeyLength, static_cast<unsigned>(keyLength));
    h[kHeaderOptions] = options;
    h[kHeaderSignature] = 1;
    const std::size_t exprLength = std::min(expression.size(), kExpressionPool - 1);
    std::memcpy(h + kNodeSize, expression.data(), exprLength);
    PutLE16(h + kHeaderForExpressionLength, static_cast<unsigned>(exprLength + 1));
    PutLE16(h + kHeaderExpressionLength, static_cast<unsigned>(exprLength + 1));
    return level[0].offset;
}

int writeFile(const std::string& path, const Bytes& bytes, std::string& error) {
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) {
        error = "cannot create index \"" + path + "\": " + std::strerror(errno);
        return e4create;
    }
    std::size_t done = 0;
    int writeError = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    bool ok = done == bytes.size();
    if (!fd.Close() && ok) {
        ok = false;
        writeError = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        writeError = errno;
    }
    if (!ok) {
        error = "cannot write index \"" + path + "\": " + std::strerror(writeError);
        ::unlink(temporary.c_str());
        return e4write;
    }
    return r4success;
}

std::uint64_t LowBits(int bits) {
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// A leaf's entries hold a record number and two counts of at most the key length each, packed
// into 1 to 8 bytes; each mask must be the one its bit count gives, so that every shift of the
// reader stays inside the 64-bit entry.
bool PackingIsSound(int keyLength, unsigned count, std::uint32_t recMask, unsigned dupMask,
                    unsigned trailMask, int recBits, int dupBits, int trailBits, int bytes) {
    const int countBits = bitsFor(static_cast<std::uint64_t>(keyLength));
    if (bytes < 1 || bytes > 8) return false;
    if (recBits < 1 || recBits > 32 || dupBits < countBits || dupBits > 8 ||
        trailBits < countBits || trailBits > 8 || recBits + dupBits + trailBits > bytes * 8)
        return false;
    if (recMask != LowBits(recBits) || dupMask != LowBits(dupBits) ||
        trailMask != LowBits(trailBits))
        return false;
    return count * static_cast<std::size_t>(bytes) <= kNodeSize - kLeafHeaderSize;
}

class CdxReader {
  public:
    CdxReader(const Bytes& file, const std::string& path) : file_(file), path_(path) {}

    // Visits the entries of the tree under the header at offset, in order.
    template <typename Visit>
    bool readTree(std::size_t headerOffset, int& keyLength, std::string& expression, Visit visit) {
        if (headerOffset % kNodeSize != 0 || headerOffset + kHeaderSize > file_.size())
            return fail("a tag header lies outside the file");
        const unsigned char* h = file_.data() + headerOffset;
        keyLength = static_cast<int>(GetLE16(h + kHeaderKeyLength));
        if (keyLength < 1 || keyLength > kMaxKeyLength) return fail("a key length is invalid");
        if ((h[kHeaderOptions] & kOptionCompact) == 0)
            return fail("a tag is not of the compact kind");
        if ((h[kHeaderOptions] & kOptionUniqueOrFiltered) != 0 ||
            GetLE16(h + kHeaderDescending) != 0)
            return fail("a tag is unique, filtered or descending");
        const unsigned exprLength = GetLE16(h + kHeaderExpressionLength);
        if (exprLength > kExpressionPool) return fail("a key expression is too long");
        const char* expr = reinterpret_cast<const char*>(h + kNodeSize);
        expression.assign(expr, strnlen(expr, exprLength));

        std::uint32_t node = GetLE32(h + kHeaderRoot);
        for (int depth = 0;; ++depth) {
            const unsigned char* p = nodeAt(node);
            if (p == nullptr || depth > kMaxDepth) return fail("a node pointer is invalid");
            if (GetLE16(p + kNodeAttributes) & kAttrLeaf) break;
            const unsigned count = GetLE16(p + kNodeKeyCount);
            if (count == 0 ||
                count * (static_cast<std::size_t>(keyLength) + 8) > kNodeSize - kInteriorHeaderSize)
                return fail("an interior node has an invalid key count");
            node = GetBE32(p + kInteriorHeaderSize + keyLength + 4);
        }
        std::vector<char> key(static_cast<std::size_t>(keyLength), kTrailByte);
        std::size_t visited = 0;
        while (node != kNoNode) {
            const unsigned char* p = nodeAt(node);
            if (p == nullptr || (GetLE16(p + kNodeAttributes) & kAttrLeaf) == 0 ||
                ++visited > file_.size() / kNodeSize)
                return fail("the leaf chain is broken");
            if (!readLeaf(p, keyLength, key, visit)) return false;
            node = GetLE32(p + kNodeRight);
        }
        return true;
    }

    bool fail(const std::string& why) {
        error_ = "index \"" + path_ + "\" is damaged: " + why;
        return false;
    }
    const std::string& error() const { return error_; }

  private:
    const unsigned char* nodeAt(std::uint32_t offset) const {
        if (offset % kNodeSize != 0 || offset < kHeaderSize ||
            static_cast<std::size_t>(offset) + kNodeSize > file_.size())
            return nullptr;
        return file_.data() + offset;
    }

    template <typename Visit>
    bool readLeaf(const unsigned char* p, int keyLength, std::vector<char>& key, Visit visit) {
        const unsigned count = GetLE16(p + kNodeKeyCount);
        const std::uint32_t recMask = GetLE32(p + kLeafRecordMask);
        const unsigned dupMask = p[kLeafDuplicateMask], trailMask = p[kLeafTrailMask];
        const int recBits = p[kLeafRecordBits], dupBits = p[kLeafDuplicateBits];
        const int trailBits = p[kLeafTrailBits], bytes = p[kLeafEntryBytes];
        if (!PackingIsSound(keyLength, count, recMask, dupMask, trailMask, recBits, dupBits,
                            trailBits, bytes))
            return fail("a leaf node has invalid packing");
        std::size_t keyPos = kNodeSize;
        const std::size_t infoEnd = kLeafHeaderSize + count * static_cast<std::size_t>(bytes);
        for (unsigned i = 0; i < count; ++i) {
            std::uint64_t info = 0;
            for (int b = 0; b < bytes; ++b)
                info |= static_cast<std::uint64_t>(p[kLeafHeaderSize + i * bytes + b]) << (8 * b);
            const std::uint32_t recNo = static_cast<std::uint32_t>(info) & recMask;
            const int dup = static_cast<int>((info >> recBits) & dupMask);
            const int trail = static_cast<int>((info >> (recBits + dupBits)) & trailMask);
            if ((i == 0 && dup != 0) || dup + trail > keyLength)
                return fail("a leaf key has invalid counts");
            const std::size_t stored = static_cast<std::size_t>(keyLength - dup - trail);
            if (keyPos < infoEnd + stored) return fail("a leaf node overflows");
            keyPos -= stored;
            std::memcpy(key.data() + dup, p + keyPos, stored);
            std::memset(key.data() + dup + stored, kTrailByte, static_cast<std::size_t>(trail));
            if (!visit(key.data(), recNo)) return false;
        }
        return true;
    }

    const Bytes& file_;
    std::string path_;
    std::string error_;
};

}  // namespace

int writeCdx(const std::string& path, const std::vector<CdxTagView>& tags, std::string& error) {
    Bytes file(kHeaderSize, 0);
    // Room for every node at once: a leaf entry takes at most its key and 8 bytes of counts.
    std::size_t estimate = 2 * kHeaderSize + 2 * kNodeSize;
    for (const CdxTagView& tag : tags)
        estimate += kHeaderSize + 2 * kNodeSize +
                    tag.order->size() * (static_cast<std::size_t>(tag.keyLength) + 8) * kNodeSize /
                        (kNodeSize - kLeafHeaderSize) * 11 / 10;
    file.reserve(estimate);
    std::vector<const CdxTagView*> byName;
    for (const CdxTagView& tag : tags) byName.push_back(&tag);
    std::sort(byName.begin(), byName.end(),
              [](const CdxTagView* a, const CdxTagView* b) { return a->name < b->name; });

    std::vector<std::string> names;
    std::vector<std::uint32_t> headers;
    for (const CdxTagView* tag : byName) {
        const std::size_t header = file.size();
        file.resize(header + kHeaderSize, 0);
        std::vector<Entry> entries;
        entries.reserve(tag->order->size());
        for (std::uint32_t r : *tag->order) entries.push_back({tag->keyOf(tag->context, r), r});
        writeTree(file, header, tag->keyLength, entries,
                  static_cast<std::uint32_t>(tag->order->size()), tag->expression,
                  kOptionCompact | kOptionCompound);
        std::string name = tag->name.substr(0, kTagNameLength);
        name.resize(kTagNameLength, kTrailByte);
        names.push_back(name);
        headers.push_back(static_cast<std::uint32_t>(header));
    }
    std::vector<Entry> directory;
    for (std::size_t i = 0; i < names.size(); ++i)
        directory.push_back({names[i].data(), headers[i]});
    const std::uint32_t maxOffset = headers.empty() ? 1 : headers.back();
    writeTree(file, 0, kTagNameLength, directory, maxOffset, "", kOptionCompact | kOptionCompound);
    return writeFile(path, file, error);
}

int readCdx(const std::string& path, long recordCount, std::vector<CdxTag>& tags,
            std::string& error) {
    tags.clear();
    // Not blocking, so that a FIFO in the index's place is refused instead of waited for.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        error = "cannot open index \"" + path + "\": " + std::strerror(errno);
        return e4open;
    }
    struct stat st {};
    Bytes file;
    bool readOk = ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
    if (readOk) {
        file.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < file.size()) {
            ssize_t n = ::read(fd.Get(), file.data() + done, file.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        readOk = done == file.size();
    }
    fd.Close();
    if (!readOk) {
        error = "cannot read index \"" + path + "\"";
        return e4read;
    }
    CdxReader reader(file, path);
    auto damaged = [&](const std::string& why) {
        if (!why.empty()) reader.fail(why);
        error = reader.error();
        tags.clear();
        return e4index;
    };
    if (file.size() < kHeaderSize + kNodeSize || file.size() % kNodeSize != 0)
        return damaged("its size does not fit the format");

    std::vector<std::pair<std::string, std::uint32_t>> directory;
    int nameLength = 0;
    std::string unused;
    if (!reader.readTree(0, nameLength, unused, [&](const char* key, std::uint32_t offset) {
            std::string name(key, static_cast<std::size_t>(nameLength));
            name.erase(name.find_last_not_of(' ') + 1);
            const bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            });
            if (!valid) return reader.fail("a tag name is not a name");
            directory.emplace_back(name, offset);
            return directory.size() <= kMaxTags || reader.fail("too many tags");
        }))
        return damaged("");

    for (const auto& [name, offset] : directory) {
        CdxTag tag;
        tag.name = name;
        std::vector<bool> seen;
        std::vector<std::uint32_t> order;
        const char* previous = nullptr;
        std::uint32_t previousRec = 0;
        std::string why;
        const bool ok = reader.readTree(
            offset, tag.keyLength, tag.expression, [&](const char* key, std::uint32_t recNo) {
                if (seen.empty()) {
                    seen.assign(static_cast<std::size_t>(recordCount) + 1, false);
                    tag.index = TagIndex(tag.keyLength);
                    tag.index.resize(recordCount);
                    order.reserve(static_cast<std::size_t>(recordCount));
                }
                if (recNo < 1 || recNo > static_cast<std::uint32_t>(recordCount) || seen[recNo]) {
                    why = "tag " + name + " holds a wrong record number " + std::to_string(recNo);
                    return false;
                }
                char* slot = tag.index.keySlot(recNo);
                std::memcpy(slot, key, static_cast<std::size_t>(tag.keyLength));
                if (previous != nullptr) {
                    const int c =
                        std::memcmp(previous, slot, static_cast<std::size_t>(tag.keyLength));
                    if (c > 0 || (c == 0 && previousRec > recNo)) {
                        why = "tag " + name + " is out of order";
                        return false;
                    }
                }
                seen[recNo] = true;
                previous = slot;
                previousRec = recNo;
                order.push_back(recNo);
                return true;
            });
        if (!ok) return damaged(why);
        if (static_cast<long>(order.size()) != recordCount)
            return damaged("tag " + name + " holds " + std::to_string(order.size()) + " keys for " +
                           std::to_string(recordCount) + " records");
        if (recordCount == 0) tag.index = TagIndex(tag.keyLength);
        tag.index.adoptOrder(std::move(order));
        tags.push_back(std::move(tag));
    }
    return r4success;
}

}  // namespace tablekit
