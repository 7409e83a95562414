#include "tablekit/WholeNumberKeys.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tablekit/CdxFormat.h"
#include "tablekit/CdxWriter.h"
#include "tablekit/DbfFile.h"
#include "tablekit/KeyAdder.h"
#include "tablekit/NumberText.h"
#include "tablekit/PackedKeySort.h"
#include "tablekit/TableKit.h"
#include "tablekit/TagDescription.h"
#include "tablekit/UnsetArray.h"

namespace tablekit {
namespace {

// Whole numbers of more digits are not taken: a double holds every one of 15 digits exactly.
constexpr int kMostDigits = 15;
constexpr std::size_t kFirstRows = 4096;

std::uint64_t powerOfTen(int digits) {
    std::uint64_t p = 1;
    for (int i = 0; i < std::min(digits, kMostDigits); ++i) p *= 10;
    return p;
}

// The digits a whole number may have in a numeric field: its width, less the point and the
// decimals it shows after it.
int wholeDigits(const FieldLayout& field) {
    return field.length - (field.decimals > 0 ? field.decimals + 1 : 0);
}

// The keys of a tag packed from the rows, in record order; the usual two or three parts without
// a loop over them.
void Pack(const std::uint64_t* row, std::size_t columns, const std::vector<Piece>& pieces,
          std::vector<PackedKey>& packed) {
    const std::size_t records = packed.size();
    PackedKey* const out = packed.data();
    // The parts' places held apart from the keys written: a record number could alias them.
    // Two keys a turn: the loop costs as much as a key.
    const auto pack = [&](auto value) {
        std::size_t r = 0;
        for (; r + 2 <= records; r += 2, row += 2 * columns) {
            out[r] = {value(row), static_cast<std::uint32_t>(r + 1)};
            out[r + 1] = {value(row + columns), static_cast<std::uint32_t>(r + 2)};
        }
        if (r < records) out[r] = {value(row), static_cast<std::uint32_t>(r + 1)};
    };
    // The last part takes the lowest bits: it is not shifted.
    const Piece* p = pieces.data();
    if (pieces.size() == 2) {
        const std::size_t c0 = static_cast<std::size_t>(p[0].column);
        const std::size_t c1 = static_cast<std::size_t>(p[1].column);
        const int s0 = p[0].shift;
        pack([=](const std::uint64_t* v) { return v[c0] << s0 | v[c1]; });
    } else if (pieces.size() == 3) {
        const std::size_t c0 = static_cast<std::size_t>(p[0].column);
        const std::size_t c1 = static_cast<std::size_t>(p[1].column);
        const std::size_t c2 = static_cast<std::size_t>(p[2].column);
        const int s0 = p[0].shift;
        const int s1 = p[1].shift;
        pack([=](const std::uint64_t* v) { return v[c0] << s0 | v[c1] << s1 | v[c2]; });
    } else {
        pack([&pieces](const std::uint64_t* v) {
            std::uint64_t value = 0;
            for (const Piece& piece : pieces) value |= v[piece.column] << piece.shift;
            return value;
        });
    }
}

}  // namespace

bool WholeNumberKeys::Configure(const std::vector<TagDescription>& tags,
                                const TableLayout& layout) {
    columnOf_.assign(layout.fields.size(), -1);
    copied_.clear();
    copiedEnd_ = kNoBlock;
    unsetEnd_ = 0;
    limits_.clear();
    columns_ = 0;
    size_ = 0;
    usable_ = false;
    for (const TagDescription& tag : tags) {
        for (const KeyExpression::Part& part : tag.key.parts()) {
            if (!part.copiesWholeNumber) {
                columnOf_.clear();
                limits_.clear();
                return false;
            }
            const FieldLayout& field = layout.fields[static_cast<std::size_t>(part.field)];
            int& column = columnOf_[static_cast<std::size_t>(part.field)];
            if (column < 0) {
                column = static_cast<int>(limits_.size());
                limits_.push_back(powerOfTen(wholeDigits(field)));
            }
            std::uint64_t& limit = limits_[static_cast<std::size_t>(column)];
            limit = std::min(limit, powerOfTen(part.width));
        }
    }
    columns_ = limits_.size();
    largest_.assign(columns_, kBlankValue);
    usable_ = true;
    return true;
}

void WholeNumberKeys::AppendOtherCopies(std::size_t n, std::size_t back) {
    const std::size_t first = size_ / columns_;
    while (size_ + n * columns_ > capacity_) Grow();
    std::uint64_t* rows = values_.get() + size_;
    if (n != back || n == 0) {
        SetRowsOf(first - back, first - back + n);
        std::memcpy(rows, rows - back * columns_, n * columns_ * sizeof *rows);
        size_ += n * columns_;
        return;
    }
    // A copy of the block before: of its chain's stored block, with what was set in that block.
    // The blocks to come are mostly as long: room for as many as the rows taken hold.
    if (copied_.empty()) copied_.reserve(capacity_ / columns_ / n + 1);
    CopiedBlock block{first, n, -1, kNullKeyValue, first - n, false};
    if (!copied_.empty() && copied_.back().first + copied_.back().length > first - n) {
        const CopiedBlock& before = copied_.back();
        if (before.first == first - n && before.length == n) {
            block.column = before.column;
            block.value = before.value;
            block.from = before.from;
        } else {
            SetRowsOf(first - n, first);
        }
    }
    copied_.push_back(block);
    size_ += n * columns_;
    copiedEnd_ = size_;
    unsetEnd_ = first + n;
}

// The value as kept into each of the last n rows, which are set.
void WholeNumberKeys::SetInRows(int column, std::uint64_t stored, std::size_t n) {
    DropCopiedFrom(size_ / columns_ - n);
    std::uint64_t* const last = values_.get() + size_ - columns_ + column;
    const std::size_t columns = columns_;  // the stores below could be taken to change it
    for (std::uint64_t* at = last - (n - 1) * columns; at <= last; at += columns) *at = stored;
}

// Blocks that reach past record r are no longer copies as they were made: their rows are set,
// and they are taken as stored.
void WholeNumberKeys::DropCopiedFrom(std::size_t r) {
    SetRowsOf(r, size_ / columns_);
    while (!copied_.empty() && copied_.back().first + copied_.back().length > r) copied_.pop_back();
    copiedEnd_ = kNoBlock;
}

// The rows of records [first, end) set where they are in blocks whose rows are unset. A block's
// rows are those of a stored block before it, which are set: the blocks are set in any order.
void WholeNumberKeys::SetRowsOf(std::size_t first, std::size_t end) {
    if (first >= unsetEnd_ || first >= end) return;
    for (std::size_t b = copied_.size(); b-- > 0 && copied_[b].first + copied_[b].length > first;) {
        CopiedBlock& block = copied_[b];
        if (!block.rowsSet && block.first < end) SetRows(block);
    }
    std::size_t b = copied_.size();
    while (b > 0 && copied_[b - 1].rowsSet) --b;
    unsetEnd_ = b > 0 ? copied_[b - 1].first + copied_[b - 1].length : 0;
}

void WholeNumberKeys::SetRows(CopiedBlock& block) {
    std::uint64_t* const rows = values_.get() + block.first * columns_;
    std::memcpy(rows, values_.get() + block.from * columns_,
                block.length * columns_ * sizeof *rows);
    if (block.column >= 0)
        for (std::size_t i = 0; i < block.length; ++i)
            rows[i * columns_ + static_cast<std::size_t>(block.column)] = block.value;
    block.rowsSet = true;
}

void WholeNumberKeys::Grow() {
    Reserve(std::max(kFirstRows, 2 * capacity_ / columns_));
}

void WholeNumberKeys::Reserve(std::size_t rows) {
    growUnset(values_, capacity_, size_, rows * columns_);
}

int WholeNumberKeys::PackedBits(const TagDescription& tag) const {
    int bits = 0;
    for (const KeyExpression::Part& part : tag.key.parts())
        bits += cdx::bitsFor(
            largest_[static_cast<std::size_t>(columnOf_[static_cast<std::size_t>(part.field)])]);
    return bits;
}

bool WholeNumberKeys::Usable(const std::vector<TagDescription>& tags) const {
    if (!usable_ || columnOf_.empty()) return false;
    for (const TagDescription& tag : tags)
        if (PackedBits(tag) > 64) return false;
    return true;
}

int WholeNumberKeys::Write(const std::string& path, const std::vector<TagDescription>& tags,
                           std::string& error) {
    const std::size_t records = columns_ > 0 ? size_ / columns_ : 0;
    std::vector<const TagDescription*> byName;
    int longest = 0;
    for (const TagDescription& tag : tags) {
        byName.push_back(&tag);
        longest = std::max(longest, tag.key.length());
    }
    std::sort(byName.begin(), byName.end(),
              [](const TagDescription* a, const TagDescription* b) { return a->name < b->name; });
    CdxWriter writer;
    writer.Reserve(records * tags.size(), longest);
    std::vector<PackedKey> packed;
    RepeatedEntries kept;
    KeyBlocks blocks;
    const bool inBlocks = blocks.Describe(values_.get(), columns_, records, copied_);
    for (const TagDescription* tag : byName) {
        // The first part takes the highest bits.
        std::vector<Piece> pieces;
        std::vector<int> boundaries;
        int shift = PackedBits(*tag);
        if (shift > 64) {
            error = "the keys of tag " + tag->name + " of \"" + path + "\" cannot be packed";
            return e4index;
        }
        const int bits = shift;
        int offset = 0;
        for (const KeyExpression::Part& part : tag->key.parts()) {
            const int column = columnOf_[static_cast<std::size_t>(part.field)];
            const int width = cdx::bitsFor(largest_[static_cast<std::size_t>(column)]);
            shift -= width;
            pieces.push_back({column, offset, part.width, shift,
                              width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1});
            if (shift > 0) boundaries.push_back(shift);
            offset += part.width;
        }
        writer.BeginTag(tag->name, tag->expression, tag->key.length(),
                        static_cast<std::uint32_t>(records));
        KeyAdder adder(writer, pieces, tag->key.length(), kept);
        BlockKeys added = inBlocks ? addBlockKeys(blocks, values_.get(), columns_, pieces, adder)
                                   : BlockKeys::kNotTaken;
        if (added == BlockKeys::kNotTaken) {
            SetRowsOf(0, records);
            packed.resize(records);
            Pack(values_.get(), columns_, pieces, packed);
            RepeatedRuns repeated;
            sortPackedKeys(packed, bits, boundaries, &repeated);
            added = adder.Add(packed, repeated) ? BlockKeys::kAdded : BlockKeys::kOutOfOrder;
        }
        if (added == BlockKeys::kOutOfOrder) {
            error = "the keys of tag " + tag->name + " of \"" + path + "\" are out of order";
            return e4index;
        }
        writer.EndTag();
    }
    return writer.Write(path, error);
}

}  // namespace tablekit
