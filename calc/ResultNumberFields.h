#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

/// Bytes past the end of a field that ReadPaddedResultReal may read (and ignores).
constexpr std::size_t kResultFieldPadding = 8;

/// The whole number of a result-file field: blanks around it, one '+' or '-' before it; false
/// when the field holds anything else.
bool ReadResultWhole(std::string_view field, int& value);
bool ReadResultWhole(std::string_view field, std::int64_t& value);

/// The real number of a result-file field in any form a full conversion reads (blanks around
/// it, one '+' allowed before it); false when the field holds anything else.
bool ReadAnyResultReal(std::string_view field, double& value);

/// The real number of a result-file field (blanks around it, one '+' or '-' before it, a fraction
/// and an exponent as the engine writes them, or any other form of a decimal number): the double
/// nearest to it, as a full conversion gives it; false when the field holds anything else.
bool ReadResultReal(std::string_view field, double& value);

namespace resultfields {

// Powers of ten a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kLargestExactPower = 22;
inline constexpr int kMostDigits = 15;  ///< of a mantissa read here: below 2^53, held exactly

// Digits from p on into number (a non-digit ends them); p is left past them.
[[gnu::always_inline]] inline void ReadDigits(const char*& p, std::uint64_t& number) {
    for (unsigned d; (d = static_cast<unsigned>(*p - '0')) <= 9; ++p) number = number * 10 + d;
}

// Eight bytes of a field as one word, the first in the lowest byte: the digit arithmetic below
// relies on that order.
static_assert(std::endian::native == std::endian::little);
[[gnu::always_inline]] inline std::uint64_t Word8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline constexpr std::uint64_t kEachByte = 0x0101010101010101;
inline constexpr std::uint64_t kByteTops = 0x8080808080808080;

// The top bit of each byte that is a digit, of a word xor-ed with '0' (a digit becomes its
// value): each byte is tested whole, as no borrow passes from one byte to the next.
[[gnu::always_inline]] inline std::uint64_t DigitTops(std::uint64_t values) {
    return ~((values | kByteTops) - kEachByte * 10) & ~values & kByteTops;
}

// Eight digit values (0 to 9, one a byte, the first in the lowest) as the number they write.
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint64_t d) {
    d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FF;
    d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFF;
    return (d * 10000 + (d >> 32)) & 0xFFFFFFFF;
}

// Eight bytes of blanks, one '-' or none, digits, a point at byte kPoint and digits to the end,
// as the engine's fixed forms end: their digits as one whole number and their sign; false for
// any other bytes.
template <int kPoint>
[[gnu::always_inline]] inline bool ReadPointedWord(std::uint64_t word, std::uint64_t& digits,
                                                   bool& negative) {
    static_assert(kPoint >= 1 && kPoint <= 6);
    constexpr std::uint64_t kIntegerBytes = (std::uint64_t{1} << (8 * kPoint)) - 1;
    constexpr std::uint64_t kFractionBytes = ~kIntegerBytes << 8;
    constexpr std::uint64_t kPointByte = std::uint64_t{0xFF} << (8 * kPoint);
    const std::uint64_t values = word ^ (kEachByte * '0');
    const std::uint64_t others = kByteTops & ~DigitTops(values);  // tops of the non-digits
    // A digit, the point and only digits after it.
    if ((others & (~kIntegerBytes | kPointByte >> 8)) != (kByteTops & kPointByte) ||
        (values & kPointByte) != (std::uint64_t{'.' ^ '0'} << (8 * kPoint)))
        return false;
    // Up to the last non-digit before the point, blanks; the last may be the sign.
    std::uint64_t before = 0;
    negative = false;
    if (const std::uint64_t blanks = others & kIntegerBytes; blanks != 0) {
        const int last = 63 - std::countl_zero(blanks);
        before = (std::uint64_t{2} << last) - 1;
        const std::uint64_t unlike = (word ^ (kEachByte * ' ')) & before;
        negative = unlike == (std::uint64_t{'-' ^ ' '} << (last - 7));
        if (unlike != 0 && !negative) return false;
    }
    // The digits' values, those before the point moved up over it.
    digits = EightDigits(((values & kIntegerBytes & ~before) << 8) | (values & kFractionBytes));
    return true;
}

// The value of digits times ten to the exponent when a double holds both exactly: then the one
// multiply or divide rounds once, as a full conversion does.
[[gnu::always_inline]] inline bool ExactDecimal(std::uint64_t digits, int exponent, bool negative,
                                                double& value) {
    if (exponent < -kLargestExactPower || exponent > kLargestExactPower) return false;
    double v = static_cast<double>(digits);
    v = exponent < 0 ? v / kExactPowersOfTen[-exponent] : v * kExactPowersOfTen[exponent];
    value = negative ? -v : v;
    return true;
}

// The value of digits times ten to the exponent through a product with a power of ten held to
// 128 bits, when that product decides the rounding (as it does unless it lies within its error
// of a halfway point between two doubles) and the exponent is within the powers held; false
// otherwise, and for no digits.
bool WideDecimal(std::uint64_t digits, int exponent, bool negative, double& value);

}  // namespace resultfields

/// As ReadResultReal, with the same values, faster for the engine's fixed-width forms (blanks,
/// then [-]digits[.digits][E(+|-)digits]): inline, its digits read up to the first other byte
/// and only then checked against the field's end, so the kResultFieldPadding bytes past the
/// field's end must be readable and one of them not a digit.
[[gnu::always_inline]] inline bool ReadPaddedResultReal(std::string_view field, double& value) {
    using namespace resultfields;
    const char* p = field.data();
    const char* const end = p + field.size();
    while (p < end && *p == ' ') ++p;
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* const first = p;
    std::uint64_t mantissa = 0;
    ReadDigits(p, mantissa);
    long digits = p - first;
    long fraction = 0;
    if (*p == '.') {
        const char* const point = ++p;
        ReadDigits(p, mantissa);
        fraction = p - point;
        digits += fraction;
    }
    long exponent = 0;
    if (*p == 'E' || *p == 'e') {
        const bool down = *++p == '-';
        if (*p == '-' || *p == '+') ++p;
        const char* const exponentDigits = p;
        std::uint64_t e = 0;
        ReadDigits(p, e);
        if (p == exponentDigits || p - exponentDigits > 4) return ReadAnyResultReal(field, value);
        exponent = down ? -static_cast<long>(e) : static_cast<long>(e);
    }
    exponent -= fraction;
    if (p != end || digits == 0 || digits > kMostDigits ||
        (!ExactDecimal(mantissa, static_cast<int>(exponent), negative, value) &&
         !WideDecimal(mantissa, static_cast<int>(exponent), negative, value)))
        return ReadAnyResultReal(field, value);
    return true;
}

/// A field of kWidth bytes in the engine's fixed form with kDecimals decimals ("%*.*f"): the
/// double nearest to it, as ReadResultReal gives it; false when the field holds another form,
/// which ReadResultReal may still read.
template <int kWidth, int kDecimals>
[[gnu::always_inline]] inline bool ReadFixedResultReal(const char* field, double& value) {
    using namespace resultfields;
    static_assert(kWidth >= 8 && kWidth <= 11 && kDecimals >= 1 && kDecimals <= 6);
    // Blanks before the last eight bytes.
    if constexpr (kWidth > 8) {
        constexpr std::uint32_t kHead = (std::uint32_t{1} << (8 * (kWidth - 8))) - 1;
        std::uint32_t head;
        std::memcpy(&head, field, sizeof head);
        if ((head & kHead) != (0x20202020 & kHead)) return false;
    }
    std::uint64_t digits;
    bool negative;
    return ReadPointedWord<7 - kDecimals>(Word8(field + kWidth - 8), digits, negative) &&
           ExactDecimal(digits, -kDecimals, negative, value);
}

/// A field of 12 bytes in the engine's exponent form ("%12.4E": a blank, a blank or '-', a
/// digit, a point, four digits, "E", a sign and two digits): the double nearest to it, as
/// ReadResultReal gives it, through the full conversion only when its power of ten is not one a
/// double holds and the wide product cannot decide the rounding; false when the field holds
/// another form, which ReadResultReal may still read.
[[gnu::always_inline]] inline bool ReadExponentResultReal(const char* field, double& value) {
    using namespace resultfields;
    // Bytes 0 to 7 with the blank, sign and point put as digits, to be checked apart.
    constexpr std::uint64_t kDigitBytes = 0xFFFFFFFF00FF0000;
    const std::uint64_t word = Word8(field);
    const std::uint64_t text = word & ~kDigitBytes;
    const std::uint64_t digitsText = (word & kDigitBytes) | (kEachByte * '0' & ~kDigitBytes);
    const std::uint64_t values = digitsText - kEachByte * '0';
    const bool negative = (word >> 8 & 0xFF) == '-';
    if (text != (negative ? 0x2E002D20 : 0x2E002020) ||
        ((digitsText + kEachByte * 0x46) | values) & kByteTops)
        return false;
    std::uint32_t power;
    std::memcpy(&power, field + 8, sizeof power);
    const std::uint32_t powerValues = (power >> 16) - 0x3030;
    const std::uint32_t sign = power & 0xFFFF;
    if ((sign != ('E' | '-' << 8) && sign != ('E' | '+' << 8)) ||
        (((power >> 16) + 0x4646) | powerValues) & 0x8080)
        return false;
    const int exponent = static_cast<int>((powerValues & 0xFF) * 10 + (powerValues >> 8));
    // The digit before the point, then the four after it.
    std::uint64_t fraction = values >> 32;
    fraction = (fraction * 10 + (fraction >> 8)) & 0x00FF00FF;
    fraction = (fraction * 100 + (fraction >> 16)) & 0xFFFF;
    const std::uint64_t digits = ((values >> 16) & 0xFF) * 10000 + fraction;
    // Past the exact powers of ten, the wide product, and where it cannot decide the rounding
    // the full conversion, from the sign or the digit on.
    const int decimalExponent = (sign >> 8 == '-' ? -exponent : exponent) - 4;
    return ExactDecimal(digits, decimalExponent, negative, value) ||
           WideDecimal(digits, decimalExponent, negative, value) ||
           ReadAnyResultReal(std::string_view(field + (negative ? 1 : 2), negative ? 11 : 10),
                             value);
}
