#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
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

// Eight digit values (0 to 9, one a byte, the first in the lowest) as the number they write:
// each multiply puts every group, times its weight, beside the next group (pairs, then fours,
// then the eight), none of the sums reaching the group above. The last weight may be other than
// 10000, for digits with a zero in their middle that is not one of them.
template <std::uint64_t kFoursWeight = 10000>
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint64_t d) {
    d = (d * (10 << 8 | 1)) >> 8 & 0x00FF00FF00FF00FF;
    d = (d * (100 << 16 | 1)) >> 16 & 0x0000FFFF0000FFFF;
    return (d * (kFoursWeight << 32 | 1)) >> 32;
}

// Eight digit values with a zero for a point at byte kPoint as the number the digits write
// without it. A point at byte 3 or 4 falls in the second pair or at the start of the second
// four: the first four then write ten times the digits before the point, or the second four
// the three after it, and a last weight of 1000 joins them; elsewhere the digits before the
// point move up over it.
template <int kPoint>
[[gnu::always_inline]] inline std::uint64_t PointedDigits(std::uint64_t values) {
    if constexpr (kPoint == 3 || kPoint == 4) {
        return EightDigits<1000>(values);
    } else {
        constexpr std::uint64_t kIntegerBytes = (std::uint64_t{1} << (8 * kPoint)) - 1;
        const std::uint64_t integer = values & kIntegerBytes;
        return EightDigits((values ^ integer) | integer << 8);
    }
}

// The top bits of the bytes of values that are above their bytes of limits, 0 when none is:
// each byte is tested whole, as no carry passes from one byte to the next unless a byte has its
// top bit set, which is then above its limit anyway.
template <std::uint64_t kLimits>
[[gnu::always_inline]] inline std::uint64_t BytesAbove(std::uint64_t values) {
    return ((values + (kByteTops - kEachByte - kLimits)) | values) & kByteTops;
}

// Eight bytes of blanks, one '-' or none, digits (none only after a '-', read as a full
// conversion reads it), a point at byte kPoint and digits to the end, as the engine's fixed
// forms end: their digits as one whole number and their sign; false for any other bytes.
template <int kPoint>
[[gnu::always_inline]] inline bool ReadPointedWord(std::uint64_t word, std::uint64_t& digits,
                                                   bool& negative) {
    static_assert(kPoint >= 1 && kPoint <= 6);
    constexpr std::uint64_t kPointByte = std::uint64_t{0xFF} << (8 * kPoint);
    // The form's bytes: a digit is then its value and the point zero.
    constexpr std::uint64_t kForm = kEachByte * '0' ^ (kPointByte & kEachByte * ('.' ^ '0'));
    constexpr std::uint64_t kLimits = (kEachByte * 9) & ~kPointByte;
    // The first byte that is not a blank, at most the last before the point; the blanks before
    // it, and a '-' there, are cleared (a blank there is not, and fails as any byte but a digit).
    constexpr std::uint64_t kLastBeforePoint = std::uint64_t{1} << (8 * (kPoint - 1));
    const int first = std::countr_zero((word ^ kEachByte * ' ') | kLastBeforePoint) & 56;
    negative = (word >> first & 0xFF) == '-';
    const std::uint64_t values = (word ^ kForm) & ~std::uint64_t{0} << (first + (negative ? 8 : 0));
    if (BytesAbove<kLimits>(values) != 0) return false;
    digits = PointedDigits<kPoint>(values);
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

// A power of ten as its first 128 bits, cut (not rounded), and the power of two they stand at:
// 10^q lies in [m, m + 1) * 2^binary, m = high * 2^64 + low, with the top bit of high set.
struct WidePower {
    std::uint64_t high;
    std::uint64_t low;
    int binary;
};

// The powers held: those of the engine's exponent form (two exponent digits, four decimals)
// with room on both sides.
inline constexpr int kLeastWidePower = -120;
inline constexpr int kMostWidePower = 120;
inline constexpr std::size_t kWidePowerCount = kMostWidePower - kLeastWidePower + 1;
extern const std::array<WidePower, kWidePowerCount> kWidePowers;

// WideDecimal through the product with all 128 bits of the power.
bool WideDecimalInFull(std::uint64_t digits, int exponent, bool negative, double& value);

// digits times the power of ten whose first 64 bits are high, which stand at 2^binary, with the
// sign bit sign, from the product with those 64 bits alone, inline; false for no digits and
// where that product leaves the rounding to the rest of the power: the rest adds less than one
// to the product's upper 64 bits, which changes neither the double's bits nor the round bit,
// nor brings the product to a halfway point or within its error of one, while the bits after
// the round bit are neither all zeros nor all ones.
[[gnu::always_inline]] inline bool WideProductByHead(std::uint64_t digits, std::uint64_t high,
                                                     int binary, std::uint64_t sign,
                                                     double& value) {
    if (digits == 0) return false;
    const int zeros = std::countl_zero(digits);
    using Wide = unsigned __int128;
    const auto top = static_cast<std::uint64_t>((Wide{digits << zeros} * high) >> 64);
    const int cut = 10 + static_cast<int>(top >> 63);  // bits of top after the double's 53
    const std::uint64_t half = std::uint64_t{1} << (cut - 1);
    const std::uint64_t after = top & (half - 1);
    if (after == 0 || after == half - 1) return false;
    std::uint64_t mantissa = (top >> cut) + ((top & half) != 0 ? 1 : 0);
    // Of a mantissa of 53 bits, the first implied.
    int biased = 128 + 1075 + cut + binary - zeros;
    if (mantissa >> 53 != 0) {
        mantissa >>= 1;
        ++biased;
    }
    if (biased < 1 || biased > 2046) return false;
    value = std::bit_cast<double>(sign | std::uint64_t(biased) << 52 |
                                  (mantissa & ((std::uint64_t{1} << 52) - 1)));
    return true;
}

// WideDecimal from the product with the power's first 64 bits alone (WideProductByHead).
[[gnu::always_inline]] inline bool WideDecimalByHead(std::uint64_t digits, int exponent,
                                                     bool negative, double& value) {
    if (exponent < kLeastWidePower || exponent > kMostWidePower) return false;
    const WidePower& power = kWidePowers[static_cast<std::size_t>(exponent - kLeastWidePower)];
    return WideProductByHead(digits, power.high, power.binary,
                             negative ? std::uint64_t{1} << 63 : 0, value);
}

// The value of digits times ten to the exponent through a product with a power of ten held to
// 128 bits, when that product decides the rounding (as it does unless it lies within its error
// of a halfway point between two doubles) and the exponent is within the powers held; false
// otherwise, and for no digits. Mostly the power's first 64 bits decide it.
[[gnu::always_inline]] inline bool WideDecimal(std::uint64_t digits, int exponent, bool negative,
                                               double& value) {
    return WideDecimalByHead(digits, exponent, negative, value) ||
           WideDecimalInFull(digits, exponent, negative, value);
}

// The exponent form's mantissa, as its five digits, times the factor then over the divisor of
// its power's sign (its byte xor '+': 0 for '+', 6 for '-') and two digits: one of them is 1
// and the other a power of ten a double holds, so the value is rounded once; NaN for the other
// signs and where no such power does.
struct ExactScale {
    double times;
    double over;
};
inline constexpr int kExponents = 100;
inline constexpr auto kExactScales = [] {
    std::array<ExactScale, 8 * kExponents> scales{};
    for (int sign = 0; sign < 8; ++sign)
        for (int e = 0; e < kExponents; ++e) {
            const int exponent = (sign == 0 ? e : -e) - 4;
            ExactScale& scale = scales[static_cast<std::size_t>(sign * kExponents + e)];
            scale = {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::quiet_NaN()};
            if ((sign == 0 || sign == ('-' ^ '+')) && exponent >= -kLargestExactPower &&
                exponent <= kLargestExactPower)
                scale = exponent < 0 ? ExactScale{1.0, kExactPowersOfTen[-exponent]}
                                     : ExactScale{kExactPowersOfTen[exponent], 1.0};
        }
    return scales;
}();
// The mantissa's sign by its byte xor ' ': 1 for a blank, -1 for '-', NaN for the bytes
// between.
inline constexpr auto kMantissaSigns = [] {
    std::array<double, ('-' ^ ' ') + 1> signs{};
    for (double& sign : signs) sign = std::numeric_limits<double>::quiet_NaN();
    signs[0] = 1.0;
    signs['-' ^ ' '] = -1.0;
    return signs;
}();

// The power of ten of the exponent form's mantissa digits: its exponent, with the sign at byte
// 9 ('-' or else '+'), less its four decimals.
[[gnu::always_inline]] inline int ExponentFormPower(const char* field) {
    const int exponent = (field[10] - '0') * 10 + (field[11] - '0');
    return (field[9] == '-' ? -exponent : exponent) - 4;
}

// ReadExponentResultReal's field whose signs are not those of the form, or whose power of ten
// is not one a double holds, its digits read: through the wide product, and where that cannot
// decide the rounding the full conversion; false for signs not of the form.
bool ReadExponentPastExact(const char* field, std::uint64_t digits, double& value);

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

/// A field of kWidth bytes in the engine's fixed form with kDecimals decimals ("%*.*f"): its
/// digits as one whole number and its sign; false when the field holds another form, which
/// ReadResultReal may still read.
template <int kWidth, int kDecimals>
[[gnu::always_inline]] inline bool ReadFixedDigits(const char* field, std::uint64_t& digits,
                                                   bool& negative) {
    using namespace resultfields;
    static_assert(kWidth >= 8 && kWidth <= 11 && kDecimals >= 1 && kDecimals <= 6);
    // Blanks before the last eight bytes.
    if constexpr (kWidth > 8) {
        constexpr std::uint32_t kHead = (std::uint32_t{1} << (8 * (kWidth - 8))) - 1;
        std::uint32_t head;
        std::memcpy(&head, field, sizeof head);
        if ((head & kHead) != (0x20202020 & kHead)) return false;
    }
    return ReadPointedWord<7 - kDecimals>(Word8(field + kWidth - 8), digits, negative);
}

/// The divisor of a fixed form's whole number of digits: the one divide rounds once, as a full
/// conversion does, and the sign with the divisor keeps a negative zero.
template <int kDecimals>
[[gnu::always_inline]] inline double FixedDivisor(bool negative) {
    using resultfields::kExactPowersOfTen;
    static constexpr double kDivisors[2] = {kExactPowersOfTen[kDecimals],
                                            -kExactPowersOfTen[kDecimals]};
    return kDivisors[negative ? 1 : 0];
}

/// A field of kWidth bytes in the engine's fixed form with kDecimals decimals ("%*.*f"): the
/// double nearest to it, as ReadResultReal gives it; false when the field holds another form,
/// which ReadResultReal may still read.
template <int kWidth, int kDecimals>
[[gnu::always_inline]] inline bool ReadFixedResultReal(const char* field, double& value) {
    std::uint64_t digits;
    bool negative;
    if (!ReadFixedDigits<kWidth, kDecimals>(field, digits, negative)) return false;
    value = static_cast<double>(digits) / FixedDivisor<kDecimals>(negative);
    return true;
}

/// The last eight bytes of a fixed form's field with kDecimals decimals whose first bytes, up
/// to the last before the digit before the point, are taken as they stand (or the exponent
/// form's first eight, with four decimals): the digits from that digit on as one whole number;
/// false when one of them is not a digit or the point not one.
template <int kDecimals>
[[gnu::always_inline]] inline bool ReadFixedTail(std::uint64_t word, std::uint64_t& digits) {
    using namespace resultfields;
    constexpr int kPoint = 7 - kDecimals;
    constexpr std::uint64_t kPointByte = std::uint64_t{0xFF} << (8 * kPoint);
    constexpr std::uint64_t kForm = kEachByte * '0' ^ (kPointByte & kEachByte * ('.' ^ '0'));
    constexpr std::uint64_t kTail = ~std::uint64_t{0} << (8 * (kPoint - 1));
    constexpr std::uint64_t kLimits = kEachByte * 9 & kTail & ~kPointByte;
    const std::uint64_t values = (word ^ kForm) & kTail;
    if (BytesAbove<kLimits>(values) != 0) return false;
    if constexpr (kDecimals == 4) {
        // One digit and four decimals, the decimals joined in the upper half alone, where the
        // multiplies of two steps need no mask past the first.
        auto decimals = static_cast<std::uint32_t>(values >> 32);
        decimals = (decimals * (10 << 8 | 1)) >> 8 & 0x00FF00FF;
        decimals = (decimals * (100 << 16 | 1)) >> 16;
        digits = (values >> 16 & 0xFF) * 10000 + decimals;
    } else {
        digits = PointedDigits<kPoint>(values);
    }
    return true;
}

/// A field of 12 bytes in the engine's exponent form ("%12.4E": a blank, a blank or '-', a
/// digit, a point, four digits, "E", a sign and two digits): the double nearest to it, as
/// ReadResultReal gives it, through the full conversion only when its power of ten is not one a
/// double holds and the wide product cannot decide the rounding; false when the field holds
/// another form, which ReadResultReal may still read. scale is then the mantissa's digits'
/// factor, with the sign, and divisor that gave the value, or NaN for the wide product or the
/// full conversion.
[[gnu::always_inline]] inline bool ReadExponentResultReal(const char* field, double& value,
                                                          resultfields::ExactScale& scale) {
    using namespace resultfields;
    // The form's bytes, with a blank for the value's sign and '+' for the power's: a digit is
    // then its value, every other byte zero, and a sign 0 (a blank, '+') or 13 and 6 ('-').
    constexpr std::uint64_t kForm = 0x303030302E302020;  // "  0.0000", the first in the lowest
    constexpr std::uint64_t kLimits = 0x0909090900090D00;
    constexpr std::uint64_t kPowerForm = 0x30302B45;  // "E+00"
    constexpr std::uint64_t kPowerLimits = 0x09090700;
    const std::uint64_t values = Word8(field) ^ kForm;
    std::uint32_t power;
    std::memcpy(&power, field + 8, sizeof power);
    const std::uint64_t powerValues = power ^ kPowerForm;
    if ((BytesAbove<kLimits>(values) | BytesAbove<kPowerLimits>(powerValues)) != 0) return false;
    // The signs, from their tables, tell the bytes between their limits that are none by a NaN.
    const std::uint64_t digits = PointedDigits<3>(values & ~std::uint64_t{0xFF00});
    const auto exponent = static_cast<std::uint32_t>(powerValues * 0xA01) >> 24;
    scale = kExactScales[(powerValues >> 8 & 0xFF) * kExponents + exponent];
    scale.times *= kMantissaSigns[values >> 8 & 0xFF];
    const double v = static_cast<double>(digits) * scale.times / scale.over;
    if (v != v) return ReadExponentPastExact(field, digits, value);
    value = v;
    return true;
}

/// As ReadExponentResultReal, without the scale.
[[gnu::always_inline]] inline bool ReadExponentResultReal(const char* field, double& value) {
    resultfields::ExactScale scale;
    return ReadExponentResultReal(field, value, scale);
}
