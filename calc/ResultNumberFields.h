#pragma once

#include <cstddef>
#include <cstdint>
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
    if (p != end || digits == 0 || digits > kMostDigits || exponent < -kLargestExactPower ||
        exponent > kLargestExactPower)
        return ReadAnyResultReal(field, value);
    double v = static_cast<double>(mantissa);
    v = exponent < 0 ? v / kExactPowersOfTen[-exponent] : v * kExactPowersOfTen[exponent];
    value = negative ? -v : v;
    return true;
}
