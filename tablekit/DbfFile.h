#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tablekit/FileDescriptor.h"

struct FIELD4INFO;

namespace tablekit {

/// The widest numeric field (N, F), in characters.
constexpr int kMaxNumericWidth = 20;

/// One field of a table as stored in its record.
struct FieldLayout {
    std::string name;  ///< at most 10 characters
    char type = 'C';   ///< C, N, F, B, I, L, D, or '0' for _NullFlags
    int length = 0;    ///< bytes in the record
    int decimals = 0;
    int offset = 0;    ///< from the start of the record (the deletion flag is byte 0)
    int nullBit = -1;  ///< bit in _NullFlags, -1 when the field cannot hold null
};

/// The record layout of a table: the user fields, then the hidden _NullFlags field if any.
struct TableLayout {
    std::vector<FieldLayout> fields;  ///< user fields only
    int recordLength = 1;             ///< including the deletion flag
    int nullFlagsOffset = 0;          ///< 0 when the table has no nullable field
    int nullFlagsLength = 0;

    /// Builds the layout from description rows ending at a null name; false with a message.
    static bool fromInfo(const FIELD4INFO* rows, TableLayout& layout, std::string& error);
    /// A blank record: blanks, binary fields zero, no field null, not deleted.
    std::vector<char> blankRecord() const;
};

/// The path of a table file: ".dbf" added when the name has no extension.
std::string tableFilePath(const std::string& path);
/// The production index of the table at path: its name with the extension cdx, or with CDX when
/// existingOnly and only a file of that spelling exists.
std::string productionIndexPath(const std::string& table, bool existingOnly);

/// A table file: header, field descriptors and fixed-width records, with buffered appends;
/// records are read through a shared read-only mapping of the file. Every result is a kit code
/// (r4success or e4*) with a message.
class DbfFile {
  public:
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    /// Creates a Visual FoxPro table with no records, made new and never through a link: an old
    /// table of the name (a regular file of one link that can be written) is replaced, anything
    /// else there refused.
    static int create(const std::string& path, const TableLayout& layout, bool exclusive,
                      std::unique_ptr<DbfFile>& file, std::string& error);
    /// Opens and checks an existing table, never through a link at its name; read-only when the
    /// file cannot be written or has another name elsewhere (a hard link).
    static int open(const std::string& path, bool exclusive, std::unique_ptr<DbfFile>& file,
                    std::string& error);

    const std::string& path() const { return path_; }
    const TableLayout& layout() const { return layout_; }
    long recordCount() const { return recordCount_; }
    bool readOnly() const { return readOnly_; }
    /// The message for a write refused because the table is read-only, with the reason.
    std::string readOnlyError() const;
    bool hasProductionIndex() const { return (tableFlags_ & kFlagHasCdx) != 0; }

    /// Sets or clears the header flag that announces a production index; writes the header.
    int setProductionIndex(bool present, std::string& error);
    /// Reads record n (1-based) into buffer (recordLength bytes).
    int readRecord(long recNo, char* buffer, std::string& error);
    /// Record n (1-based, within the count) where it lies in memory, valid until the next write;
    /// null when it is not there (readRecord then reads it).
    const char* recordInMemory(long recNo);
    /// Writes record n; n = recordCount() + 1 appends.
    int writeRecord(long recNo, const char* buffer, std::string& error);
    /// Appends the bytes of records, one after the other, in one write; the bytes need not end
    /// with a record: the next call goes on where they stop. Until the records are whole again,
    /// nothing else may read or write the records, and flush refuses.
    int appendRecordBytes(const char* bytes, std::size_t size, std::string& error);
    /// Where in the file the next appended byte goes.
    std::int64_t appendOffset() const {
        return recordOffset(recordCount_ + 1) + static_cast<std::int64_t>(partBytes_);
    }
    /// Writes buffered records, the header and the end-of-file mark.
    int flush(std::string& error);

    static constexpr std::uint8_t kFlagHasCdx = 0x01;

  private:
    DbfFile() = default;
    int writeHeader(std::string& error);
    int writeAt(std::int64_t offset, const char* data, std::size_t size, std::string& error);
    int readMapped(std::int64_t offset, char* data, std::size_t size, std::string& error);
    void unmap();
    std::int64_t recordOffset(long recNo) const;

    FileDescriptor fd_;
    bool readOnly_ = false;
    std::string readOnlyWhy_;  ///< why a file that could be written is not, empty otherwise
    bool dirty_ = false;       ///< records changed since the header was last written
    std::string path_;
    TableLayout layout_;
    std::uint8_t version_ = 0x30;
    std::uint8_t tableFlags_ = 0;
    int headerLength_ = 0;
    long recordCount_ = 0;
    long appendFirst_ = 0;       ///< first record held in appendBuffer_, 0 when none
    std::size_t partBytes_ = 0;  ///< appendRecordBytes': bytes written of a record cut short
    std::vector<char> appendBuffer_;
    const char* map_ = nullptr;
    std::size_t mapSize_ = 0;
};

}  // namespace tablekit
