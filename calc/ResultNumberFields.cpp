#include "calc/ResultNumberFields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace {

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

}  // namespace

bool ReadResultWhole(std::string_view field, int& value) {
    return ReadWhole(field, value);
}

bool ReadResultWhole(std::string_view field, std::int64_t& value) {
    return ReadWhole(field, value);
}

bool ReadAnyResultReal(std::string_view field, double& value) {
    return ReadAnyNumber(field, value);
}

// A field of the usual width is read as a padded one from a copy; a longer one holds no number
// of the engine's forms.
bool ReadResultReal(std::string_view field, double& value) {
    constexpr std::size_t kUsualWidth = 64;
    if (field.size() > kUsualWidth) return ReadAnyNumber(field, value);
    char padded[kUsualWidth + kResultFieldPadding];
    std::memcpy(padded, field.data(), field.size());
    std::memset(padded + field.size(), ' ', kResultFieldPadding);
    return ReadPaddedResultReal(std::string_view(padded, field.size()), value);
}

namespace {

using resultfields::kLeastWidePower;
using resultfields::kMostWidePower;
using resultfields::WidePower;

// Big whole numbers as 32-bit limbs, the lowest first, wide enough for 2^600 and 10^120.
template <std::size_t kLimbs>
using Limbs = std::array<std::uint32_t, kLimbs>;

// The first 128 bits of number * 2^shift, cut.
template <std::size_t kLimbs>
constexpr WidePower FirstBits(const Limbs<kLimbs>& number, int shift) {
    int length = static_cast<int>(32 * kLimbs);
    while (length > 0 && ((number[(length - 1) / 32] >> ((length - 1) % 32)) & 1) == 0) --length;
    WidePower power{0, 0, length - 128 + shift};
    for (int b = 0; b < 128; ++b) {
        const int at = length - 1 - b;
        const std::uint64_t bit = at >= 0 ? (number[at / 32] >> (at % 32)) & 1 : 0;
        std::uint64_t& word = b < 64 ? power.high : power.low;
        word = word << 1 | bit;
    }
    return power;
}

// The negative powers from floor(2^600 / 10^n): dividing by ten again and again cuts as
// dividing once by 10^n does, and cutting its first 128 bits cuts 2^600 / 10^n once more.
constexpr auto MakeWidePowers() {
    std::array<WidePower, kMostWidePower - kLeastWidePower + 1> powers{};
    Limbs<19> down{};
    down[18] = std::uint32_t{1} << 24;
    for (int n = 0; n <= -kLeastWidePower; ++n) {
        std::uint64_t remainder = 0;
        for (std::size_t i = down.size(); n > 0 && i-- > 0;) {
            const std::uint64_t part = remainder << 32 | down[i];
            down[i] = static_cast<std::uint32_t>(part / 10);
            remainder = part % 10;
        }
        powers[static_cast<std::size_t>(-n - kLeastWidePower)] = FirstBits(down, -600);
    }
    Limbs<14> up{1};
    for (int n = 0; n <= kMostWidePower; ++n) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; n > 0 && i < up.size(); ++i) {
            const std::uint64_t part = std::uint64_t{up[i]} * 10 + carry;
            up[i] = static_cast<std::uint32_t>(part);
            carry = part >> 32;
        }
        powers[static_cast<std::size_t>(n - kLeastWidePower)] = FirstBits(up, 0);
    }
    return powers;
}

}  // namespace

namespace resultfields {

constinit const std::array<WidePower, kWidePowerCount> kWidePowers = MakeWidePowers();

// The digits, moved up to a top bit of 64, times the power's 128 bits: a product of 192 bits
// with its top bit at 191 or 190, below the true one by less than 2^64 (the digits times the
// power's cut, under one). The double's 53 bits and the round bit are the product's first 54;
// the product decides the rounding unless the bits after the round bit are all ones down to
// the last 64 (the true value may reach the halfway point) or the product is the halfway point
// itself (the true value may be above it, or on it, to be rounded to even).
bool WideDecimalInFull(std::uint64_t digits, int exponent, bool negative, double& value) {
    if (digits == 0 || exponent < kLeastWidePower || exponent > kMostWidePower) return false;
    const WidePower& power = kWidePowers[static_cast<std::size_t>(exponent - kLeastWidePower)];
    const int zeros = std::countl_zero(digits);
    const std::uint64_t moved = digits << zeros;
    using Wide = unsigned __int128;
    const Wide lowProduct = Wide{moved} * power.low;
    const Wide highProduct = Wide{moved} * power.high + (lowProduct >> 64);
    const auto top = static_cast<std::uint64_t>(highProduct >> 64);
    const auto middle = static_cast<std::uint64_t>(highProduct);
    const auto bottom = static_cast<std::uint64_t>(lowProduct);
    const int cut = 10 + static_cast<int>(top >> 63);  // bits of top after the double's 53
    const std::uint64_t half = std::uint64_t{1} << (cut - 1);
    const std::uint64_t after = top & (half - 1);
    const bool up = (top & half) != 0;
    if (up ? after == 0 && middle == 0 && bottom == 0 : after == half - 1 && middle == ~0ull)
        return false;
    std::uint64_t mantissa = (top >> cut) + (up ? 1 : 0);
    int binary = 128 + cut + power.binary - zeros;
    if (mantissa >> 53 != 0) {
        mantissa >>= 1;
        ++binary;
    }
    const int biased = binary + 1075;  // of a mantissa of 53 bits, the first implied
    if (biased < 1 || biased > 2046) return false;
    const std::uint64_t bits = (negative ? std::uint64_t{1} << 63 : 0) |
                               std::uint64_t(biased) << 52 |
                               (mantissa & ((std::uint64_t{1} << 52) - 1));
    value = std::bit_cast<double>(bits);
    return true;
}

bool ReadExponentPastExact(const char* field, std::uint64_t digits, double& value) {
    const bool negative = field[1] == '-';
    if ((!negative && field[1] != ' ') || (field[9] != '-' && field[9] != '+')) return false;
    return WideDecimal(digits, ExponentFormPower(field), negative, value) ||
           ReadAnyResultReal(std::string_view(field + (negative ? 1 : 2), negative ? 11 : 10),
                             value);
}

}  // namespace resultfields
