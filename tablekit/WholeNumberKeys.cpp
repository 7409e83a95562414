#include "tablekit/WholeNumberKeys.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tablekit/CdxFormat.h"
#include "tablekit/CdxWriter.h"
#include "tablekit/DbfFile.h"
#include "tablekit/KeyTexts.h"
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

// Adds the sorted keys of a tag, each made as text only from the part where it differs from the
// key before: the bytes they share and the trailing blanks (of null parts at the end) follow
// from the parts. The keys of one first part (an observation's lines, a species' observations)
// mostly repeat those of the first part before past it: such a run is added from the entries
// kept of the run before. False when a key stands before the one before it.
class KeyAdder {
  public:
    KeyAdder(CdxWriter& writer, const std::vector<Piece>& pieces, int length, KeyTexts& texts,
             RepeatedEntries& kept)
        : writer_(writer),
          kept_(kept),
          pieces_(pieces),
          length_(length),
          key_(static_cast<std::size_t>(length), ' ') {
        for (const Piece& p : pieces) texts_.push_back(texts.Of(p.width));
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (int b = pieces[i].shift; b < 64 && (i == 0 || b < pieces[i - 1].shift); ++b)
                pieceOfBit_[b] = static_cast<int>(i);
        kept_.Drop();
    }

    /// Adds the keys, sorted; `repeated` tells runs the sort found repeating.
    bool Add(const std::vector<PackedKey>& packed, const RepeatedRuns& repeated);

  private:
    struct Made {
        int shared;
        int trail;
    };
    bool Make(const PackedKey& k, Made& made);
    bool AddRun(const PackedKey* keys, std::size_t n);
    std::size_t AddRepeated(const PackedKey* keys, std::size_t available, std::size_t known);

    CdxWriter& writer_;
    RepeatedEntries& kept_;  ///< shared by the tags for its room; a tag's runs start anew
    const std::vector<Piece>& pieces_;
    int length_;
    std::vector<char> key_;          ///< the text of the key added last
    std::vector<PartTexts*> texts_;  ///< by part
    int pieceOfBit_[64] = {};        ///< the part that holds each bit of the packed key
    bool started_ = false;
    std::uint64_t previous_ = 0;
    std::uint32_t previousRec_ = 0;
};

// Makes the text of key k in key_ from the part where it differs from the key added last.
bool KeyAdder::Make(const PackedKey& k, Made& made) {
    const std::size_t last = pieces_.size() - 1;
    const Piece& lastPiece = pieces_[last];
    const std::uint64_t changed = k.value ^ previous_;
    if (started_ && (k.value < previous_ || (changed == 0 && k.recNo <= previousRec_)))
        return false;
    std::size_t first = pieces_.size();
    if (!started_)
        first = 0;
    else if (changed != 0)
        first = static_cast<std::size_t>(pieceOfBit_[63 - std::countl_zero(changed)]);
    made.shared = started_ ? length_ : 0;
    if (first == last && started_) {
        // Mostly only the last part changed: its value lies in the lowest bits.
        const char* text = texts_[last]->Text(k.value & lastPiece.mask);
        char* at = key_.data() + lastPiece.offset;
        made.shared = lastPiece.offset + sharedLength(at, text, lastPiece.width);
        copyShort(at, text, static_cast<std::size_t>(lastPiece.width));
    } else {
        for (std::size_t i = first; i < pieces_.size(); ++i) {
            const Piece& p = pieces_[i];
            const std::uint64_t v = (k.value >> p.shift) & p.mask;
            if (i > first && v == ((previous_ >> p.shift) & p.mask)) continue;
            const char* text = texts_[i]->Text(v);
            char* at = key_.data() + p.offset;
            if (i == first && started_) made.shared = p.offset + sharedLength(at, text, p.width);
            copyShort(at, text, static_cast<std::size_t>(p.width));
        }
    }
    made.trail = 0;
    if ((k.value & lastPiece.mask) == kNullValue)
        for (std::size_t i = last + 1;
             i-- > 0 && ((k.value >> pieces_[i].shift) & pieces_[i].mask) == kNullValue;)
            made.trail += pieces_[i].width;
    started_ = true;
    previous_ = k.value;
    previousRec_ = k.recNo;
    return true;
}

// Adds the keys of one first part, keeping their entries.
bool KeyAdder::AddRun(const PackedKey* keys, std::size_t n) {
    kept_.Start(pieces_[0].width, pieces_[0].shift);
    for (std::size_t i = 0; i < n; ++i) {
        Made made;
        if (!Make(keys[i], made)) return false;
        writer_.AddAndKeep(kept_, key_.data(), made.shared, made.trail, keys[i]);
    }
    return true;
}

// Adds keys[0] and the keys after it that repeat the run kept, the first known of them known to;
// returns how many.
std::size_t KeyAdder::AddRepeated(const PackedKey* keys, std::size_t available, std::size_t known) {
    // Past its first part the first key is the kept run's first: only that part is made.
    const Piece& lead = pieces_[0];
    const std::size_t prefix = static_cast<std::size_t>(lead.width);
    const std::size_t tail = static_cast<std::size_t>(length_) - prefix;
    if (keys[0].value <= previous_) return 0;
    const char* text = texts_[0]->Text(keys[0].value >> lead.shift & lead.mask);
    int shared = sharedLength(key_.data(), text, lead.width);
    if (shared == lead.width)
        shared += sharedLength(key_.data() + prefix, kept_.Tail(0), static_cast<int>(tail));
    copyShort(key_.data(), text, prefix);
    copyShort(key_.data() + prefix, kept_.Tail(0), tail);
    writer_.AddInOrder(key_.data(), shared, kept_.Trail(0), keys[0].recNo);
    const std::size_t added = writer_.AddRepeated(kept_, keys, available, known);
    copyShort(key_.data() + prefix, kept_.Tail(added - 1), tail);
    previous_ = keys[added - 1].value;
    previousRec_ = keys[added - 1].recNo;
    return added;
}

bool KeyAdder::Add(const std::vector<PackedKey>& packed, const RepeatedRuns& repeated) {
    const std::size_t total = packed.size();
    Made made;
    if (pieces_.size() < 2) {
        for (const PackedKey& k : packed) {
            if (!Make(k, made)) return false;
            writer_.AddInOrder(key_.data(), made.shared, made.trail, k.recNo);
        }
        return true;
    }
    const int shift = pieces_[0].shift;
    const auto sameRun = [shift](const PackedKey& a, const PackedKey& b) {
        return a.value >> shift == b.value >> shift;
    };
    // A run the sort found repeating the run before, when that one's keys are those kept (added
    // from its entries or repeating them all), repeats the kept run without a check.
    const RepeatedRuns::Run* told = repeated.runs.data();
    const RepeatedRuns::Run* const toldEnd =
        repeated.restBits == shift ? told + repeated.runs.size() : told;
    std::size_t keptEnd = 0;  // where the keys end whose run is the one kept
    for (std::size_t g = 0; g < total;) {
        const PackedKey* run = packed.data() + g;
        std::size_t n = 0;
        if (kept_.StartsLikeRun(run[0])) {
            while (told != toldEnd && told->first < g) ++told;
            const bool known =
                told != toldEnd && told->first == g && keptEnd == g && told->length == kept_.size();
            n = AddRepeated(run, total - g, known ? told->length : 0);
            if (n == 0) return false;
            if (n == kept_.size()) keptEnd = g + n;
            if (n < total - g && sameRun(run[n], run[0])) {
                // The run repeats the one kept only in part: the rest as any keys, and the next
                // run kept anew.
                kept_.Drop();
                for (; n < total - g && sameRun(run[n], run[0]); ++n) {
                    if (!Make(run[n], made)) return false;
                    writer_.AddInOrder(key_.data(), made.shared, made.trail, run[n].recNo);
                }
            } else if (n < kept_.size()) {
                kept_.Drop();
            }
        } else {
            while (n < total - g && sameRun(run[n], run[0])) ++n;
            if (!AddRun(run, n)) return false;
            keptEnd = g + n;
        }
        g += n;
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
                           std::string& error, KeyTexts* shared) const {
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
    KeyTexts own;
    KeyTexts& texts = shared != nullptr ? *shared : own;
    RepeatedEntries kept;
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
        RepeatedRuns repeated;
        sortPackedKeys(packed, bits, boundaries, &repeated);

        writer.BeginTag(tag->name, tag->expression, tag->key.length(),
                        static_cast<std::uint32_t>(records));
        if (!KeyAdder(writer, pieces, tag->key.length(), texts, kept).Add(packed, repeated)) {
            error = "the keys of tag " + tag->name + " of \"" + path + "\" are out of order";
            return e4index;
        }
        writer.EndTag();
    }
    return writer.Write(path, error);
}

}  // namespace tablekit
