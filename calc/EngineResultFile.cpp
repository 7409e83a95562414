#include "calc/EngineResultFile.h"

#include "calc/ResultNumberFields.h"
#include "tablekit/ShortBytes.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Character positions of the fields, counted from 0 (first, one past the last).
struct FieldSpan {
    int first;
    int end;
};
constexpr FieldSpan kObservationField = {0, 4};
constexpr FieldSpan kSpeciesIdField = {4, 12};
constexpr FieldSpan kNameField = {13, 13 + kResultNameLength};
constexpr FieldSpan kTypeField = {34, 35};
constexpr FieldSpan kValueFields[kResultValueCount] = {
    {36, 48}, {48, 59}, {59, 67}, {67, 75}, {75, 83}};
// A longer line is not a result line: it is caught, not split.
constexpr std::size_t kLongestLine = 255;
// Read in pieces of this size: a buffer that stays in the cache and is reused.
constexpr std::size_t kReadBytes = std::size_t{256} << 10;
// The C library reads a request straight into the buffer in whole pages, and a remainder
// through its own page-sized buffer at the cost of another read and a copy: requests are made
// in whole pages.
constexpr std::size_t kReadPage = 4096;
// Sorted order: type first, then the id (at most 8 digits).
constexpr std::int64_t kTypeWeight = 1000000000;

std::string_view Cut(std::string_view text, FieldSpan span) {
    return text.substr(static_cast<std::size_t>(span.first),
                       static_cast<std::size_t>(span.end - span.first));
}

// True when the field holds the same bytes in both lines.
template <FieldSpan kSpan>
[[gnu::always_inline]] inline bool Same(std::string_view text, std::string_view previous) {
    return !previous.empty() && tablekit::sameBytes<kSpan.end - kSpan.first>(
                                    text.data() + kSpan.first, previous.data() + kSpan.first);
}

// The observation number a block's lines are expected to have, with its text as the engine
// writes it; a line that holds that text has that number.
struct ExpectedObservation {
    int number = 0;
    char text[kObservationField.end] = {};
};

ExpectedObservation Expect(int number) {
    ExpectedObservation expected;
    std::memset(expected.text, ' ', sizeof expected.text);
    int rest = number;
    for (char* p = expected.text + sizeof expected.text; rest > 0 && p > expected.text; rest /= 10)
        *--p = static_cast<char>('0' + rest % 10);
    if (number > 0 && rest == 0) expected.number = number;
    return expected;
}

// Cuts the line, which is followed by at least kResultFieldPadding readable bytes; a field whose
// bytes are those of previous (the same line of the observation before, which gave line its
// present values) keeps its value.
bool ParseLineAgainst(std::string_view text, std::string_view previous,
                      const ExpectedObservation& expected, EngineResultLine& line,
                      std::string& why) {
    if (static_cast<int>(text.size()) != kResultLineLength) {
        why = "it has " + std::to_string(text.size()) + " characters instead of " +
              std::to_string(kResultLineLength);
        return false;
    }
    if (expected.number > 0 &&
        tablekit::sameBytes<sizeof expected.text>(text.data(), expected.text)) {
        line.observation = expected.number;
    } else if (!ReadResultWhole(Cut(text, kObservationField), line.observation) ||
               line.observation < 1) {
        why = "its observation number cannot be read";
        return false;
    }
    if (!Same<kSpeciesIdField>(text, previous) &&
        (!ReadResultWhole(Cut(text, kSpeciesIdField), line.speciesId) || line.speciesId < 0)) {
        why = "its species id cannot be read";
        return false;
    }
    line.name = Cut(text, kNameField);
    if (!Same<kNameField>(text, previous) && line.name.find('\0') != std::string_view::npos) {
        why = "its name holds a zero byte";
        return false;
    }
    if (!Same<kTypeField>(text, previous) && (!ReadResultWhole(Cut(text, kTypeField), line.type) ||
                                              line.type < 1 || line.type > kPseudoLineType)) {
        why = "its species type is not 1 to 7";
        return false;
    }
    // Each value at its own fixed place: the compares and cuts are of constant widths.
    const auto readValue = [&]<int v>() {
        if (Same<kValueFields[v]>(text, previous)) return true;
        if (!ReadPaddedResultReal(Cut(text, kValueFields[v]), line.values[v])) {
            why = "its value " + std::to_string(v + 1) + " cannot be read";
            return false;
        }
        // The engine writes 9999 for a value it has not got: anything else not finite is damage.
        if (!std::isfinite(line.values[v])) {
            why = "its value " + std::to_string(v + 1) + " is not a finite number";
            return false;
        }
        return true;
    };
    return [&]<int... v>(std::integer_sequence<int, v...>) {
        return (readValue.template operator()<v>() && ...);
    }
    (std::make_integer_sequence<int, kResultValueCount>());
}

}  // namespace

bool ParseResultLine(std::string_view text, EngineResultLine& line, std::string& why) {
    std::string padded(text);
    padded.append(kResultFieldPadding, ' ');
    const bool parsed =
        ParseLineAgainst(std::string_view(padded).substr(0, text.size()), {}, {}, line, why);
    line.name = parsed ? Cut(text, kNameField) : std::string_view();
    return parsed;
}

std::string ResultFileName(int componentId) {
    return engine::kResultFilePrefix + std::to_string(componentId);
}

bool EngineResultFile::OpenResultFile(const std::string& path, std::string& error) {
    path_ = path;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) {
        error = "The result file " + path + " cannot be opened.";
        return false;
    }
    dataOffset_ = 0;
    if (!RewindToData()) {
        error = "The result file " + path + " cannot be read.";
        return false;
    }
    std::string_view first;
    if (!NextLine(first)) {
        error = "The result file " + path + " is empty.";
        return false;
    }
    if (!ReadResultWhole(first, count_) || count_ < 1 || count_ > kMaxLinesPerObservation) {
        error = "The result file " + path + " does not start with a line count of 1 to " +
                std::to_string(kMaxLinesPerObservation) + ".";
        return false;
    }
    dataOffset_ = static_cast<long>(start_);
    lines_.assign(static_cast<std::size_t>(count_), EngineResultLine{});
    names_ = std::make_unique<char[]>(static_cast<std::size_t>(count_) * kResultNameLength);
    changed_.assign(static_cast<std::size_t>(count_), kEveryFieldChanged);
    reads_.assign(static_cast<std::size_t>(count_), LineRead{});
    order_.clear();
    return RewindToData();
}

bool EngineResultFile::RewindToData() {
    if (!file_ || std::fseek(file_.get(), dataOffset_, SEEK_SET) != 0) return false;
    start_ = end_ = 0;
    atEnd_ = false;
    ForgetBlockBefore();
    lineNumber_ = 1;
    expectedObservation_ = 1;
    return true;
}

// Keeps the bytes not yet taken and reads on until wanted bytes are there or the file ends (the
// lines taken are kept apart from the buffer: their names, and the copies in reads_). The
// buffer keeps room past them for a field's padding, which starts with a line end.
bool EngineResultFile::Refill(std::size_t wanted) {
    if (end_ - start_ >= wanted || atEnd_) return end_ > start_;
    const std::size_t needed = wanted + kReadBytes;
    if (end_ > start_) std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
    // Left unset: only bytes read from the file and the line end after them are looked at.
    tablekit::growUnset(buffer_, capacity_, end_ - start_, needed);
    end_ -= start_;
    start_ = 0;
    while (end_ - start_ < wanted && !atEnd_) {
        std::size_t room = capacity_ - end_ - kResultFieldPadding;
        if (room > kReadPage) room -= room % kReadPage;
        const std::size_t n = std::fread(buffer_.get() + end_, 1, room, file_.get());
        end_ += n;
        if (n == 0) atEnd_ = true;
    }
    buffer_[end_] = '\n';
    return end_ > start_;
}

bool EngineResultFile::NextLine(std::string_view& line) {
    if (end_ - start_ < kLongestLine + 2 && !Refill(kLongestLine + 2)) return false;
    const char* begin = buffer_.get() + start_;
    const std::size_t available = std::min(end_ - start_, kLongestLine + 1);
    const char* newline = static_cast<const char*>(std::memchr(begin, '\n', available));
    std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - begin) : available;
    start_ += newline != nullptr ? length + 1 : length;
    if (length > 0 && begin[length - 1] == '\r') --length;
    line = std::string_view(begin, length);
    return true;
}

// Every observation lists the lines of the first, once each, with the same types; only a solid
// may be precipitated in one observation and dissolved in another. False with the reason.
bool EngineResultFile::CheckAgainstFirst(const EngineResultLine& line, int index,
                                         std::string& why) {
    const std::int64_t key = ResultLineKey(line);
    const auto species = [&line] {
        std::string_view name = line.name;
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        return "species " + std::to_string(line.speciesId) + " " + std::string(name);
    };
    const std::size_t at = static_cast<std::size_t>(index);
    if (expectedObservation_ == 1) {
        if (at == 0) {
            firstPosition_.clear();
            firstKeys_.assign(static_cast<std::size_t>(count_), 0);
            firstTypes_.assign(static_cast<std::size_t>(count_), 0);
            seenIn_.assign(static_cast<std::size_t>(count_), 1);
        }
        if (!firstPosition_.emplace(key, index).second) {
            why = "it repeats the line of " + species() + " in observation 1";
            return false;
        }
        firstKeys_[at] = key;
        firstTypes_[at] = line.type;
        return true;
    }
    std::size_t position = at;
    if (firstKeys_[at] != key) {
        const auto found = firstPosition_.find(key);
        if (found == firstPosition_.end()) {
            why = species() + " of type " + std::to_string(line.type) +
                  " is not among the lines of observation 1";
            return false;
        }
        position = static_cast<std::size_t>(found->second);
    }
    if (seenIn_[position] == expectedObservation_) {
        why = "it repeats the line of " + species() + " in observation " +
              std::to_string(expectedObservation_);
        return false;
    }
    seenIn_[position] = expectedObservation_;
    const int firstType = firstTypes_[position];
    const auto solid = [](int type) { return type == 4 || type == 5; };
    if (line.type != firstType && !(solid(line.type) && solid(firstType))) {
        why = species() + " has type " + std::to_string(line.type) + " where observation 1 has " +
              std::to_string(firstType);
        return false;
    }
    return true;
}

// The keys are distinct (a line twice is refused), so any sort gives the one order; the order of
// the block before is kept when it still holds, as it does unless a solid changed its type.
bool EngineResultFile::SortBlock() {
    sortKeys_.resize(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        sortKeys_[i] = lines_[i].type * kTypeWeight + lines_[i].speciesId;
    const auto before = [this](int a, int b) {
        return sortKeys_[static_cast<std::size_t>(a)] < sortKeys_[static_cast<std::size_t>(b)];
    };
    if (order_.size() == lines_.size() && std::is_sorted(order_.begin(), order_.end(), before))
        return false;
    order_.resize(lines_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), before);
    return true;
}

// The next block is read in full, each line alone: no copy of a line before it, nor anything
// found of one, is kept.
void EngineResultFile::ForgetBlockBefore() {
    havePrevious_ = false;
    std::fill(reads_.begin(), reads_.end(), LineRead{});
}

// A damaged block leaves no block before the next one to compare with.
EngineResultFile::Block EngineResultFile::Damaged() {
    ForgetBlockBefore();
    return Block::kDamaged;
}

namespace {

// A changed value of a usual line in a form other than the engine's own, read in full; false
// when the field holds no finite number (the full reading of the line then says why).
[[gnu::noinline]] bool ReadOtherForm(const char* text, int v, double& value) {
    return ReadPaddedResultReal(Cut(std::string_view(text, kResultLineLength), kValueFields[v]),
                                value) &&
           std::isfinite(value);
}

}  // namespace

// The first value of a usual line read from its text alone, with what it tells of the same
// line of the next block; false when it holds no finite number.
bool EngineResultFile::ReadFirstValue(const char* text, double& value, LineRead& known) {
    const char* const field = text + kValueFields[0].first;
    resultfields::ExactScale scale;
    known.firstPower = LineRead::kNoPower;
    known.wideHigh = 0;
    if (!ReadExponentResultReal(field, value, scale)) {
        known.times[0] = known.over[0] = LineRead::kUnknown;
        known.bothKnown = false;
        return ReadOtherForm(text, 0, value);
    }
    known.times[0] = scale.times;
    known.over[0] = scale.over;
    known.Settle();
    if (scale.times != scale.times) {
        // Past the exact powers of ten, with the signs of the form (others are not read).
        known.firstPower = resultfields::ExponentFormPower(field);
        known.firstNegative = field[1] == '-';
        using resultfields::kLeastWidePower;
        using resultfields::kMostWidePower;
        if (known.firstPower >= kLeastWidePower && known.firstPower <= kMostWidePower) {
            const resultfields::WidePower& power =
                resultfields::kWidePowers[static_cast<std::size_t>(known.firstPower -
                                                                   kLeastWidePower)];
            known.wideHigh = power.high;
            known.wideBinary = power.binary;
            known.wideSign = known.firstNegative ? std::uint64_t{1} << 63 : 0;
        }
    }
    return true;
}

// The second value of a usual line read from its text alone, with what it tells of the same
// line of the next block; false when it holds no finite number.
bool EngineResultFile::ReadSecondValue(const char* text, double& value, LineRead& known) {
    constexpr int kSecond = kValueFields[1].first;
    std::uint64_t digits;
    bool negative;
    if (!ReadFixedDigits<11, 4>(text + kSecond, digits, negative)) {
        known.over[1] = LineRead::kUnknown;
        known.bothKnown = false;
        return ReadOtherForm(text, 1, value);
    }
    value = static_cast<double>(digits) / FixedDivisor<4>(negative);
    // A '-' just before the point leaves no digit there to be read alone.
    known.lead[1] = static_cast<double>(digits - digits % 100000);
    known.over[1] = text[kSecond + 5] == '-' ? LineRead::kUnknown : FixedDivisor<4>(negative);
    known.Settle();
    return true;
}

static_assert(EngineResultFile::kValueChanged(1) == 1 && EngineResultFile::kValueChanged(2) == 2);

namespace {

// "%12.4E" at byte 36: a blank, the sign, a digit, the point and four digits, and from byte 44
// "E", the power's sign and two digits. "%11.4f" at byte 48: blanks, the sign and the leading
// digits up to byte 52, then from byte 53 a digit, the point and four digits. Both values'
// digits from the one before the point on are bytes 2 to 7 of the words at bytes 36 and 51.
constexpr int kFirstDigitsWord = 36;
constexpr int kFirstPowerWord = 44;
constexpr int kSecondDigitsWord = 51;
static_assert(kValueFields[0].first == kFirstDigitsWord &&
              kValueFields[0].end == kFirstPowerWord + 4 &&
              kValueFields[1].first == kFirstPowerWord + 4 &&
              kValueFields[1].end == kSecondDigitsWord + 8);

}  // namespace

// The first two values of a usual line, one of which at least changed its text, each read
// alone: from its digits and what known says of the line before while the text around them
// stays, else in full. Both are named as changed; kUnreadable when one holds no finite number.
unsigned EngineResultFile::ReadFirstTwoAlone(const char* text, const char* previous, double* values,
                                             LineRead& known) {
    using resultfields::Word8;
    const std::uint64_t first = Word8(text + kFirstDigitsWord);
    const std::uint64_t firstChange = first ^ Word8(previous + kFirstDigitsWord);
    const std::uint64_t powerChange =
        Word8(text + kFirstPowerWord) ^ Word8(previous + kFirstPowerWord);
    const std::uint64_t second = Word8(text + kSecondDigitsWord);
    const std::uint64_t secondChange = second ^ Word8(previous + kSecondDigitsWord);
    if ((firstChange | (powerChange & 0xFFFFFFFF)) != 0) {
        // With its blank, sign and power those of the line before, the scale known of that, or
        // past the exact powers of ten its power.
        std::uint64_t digits = 0;
        const bool sameForm = ((firstChange & 0xFFFF) | (powerChange & 0xFFFFFFFF)) == 0 &&
                              ReadFixedTail<4>(first, digits);
        const double v = sameForm ? static_cast<double>(digits) * known.times[0] / known.over[0]
                                  : LineRead::kUnknown;
        if (v == v) {
            values[0] = v;
        } else if (!(sameForm && known.firstPower != LineRead::kNoPower &&
                     resultfields::WideDecimal(digits, known.firstPower, known.firstNegative,
                                               values[0])) &&
                   !ReadFirstValue(text, values[0], known)) {
            return kUnreadable;
        }
    }
    if (((powerChange >> 32) | secondChange) != 0) {
        // With its first five bytes those of the line before, the leading digits known of that.
        std::uint64_t digits;
        double v = LineRead::kUnknown;
        if (((powerChange >> 32) | (secondChange & 0xFF00)) == 0 &&
            ReadFixedTail<4>(second, digits))
            v = (static_cast<double>(digits) + known.lead[1]) / known.over[1];
        if (v == v) {
            values[1] = v;
        } else if (!ReadSecondValue(text, values[1], known)) {
            return kUnreadable;
        }
    }
    return kFirstTwo;
}

// Values 3 to 5 of a usual line ("%8.3f", "%8.2f", "%8.2f", which seldom change), those whose
// text differs from that of previous read into values; returns the fields to name as changed,
// or kUnreadable when one of them holds no finite number.
unsigned EngineResultFile::ReadLastThree(const char* text, const char* previous, double* values) {
    unsigned changed = 0;
    const auto readFixed = [&]<int v, int kWidth, int kDecimals>() {
        static_assert(kValueFields[v].end - kValueFields[v].first == kWidth);
        if (tablekit::sameBytes<kWidth>(text + kValueFields[v].first,
                                        previous + kValueFields[v].first))
            return true;
        changed |= EngineResultFile::kValueChanged(v + 1);
        return ReadFixedResultReal<kWidth, kDecimals>(text + kValueFields[v].first, values[v]) ||
               ReadOtherForm(text, v, values[v]);
    };
    return readFixed.template operator()<2, 8, 3>() && readFixed.template operator()<3, 8, 2>() &&
                   readFixed.template operator()<4, 8, 2>()
               ? changed
               : kUnreadable;
}

// The values of a usual line whose text differs from that of previous, each read alone (from
// what known says of the line before while the text around its digits stays, else in full);
// returns the fields to name as changed, or kUnreadable when one holds no finite number.
unsigned EngineResultFile::ReadValuesAlone(const char* text, const char* previous, double* values,
                                           LineRead& known) {
    const unsigned lastThree = ReadLastThree(text, previous, values);
    if (lastThree == kUnreadable) return kUnreadable;
    constexpr int kFirstTwoLength = kValueFields[1].end - kValueFields[0].first;
    if (tablekit::sameBytes<kFirstTwoLength>(text + kValueFields[0].first,
                                             previous + kValueFields[0].first))
        return lastThree;
    const unsigned firstTwo = ReadFirstTwoAlone(text, previous, values, known);
    return firstTwo == kUnreadable ? kUnreadable : lastThree | firstTwo;
}

// Takes the lines of run while each is as the engine writes the lines after the first block
// and its values change as the engine's forms mostly do, with no call; returns how many it
// took, adding their fields to changedInBlock. readAlone tells whether the line it stopped at is
// such a line but for its values, to be read alone. Each line is compared with its copy from
// the block before as five pieces of 16 bytes, from byte 4 to its line end: the identity's two,
// then the first two values with the head of the third (bytes 36 to 67), and the rest of the
// last three with the line end; the pieces that changed are copied for the next block once the
// line is taken.
//
// The first two values change in nearly every line, in their digits alone: while the text
// around those stays, both values are worked out at once from their digits and what the line
// before told of each, as the full reading of each gives it (one rounding, of a multiply or a
// divide by a power of ten a double holds); a value whose text did not change comes out as it
// was. Both are named as changed where either is (they change together). A changing last value
// is read in its fixed form, a concentration past the exact powers from the power's first 64
// bits.
std::size_t EngineResultFile::TakeQuickLines(const QuickLines& run, unsigned& changedInBlock,
                                             bool& readAlone) {
    constexpr std::size_t kStep = kResultLineLength + 1;
    constexpr int kIdentity = kSpeciesIdField.first;
    constexpr int kValues = kValueFields[0].first;
    constexpr int kLastValues = kValues + 32;
    static_assert(kValues - kIdentity == 32 && kLastValues + 16 == kResultLineLength + 1);
    static_assert((kIdentity + LineRead::kLineAt) % 16 == 0);
    const auto piece = [](const char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    const auto held = [](const char* p) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    };
    const __m128i form = _mm_set_epi32(0x30303030, 0x2E300100, 0x30303030, 0x2E300000);
    const __m128i limits = _mm_set_epi32(0x09090909, 0x0009FFFF, 0x09090909, 0x0009FFFF);
    // Of bytes 52 to 67, those of the first two values.
    const __m128i firstTwoTail = _mm_set_epi32(0, 0, 0x00FFFFFF, -1);
    // Of bytes 36 to 67 (bit 0 to 31): the first value's (36 to 47) and the second's (48 to 58);
    // those around their digits, the first value's blank, sign and power (36, 37, 44 to 47) and
    // the second's bytes up to 52.
    constexpr std::uint32_t kFirstBytes = 0xFFF;
    constexpr std::uint32_t kSecondBytes = 0x7FF000;
    constexpr std::uint32_t kAroundDigits = 0x3 | 0x1FF00;
    const std::uint32_t expected = run.expected;
    const int observation = run.observation;
    EngineResultLine* taken = run.lines;
    LineRead* read = run.reads;
    unsigned* changed = run.changed;
    unsigned any = 0;
    readAlone = false;
    const char* text = run.text;
    const char* const end = text + run.count * kStep;
    for (; text != end; text += kStep, ++taken, ++read, ++changed) {
        char* const previous = read->Line();
        std::uint32_t observationText;
        std::memcpy(&observationText, text, sizeof observationText);
        if (observationText != expected) [[unlikely]]
            break;
        const __m128i values = piece(text + kValues);
        const __m128i tail = piece(text + kValues + 16);
        const __m128i last = piece(text + kLastValues);
        const __m128i identity = _mm_and_si128(
            _mm_cmpeq_epi8(piece(text + kIdentity), held(previous + kIdentity)),
            _mm_cmpeq_epi8(piece(text + kIdentity + 16), held(previous + kIdentity + 16)));
        const __m128i sameTail = _mm_cmpeq_epi8(tail, held(previous + kValues + 16));
        const __m128i sameLast = _mm_cmpeq_epi8(last, held(previous + kLastValues));
        // Bytes 36 to 67.
        const auto same = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(values, held(previous + kValues))) |
            _mm_movemask_epi8(sameTail) << 16);
        unsigned fields = 0;
        if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(identity, sameLast),
                                            _mm_or_si128(sameTail, firstTwoTail))) != 0xFFFF)
            [[unlikely]] {
            if (_mm_movemask_epi8(identity) != 0xFFFF ||
                (_mm_movemask_epi8(sameLast) & 0x8000) == 0)
                break;
            const auto readFixed = [&]<int v, int kWidth, int kDecimals>() {
                static_assert(kValueFields[v].end - kValueFields[v].first == kWidth);
                if (tablekit::sameBytes<kWidth>(text + kValueFields[v].first,
                                                previous + kValueFields[v].first))
                    return true;
                fields |= kValueChanged(v + 1);
                return ReadFixedResultReal<kWidth, kDecimals>(text + kValueFields[v].first,
                                                              taken->values[v]);
            };
            if (!(readFixed.template operator()<2, 8, 3>() &&
                  readFixed.template operator()<3, 8, 2>() &&
                  readFixed.template operator()<4, 8, 2>())) {
                readAlone = true;
                break;
            }
        }
        if ((~same & (kFirstBytes | kSecondBytes)) != 0) {
            // Bytes 2 to 7 of each value's word, from bytes 36 and 51: a digit, the point (zero
            // once xor-ed with the form) and four digits, each at most 9. The bytes before them
            // are not looked at (their weights are 0); the form's differ there only to be held
            // as one constant.
            const __m128i d =
                _mm_xor_si128(_mm_unpacklo_epi64(values, _mm_slli_epi64(tail, 8)), form);
            const unsigned bad = static_cast<unsigned>(_mm_movemask_epi8(
                                     _mm_cmpeq_epi8(_mm_min_epu8(d, limits), d))) ^
                                 0xFFFF;
            // Each word's digits as its first times 1000 and the four after the point, each from
            // its bytes at even and at odd places, then as their sum.
            const __m128i halves = _mm_add_epi32(
                _mm_madd_epi16(_mm_and_si128(d, _mm_set1_epi16(0xFF)),
                               _mm_set_epi16(10, 1000, 1000, 0, 10, 1000, 1000, 0)),
                _mm_madd_epi16(_mm_srli_epi16(d, 8), _mm_set_epi16(1, 100, 0, 0, 1, 100, 0, 0)));
            const __m128i sums = _mm_madd_epi16(_mm_packs_epi32(halves, halves),
                                                _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10));
            // The digits and the lead are whole numbers below 2^53, their sum exact; one of
            // times and over is 1.
            __m128d v = _mm_add_pd(_mm_cvtepi32_pd(sums), _mm_load_pd(read->lead));
            v = _mm_div_pd(_mm_mul_pd(v, _mm_load_pd(read->times)), _mm_load_pd(read->over));
            const unsigned otherForm = (~same & kAroundDigits) | bad;
            if ((otherForm | (read->bothKnown ? 0u : 1u)) == 0) [[likely]] {
                _mm_storeu_pd(taken->values, v);
            } else {
                if (otherForm != 0) {
                    readAlone = true;
                    break;
                }
                // A value not known from the line before whose text changed (the first's bytes
                // 36 to 47, the second's 48 to 58) is the first past the exact powers of ten,
                // read from its power, or read alone. One whose text stayed keeps its value.
                const auto unknown = static_cast<unsigned>(_mm_movemask_pd(_mm_cmpunord_pd(v, v)));
                const unsigned alone = unknown & (((~same & kFirstBytes) != 0 ? 1u : 0u) |
                                                  ((~same & kSecondBytes) != 0 ? 2u : 0u));
                if ((alone & 2) != 0 ||
                    ((alone & 1) != 0 &&
                     !(read->wideHigh != 0 &&
                       resultfields::WideProductByHead(
                           static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums)), read->wideHigh,
                           read->wideBinary, read->wideSign, taken->values[0])))) {
                    readAlone = true;
                    break;
                }
                if ((unknown & 1) == 0) _mm_storel_pd(taken->values, v);
                if ((unknown & 2) == 0) _mm_storeh_pd(taken->values + 1, v);
            }
            fields |= kFirstTwo;
            _mm_store_si128(reinterpret_cast<__m128i*>(previous + kValues), values);
        }
        if (fields != 0) {
            _mm_store_si128(reinterpret_cast<__m128i*>(previous + kValues + 16), tail);
            _mm_store_si128(reinterpret_cast<__m128i*>(previous + kLastValues), last);
        }
        taken->observation = observation;
        *changed = fields;
        any |= fields;
    }
    changedInBlock |= any;
    return static_cast<std::size_t>(text - run.text) / kStep;
}

// Takes the lines from first on, up to end, while each is as the engine writes the lines after
// the first block: 83 characters and a line end, the expected observation, and the species id,
// name and type (with the bytes between the fields) of the same line of the block before; each
// value whose text changed is read. Returns the line it stopped at, which is then read in full.
//
// A line taken here is one the full reading takes with the same values: each of its bytes is
// either that of the line before, which was taken, or of a field read here, which holds no line
// end; so its line end is the first after its start.
int EngineResultFile::TakeUsualLines(int first, int end, const char* expectedObservation) {
    constexpr std::size_t kStep = kResultLineLength + 1;
    QuickLines run;
    std::memcpy(&run.expected, expectedObservation, sizeof run.expected);
    static_assert(sizeof run.expected == kObservationField.end);
    run.observation = expectedObservation_;
    // The lines whose line end would lie in the bytes read, up to end.
    const std::size_t whole = end_ > start_ ? (end_ - start_) / kStep : 0;
    const std::size_t lines = std::min(whole, static_cast<std::size_t>(end - first));
    unsigned changedInBlock = 0;
    std::size_t k = 0;
    for (;;) {
        run.text = buffer_.get() + start_ + k * kStep;
        run.count = lines - k;
        run.lines = lines_.data() + first + k;
        run.reads = reads_.data() + first + k;
        run.changed = changed_.data() + first + k;
        bool readAlone;
        k += TakeQuickLines(run, changedInBlock, readAlone);
        if (!readAlone) break;
        const std::size_t at = static_cast<std::size_t>(first) + k;
        const char* const text = buffer_.get() + start_ + k * kStep;
        LineRead& read = reads_[at];
        const unsigned fields = ReadValuesAlone(text, read.Line(), lines_[at].values, read);
        if (fields == kUnreadable) break;
        lines_[at].observation = run.observation;
        // The values and the line end, as the rest stayed.
        constexpr int kValues = kValueFields[0].first;
        std::memcpy(read.Line() + kValues, text + kValues, kStep - kValues);
        changed_[at] = fields;
        changedInBlock |= fields;
        ++k;
    }
    changedInBlock_ |= changedInBlock;
    start_ += k * kStep;
    lineNumber_ += static_cast<long>(k);
    return first + static_cast<int>(k);
}

// The file ended, or cannot be read, before line index of the block.
EngineResultFile::Block EngineResultFile::LinesEnded(int index, std::string& error) {
    if (std::ferror(file_.get()) != 0) {
        error = "The result file " + path_ + " cannot be read.";
        return Damaged();
    }
    if (index == 0) {
        ForgetBlockBefore();
        return Block::kEnd;
    }
    error = "The result file " + path_ + " ends inside observation " +
            std::to_string(expectedObservation_) + ".";
    return Damaged();
}

EngineResultFile::Block EngineResultFile::ReadBlock(std::string& error) {
    // Each line is compared with its copy from the block before, and fields that did not
    // change are not read again; a block of usual lines is read in at once, longer lines as
    // they come.
    // The file's end, or a read that failed, is told at the block's first line.
    Refill(static_cast<std::size_t>(count_) * (kResultLineLength + 1) + 1);
    const ExpectedObservation expected = Expect(expectedObservation_);
    changedInBlock_ = 0;
    // While every line has the id and type of the same line of the block before, the block
    // holds the lines of the first as that one did, in the same sorted order: the check
    // against the first starts at the first line that differs, with the lines before it.
    bool checking = !havePrevious_;
    const auto fail = [&](const std::string& why) {
        error = "Line " + std::to_string(lineNumber_) + " of the result file " + path_ +
                " is damaged: " + why + ".";
        return Damaged();
    };
    for (int i = 0; i < count_; ++i) {
        EngineResultLine& parsed = lines_[static_cast<std::size_t>(i)];
        // Checked lines are taken one at a time.
        const int taken = havePrevious_ && expected.number > 0
                              ? TakeUsualLines(i, checking ? i + 1 : count_, expected.text)
                              : i;
        if (taken > i) {
            std::string why;
            if (checking && !CheckAgainstFirst(parsed, i, why)) return fail(why);
            i = taken - 1;
            continue;
        }
        std::string_view text;
        if (!NextLine(text)) return LinesEnded(i, error);
        ++lineNumber_;
        std::string why;
        LineRead& read = reads_[static_cast<std::size_t>(i)];
        const std::string_view previous =
            havePrevious_ ? std::string_view(read.Line(), kResultLineLength) : std::string_view();
        changed_[static_cast<std::size_t>(i)] = kEveryFieldChanged;
        changedInBlock_ = kEveryFieldChanged;
        const std::int64_t idBefore = parsed.speciesId;
        const int typeBefore = parsed.type;
        if (!ParseLineAgainst(text, previous, expected, parsed, why)) return fail(why);
        // Its copy for the next block, with the line end a usual line has.
        read = LineRead{};
        std::memcpy(read.Line(), text.data(), kResultLineLength);
        read.Line()[kResultLineLength] = '\n';
        // The name is kept apart from the buffer: a line taken as usual has the same one.
        char* const name = names_.get() + static_cast<std::size_t>(i) * kResultNameLength;
        std::memcpy(name, parsed.name.data(), kResultNameLength);
        parsed.name = std::string_view(name, kResultNameLength);
        if (parsed.observation != expectedObservation_) {
            error = "Line " + std::to_string(lineNumber_) + " of the result file " + path_ +
                    " belongs to observation " + std::to_string(parsed.observation) +
                    " where observation " + std::to_string(expectedObservation_) +
                    " is expected: the line count does not fit the file.";
            return Damaged();
        }
        if (!checking && (parsed.speciesId != idBefore || parsed.type != typeBefore)) {
            // The lines before passed the check in the block before, unchanged.
            checking = true;
            for (int j = 0; j < i; ++j)
                if (!CheckAgainstFirst(lines_[static_cast<std::size_t>(j)], j, why))
                    return fail(why);
        }
        if (checking && !CheckAgainstFirst(parsed, i, why)) return fail(why);
    }
    // Lines that moved in sorted order are not those at their places before: every field of
    // every line is named. (A first block, read in full, names them all already.)
    if (checking && SortBlock()) {
        std::fill(changed_.begin(), changed_.end(), kEveryFieldChanged);
        changedInBlock_ = kEveryFieldChanged;
    }
    ++expectedObservation_;
    havePrevious_ = true;
    return Block::kRead;
}
