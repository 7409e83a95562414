#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/FileCloser.h"
#include "calc/ChangedResultValues.h"
#include "calc/EngineResultLine.h"

/// A result file read block by block: the count line, then one block of L lines per observation.
/// The lines of the block last read are reached by their place in sorted order (type first, ids
/// ascending within a type) or, through the raw accessors, in file order.
class EngineResultFile {
  public:
    /// Outcome of reading one block.
    enum class Block { kRead, kEnd, kDamaged };

    /// Opens the file and reads its count line; false, with a message naming the file, when it
    /// cannot be opened or the count is not 1 to kMaxLinesPerObservation.
    bool OpenResultFile(const std::string& path, std::string& error);
    /// Lines per observation (the count line).
    int LinesPerObservation() const { return count_; }
    /// Reads the next block and sorts it; kEnd at the end of the file, kDamaged (with a message
    /// naming the file and line) for a block cut short, a damaged line (a value not finite among
    /// them), lines of another observation than the block's (a count line that does not fit the
    /// blocks), or a block whose lines are not those of the first, once each and of the same
    /// types.
    Block ReadBlock(std::string& error);
    /// Goes back to the first block (the line after the count line); false when it cannot.
    bool RewindToData();

    /// Line i (0-based) of the block in sorted order: observation number, species id, type, the
    /// kResultNameLength characters of its name (valid until the next block is read) and value 1
    /// to 5.
    int ObservationAt(int i) const { return Sorted(i).observation; }
    std::int64_t SpeciesIdAt(int i) const { return Sorted(i).speciesId; }
    int TypeAt(int i) const { return Sorted(i).type; }
    std::string_view NameAt(int i) const { return Sorted(i).name; }
    double ValueAt(int i, int value) const { return Sorted(i).values[value - 1]; }
    /// ResultLineKey of line i in sorted order.
    std::int64_t KeyAt(int i) const { return ResultLineKey(Sorted(i)); }
    /// Line i (0-based) of the block in sorted order, whole (its name valid as NameAt's).
    const EngineResultLine& LineAt(int i) const { return Sorted(i); }
    /// Which fields of line i (0-based) in sorted order may differ from those of line i of the
    /// block before: kValueChanged(v) for value v (1 to 5), kIdentityChanged for its species id,
    /// name or type; a field not named holds the same text, so the same value. Every field of
    /// the first block, or of a block whose lines moved in sorted order, is named.
    unsigned ChangedFieldsAt(int i) const {
        return changed_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])];
    }
    static constexpr unsigned kValueChanged(int value) { return ResultValueBit(value); }
    static constexpr unsigned kIdentityChanged = 1u << kResultValueCount;
    static constexpr unsigned kEveryFieldChanged = (kIdentityChanged << 1) - 1;
    /// The fields that ChangedFieldsAt names for some line of the block.
    unsigned ChangedFieldsOfAny() const { return changedInBlock_; }
    /// True when every line is the one at its place in the block before, in the same sorted
    /// order: none of them names kIdentityChanged.
    bool SameLinesAsBefore() const { return (ChangedFieldsOfAny() & kIdentityChanged) == 0; }
    /// The lines of the block in file order, and the fields of each that may differ from those
    /// of the same line of the block before (as ChangedFieldsAt names them); both valid until the
    /// next block is read.
    std::span<const EngineResultLine> RawLines() const { return lines_; }
    std::span<const unsigned> RawChangedFields() const { return changed_; }
    /// The place in file order of line i (0-based) in sorted order.
    int RawPlaceOf(int i) const { return order_[static_cast<std::size_t>(i)]; }

  private:
    const EngineResultLine& Sorted(int i) const {
        return lines_[static_cast<std::size_t>(order_[static_cast<std::size_t>(i)])];
    }
    int TakeUsualLines(int first, int end, const char* expectedObservation);
    Block ReadLineInFull(int index, const resultline::ExpectedObservation& expected, bool& checking,
                         std::string& error);
    Block DamagedLine(const std::string& why, std::string& error);
    bool NextLine(std::string_view& line);
    bool Refill(std::size_t wanted);
    bool CheckAgainstFirst(const EngineResultLine& line, int index, std::string& why);
    bool SortBlock();
    Block LinesEnded(int index, std::string& error);
    void ForgetBlockBefore();
    Block Damaged();

    FilePointer file_;
    std::string path_;
    int count_ = 0;
    long dataOffset_ = 0;
    long lineNumber_ = 1;
    int expectedObservation_ = 1;
    std::unique_ptr<char[]> buffer_;  ///< the file's bytes from start_ to end_ not yet taken
    std::size_t capacity_ = 0;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool havePrevious_ = false;                ///< the block before is whole in reads_
    std::vector<resultline::LineRead> reads_;  ///< per line, file order
    std::vector<EngineResultLine> lines_;      ///< the block, file order
    std::unique_ptr<char[]> names_;            ///< per line, file order: the characters of its name
    std::vector<int> order_;                   ///< the block's lines in sorted order
    std::vector<unsigned> changed_;            ///< per line, file order: ChangedFieldsAt's fields
    unsigned changedInBlock_ = 0;              ///< ChangedFieldsOfAny's fields
    std::vector<std::int64_t> sortKeys_;
    std::unordered_map<std::int64_t, int> firstPosition_;  ///< line key -> line of observation 1
    std::vector<std::int64_t> firstKeys_;                  ///< keys of observation 1, file order
    std::vector<int> firstTypes_;
    std::vector<int> seenIn_;  ///< per line of observation 1: the last observation that had it
};
