#include "tablekit/WholeNumberKeys.h"

#include <algorithm>
#include <cstring>

#include "tablekit/CdxFormat.h"
#include "tablekit/CdxWriter.h"
#include "tablekit/DbfFile.h"
#include "tablekit/NumberText.h"
#include "tablekit/PackedKeySort.h"
#include "tablekit/ShortBytes.h"
#include "tablekit/TableKit.h"
#include "tablekit/TagDescription.h"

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

constexpr std::uint64_t kNullValue = 0;

// The texts of a key part's values met last, so that a value met again is copied instead of
// formatted: slots picked by a multiplicative hash of the value.
class PartTexts {
  public:
    explicit PartTexts(int width)
        : width_(static_cast<std::size_t>(width)),
          values_(kSlots, kNoValue),
          texts_(kSlots * width_) {}

    void Write(std::uint64_t value, char* out) {
        const std::size_t slot = static_cast<std::size_t>((value * kSpread) >> (64 - kSlotBits));
        char* text = texts_.data() + slot * width_;
        if (values_[slot] != value) {
            values_[slot] = value;
            if (value == kNullValue)
                std::memset(text, ' ', width_);
            else
                formatNumber(static_cast<double>(value - 1), static_cast<int>(width_), 0, text);
        }
        copyShort(out, text, width_);
    }

  private:
    static constexpr int kSlotBits = 10;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ULL;
    static constexpr std::uint64_t kNoValue = ~std::uint64_t{0};
    std::size_t width_;
    std::vector<std::uint64_t> values_;
    std::vector<char> texts_;
};

// One part of a tag's key: where its text lies, and where its value lies in the packed key.
struct Piece {
    int column;
    int offset;  ///< of its text in the key
    int width;
    int shift;  ///< of its value in the packed key
    std::uint64_t mask;
};

}  // namespace

bool WholeNumberKeys::Configure(const std::vector<TagDescription>& tags,
                                const TableLayout& layout) {
    columnOf_.assign(layout.fields.size(), -1);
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

void WholeNumberKeys::Grow() {
    const std::size_t capacity = std::max(kFirstRows * columns_, 2 * capacity_);
    auto grown = std::make_unique_for_overwrite<std::uint64_t[]>(capacity);
    std::copy(values_.get(), values_.get() + size_, grown.get());
    values_ = std::move(grown);
    capacity_ = capacity;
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
                           std::string& error) const {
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
    std::vector<PackedKey> packed(records);
    std::vector<char> key;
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
        for (std::size_t r = 0; r < records; ++r) {
            const std::uint64_t* row = values_.get() + r * columns_;
            std::uint64_t value = 0;
            for (const Piece& p : pieces) value |= row[p.column] << p.shift;
            packed[r] = {value, static_cast<std::uint32_t>(r + 1)};
        }
        sortPackedKeys(packed, bits, boundaries);

        writer.BeginTag(tag->name, tag->expression, tag->key.length(),
                        static_cast<std::uint32_t>(records));
        key.assign(static_cast<std::size_t>(tag->key.length()), ' ');
        std::vector<std::uint64_t> shown(pieces.size(), ~std::uint64_t{0});
        std::vector<PartTexts> texts;
        for (const Piece& p : pieces) texts.emplace_back(p.width);
        for (const PackedKey& k : packed) {
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const Piece& p = pieces[i];
                const std::uint64_t v = (k.value >> p.shift) & p.mask;
                if (v == shown[i]) continue;
                shown[i] = v;
                texts[i].Write(v, key.data() + p.offset);
            }
            if (!writer.Add(key.data(), k.recNo)) {
                error = "the keys of tag " + tag->name + " of \"" + path + "\" are out of order";
                return e4index;
            }
        }
        writer.EndTag();
    }
    return writer.Write(path, error);
}

}  // namespace tablekit
