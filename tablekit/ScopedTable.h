#pragma once

#include <string>
#include <string_view>

#include "tablekit/TableKit.h"

namespace tablekit {

/// One table of the kit under settings of its own: opened or created here and closed when the
/// object goes. A created table that was not finished is removed then, with its index file, so
/// that a failed write leaves nothing behind. Its failures reach the caller (KitError), never the
/// kit's user sink: the caller says what went wrong in its own words.
class ScopedTable {
  public:
    ScopedTable();
    /// Opens the table at path at once (see Open).
    explicit ScopedTable(const std::string& path);
    ~ScopedTable();
    ScopedTable(const ScopedTable&) = delete;
    ScopedTable& operator=(const ScopedTable&) = delete;

    /// Opens an existing table and its production index; false (KitError says why) when it
    /// cannot be opened, and at once for an empty path ("no table is named"). A table already
    /// open here is closed first.
    bool Open(const std::string& path);
    /// Opens as Open does and selects the tag of that name as the order of the seeks; false
    /// (KitError says why, naming the file) when the table cannot be opened or has no such tag.
    bool Open(const std::string& path, const char* tagName);
    /// Creates (replacing) a table of the fields (ending with an all-zero row), without index;
    /// false with KitError when it cannot be created.
    bool Create(const std::string& path, const FIELD4INFO* fields);
    /// Builds the tags (null: none) over the records of the created table, writes and closes it
    /// and keeps its files; false when the index or the table cannot be written.
    bool Finish(const TAG4INFO* tags);
    /// Writes and closes the table; false when the kit reported a failure on the way.
    bool Close();

    bool IsOpen() const { return data_ != nullptr; }
    explicit operator bool() const { return IsOpen(); }
    /// The kit's handle, for calls this class does not wrap; null when nothing is open.
    DATA4* Data() const { return data_; }
    const std::string& Path() const { return path_; }
    /// The kit's message of the last failure through these settings (it names the file); empty
    /// when there was none.
    const std::string& KitError() const { return c4_.errorText; }

    /// User fields, 0 when nothing is open.
    int FieldCount() const;
    long RecordCount() const;
    /// Field j (1-based); null beyond the table's fields.
    FIELD4* Field(int j) const;
    /// The 1-based number of the field of that name (case ignored), 0 when there is none.
    int FieldNumber(std::string_view name) const;
    /// The stored name of field j, "" beyond the table's fields.
    std::string FieldName(int j) const;

    /// Selects the tag of that name as the order of the seeks; false when there is none.
    bool SelectTag(const char* name);
    /// Makes record n (1-based) current; false when there is no such record.
    bool Go(long record);
    /// Makes current the first record of the selected tag whose key begins with key.
    bool Seek(const std::string& key);
    /// Steps on to the next record whose key begins with key (see d4seekNext).
    bool SeekNext(const std::string& key);
    long RecordNumber() const;

    /// True when field j of the current record is null or beyond the table's fields.
    bool IsNull(int j) const;
    /// Field j as a number, 0 when null or beyond the table's fields.
    double Number(int j) const;
    /// Field j as an integer (truncated toward zero), 0 when null or beyond the fields.
    long Integer(int j) const;
    /// Field j as text without trailing blanks, "" beyond the table's fields.
    std::string Text(int j) const;

  private:
    void Release();

    CODE4 c4_;
    DATA4* data_ = nullptr;
    std::string path_;
    bool created_ = false;
};

}  // namespace tablekit
