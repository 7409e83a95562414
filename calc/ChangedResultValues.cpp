#include "calc/ChangedResultValues.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "calc/ResultNumberFields.h"

namespace resultline {
namespace {

// The first two values' marks among the changed fields.
constexpr unsigned kFirstTwo = ResultValueBit(1) | ResultValueBit(2);

// A changed value of a usual line in a form other than the engine's own, read in full; false
// when the field holds no finite number (the full reading of the line then says why).
[[gnu::noinline]] bool ReadOtherForm(const char* text, int v, double& value) {
    return ReadPaddedResultReal(Cut(std::string_view(text, kResultLineLength), kValueFields[v]),
                                value) &&
           std::isfinite(value);
}

// The first value of a usual line read from its text alone, with what it tells of the same
// line of the next block; false when it holds no finite number.
bool ReadFirstValue(const char* text, double& value, LineRead& known) {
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
bool ReadSecondValue(const char* text, double& value, LineRead& known) {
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

// The first two values of a usual line, one of which at least changed its text, each read
// alone: from its digits and what known says of the line before while the text around them
// stays, else in full. Both are named as changed; kUnreadable when one holds no finite number.
unsigned ReadFirstTwoAlone(const char* text, const char* previous, double* values,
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
unsigned ReadLastThree(const char* text, const char* previous, double* values) {
    unsigned changed = 0;
    const auto readFixed = [&]<int v, int kWidth, int kDecimals>() {
        static_assert(kValueFields[v].end - kValueFields[v].first == kWidth);
        if (std::memcmp(text + kValueFields[v].first, previous + kValueFields[v].first, kWidth) ==
            0)
            return true;
        changed |= ResultValueBit(v + 1);
        return ReadFixedResultReal<kWidth, kDecimals>(text + kValueFields[v].first, values[v]) ||
               ReadOtherForm(text, v, values[v]);
    };
    return readFixed.template operator()<2, 8, 3>() && readFixed.template operator()<3, 8, 2>() &&
                   readFixed.template operator()<4, 8, 2>()
               ? changed
               : kUnreadable;
}

}  // namespace

unsigned ReadChangedValues(const char* text, const char* previous, double* values,
                           LineRead& known) {
    const unsigned lastThree = ReadLastThree(text, previous, values);
    if (lastThree == kUnreadable) return kUnreadable;
    constexpr int kFirstTwoLength = kValueFields[1].end - kValueFields[0].first;
    if (std::memcmp(text + kValueFields[0].first, previous + kValueFields[0].first,
                    kFirstTwoLength) == 0)
        return lastThree;
    const unsigned firstTwo = ReadFirstTwoAlone(text, previous, values, known);
    return firstTwo == kUnreadable ? kUnreadable : lastThree | firstTwo;
}

}  // namespace resultline
