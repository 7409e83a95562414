#include "calc/ResultNumberFields.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

using resultfields::kExactPowersOfTen;
using resultfields::kLargestExactPower;
constexpr std::uint64_t kLargestExactWhole = std::uint64_t{1} << 53;
constexpr int kMostFastDigits = 19;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The number of a field with blanks around it, one '+' allowed before it.
template <typename T>
bool ReadAnyNumber(std::string_view field, T& value) {
    field = Trim(field);
    if (field.empty()) return false;
    if (field.front() == '+') field.remove_prefix(1);
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// The field without the blanks around it.
void Strip(std::string_view field, const char*& p, const char*& end) {
    p = field.data();
    end = p + field.size();
    while (p < end && *p == ' ') ++p;
    while (end > p && end[-1] == ' ') --end;
}

// Digits from p on into number; p is left at the first other character.
template <typename T>
void ReadDigits(const char*& p, const char* end, T& number) {
    for (unsigned d; p < end && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p)
        number = static_cast<T>(number * 10 + d);
}

// The usual whole number, plain digits, read at once; anything else as ReadAnyNumber reads it.
template <typename T>
bool ReadWhole(std::string_view field, T& value) {
    const char* p;
    const char* end;
    Strip(field, p, end);
    const char* const first = p;
    std::uint64_t n = 0;  // unsigned: a long run of digits wraps, and is then read in full
    ReadDigits(p, end, n);
    if (p != end || p == first || p - first > 9) return ReadAnyNumber(field, value);
    value = static_cast<T>(n);
    return true;
}

// The usual real ([-]digits[.digits][E[+|-]digits]) from its digits and one exact multiplication
// or division, which rounds as a full conversion does when both operands are exact; anything
// else as ReadAnyNumber reads it.
bool ReadReal(std::string_view field, double& value) {
    const char* p;
    const char* end;
    Strip(field, p, end);
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;
    const char* const first = p;
    ReadDigits(p, end, mantissa);
    long digits = p - first;
    long fraction = 0;
    if (p < end && *p == '.') {
        const char* const point = ++p;
        ReadDigits(p, end, mantissa);
        fraction = p - point;
        digits += fraction;
    }
    long exponent = 0;
    bool exact = digits > 0 && digits <= kMostFastDigits;
    if (exact && p < end && (*p == 'E' || *p == 'e')) {
        ++p;
        const bool down = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        const char* const exponentDigits = p;
        ReadDigits(p, std::min(end, p + 4), exponent);
        exact = p > exponentDigits;
        if (down) exponent = -exponent;
    }
    exponent -= fraction;
    if (!exact || p != end || mantissa > kLargestExactWhole || exponent < -kLargestExactPower ||
        exponent > kLargestExactPower)
        return ReadAnyNumber(field, value);
    double v = static_cast<double>(mantissa);
    v = exponent < 0 ? v / kExactPowersOfTen[-exponent] : v * kExactPowersOfTen[exponent];
    value = negative ? -v : v;
    return true;
}

}  // namespace

bool ReadResultWhole(std::string_view field, int& value) {
    return ReadWhole(field, value);
}

bool ReadResultWhole(std::string_view field, std::int64_t& value) {
    return ReadWhole(field, value);
}

bool ReadResultReal(std::string_view field, double& value) {
    return ReadReal(field, value);
}
