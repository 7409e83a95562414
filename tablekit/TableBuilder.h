#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tablekit/DbfFile.h"
#include "tablekit/NumberText.h"
#include "tablekit/TagDescription.h"
#include "tablekit/WholeNumberKeys.h"

struct FIELD4INFO;
struct TAG4INFO;

namespace tablekit {

/// Where a field of a table being built lies in its records and how it is stored.
struct BuiltField {
    char type = 'C';
    int offset = 0;  ///< from the start of the record
    int length = 0;
    int decimals = 0;
    int nullByte = -1;  ///< offset of its null flag's byte, -1 when it cannot hold null
    char nullBit = 0;
    int keyColumn = -1;  ///< its column of key values, -1 when no tag uses it
    int index = 0;       ///< 0-based
    const FieldLayout* layout = nullptr;
};

/// Where a field lies that is a double (B) that can hold null and whose values the builder keeps
/// for no key: such a field's bytes are the value's, or zero when null, and setting it touches
/// nothing else.
struct PlainDouble {
    int offset = 0;
    int nullByte = 0;
    char nullBit = 0;
};

/// A new table written in one pass, the way the kit's calls would write it byte for byte: whole
/// records appended (blank, or a copy of a record shortly before) and their fields set in place,
/// written in large blocks; at the end the index of its tags, built from the values of the key
/// fields where every key part is a whole number (else from the records, as the kit's calls
/// build it). A table that was not finished is removed with its index when the builder goes.
/// Every failure is kept as the kit's message (naming the file) and passed to the error hook.
class TableBuilder {
  public:
    TableBuilder() = default;
    ~TableBuilder();
    TableBuilder(const TableBuilder&) = delete;
    TableBuilder& operator=(const TableBuilder&) = delete;

    /// Creates (replacing, as d4create does) the table of the fields with the tags (null: no
    /// index) its index will have; AppendCopy may reach keepBack records back. False with Error().
    bool Create(const std::string& path, const FIELD4INFO* fields, const TAG4INFO* tags,
                int keepBack = 0);
    /// Field j (1-based, at most FieldCount()).
    const BuiltField& Field(int j) const { return fields_[static_cast<std::size_t>(j - 1)]; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    long RecordCount() const { return count_; }
    std::size_t RecordWidth() const { return width_; }

    /// Appends a blank record and makes it current; its bytes, valid until the next append or
    /// Finish, or null when the records before it cannot be written (Error() says why).
    char* Append() {
        char* record = NextRecord();
        if (record == nullptr) return nullptr;
        std::memcpy(record, blank_.data(), width_);
        if (keysFromValues_) keys_.AppendBlank();
        return record;
    }
    /// Appends a copy of the record `back` records before the new one (1 to keepBack).
    char* AppendCopy(int back) {
        if (back < 1 || static_cast<std::size_t>(back) > keepBack_ || back > count_)
            return RefuseCopy(back);
        char* record = NextRecord();
        if (record == nullptr) return nullptr;
        std::memcpy(record, record - static_cast<std::size_t>(back) * width_, width_);
        if (keysFromValues_) keys_.AppendCopy(static_cast<std::size_t>(back));
        return record;
    }

    /// Appends n records, each a copy of the record `back` records before it (n <= back <=
    /// keepBack), and makes the last current; the first of them, the others after it, valid as
    /// Append's, or null (Error() says why).
    char* AppendCopies(int n, int back);
    /// Room for the keys of `records` records in all: a hint, so that they need not grow.
    void Reserve(long records);

    /// Sets a field of the current record from a whole number (as f4assignLong does); a key
    /// field keeps the value for the index. Always inline: it runs for every whole-number field
    /// of every record, and a call costs as much as its work.
    [[gnu::always_inline]] void SetWhole(const BuiltField& field, std::int64_t value) {
        char* p = current_ + field.offset;
        if (field.type == 'N' || field.type == 'F')
            std::memcpy(p, WholeTextOf(field, value), static_cast<std::size_t>(field.length));
        else
            SetOther(current_, field, static_cast<double>(value));
        ClearNull(field);
        if (field.keyColumn >= 0) keys_.Set(field.keyColumn, value);
    }
    /// Sets a field of each of the last n records (those of the last AppendCopies at most) from
    /// a whole number, as SetWhole sets it in each.
    void SetWholeInLast(const BuiltField& field, std::int64_t value, int n);
    /// Sets a field of the current record from a number (as f4assignDouble does).
    void SetNumber(const BuiltField& field, double value) {
        WriteNumber(current_, field, value);
        if (field.keyColumn >= 0) keys_.Invalidate();
    }
    /// Sets a field of the current record from text (as f4assign does).
    void SetText(const BuiltField& field, const char* text);
    /// Sets a field of the current record null (as f4assignNull does); refused, with Error(),
    /// for a field that cannot hold null.
    void SetNull(const BuiltField& field) {
        if (!WriteNull(current_, field)) return RefuseNull(field);
        if (field.keyColumn >= 0) keys_.SetNull(field.keyColumn);
    }
    /// The field as a PlainDouble; false when it is not one.
    static bool AsPlainDouble(const BuiltField& field, PlainDouble& plain) {
        if (field.type != 'B' || field.length != sizeof(double) || field.nullByte < 0 ||
            field.keyColumn >= 0)
            return false;
        plain = PlainDouble{field.offset, field.nullByte, field.nullBit};
        return true;
    }
    /// As SetNumber or SetNull of a PlainDouble field, in a record of the last AppendCopies.
    [[gnu::always_inline]] static void SetPlainDouble(char* record, PlainDouble field, double value,
                                                      bool null) {
        char& flags = record[field.nullByte];
        if (null) {
            std::memset(record + field.offset, 0, sizeof value);
            flags = static_cast<char>(flags | field.nullBit);
        } else {
            std::memcpy(record + field.offset, &value, sizeof value);
            flags = static_cast<char>(flags & ~field.nullBit);
        }
    }
    /// As SetNumber and SetNull, in a record of the last AppendCopies (its bytes as it gave
    /// them); a field that a tag uses makes the index be built from the records.
    void SetNumberAt(char* record, const BuiltField& field, double value) {
        WriteNumber(record, field, value);
        if (field.keyColumn >= 0) keys_.Invalidate();
    }
    void SetNullAt(char* record, const BuiltField& field) {
        if (!WriteNull(record, field)) return RefuseNull(field);
        if (field.keyColumn >= 0) keys_.Invalidate();
    }

    /// Writes the records left, the header and the index, and closes the table, which is then
    /// kept; false with Error() (the table is removed when the builder goes).
    bool Finish();
    /// The kit's message of the first failure, naming the file; empty when there was none.
    const std::string& Error() const { return error_; }

  private:
    struct WholeText {
        bool set = false;
        std::int64_t value = 0;
        char text[kMaxNumericWidth];
    };

    static void ClearNull(char* record, const BuiltField& field) {
        if (field.nullByte >= 0)
            record[field.nullByte] = static_cast<char>(record[field.nullByte] & ~field.nullBit);
    }
    void ClearNull(const BuiltField& field) { ClearNull(current_, field); }
    static void WriteNumber(char* record, const BuiltField& field, double value) {
        if (field.type == 'B')
            std::memcpy(record + field.offset, &value, sizeof value);
        else if (field.type == 'N' || field.type == 'F')
            formatNumber(value, field.length, field.decimals, record + field.offset);
        else
            SetOther(record, field, value);
        ClearNull(record, field);
    }
    // False, writing nothing, for a field that cannot hold null.
    static bool WriteNull(char* record, const BuiltField& field) {
        if (field.nullByte < 0) return false;
        const bool binary = field.type == 'B' || field.type == 'I';
        std::memset(record + field.offset, binary ? 0 : ' ',
                    static_cast<std::size_t>(field.length));
        record[field.nullByte] = static_cast<char>(record[field.nullByte] | field.nullBit);
        return true;
    }
    // The text of a whole number for an N or F field, formatted again only when it is not the
    // value the field took last, as it mostly is (an observation's number in its records), or
    // the one after it (the next observation's).
    const char* WholeTextOf(const BuiltField& field, std::int64_t value) {
        WholeText& last = wholeTexts_[static_cast<std::size_t>(field.index)];
        const bool next = last.set && value > 0 && value - 1 == last.value && field.decimals == 0;
        // The text is formatNumber's: a last digit below 9 takes one more, as the next number,
        // in a field too narrow for more digits than a double holds exactly.
        char& lastDigit = last.text[field.length - 1];
        if (next && field.length <= kMaxWholeDigits && lastDigit >= '0' && lastDigit < '9') {
            ++lastDigit;
            last.value = value;
        } else if (next && nextWholeNumber(last.text, field.length)) {
            last.value = value;
        } else if (!last.set || last.value != value) {
            formatNumber(static_cast<double>(value), field.length, field.decimals, last.text);
            last.value = value;
            last.set = true;
        }
        return last.text;
    }
    static void SetOther(char* record, const BuiltField& field, double value);
    void RefuseNull(const BuiltField& field);
    char* NextRecord() {
        if (file_ == nullptr || failed_) return nullptr;
        if (buffered_ == capacity_ && !WriteBuffer()) return nullptr;
        current_ = buffer_.get() + buffered_ * width_;
        ++buffered_;
        ++count_;
        return current_;
    }
    char* RefuseCopy(int back);
    [[gnu::cold]] void RefuseLast(int n);
    bool WriteBuffer();
    bool WriteRecords(bool all);
    bool WriteIndex();
    bool Fail(int code, const std::string& message);
    void Discard();

    std::string path_;
    std::unique_ptr<DbfFile> file_;
    std::vector<BuiltField> fields_;
    std::vector<WholeText> wholeTexts_;  ///< by field: the text of the whole number set last
    std::vector<TagDescription> tags_;
    WholeNumberKeys keys_;
    bool keysFromValues_ = false;
    std::vector<char> blank_;
    std::size_t width_ = 0;
    std::unique_ptr<char[]> buffer_;  ///< records kept for AppendCopy and those not yet written
    std::size_t capacity_ = 0;        ///< records the buffer holds
    std::size_t buffered_ = 0;        ///< records in the buffer
    std::size_t written_ = 0;         ///< bytes at the buffer's start that the file has
    std::size_t keepBack_ = 0;
    char* current_ = nullptr;
    long count_ = 0;
    bool failed_ = false;
    std::string error_;
};

}  // namespace tablekit
