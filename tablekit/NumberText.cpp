#include "tablekit/NumberText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tablekit {
namespace {

constexpr int kFastDecimals = 3;  // 10^3 times a 53-bit significand still fits 64 bits
constexpr std::uint64_t kDecimalScale[kFastDecimals + 1] = {1, 10, 100, 1000};
constexpr std::uint64_t kLargestFast = 1000000000000000000ULL;  // 10^18
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
constexpr double kLargestExactWhole = 9007199254740992.0;  // 2^53
constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentBias = 1075;  // bias 1023 plus the 52 fraction bits

// |value| * 10^decimals rounded to the nearest whole number, ties to even, from the exact binary
// value (as printf rounds); false when it is not finite or too large for the fast way.
bool scaledWhole(double value, int decimals, std::uint64_t& whole) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int exponentField = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF);
    if (exponentField == 0x7FF) return false;
    std::uint64_t significand = bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1);
    if (exponentField != 0) significand |= std::uint64_t{1} << kDoubleFractionBits;
    const int exponent = (exponentField != 0 ? exponentField : 1) - kDoubleExponentBias;
    const std::uint64_t scaled = significand * kDecimalScale[decimals];  // exact: below 2^63
    if (exponent >= 0) {
        if (exponent >= 64 || (scaled >> (63 - exponent)) != 0) return false;
        whole = scaled << exponent;
        return whole < kLargestFast;
    }
    const int shift = -exponent;
    if (shift >= 64) {
        whole = 0;  // below 2^63 * 2^-64: less than a half
        return true;
    }
    whole = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    return whole < kLargestFast;
}

// Right-aligns the sign and the digits of whole with a point before its last decimals digits,
// made in a blank frame so that one copy writes the field.
void writeFixed(bool negative, std::uint64_t whole, int width, int decimals, char* out) {
    constexpr int kFrame = 32;
    char frame[kFrame];
    std::memset(frame, ' ', sizeof frame);
    char* const end = frame + kFrame;
    char* p = end;
    int produced = 0;
    if (decimals == 0) {
        for (; whole >= 100; whole /= 100) {
            p -= 2;
            std::memcpy(p, kDigitPairs + 2 * (whole % 100), 2);
        }
        if (whole >= 10) {
            p -= 2;
            std::memcpy(p, kDigitPairs + 2 * whole, 2);
        } else {
            *--p = static_cast<char>('0' + whole);
        }
    } else {
        do {
            *--p = static_cast<char>('0' + whole % 10);
            whole /= 10;
            if (++produced == decimals) *--p = '.';
        } while (whole != 0 || produced <= decimals);
    }
    if (negative) *--p = '-';
    const int needed = static_cast<int>(end - p);
    if (needed > width) {
        std::memset(out, '*', static_cast<std::size_t>(width));
    } else if (width <= kFrame) {
        std::memcpy(out, end - width, static_cast<std::size_t>(width));
    } else {
        std::memset(out, ' ', static_cast<std::size_t>(width - needed));
        std::memcpy(out + (width - needed), p, static_cast<std::size_t>(needed));
    }
}

}  // namespace

void formatNumber(double value, int width, int decimals, char* out) {
    // Whole numbers, the usual counts and keys, as they are.
    if (decimals == 0 && value > -kLargestExactWhole && value < kLargestExactWhole) {
        const auto n = static_cast<std::int64_t>(value);
        if (static_cast<double>(n) == value) {
            const bool negative = n < 0 || (n == 0 && std::signbit(value));
            writeFixed(negative, static_cast<std::uint64_t>(n < 0 ? -n : n), width, 0, out);
            return;
        }
    }
    std::uint64_t whole = 0;
    if (decimals >= 0 && decimals <= kFastDecimals && scaledWhole(value, decimals, whole)) {
        writeFixed(std::signbit(value), whole, width, decimals, out);
        return;
    }
    char buffer[400];
    int n = std::isfinite(value) && std::fabs(value) < 1e300
                ? std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value)
                : -1;
    if (n < 0 || n > width)
        std::memset(out, '*', static_cast<std::size_t>(width));
    else
        std::memcpy(out, buffer, static_cast<std::size_t>(width));
}

bool nextWholeNumber(char* text, int width) {
    // The last digit that is not a 9 takes one more, the nines after it become zeros; past a
    // blank a 1 begins the number one digit longer.
    int at = width - 1;
    while (at >= 0 && text[at] == '9') --at;
    if (at < 0) return false;
    const char last = text[at];
    const bool longer = last == ' ';
    if (longer ? at == width - 1 : static_cast<unsigned>(last - '0') > 8) return false;
    int first = longer ? at + 1 : at;
    while (first > 0 && static_cast<unsigned>(text[first - 1] - '0') <= 9) --first;
    if ((first > 0 && text[first - 1] != ' ') || width - first + (longer ? 1 : 0) > kMaxWholeDigits)
        return false;
    if (!longer && text[first] == '0' && first < width - 1) return false;  // a leading zero
    text[at] = longer ? '1' : static_cast<char>(last + 1);
    for (int j = at + 1; j < width; ++j) text[j] = '0';
    return true;
}

bool canonicalWholeNumber(const char* text, int length, const char*& begin, int& count) {
    // Numbers stand right-aligned: the leading blanks are skipped eight at a time.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    int b = 0;
    while (std::endian::native == std::endian::little && b + 8 <= length) {
        std::uint64_t word;
        std::memcpy(&word, text + b, sizeof word);
        if (word != kBlanks) {
            b += std::countr_zero(word ^ kBlanks) / 8;
            break;
        }
        b += 8;
    }
    int e = length;
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    const int sign = b < e && text[b] == '-' ? 1 : 0;
    const int digits = e - b - sign;
    if (digits < 1 || digits > kMaxWholeDigits) return false;
    const char* first = text + b + sign;
    if (first[0] == '0' && (digits > 1 || sign == 1)) return false;
    for (int i = 0; i < digits; ++i)
        if (static_cast<unsigned>(first[i] - '0') > 9) return false;
    begin = text + b;
    count = e - b;
    return true;
}

}  // namespace tablekit
