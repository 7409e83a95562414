#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tablekit/KeyPartText.h"
#include "tablekit/PackedKeySort.h"
#include "tablekit/UnsetArray.h"

namespace tablekit {

class CdxWriter;
class RepeatedEntries;
struct RepeatedRuns;

/// One part of a tag's key: where its text lies, and where its value lies in the packed key.
struct Piece {
    int column;
    int offset;  ///< of its text in the key
    int width;
    int shift;  ///< of its value in the packed key
    std::uint64_t mask;
};

/// The record numbers of a run added again from the entries kept: those of the kept run's keys
/// up to (not including) `end`, each moved by delta.
struct KeptShift {
    std::size_t end;
    std::int64_t delta;
};

/// Adds the sorted keys of a tag, each made as text only from the part where it differs from the
/// key before: the bytes they share and the trailing blanks (of null parts at the end) follow
/// from the parts. The keys of one first part (an observation's lines, a species' observations)
/// mostly repeat those of the first part before past it: such a run is added from the entries
/// kept of the run before. False when a key stands before the one before it.
class KeyAdder {
  public:
    KeyAdder(CdxWriter& writer, const std::vector<Piece>& pieces, int length,
             RepeatedEntries& kept);

    /// Adds the keys, sorted; `repeated` tells runs the sort found repeating.
    bool Add(const std::vector<PackedKey>& packed, const RepeatedRuns& repeated);
    /// Adds keys[0..n), sorted, that share their bits above the lowest restBits and their first
    /// prefix bytes, keeping their entries as the run that AddShiftedRun repeats.
    bool AddRun(const PackedKey* keys, std::size_t n, int prefix, int restBits);
    /// Keeps keys[0..n), sorted, that share their bits above the lowest restBits and their first
    /// prefix bytes, as the run that AddShiftedRun adds, adding none of them.
    bool KeepRun(const PackedKey* keys, std::size_t n, int prefix, int restBits);
    /// Adds the keys of the run kept (again), their bits above its restBits now lead and their
    /// record numbers moved as shifts say (in order, the last ending at the run's end).
    bool AddShiftedRun(std::uint64_t lead, const std::vector<KeptShift>& shifts);

    /// Adds the keys of the run kept again `count` times, their first parts values[0..count)
    /// (rising) and their record numbers (j + 1) * step past the run's in repeat j.
    bool AddShiftedBlocks(const std::uint64_t* values, std::size_t count, std::size_t step);

  private:
    struct Made {
        int shared;
        int trail;
    };
    bool Make(const PackedKey& k, Made& made);
    bool KeepRunOfLastPart(const PackedKey* keys, std::size_t n, int restBits, std::uint64_t lead);
    std::size_t AddRepeated(const PackedKey* keys, std::size_t available, std::size_t known);

    CdxWriter& writer_;
    RepeatedEntries& kept_;  ///< shared by the tags for its room; a tag's runs start anew
    const std::vector<Piece>& pieces_;
    int length_;
    std::vector<char> key_;           ///< the text of the key added last
    UnsetArray<char> leads_;          ///< the first parts' texts of repeated runs
    std::vector<KeyPartText> texts_;  ///< by part
    int pieceOfBit_[64] = {};         ///< the part that holds each bit of the packed key
    bool started_ = false;
    std::uint64_t previous_ = 0;
    std::uint32_t previousRec_ = 0;
};

}  // namespace tablekit
