/*
 * Reads and writes table files: a 32-byte header, one 32-byte descriptor per field (plus one for
 * the null flags), a terminator byte and a zeroed backlink, then fixed-width records. A layout
 * comes either from the caller's field rows (fromInfo) or from an existing header (open), and
 * finishLayout gives both the same offsets. Appended records collect in appendBuffer_ from
 * appendFirst_ on, and flush writes them, then the end-of-file byte and the header. Reads of older
 * records go through a read-only shared map of the whole file, which is remade when a read reaches
 * past it. recordCount_, dirty_ and partBytes_ tie the write paths together.
 */
#include "tablekit/DbfFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "tablekit/ByteOrder.h"
#include "tablekit/OwnFiles.h"
#include "tablekit/TableKit.h"

namespace tablekit {
namespace {

// Descriptor i starts at kFileHeaderSize + i * kFieldDescriptorSize, so the header length is these
// plus one terminator byte plus the backlink.
constexpr int kFileHeaderSize = 32;
constexpr int kFieldDescriptorSize = 32;
constexpr int kBacklinkSize = 263;  // Visual FoxPro: path of the owning database, zeros here
constexpr char kHeaderTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr std::uint8_t kVersionFox = 0x30;
constexpr std::uint8_t kCodePageWindowsAnsi = 0x03;
constexpr std::uint8_t kFieldFlagSystem = 0x01;
constexpr std::uint8_t kFieldFlagNullable = 0x02;
constexpr std::uint8_t kFieldFlagBinary = 0x04;
constexpr int kMaxFields = 255;
constexpr int kMaxRecordLength = 65500;
// writeRecord flushes once the buffered appends reach this many bytes, so a long run of appends
// costs one write per batch.
constexpr std::size_t kAppendBufferBytes = 1 << 20;
const char kNullFlagsName[] = "_NullFlags";

// Reads errno, so it must be called before any other call that may change errno.
std::string systemError() {
    return std::strerror(errno);
}

// The widths a type may have; fixed-width types report their only width.
bool checkWidth(char type, int& length, int decimals, std::string& why) {
    // Fixed-width types overwrite length, which lets a caller compare the width before and after
    // to catch a stored width that differs (parseDescriptors does this). For N width 10, decimals
    // up to 8 pass and 9 fails; decimals 0 are taken at any width.
    switch (type) {
        case 'C':
            if (length < 1 || length > 254) {
                why = "character width must be 1 to 254";
                return false;
            }
            return true;
        case 'N':
        case 'F':
            if (length < 1 || length > kMaxNumericWidth) {
                why = "numeric width must be 1 to 20";
                return false;
            }
            if (decimals < 0 || (decimals > 0 && decimals > length - 2)) {
                why = "decimals do not fit the width";
                return false;
            }
            return true;
        case 'B':
            length = 8;
            return true;
        case 'I':
            length = 4;
            return true;
        case 'L':
            length = 1;
            return true;
        case 'D':
            length = 8;
            return true;
        default:
            why = std::string("unsupported field type '") + type + "'";
            return false;
    }
}

bool finishLayout(TableLayout& layout, int nullableCount, std::string& error) {
    // Offsets start at 1, leaving each record's first byte before the fields. Example: fields C10
    // and N5 with 3 nullable give offsets 1 and 11, null flags of 1 byte at 16 and a record of 17
    // bytes; 9 nullable fields would need (9+7)/8 = 2 bytes. With none nullable, both the offset
    // and the length of the flags stay 0.
    int offset = 1;
    for (FieldLayout& f : layout.fields) {
        f.offset = offset;
        offset += f.length;
    }
    layout.nullFlagsLength = (nullableCount + 7) / 8;
    layout.nullFlagsOffset = nullableCount > 0 ? offset : 0;
    layout.recordLength = offset + layout.nullFlagsLength;
    if (layout.recordLength > kMaxRecordLength) {
        error = "the record is wider than " + std::to_string(kMaxRecordLength) + " bytes";
        return false;
    }
    return true;
}

// Reads the field descriptors up to the terminator; an empty text means they are sound.
std::string parseDescriptors(const std::vector<unsigned char>& header, bool foxKind,
                             TableLayout& layout, int& nullable) {
    // Walks the 32-byte descriptors that follow the file header. A descriptor cut off by the
    // header's end stops the walk and is reported as unterminated.
    bool terminated = false;
    bool sawNullFlags = false;
    nullable = 0;
    const int headerLength = static_cast<int>(header.size());
    for (int pos = kFileHeaderSize; pos < headerLength; pos += kFieldDescriptorSize) {
        if (header[pos] == static_cast<unsigned char>(kHeaderTerminator)) {
            terminated = true;
            break;
        }
        if (pos + kFieldDescriptorSize > headerLength) break;
        const unsigned char* d = header.data() + pos;
        FieldLayout fl;
        // The name takes up to 11 bytes and stops at the first zero byte.
        fl.name.assign(reinterpret_cast<const char*>(d),
                       strnlen(reinterpret_cast<const char*>(d), 11));
        fl.type = static_cast<char>(std::toupper(d[11]));
        fl.length = d[16];
        fl.decimals = d[17];
        const std::uint8_t flags = d[18];
        // The null-flags descriptor is no field: only its length is kept, for open to compare with
        // the length the nullable fields need. It must come last and only once.
        if (fl.type == '0') {
            if (sawNullFlags) return "two null-flag fields";
            sawNullFlags = true;
            layout.nullFlagsLength = fl.length;
            continue;
        }
        if (sawNullFlags) return "a field follows the null flags";
        std::string why;
        const int declared = fl.length;
        // declared != fl.length rejects a fixed-width type stored with a width other than its own,
        // because checkWidth has reset fl.length.
        if (fl.name.empty() || !checkWidth(fl.type, fl.length, fl.decimals, why) ||
            declared != fl.length)
            return "field " + std::to_string(layout.fields.size() + 1) + " \"" + fl.name +
                   "\" has an invalid description" + (why.empty() ? "" : ": " + why);
        // Nullable bits are given in field order, and only for the kinds that are not 0x03; in a
        // 0x03 table the flag byte is ignored.
        if (foxKind && (flags & kFieldFlagNullable) != 0) fl.nullBit = nullable++;
        layout.fields.push_back(fl);
        // Checked after the push, so the field past kMaxFields fails.
        if (layout.fields.size() > static_cast<std::size_t>(kMaxFields)) return "too many fields";
    }
    if (!terminated) return "the field descriptions are not terminated";
    if (layout.fields.empty()) return "the table has no fields";
    return "";
}

}  // namespace

bool TableLayout::fromInfo(const FIELD4INFO* rows, TableLayout& layout, std::string& error) {
    layout = TableLayout();
    if (rows == nullptr) {
        error = "no field descriptions";
        return false;
    }
    int nullable = 0;
    // The rows end at the first row with a null name.
    for (int i = 0; rows[i].name != nullptr; ++i) {
        // At most kMaxFields - 1 user fields, so with the null-flags descriptor that create may
        // add, a header holds no more than kMaxFields descriptors.
        if (i >= kMaxFields - 1) {
            error = "more than " + std::to_string(kMaxFields - 1) + " fields";
            return false;
        }
        FieldLayout f;
        // Names are cut to 10 bytes; create copies at most 10, so the 11th byte of each descriptor
        // stays zero.
        f.name.assign(rows[i].name, strnlen(rows[i].name, 10));
        f.type = static_cast<char>(std::toupper(rows[i].type & 0xFF));
        f.length = rows[i].len;
        f.decimals = rows[i].dec;
        std::string why = f.name.empty() ? "empty field name" : "";
        if (why.empty()) checkWidth(f.type, f.length, f.decimals, why);
        if (!why.empty()) {
            error = "field " + std::to_string(i + 1) + " \"" + f.name + "\": " + why;
            return false;
        }
        // Only the types that may carry decimals keep them; the rest are stored with 0.
        if (f.type != 'B' && f.type != 'N' && f.type != 'F') f.decimals = 0;
        if (rows[i].nulls != 0) f.nullBit = nullable++;
        layout.fields.push_back(f);
    }
    if (layout.fields.empty()) {
        error = "a table needs at least one field";
        return false;
    }
    return finishLayout(layout, nullable, error);
}

std::vector<char> TableLayout::blankRecord() const {
    std::vector<char> blank(static_cast<std::size_t>(recordLength), ' ');
    if (nullFlagsLength > 0)
        std::memset(blank.data() + nullFlagsOffset, 0, static_cast<std::size_t>(nullFlagsLength));
    for (const FieldLayout& f : fields)
        if (f.type == 'B' || f.type == 'I')
            std::memset(blank.data() + f.offset, 0, static_cast<std::size_t>(f.length));
    return blank;
}

namespace {

constexpr char kTableExtension[] = ".dbf";

// Returns the position of the last dot in the final path component, or the path's length when
// there is none. For example, "data/t.dbf" gives 6, while "a.b/t" gives 5 because its only dot
// comes before the slash.
std::string::size_type extensionAt(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    const std::string::size_type dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path.size();
    return dot;
}

// A link at the name is no index, whatever it points at.
bool regularFileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string tableFilePath(const std::string& path) {
    // The .dbf extension is added only to a path with no extension at all; any other extension is
    // kept.
    return extensionAt(path) == path.size() ? path + kTableExtension : path;
}

// The production index is the table's name with the extension cdx; an existing file spelt in
// upper case is taken as well.
std::string productionIndexPath(const std::string& table, bool existingOnly) {
    // Without existingOnly, the lower-case name is returned unchecked. With it, the lower-case
    // name wins if it is a regular file, then the upper-case name; when neither exists, the
    // lower-case name is returned.
    const std::string base = table.substr(0, extensionAt(table));
    const std::string lower = base + ".cdx";
    if (!existingOnly || regularFileExists(lower)) return lower;
    const std::string upper = base + ".CDX";
    return regularFileExists(upper) ? upper : lower;
}

DbfFile::~DbfFile() {
    if (fd_.IsOpen()) {
        // A destructor cannot report errors, so a failing final flush is dropped.
        std::string ignored;
        flush(ignored);
        unmap();
    }
}

std::int64_t DbfFile::recordOffset(long recNo) const {
    // recNo counts from 1. With a header of 300 bytes and records of 17, record 3 starts at 300 +
    // 2 * 17 = 334; recordOffset(recordCount_ + 1) is just past the last record, where the
    // end-of-file byte goes.
    return headerLength_ + static_cast<std::int64_t>(recNo - 1) * layout_.recordLength;
}

int DbfFile::create(const std::string& path, const TableLayout& layout, bool exclusive,
                    std::unique_ptr<DbfFile>& file, std::string& error) {
    std::unique_ptr<DbfFile> f(new DbfFile());
    f->path_ = path;
    f->layout_ = layout;
    f->version_ = kVersionFox;
    // The table is made new, never through a link: an old table of the name (a regular file of
    // one link) is unlinked, not truncated, so that a handle still open on it keeps its own,
    // unchanged file; anything else at the name is left and refused.
    base::Folder folder;
    std::string name;
    if (!folder.OpenFolderOf(path, name)) {
        error = "cannot create table \"" + path + "\": " + systemError();
        return e4create;
    }
    const base::EntryStatus standing = folder.Status(name);
    if (standing.exists && !standing.IsOwnFile()) {
        error = "cannot create table \"" + path + "\": " + leftInPlace(standing);
        return e4create;
    }
    if (standing.exists) {
        // An existing table without write access is refused instead of removed, even though the
        // folder would allow the unlink.
        if (::faccessat(folder.Fd(), name.c_str(), W_OK, 0) != 0) {
            error = "cannot create table \"" + path + "\": the existing file is read-only";
            return e4create;
        }
        // ENOENT is accepted because the file may have gone between the status check and the
        // removal.
        if (!folder.RemoveFile(name) && errno != ENOENT) {
            error = "cannot replace table \"" + path + "\": " + systemError();
            return e4create;
        }
    }
    f->fd_ = FileDescriptor(folder.CreateNew(name, 0644).Release());
    if (!f->fd_.IsOpen()) {
        const int cause = errno;
        const base::EntryStatus now = folder.Status(name);
        // On EEXIST, something was made at the name after it was removed; the message then
        // describes whatever stands there now.
        error = "cannot create table \"" + path +
                "\": " + (cause == EEXIST && now.exists ? leftInPlace(now) : std::strerror(cause));
        return e4create;
    }
    // The lock is tried without waiting, so a table held elsewhere fails at once.
    if (exclusive && ::flock(f->fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
        error = "table \"" + path + "\" is in use";
        return e4create;
    }
    // Example: two fields with one nullable make 3 descriptors, giving 32 + 3 * 32 + 1 + 263 = 392
    // header bytes.
    int descriptors = static_cast<int>(layout.fields.size()) + (layout.nullFlagsLength > 0 ? 1 : 0);
    f->headerLength_ = kFileHeaderSize + descriptors * kFieldDescriptorSize + 1 + kBacklinkSize;
    // The header starts all zero. The backlink stays zero, and the first 32 bytes are filled by
    // writeHeader, which the flush below calls because dirty_ is set.
    std::vector<unsigned char> header(f->headerLength_, 0);
    auto describe = [&](int i, const std::string& name, char type, int offset, int length,
                        int decimals, std::uint8_t flags) {
        unsigned char* d = header.data() + kFileHeaderSize + i * kFieldDescriptorSize;
        std::memcpy(d, name.data(), std::min<std::size_t>(name.size(), 10));
        d[11] = static_cast<unsigned char>(type);
        PutLE32(d + 12, static_cast<std::uint32_t>(offset));
        d[16] = static_cast<unsigned char>(length);
        d[17] = static_cast<unsigned char>(decimals);
        d[18] = flags;
    };
    int i = 0;
    for (const FieldLayout& fl : layout.fields) {
        std::uint8_t flags = fl.nullBit >= 0 ? kFieldFlagNullable : 0;
        if (fl.type == 'B' || fl.type == 'I') flags |= kFieldFlagBinary;
        describe(i++, fl.name, fl.type, fl.offset, fl.length, fl.decimals, flags);
    }
    if (layout.nullFlagsLength > 0)
        describe(i++, kNullFlagsName, '0', layout.nullFlagsOffset, layout.nullFlagsLength, 0,
                 kFieldFlagSystem | kFieldFlagBinary);
    // The terminator follows the last descriptor; the backlink comes after it.
    header[kFileHeaderSize + i * kFieldDescriptorSize] = kHeaderTerminator;
    int rc = f->writeAt(0, reinterpret_cast<const char*>(header.data()), header.size(), error);
    f->dirty_ = true;
    if (rc == r4success) rc = f->flush(error);
    if (rc != r4success) return rc;
    file = std::move(f);
    return r4success;
}

int DbfFile::open(const std::string& path, bool exclusive, std::unique_ptr<DbfFile>& file,
                  std::string& error) {
    std::unique_ptr<DbfFile> f(new DbfFile());
    f->path_ = path;
    // Never through a link at the name, and not blocking, so that a FIFO in the table's place is
    // refused below instead of waited for (no effect on a regular file).
    constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    f->fd_ = FileDescriptor(::open(path.c_str(), O_RDWR | kOpenFlags));
    // Only on a permission or read-only-filesystem error is the file opened again for reading
    // only; any other failure is reported below.
    if (!f->fd_.IsOpen() && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        f->fd_ = FileDescriptor(::open(path.c_str(), O_RDONLY | kOpenFlags));
        f->readOnly_ = true;
    }
    if (!f->fd_.IsOpen()) {
        error = "cannot open table \"" + path + "\": " + openFailure(path);
        return e4open;
    }
    // The status is taken from the open handle, not the path, so the checks apply to the file
    // actually opened.
    const base::EntryStatus opened = base::StatusOfHandle(f->fd_.Get());
    if (!S_ISREG(opened.mode)) {
        error = "\"" + path + "\" is not a table file: it is " + base::EntryWords(opened);
        return e4open;
    }
    // A table with another name elsewhere is read and never written: a write would change the
    // file under that other name too.
    if (opened.links > 1 && !f->readOnly_) {
        f->readOnly_ = true;
        f->readOnlyWhy_ = "it is " + std::string(base::EntryWords(opened)) + " and is not written";
    }
    if (exclusive && ::flock(f->fd_.Get(), LOCK_EX | LOCK_NB) != 0) {
        error = "table \"" + path + "\" is in use";
        return e4open;
    }
    const std::int64_t fileSize = static_cast<std::int64_t>(opened.size);
    auto damaged = [&](const std::string& why) {
        error = "table \"" + path + "\" is damaged: " + why;
        return e4data;
    };
    unsigned char head[kFileHeaderSize];
    // A sound file holds at least the 32-byte header and one more byte.
    if (fileSize < kFileHeaderSize + 1 ||
        ::pread(f->fd_.Get(), head, kFileHeaderSize, 0) != kFileHeaderSize)
        return damaged("the header is truncated");
    f->version_ = head[0];
    // Only these four version bytes are read; 0x03 is parsed without nullable fields.
    if (f->version_ != 0x03 && f->version_ != 0x30 && f->version_ != 0x31 && f->version_ != 0x32)
        return damaged("unknown table kind " + std::to_string(head[0]));
    // Little-endian fields: the record count at 4, the header length at 8, the record length at
    // 10, and the table flags at 28.
    f->recordCount_ = static_cast<long>(GetLE32(head + 4));
    f->headerLength_ = static_cast<int>(GetLE16(head + 8));
    const int recordLength = static_cast<int>(GetLE16(head + 10));
    f->tableFlags_ = head[28];
    if (f->headerLength_ < kFileHeaderSize + 1 || f->headerLength_ > fileSize)
        return damaged("the header length does not fit the file");
    std::vector<unsigned char> header(f->headerLength_);
    if (::pread(f->fd_.Get(), header.data(), header.size(), 0) !=
        static_cast<ssize_t>(header.size()))
        return damaged("the header is truncated");

    TableLayout& layout = f->layout_;
    int nullable = 0;
    const std::string unsound = parseDescriptors(header, f->version_ != 0x03, layout, nullable);
    if (!unsound.empty()) return damaged(unsound);
    // This is the stored null-flags length, saved before finishLayout replaces it with the length
    // the nullable count needs. Example: 3 nullable fields need 1 byte, so a stored 0 is damage
    // and a stored 2 widens the record by one byte.
    const int nullFlagsLength = layout.nullFlagsLength;
    std::string why;
    if (!finishLayout(layout, nullable, why)) return damaged(why);
    if (nullFlagsLength < layout.nullFlagsLength)
        return damaged("the null flags are too short for the nullable fields");
    if (nullFlagsLength > layout.nullFlagsLength) {
        // Longer flags than the nullable fields need: they still start where the user fields
        // end, and the bytes beyond the needed ones are carried along unread.
        const int userFieldsEnd = layout.recordLength - layout.nullFlagsLength;
        layout.nullFlagsOffset = userFieldsEnd;
        layout.nullFlagsLength = nullFlagsLength;
        layout.recordLength = userFieldsEnd + nullFlagsLength;
    }
    if (layout.recordLength != recordLength)
        return damaged("the record length " + std::to_string(recordLength) +
                       " does not match the fields (" + std::to_string(layout.recordLength) + ")");
    // The file may run longer than the records, for example by the end-of-file byte, but never
    // shorter. With a 392-byte header, 17-byte records and 10 records, at least 562 bytes are
    // needed.
    const std::int64_t needed = f->recordOffset(f->recordCount_ + 1);
    if (needed > fileSize)
        return damaged("the header counts " + std::to_string(f->recordCount_) +
                       " records but the file holds " +
                       std::to_string((fileSize - f->headerLength_) / recordLength));
    file = std::move(f);
    return r4success;
}

int DbfFile::writeAt(std::int64_t offset, const char* data, std::size_t size, std::string& error) {
    if (readOnly_) {
        error = readOnlyError();
        return e4write;
    }
    // pwrite may write only part of the data, so the loop carries on from where it stopped and
    // retries after EINTR. A return of 0 is taken as a failure, which keeps the loop from
    // spinning.
    while (size > 0) {
        ssize_t n = ::pwrite(fd_.Get(), data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write table \"" + path_ + "\": " + systemError();
            return e4write;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return r4success;
}

int DbfFile::writeHeader(std::string& error) {
    unsigned char head[kFileHeaderSize];
    // The existing 32 bytes are read back first, so the bytes this method does not set keep their
    // values, including byte 29 when it is not zero.
    if (::pread(fd_.Get(), head, kFileHeaderSize, 0) != kFileHeaderSize) {
        error = "cannot read table \"" + path_ + "\": " + systemError();
        return e4read;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    head[0] = version_;
    // tm_year counts years since 1900 and is stored modulo 256; tm_mon counts from 0, so 1 is
    // added.
    head[1] = static_cast<unsigned char>(local.tm_year % 256);
    head[2] = static_cast<unsigned char>(local.tm_mon + 1);
    head[3] = static_cast<unsigned char>(local.tm_mday);
    PutLE32(head + 4, static_cast<std::uint32_t>(recordCount_));
    PutLE16(head + 8, static_cast<unsigned>(headerLength_));
    PutLE16(head + 10, static_cast<unsigned>(layout_.recordLength));
    head[28] = tableFlags_;
    if (head[29] == 0) head[29] = kCodePageWindowsAnsi;
    return writeAt(0, reinterpret_cast<const char*>(head), kFileHeaderSize, error);
}

int DbfFile::setProductionIndex(bool present, std::string& error) {
    // The header is rewritten at once, so the flag is on disk without waiting for a flush.
    tableFlags_ = present ? (tableFlags_ | kFlagHasCdx) : (tableFlags_ & ~kFlagHasCdx);
    return writeHeader(error);
}

int DbfFile::flush(std::string& error) {
    // A clean or read-only table costs no write. dirty_ is cleared only after every step below
    // succeeds, so a failed flush can be tried again.
    if (readOnly_ || !dirty_) return r4success;
    // partBytes_ is the tail of a record that appendRecordBytes has written only in part; the file
    // is not finished over it.
    if (partBytes_ != 0) {
        error = "cannot write table \"" + path_ + "\": its last record was cut short";
        return e4write;
    }
    if (appendFirst_ != 0) {
        const std::int64_t offset = recordOffset(appendFirst_);
        int rc = writeAt(offset, appendBuffer_.data(), appendBuffer_.size(), error);
        if (rc != r4success) return rc;
        appendFirst_ = 0;
        appendBuffer_.clear();
    }
    const char eof = kEndOfFile;
    // The end-of-file byte goes just past the last record, after the buffered records have reached
    // the disk.
    int rc = writeAt(recordOffset(recordCount_ + 1), &eof, 1, error);
    if (rc == r4success) rc = writeHeader(error);
    if (rc == r4success) dirty_ = false;
    return rc;
}

int DbfFile::readRecord(long recNo, char* buffer, std::string& error) {
    if (recNo < 1 || recNo > recordCount_) {
        error = "record " + std::to_string(recNo) + " is not in table \"" + path_ + "\"";
        return e4read;
    }
    const std::size_t width = static_cast<std::size_t>(layout_.recordLength);
    // Records from appendFirst_ on exist only in the buffer until the next flush.
    if (appendFirst_ != 0 && recNo >= appendFirst_) {
        std::memcpy(buffer, appendBuffer_.data() + (recNo - appendFirst_) * width, width);
        return r4success;
    }
    return readMapped(recordOffset(recNo), buffer, width, error);
}

// The pointer is into the append buffer or the map. A flush clears the buffer, and a later remap
// in readMapped unmaps the old view, so the pointer is good only until one of these happens.
const char* DbfFile::recordInMemory(long recNo) {
    if (recNo < 1 || recNo > recordCount_) return nullptr;
    const std::size_t width = static_cast<std::size_t>(layout_.recordLength);
    if (appendFirst_ != 0 && recNo >= appendFirst_)
        return appendBuffer_.data() + (recNo - appendFirst_) * width;
    const std::size_t offset = static_cast<std::size_t>(recordOffset(recNo));
    // The record lies past the current map. Reading its last byte through readMapped remaps the
    // whole file as it stands now; if that read falls back to pread, the record is still unmapped
    // and null is returned.
    if (offset + width > mapSize_) {
        std::string ignored;
        char probe;
        // Maps the file as far as it goes now.
        if (readMapped(static_cast<std::int64_t>(offset + width - 1), &probe, 1, ignored) !=
            r4success)
            return nullptr;
    }
    return offset + width <= mapSize_ ? map_ + offset : nullptr;
}

int DbfFile::writeRecord(long recNo, const char* buffer, std::string& error) {
    if (readOnly_) {
        error = readOnlyError();
        return e4write;
    }
    const std::size_t width = static_cast<std::size_t>(layout_.recordLength);
    dirty_ = true;
    // Only recNo == recordCount_ + 1 appends. A gap is refused by the range check below.
    if (recNo == recordCount_ + 1) {
        if (appendFirst_ == 0) appendFirst_ = recNo;
        // Room for the whole batch at once: the buffer is not moved as it fills.
        if (appendBuffer_.capacity() < kAppendBufferBytes + width)
            appendBuffer_.reserve(kAppendBufferBytes + width);
        appendBuffer_.insert(appendBuffer_.end(), buffer, buffer + width);
        ++recordCount_;
        // The reserve of kAppendBufferBytes + width means the buffer has not moved by the time
        // this flush empties it.
        if (appendBuffer_.size() >= kAppendBufferBytes) return flush(error);
        return r4success;
    }
    if (recNo < 1 || recNo > recordCount_) {
        error = "record " + std::to_string(recNo) + " is not in table \"" + path_ + "\"";
        return e4write;
    }
    // A record still in the buffer is changed there, and reaches the disk with the rest of the
    // batch.
    if (appendFirst_ != 0 && recNo >= appendFirst_) {
        std::memcpy(appendBuffer_.data() + (recNo - appendFirst_) * width, buffer, width);
        return r4success;
    }
    const std::int64_t offset = recordOffset(recNo);
    return writeAt(offset, buffer, width, error);
}

int DbfFile::appendRecordBytes(const char* bytes, std::size_t size, std::string& error) {
    if (size == 0) return r4success;
    // Buffered records are written first, so that the raw bytes land after them.
    if (appendFirst_ != 0) {
        const int rc = flush(error);
        if (rc != r4success) return rc;
    }
    const int rc = writeAt(appendOffset(), bytes, size, error);
    if (rc != r4success) return rc;
    const std::size_t width = static_cast<std::size_t>(layout_.recordLength);
    // Only whole records are counted. Example: with 17-byte records, 10 bytes left over and 30 new
    // bytes, reached is 40, which adds 2 records and leaves 6 bytes in partBytes_.
    const std::size_t reached = partBytes_ + size;
    recordCount_ += static_cast<long>(reached / width);
    partBytes_ = reached % width;
    dirty_ = true;
    return r4success;
}

int DbfFile::readMapped(std::int64_t offset, char* data, std::size_t size, std::string& error) {
    const std::size_t end = static_cast<std::size_t>(offset) + size;
    // A read past the map drops it and maps the file at its current size, so records written since
    // the last map become visible. If the file is still too short or mmap fails, mapSize_ stays 0.
    if (end > mapSize_) {
        unmap();
        struct stat st {};
        if (::fstat(fd_.Get(), &st) == 0 && static_cast<std::size_t>(st.st_size) >= end) {
            void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED,
                               fd_.Get(), 0);
            if (map != MAP_FAILED) {
                map_ = static_cast<const char*>(map);
                mapSize_ = static_cast<std::size_t>(st.st_size);
            }
        }
    }
    if (end > mapSize_) {
        // The fallback without a map: a short pread means the file ends before the range asked
        // for.
        ssize_t n = ::pread(fd_.Get(), data, size, offset);
        if (n == static_cast<ssize_t>(size)) return r4success;
        error = "cannot read table \"" + path_ + "\": it ends before its last record";
        return e4read;
    }
    std::memcpy(data, map_ + offset, size);
    return r4success;
}

std::string DbfFile::readOnlyError() const {
    return "table \"" + path_ + "\" is read-only" +
           (readOnlyWhy_.empty() ? "" : ": " + readOnlyWhy_);
}

void DbfFile::unmap() {
    if (map_ != nullptr) ::munmap(const_cast<char*>(map_), mapSize_);
    // Resetting mapSize_ to 0 makes the next readMapped try to map again.
    map_ = nullptr;
    mapSize_ = 0;
}

}  // namespace tablekit
