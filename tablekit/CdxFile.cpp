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
#include "tablekit/CdxFormat.h"
#include "tablekit/FileDescriptor.h"
#include "tablekit/OwnFiles.h"
#include "tablekit/TableKit.h"

namespace tablekit {
namespace {

using namespace cdx;

constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxTags = 64;

using Bytes = std::vector<unsigned char>;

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

int readCdx(const std::string& path, long recordCount, std::vector<CdxTag>& tags,
            std::string& error) {
    tags.clear();
    // Never through a link at the name, and not blocking, so that a FIFO in the index's place is
    // refused instead of waited for.
    FileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        error = "cannot open index \"" + path + "\": " + openFailure(path);
        return e4open;
    }
    const base::EntryStatus opened = base::StatusOfHandle(fd.Get());
    if (opened.exists && !S_ISREG(opened.mode)) {
        error = "cannot read index \"" + path + "\": it is " + base::EntryWords(opened);
        return e4read;
    }
    Bytes file;
    bool readOk = opened.exists;
    if (readOk) {
        file.resize(static_cast<std::size_t>(opened.size));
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
