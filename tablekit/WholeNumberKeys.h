#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tablekit/CopiedBlocks.h"
#include "tablekit/PackedKeySort.h"

namespace tablekit {

struct TableLayout;
struct TagDescription;

/// The keys of a new table's tags held as the values of the fields they use, for tags whose
/// every part is str(field, width, 0) of a numeric field: a column of values per such field, a
/// row per record. At the end each tag's keys are packed into integers from the values, sorted,
/// made as text part by part (a part is written again only where its value changes) and written
/// in order, without reading a record again.
class WholeNumberKeys {
  public:
    /// Takes the tags of a table of that layout; false, keeping nothing, when a part of some tag
    /// is of another kind.
    bool Configure(const std::vector<TagDescription>& tags, const TableLayout& layout);
    /// The column of field j (0-based), -1 when no tag uses it.
    int ColumnOf(int field) const {
        return field < static_cast<int>(columnOf_.size()) ? columnOf_[field] : -1;
    }
    /// A new record's row: the values of a blank record (0 each).
    void AppendBlank() {
        std::uint64_t* row = NextRow();
        for (std::size_t c = 0; c < columns_; ++c) row[c] = kBlankValue;
    }
    /// A new record's row: the values of the record `back` rows before it.
    void AppendCopy(std::size_t back) {
        const std::size_t from = size_ / columns_ - back;
        if (from < unsetEnd_) SetRowsOf(from, from + 1);
        std::uint64_t* row = NextRow();
        const std::uint64_t* source = row - back * columns_;
        for (std::size_t c = 0; c < columns_; ++c) row[c] = source[c];
    }
    /// New records' rows: n rows, each the values of the row `back` rows before it (n <= back).
    /// A block of copies of the block before (n == back) is noted as such, its rows left unset,
    /// while only SetInLast sets it, in a single column in all its rows.
    void AppendCopies(std::size_t n, std::size_t back) {
        // Mostly a copy of the block before, which is such a copy itself and still the last: of
        // the same stored block, with what was set in it.
        if (n == back && size_ == copiedEnd_ && copied_.back().length == n &&
            size_ + n * columns_ <= capacity_) {
            const CopiedBlock& before = copied_.back();
            const std::size_t first = before.first + n;
            copied_.push_back({first, n, before.column, before.value, before.from, false});
            size_ += n * columns_;
            copiedEnd_ = size_;
            unsetEnd_ = first + n;
            return;
        }
        AppendOtherCopies(n, back);
    }
    /// Room for `rows` rows in all, so that they are appended without growing.
    void Reserve(std::size_t rows);
    /// The value of column c in each of the last n rows, as Set gives it to each.
    void SetInLast(int column, std::int64_t value, std::size_t n) {
        const std::uint64_t stored = Kept(column, value);
        // The last block's rows are unset: only what reads them sets them, and that appends
        // after it.
        if (size_ == copiedEnd_ && copied_.back().length == n &&
            (copied_.back().column < 0 || copied_.back().column == column)) {
            copied_.back().column = column;
            copied_.back().value = stored;
            return;
        }
        SetInRows(column, stored, n);
    }
    /// The current record's value in column c. A value that its key parts or its field cannot
    /// show as a whole number of its own makes the keys unusable.
    void Set(int column, std::int64_t value) {
        if (size_ == copiedEnd_) DropCopiedFrom(size_ / columns_ - 1);
        values_[size_ - columns_ + static_cast<std::size_t>(column)] = Kept(column, value);
    }
    /// The current record's value in column c is null: its key parts are blank.
    void SetNull(int column) {
        if (size_ == copiedEnd_) DropCopiedFrom(size_ / columns_ - 1);
        values_[size_ - columns_ + static_cast<std::size_t>(column)] = kNullKeyValue;
    }
    /// A field of some column took a value other than a whole number: the keys are unusable.
    void Invalidate() { usable_ = false; }
    /// True when every key of the tags (those given to Configure) can be made from the values:
    /// every value shown as a whole number and every tag's packed keys within 64 bits.
    bool Usable(const std::vector<TagDescription>& tags) const;
    /// Writes the index of the tags (those given to Configure) for the records so far;
    /// r4success, or the kit's error code with a message naming the file.
    int Write(const std::string& path, const std::vector<TagDescription>& tags, std::string& error);

  private:
    static constexpr std::uint64_t kBlankValue = 1;  ///< a blank numeric field reads as 0
    static constexpr std::size_t kNoBlock = ~std::size_t{0};

    // The value as kept, taken into the column's largest; one that the column cannot show makes
    // the keys unusable.
    std::uint64_t Kept(int column, std::int64_t value) {
        const bool shown = value >= 0 && static_cast<std::uint64_t>(value) < limits_[column];
        const std::uint64_t stored = static_cast<std::uint64_t>(value) + 1;
        usable_ = usable_ && shown;
        if (stored > largest_[column]) largest_[column] = stored;
        return stored;
    }
    void AppendOtherCopies(std::size_t n, std::size_t back);
    void SetInRows(int column, std::uint64_t stored, std::size_t n);
    void DropCopiedFrom(std::size_t r);
    void SetRowsOf(std::size_t first, std::size_t end);
    void SetRows(CopiedBlock& block);
    std::uint64_t* NextRow() {
        if (size_ + columns_ > capacity_) Grow();
        std::uint64_t* row = values_.get() + size_;
        size_ += columns_;
        return row;
    }
    void Grow();
    int PackedBits(const TagDescription& tag) const;

    std::vector<int> columnOf_;           ///< by field
    std::vector<std::uint64_t> limits_;   ///< by column: the values that can be shown are below
    std::vector<std::uint64_t> largest_;  ///< by column: the largest value kept
    std::size_t columns_ = 0;
    std::unique_ptr<std::uint64_t[]> values_;  ///< row by row
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool usable_ = false;
    std::vector<CopiedBlock> copied_;   ///< in record order
    std::size_t copiedEnd_ = kNoBlock;  ///< size_ as the last of them ends, while it is the last
    std::size_t unsetEnd_ = 0;  ///< the records of the blocks whose rows are unset end before
};

}  // namespace tablekit
