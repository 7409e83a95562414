#include "tablekit/WholeNumberKeys.h"

#include <algorithm>
#include <bit>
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
// formatted: a small value (an observation's number) has a slot of its own, a larger one a slot
// picked by a multiplicative hash of the value.
class PartTexts {
  public:
    explicit PartTexts(int width)
        : width_(static_cast<std::size_t>(width)),
          values_(kSlots, kNoValue),
          texts_(kSlots * width_) {}

    /// The text of value, valid until the next call.
    const char* Text(std::uint64_t value) {
        const std::size_t slot =
            value < kSlots ? static_cast<std::size_t>(value)
                           : static_cast<std::size_t>((value * kSpread) >> (64 - kSlotBits));
        char* text = texts_.data() + slot * width_;
        if (values_[slot] != value) {
            values_[slot] = value;
            if (value == kNullValue)
                std::memset(text, ' ', width_);
            else
                formatNumber(static_cast<double>(value - 1), static_cast<int>(width_), 0, text);
        }
        return text;
    }

  private:
    static constexpr int kSlotBits = 11;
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

// The keys of a tag packed from the rows, in record order; the usual two or three parts without
// a loop over them.
void Pack(const std::uint64_t* row, std::size_t columns, const std::vector<Piece>& pieces,
          std::vector<PackedKey>& packed) {
    const std::size_t records = packed.size();
    const auto pack = [&](auto value) {
        for (std::size_t r = 0; r < records; ++r, row += columns)
            packed[r] = {value(row), static_cast<std::uint32_t>(r + 1)};
    };
    const Piece* p = pieces.data();
    if (pieces.size() == 2) {
        pack([p](const std::uint64_t* v) {
            return v[p[0].column] << p[0].shift | v[p[1].column] << p[1].shift;
        });
    } else if (pieces.size() == 3) {
        pack([p](const std::uint64_t* v) {
            return v[p[0].column] << p[0].shift | v[p[1].column] << p[1].shift |
                   v[p[2].column] << p[2].shift;
        });
    } else {
        pack([&pieces](const std::uint64_t* v) {
            std::uint64_t value = 0;
            for (const Piece& piece : pieces) value |= v[piece.column] << piece.shift;
            return value;
        });
    }
}

// Adds the sorted keys of a tag, each made as text only from the part where it differs from the
// key before: the bytes they share and the trailing blanks (of null parts at the end) follow
// from the parts. False when a key stands before the one before it.
bool AddKeys(CdxWriter& writer, const std::vector<PackedKey>& packed,
             const std::vector<Piece>& pieces, int length) {
    std::vector<char> key(static_cast<std::size_t>(length), ' ');
    std::vector<PartTexts> texts;
    for (const Piece& p : pieces) texts.emplace_back(p.width);
    // The part that holds each bit of the packed key.
    int pieceOfBit[64] = {};
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (int b = pieces[i].shift; b < 64 && (i == 0 || b < pieces[i - 1].shift); ++b)
            pieceOfBit[b] = static_cast<int>(i);
    const std::size_t last = pieces.size() - 1;
    const Piece lastPiece = pieces[last];
    PartTexts& lastTexts = texts[last];
    std::uint64_t previous = 0;
    std::uint32_t previousRec = 0;
    for (std::size_t n = 0; n < packed.size(); ++n) {
        const PackedKey& k = packed[n];
        const std::uint64_t changed = k.value ^ previous;
        if (n > 0 && (k.value < previous || (changed == 0 && k.recNo <= previousRec))) return false;
        std::size_t first = pieces.size();
        if (n == 0)
            first = 0;
        else if (changed != 0)
            first = static_cast<std::size_t>(pieceOfBit[63 - std::countl_zero(changed)]);
        int shared = n == 0 ? 0 : length;
        if (first == last && n > 0) {
            // Mostly only the last part changed: its value lies in the lowest bits.
            const char* text = lastTexts.Text(k.value & lastPiece.mask);
            char* at = key.data() + lastPiece.offset;
            shared = lastPiece.offset + sharedLength(at, text, lastPiece.width);
            copyShort(at, text, static_cast<std::size_t>(lastPiece.width));
        } else {
            for (std::size_t i = first; i < pieces.size(); ++i) {
                const Piece& p = pieces[i];
                const std::uint64_t v = (k.value >> p.shift) & p.mask;
                if (i > first && v == ((previous >> p.shift) & p.mask)) continue;
                const char* text = texts[i].Text(v);
                char* at = key.data() + p.offset;
                if (i == first && n > 0) shared = p.offset + sharedLength(at, text, p.width);
                copyShort(at, text, static_cast<std::size_t>(p.width));
            }
        }
        int trail = 0;
        if ((k.value & lastPiece.mask) == kNullValue)
            for (std::size_t i = last + 1;
                 i-- > 0 && ((k.value >> pieces[i].shift) & pieces[i].mask) == kNullValue;)
                trail += pieces[i].width;
        writer.AddInOrder(key.data(), shared, trail, k.recNo);
        previous = k.value;
        previousRec = k.recNo;
    }
    return true;
}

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
    Reserve(std::max(kFirstRows, 2 * capacity_ / columns_));
}

void WholeNumberKeys::Reserve(std::size_t rows) {
    if (rows * columns_ <= capacity_) return;
    auto grown = std::make_unique_for_overwrite<std::uint64_t[]>(rows * columns_);
    std::copy(values_.get(), values_.get() + size_, grown.get());
    values_ = std::move(grown);
    capacity_ = rows * columns_;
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
        Pack(values_.get(), columns_, pieces, packed);
        sortPackedKeys(packed, bits, boundaries);

        writer.BeginTag(tag->name, tag->expression, tag->key.length(),
                        static_cast<std::uint32_t>(records));
        if (!AddKeys(writer, packed, pieces, tag->key.length())) {
            error = "the keys of tag " + tag->name + " of \"" + path + "\" are out of order";
            return e4index;
        }
        writer.EndTag();
    }
    return writer.Write(path, error);
}

}  // namespace tablekit
