#include "tablekit/CdxFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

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

using Bytes = std::vector<unsigned char>;

void putLE16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void putLE32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void putBE32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * (3 - i)));
}
unsigned getLE16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
std::uint32_t getLE32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint32_t getBE32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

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
        putLE32(node + 4, i == 0 ? kNoNode : level[i - 1].offset);
        putLE32(node + 8, i + 1 == level.size() ? kNoNode : level[i + 1].offset);
    }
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
        putLE16(p, kAttrLeaf);
        putLE16(p + 2, static_cast<unsigned>(count));
        putLE16(p + 12, static_cast<unsigned>(keyPos - kLeafHeaderSize - count * bytes));
        putLE32(p + 14, recMask);
        p[18] = static_cast<unsigned char>(countMask);
        p[19] = static_cast<unsigned char>(countMask);
        p[20] = static_cast<unsigned char>(recBits);
        p[21] = static_cast<unsigned char>(countBits);
        p[22] = static_cast<unsigned char>(countBits);
        p[23] = static_cast<unsigned char>(bytes);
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
        auto shared = [&](const char* prev) {
            int dup = 0;
            while (prev != nullptr && dup < keyLength - trail && prev[dup] == e.key[dup]) ++dup;
            return dup;
        };
        int dup = shared(previous);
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
        putLE16(p, 0);
        putLE16(p + 2, static_cast<unsigned>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const NodeRef& child = children[first + i];
            unsigned char* e = p + kInteriorHeaderSize + i * entrySize;
            std::memcpy(e, child.last.key, static_cast<std::size_t>(keyLength));
            putBE32(e + keyLength, child.last.recNo);
            putBE32(e + keyLength + 4, child.offset);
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
    putLE16(root, getLE16(root) | kAttrRoot);
    unsigned char* h = file.data() + headerOffset;
    putLE32(h, level[0].offset);
    putLE32(h + 4, kNoNode);
    putLE16(h + 12, static_cast<unsigned>(keyLength));
    h[14] = options;
    h[15] = 1;
    const std::size_t exprLength = std::min(expression.size(), kExpressionPool - 1);
    std::memcpy(h + kNodeSize, expression.data(), exprLength);
    putLE16(h + 504, static_cast<unsigned>(exprLength + 1));
    putLE16(h + 510, static_cast<unsigned>(exprLength + 1));
    return level[0].offset;
}

int writeFile(const std::string& path, const Bytes& bytes, std::string& error) {
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create index \"" + path + "\": " + std::strerror(errno);
        return e4create;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && ::close(fd) == 0;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write index \"" + path + "\": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return e4write;
    }
    return r4success;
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
        keyLength = static_cast<int>(getLE16(h + 12));
        if (keyLength < 1 || keyLength > 240) return fail("a key length is invalid");
        if ((h[14] & kOptionCompact) == 0) return fail("a tag is not of the compact kind");
        if ((h[14] & 0x09) != 0 || getLE16(h + 502) != 0)
            return fail("a tag is unique, filtered or descending");
        const unsigned exprLength = getLE16(h + 510);
        if (exprLength > kExpressionPool) return fail("a key expression is too long");
        const char* expr = reinterpret_cast<const char*>(h + kNodeSize);
        expression.assign(expr, strnlen(expr, exprLength));

        std::uint32_t node = getLE32(h);
        for (int depth = 0;; ++depth) {
            const unsigned char* p = nodeAt(node);
            if (p == nullptr || depth > kMaxDepth) return fail("a node pointer is invalid");
            if (getLE16(p) & kAttrLeaf) break;
            const unsigned count = getLE16(p + 2);
            if (count == 0 ||
                count * (static_cast<std::size_t>(keyLength) + 8) > kNodeSize - kInteriorHeaderSize)
                return fail("an interior node has an invalid key count");
            node = getBE32(p + kInteriorHeaderSize + keyLength + 4);
        }
        std::vector<char> key(static_cast<std::size_t>(keyLength), kTrailByte);
        std::size_t visited = 0;
        while (node != kNoNode) {
            const unsigned char* p = nodeAt(node);
            if (p == nullptr || (getLE16(p) & kAttrLeaf) == 0 ||
                ++visited > file_.size() / kNodeSize)
                return fail("the leaf chain is broken");
            if (!readLeaf(p, keyLength, key, visit)) return false;
            node = getLE32(p + 8);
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
        const unsigned count = getLE16(p + 2);
        const std::uint32_t recMask = getLE32(p + 14);
        const unsigned dupMask = p[18], trailMask = p[19];
        const int recBits = p[20], dupBits = p[21], bytes = p[23];
        if (bytes < 1 || bytes > 8 || recBits > 32 || recBits + dupBits + p[22] > bytes * 8 ||
            count * static_cast<std::size_t>(bytes) > kNodeSize - kLeafHeaderSize)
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open index \"" + path + "\": " + std::strerror(errno);
        return e4open;
    }
    struct stat st {};
    Bytes file;
    bool readOk = ::fstat(fd, &st) == 0;
    if (readOk) {
        file.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < file.size()) {
            ssize_t n = ::read(fd, file.data() + done, file.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        readOk = done == file.size();
    }
    ::close(fd);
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
            return directory.size() <= 64 || reader.fail("too many tags");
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
