#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/FileCloser.h"
#include "engine/csolver.h"

/// Species ids and values the engine writes into a result file ("1dex.<component id>").
constexpr int kResultLineLength = 83;         ///< characters of a result line before "\n"
constexpr int kMaxLinesPerObservation = 405;  ///< species with a coefficient + 3 + 1, at most
constexpr double kMissingResultValue = engine::kMissingValue;  ///< a value the engine has not got
constexpr int kPseudoLineType = 7;     ///< the engine's total/sorbed/dissolved lines
constexpr int kComponentLineType = 1;  ///< a component's own (free) line
constexpr int kResultValueCount = 5;   ///< conc, log C, log K, % of total, coefficient
constexpr int kResultNameLength = 20;  ///< species name in positions 13 to 32

/// One result line, cut out of its 83 characters by position.
struct EngineResultLine {
    int observation = 0;         ///< 1-based observation number
    std::int64_t speciesId = 0;  ///< species id (or a pseudo id for type 7)
    std::string_view name;       ///< the 20 characters of the name, trailing blanks kept
    int type = 0;                ///< species type 1 to 6, or 7 for the pseudo lines
    double values[kResultValueCount] = {};
};

/// The identity of a line within its observation: its species id, with the pseudo lines and
/// the components apart from the species (a species id may equal a pseudo id, and a component
/// shares its id with the species made of it alone, a fixed water or a pH).
inline std::int64_t ResultLineKey(const EngineResultLine& line) {
    const int kind = line.type == kPseudoLineType ? 1 : line.type == kComponentLineType ? 2 : 0;
    return line.speciesId * 3 + kind;
}

/// Cuts one line of a result file (line end removed; the name is left pointing into text);
/// false, with the reason, when a field does not hold what its position must or a value is not
/// finite.
bool ParseResultLine(std::string_view text, EngineResultLine& line, std::string& why);

/// "1dex." followed by the component id.
std::string ResultFileName(int componentId);

/// A result file read block by block: the count line, then one block of L lines per observation.
/// The lines of the block last read are reached by their place in sorted order (type first, ids
/// ascending within a type) or, through the raw accessors, in file order.
class EngineResultFile {
  public:
    /// Outcome of reading one block.
    enum class Block { kRead, kEnd, kDamaged };

    /// Opens the file and reads its count line; false, with a message naming the file, when it
    /// cannot be opened or the count is not 1 to 405.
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
    /// 20 characters of its name (valid until the next block is read) and value 1 to 5.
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
    static constexpr unsigned kValueChanged(int value) { return 1u << (value - 1); }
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
    bool havePrevious_ = false;  ///< the block before is whole in reads_
    /// The same line of the block before, and what reading its first two values found, for the
    /// same line of the next block while the text around their digits stays: each value is its
    /// digits from the one before the point on, plus lead, times times, over over (the first's
    /// lead 0, the second's times 1, each side by side for both values to be worked out at once);
    /// NaN where not known. Past the first value's exact powers of ten, its power and sign
    /// (kNoPower where not known), and the wide power for it. Whether neither value's scale holds
    /// a NaN. The line's 83 characters and its line end are copied to where its bytes from 4 on
    /// fall into pieces of 16 on their bounds, to be compared with the next line's as they
    /// stand; its observation is not compared, nor kept up to date.
    struct alignas(16) LineRead {
        double lead[2] = {0.0, 0.0};
        double times[2] = {kUnknown, 1.0};
        double over[2] = {kUnknown, kUnknown};
        alignas(16) char copy[96];
        int firstPower = kNoPower;
        bool firstNegative = false;
        bool bothKnown = false;
        /// Past the exact powers, within the wide ones: that power's first 64 bits (0 where not
        /// known), the power of two they stand at, and the sign bit.
        std::uint64_t wideHigh = 0;
        int wideBinary = 0;
        std::uint64_t wideSign = 0;
        static constexpr int kLineAt = 12;
        const char* Line() const { return copy + kLineAt; }
        char* Line() { return copy + kLineAt; }
        void Settle() {
            bothKnown = times[0] == times[0] && over[0] == over[0] && over[1] == over[1];
        }
        static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
        static constexpr int kNoPower = std::numeric_limits<int>::min();
    };
    /// Lines for TakeQuickLines: count of them from text on, their places in the block's arrays,
    /// and the text and number of their observation.
    struct QuickLines {
        const char* text;
        std::size_t count;
        EngineResultLine* lines;
        LineRead* reads;
        unsigned* changed;
        std::uint32_t expected;
        int observation;
    };
    static std::size_t TakeQuickLines(const QuickLines& run, unsigned& changedInBlock,
                                      bool& readAlone);
    std::vector<LineRead> reads_;  ///< per line, file order
    static constexpr unsigned kUnreadable = ~0u;
    static constexpr unsigned kFirstTwo = 0x3;  ///< kValueChanged(1) | kValueChanged(2)
    static unsigned ReadValuesAlone(const char* text, const char* previous, double* values,
                                    LineRead& known);
    static unsigned ReadFirstTwoAlone(const char* text, const char* previous, double* values,
                                      LineRead& known);
    static unsigned ReadLastThree(const char* text, const char* previous, double* values);
    static bool ReadFirstValue(const char* text, double& value, LineRead& known);
    static bool ReadSecondValue(const char* text, double& value, LineRead& known);
    std::vector<EngineResultLine> lines_;  ///< the block, file order
    std::unique_ptr<char[]> names_;        ///< per line, file order: the 20 characters of its name
    std::vector<int> order_;               ///< the block's lines in sorted order
    std::vector<unsigned> changed_;        ///< per line, file order: ChangedFieldsAt's fields
    unsigned changedInBlock_ = 0;          ///< ChangedFieldsOfAny's fields
    std::vector<std::int64_t> sortKeys_;
    std::unordered_map<std::int64_t, int> firstPosition_;  ///< line key -> line of observation 1
    std::vector<std::int64_t> firstKeys_;                  ///< keys of observation 1, file order
    std::vector<int> firstTypes_;
    std::vector<int> seenIn_;  ///< per line of observation 1: the last observation that had it
};
