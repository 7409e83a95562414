#include "tablekit/KeyAdder.h"

#include <bit>
#include <cstring>

#include "tablekit/CdxWriter.h"
#include "tablekit/KeyPartText.h"
#include "tablekit/RepeatedEntries.h"
#include "tablekit/UnsetArray.h"

namespace tablekit {
namespace {

// Keeps the n keys of a run, each with its text past the prefix (tail bytes) written by
// fill(key, text); false when a key does not start with lead or does not come after the one
// before it.
template <typename Fill>
bool keepEach(RepeatedEntries& kept, const PackedKey* keys, std::size_t n, int restBits,
              std::uint64_t lead, int prefix, std::size_t tail, Fill fill) {
    for (std::size_t k = 0; k < n; ++k) {
        const PackedKey& key = keys[k];
        if (key.value >> restBits != lead) return false;
        if (k > 0 && !keyBefore(keys[k - 1], key)) return false;
        char* const text = kept.NextTail();
        fill(key, text);
        std::size_t trail = 0;
        while (trail < tail && text[tail - 1 - trail] == ' ') ++trail;
        const int shared =
            k == 0 ? 0 : prefix + cdx::sharedLength(text - tail, text, static_cast<int>(tail));
        kept.Keep(key.value, key.recNo, shared, static_cast<int>(trail));
    }
    return true;
}

}  // namespace

KeyAdder::KeyAdder(CdxWriter& writer, const std::vector<Piece>& pieces, int length,
                   RepeatedEntries& kept)
    : writer_(writer),
      kept_(kept),
      pieces_(pieces),
      length_(length),
      key_(static_cast<std::size_t>(length), ' ') {
    for (const Piece& p : pieces) texts_.emplace_back(p.width);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (int b = pieces[i].shift; b < 64 && (i == 0 || b < pieces[i - 1].shift); ++b)
            pieceOfBit_[b] = static_cast<int>(i);
    kept_.Drop();
}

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
        const char* text = texts_[last].Text(k.value & lastPiece.mask);
        char* at = key_.data() + lastPiece.offset;
        made.shared = lastPiece.offset + cdx::sharedLength(at, text, lastPiece.width);
        std::memcpy(at, text, static_cast<std::size_t>(lastPiece.width));
    } else {
        for (std::size_t i = first; i < pieces_.size(); ++i) {
            const Piece& p = pieces_[i];
            const std::uint64_t v = (k.value >> p.shift) & p.mask;
            if (i > first && v == ((previous_ >> p.shift) & p.mask)) continue;
            const char* text = texts_[i].Text(v);
            char* at = key_.data() + p.offset;
            if (i == first && started_)
                made.shared = p.offset + cdx::sharedLength(at, text, p.width);
            std::memcpy(at, text, static_cast<std::size_t>(p.width));
        }
    }
    made.trail = 0;
    if ((k.value & lastPiece.mask) == kNullKeyValue)
        for (std::size_t i = last + 1;
             i-- > 0 && ((k.value >> pieces_[i].shift) & pieces_[i].mask) == kNullKeyValue;)
            made.trail += pieces_[i].width;
    started_ = true;
    previous_ = k.value;
    previousRec_ = k.recNo;
    return true;
}

bool KeyAdder::AddRun(const PackedKey* keys, std::size_t n, int prefix, int restBits) {
    kept_.Start(prefix, restBits, length_, n);
    for (std::size_t i = 0; i < n; ++i) {
        Made made;
        if (!Make(keys[i], made)) return false;
        writer_.AddAndKeep(kept_, key_.data(), made.shared, made.trail, keys[i]);
    }
    return true;
}

// Adds keys[0] and the keys after it that repeat the run kept (the first `known` of them known to
// repeat it); returns how many.
std::size_t KeyAdder::AddRepeated(const PackedKey* keys, std::size_t available, std::size_t known) {
    // Past its first part the first key is the kept run's first: only that part is made.
    const Piece& lead = pieces_[0];
    const std::size_t prefix = static_cast<std::size_t>(lead.width);
    const std::size_t tail = static_cast<std::size_t>(length_) - prefix;
    if (keys[0].value <= previous_) return 0;
    const char* text = texts_[0].Text(keys[0].value >> lead.shift & lead.mask);
    int shared = cdx::sharedLength(key_.data(), text, lead.width);
    if (shared == lead.width)
        shared += cdx::sharedLength(key_.data() + prefix, kept_.Tail(0), static_cast<int>(tail));
    std::memcpy(key_.data(), text, prefix);
    std::memcpy(key_.data() + prefix, kept_.Tail(0), tail);
    writer_.AddInOrder(key_.data(), shared, kept_.Trail(0), keys[0].recNo);
    const std::size_t added = writer_.AddRepeated(kept_, keys, available, known);
    std::memcpy(key_.data() + prefix, kept_.Tail(added - 1), tail);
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
            if (!AddRun(run, n, pieces_[0].width, shift)) return false;
            keptEnd = g + n;
        }
        g += n;
    }
    return true;
}

bool KeyAdder::KeepRun(const PackedKey* keys, std::size_t n, int prefix, int restBits) {
    kept_.Start(prefix, restBits, length_, n);
    const std::size_t tail = static_cast<std::size_t>(length_ - prefix);
    const std::uint64_t lead = n > 0 ? keys[0].value >> restBits : 0;
    std::size_t first = 0;  // the first part past the prefix
    while (first < pieces_.size() && pieces_[first].offset < prefix) ++first;
    // The parts in locals: the texts written below could be taken to change them.
    const Piece* const pieces = pieces_.data();
    KeyPartText* const texts = texts_.data();
    const std::size_t parts = pieces_.size();
    if (first + 1 == parts && pieces[first].offset == prefix)
        return KeepRunOfLastPart(keys, n, restBits, lead);
    return keepEach(kept_, keys, n, restBits, lead, prefix, tail,
                    [=](const PackedKey& key, char* text) {
                        for (std::size_t i = first; i < parts; ++i) {
                            const Piece& p = pieces[i];
                            std::memcpy(text + (p.offset - prefix),
                                        texts[i].Text((key.value >> p.shift) & p.mask),
                                        static_cast<std::size_t>(p.width));
                        }
                    });
}

// KeepRun of keys that differ only in their last part, past the prefix (of an observation's
// lines, or a line's observations): its text is all of their bytes past it.
bool KeyAdder::KeepRunOfLastPart(const PackedKey* keys, std::size_t n, int restBits,
                                 std::uint64_t lead) {
    const Piece& last = pieces_.back();
    KeyPartText& texts = texts_.back();
    const std::uint64_t mask = last.mask;
    const std::size_t tail = static_cast<std::size_t>(last.width);
    const int shift = last.shift;
    return keepEach(kept_, keys, n, restBits, lead, last.offset, tail,
                    [=, &texts](const PackedKey& key, char* text) {
                        std::memcpy(text, texts.Text((key.value >> shift) & mask), tail);
                    });
}

bool KeyAdder::AddShiftedRun(std::uint64_t lead, const std::vector<KeptShift>& shifts) {
    const std::size_t n = kept_.size();
    const std::size_t prefix = kept_.Prefix();
    const std::size_t tail = static_cast<std::size_t>(length_) - prefix;
    const auto recNo = [this](std::size_t k, std::int64_t delta) {
        return static_cast<std::uint32_t>(kept_.RecNo(k) + static_cast<std::uint32_t>(delta));
    };
    if (!kept_.Usable() || (started_ && (lead | kept_.Rest(0)) <= previous_)) return false;
    // The first key: its leading parts made from lead where they differ from the key before's,
    // the rest the kept run's first key's.
    int shared = -1;
    for (std::size_t i = 0;
         i < pieces_.size() && static_cast<std::size_t>(pieces_[i].offset) < prefix; ++i) {
        const Piece& p = pieces_[i];
        const std::uint64_t v = (lead >> p.shift) & p.mask;
        if (started_ && v == ((previous_ >> p.shift) & p.mask)) continue;
        const char* text = texts_[i].Text(v);
        char* at = key_.data() + p.offset;
        if (shared < 0) shared = started_ ? p.offset + cdx::sharedLength(at, text, p.width) : 0;
        std::memcpy(at, text, static_cast<std::size_t>(p.width));
    }
    char* const rest = key_.data() + prefix;
    if (shared < 0)
        shared = static_cast<int>(prefix) +
                 cdx::sharedLength(rest, kept_.Tail(0), static_cast<int>(tail));
    std::memcpy(rest, kept_.Tail(0), tail);
    writer_.AddInOrder(key_.data(), shared, kept_.Trail(0), recNo(0, shifts.front().delta));
    std::size_t from = 1;
    for (const KeptShift& shift : shifts) {
        if (shift.end > from) writer_.AddShifted(kept_, from, shift.end, shift.delta);
        from = shift.end;
    }
    std::memcpy(rest, kept_.Tail(n - 1), tail);
    started_ = true;
    previous_ = lead | kept_.Rest(n - 1);
    previousRec_ = recNo(n - 1, shifts.back().delta);
    return true;
}

bool KeyAdder::AddShiftedBlocks(const std::uint64_t* values, std::size_t count, std::size_t step) {
    if (count == 0) return true;
    const Piece& lead = pieces_[0];
    const std::size_t n = kept_.size();
    const std::size_t width = static_cast<std::size_t>(lead.width);
    if (!started_ || kept_.Prefix() != width ||
        (values[0] << lead.shift | kept_.Rest(0)) <= previous_)
        return false;
    leads_.Hold(count * width);
    for (std::size_t j = 0; j < count; ++j) {
        if (j > 0 && values[j] <= values[j - 1]) return false;
        std::memcpy(leads_.data() + j * width, texts_[0].Text(values[j]), width);
    }
    writer_.AddShiftedBlocks(kept_, leads_.data(), count, static_cast<std::uint32_t>(step));
    std::memcpy(key_.data(), leads_.data() + (count - 1) * width, width);
    std::memcpy(key_.data() + width, kept_.Tail(n - 1), static_cast<std::size_t>(length_) - width);
    previous_ = values[count - 1] << lead.shift | kept_.Rest(n - 1);
    previousRec_ = static_cast<std::uint32_t>(kept_.RecNo(n - 1) + count * step);
    return true;
}

}  // namespace tablekit
