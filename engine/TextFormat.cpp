#include "engine/TextFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Large enough for any double in fixed point with the decimals the engine writes.
constexpr std::size_t kBufferSize = 512;
constexpr int kMaxDecimals = 100;
// The quick paths round an integer of at most 15 digits, well inside the 53 bits of a double.
constexpr int kMaxQuickDecimals = 14;
constexpr double kQuickLimit = 1e15;
// A scaled value is off its exact value by at most a few units in the last place: when its
// fraction is that close to one half, the rounding is left to the exact conversion.
constexpr double kRoundingMargin = 1e-15;
constexpr int kMaxExponent = 308;

constexpr std::array<double, 23> kExactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::array<std::uint64_t, 16> kIntegerPowers = {1ULL,
                                                          10ULL,
                                                          100ULL,
                                                          1000ULL,
                                                          10000ULL,
                                                          100000ULL,
                                                          1000000ULL,
                                                          10000000ULL,
                                                          100000000ULL,
                                                          1000000000ULL,
                                                          10000000000ULL,
                                                          100000000000ULL,
                                                          1000000000000ULL,
                                                          10000000000000ULL,
                                                          100000000000000ULL,
                                                          1000000000000000ULL};

// 10^k for k = 0 to 308, each the nearest double (exact up to 10^22).
constexpr std::array<double, kMaxExponent + 1> kPowers = {
    1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,
    1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,
    1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,
    1e39,  1e40,  1e41,  1e42,  1e43,  1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,
    1e52,  1e53,  1e54,  1e55,  1e56,  1e57,  1e58,  1e59,  1e60,  1e61,  1e62,  1e63,  1e64,
    1e65,  1e66,  1e67,  1e68,  1e69,  1e70,  1e71,  1e72,  1e73,  1e74,  1e75,  1e76,  1e77,
    1e78,  1e79,  1e80,  1e81,  1e82,  1e83,  1e84,  1e85,  1e86,  1e87,  1e88,  1e89,  1e90,
    1e91,  1e92,  1e93,  1e94,  1e95,  1e96,  1e97,  1e98,  1e99,  1e100, 1e101, 1e102, 1e103,
    1e104, 1e105, 1e106, 1e107, 1e108, 1e109, 1e110, 1e111, 1e112, 1e113, 1e114, 1e115, 1e116,
    1e117, 1e118, 1e119, 1e120, 1e121, 1e122, 1e123, 1e124, 1e125, 1e126, 1e127, 1e128, 1e129,
    1e130, 1e131, 1e132, 1e133, 1e134, 1e135, 1e136, 1e137, 1e138, 1e139, 1e140, 1e141, 1e142,
    1e143, 1e144, 1e145, 1e146, 1e147, 1e148, 1e149, 1e150, 1e151, 1e152, 1e153, 1e154, 1e155,
    1e156, 1e157, 1e158, 1e159, 1e160, 1e161, 1e162, 1e163, 1e164, 1e165, 1e166, 1e167, 1e168,
    1e169, 1e170, 1e171, 1e172, 1e173, 1e174, 1e175, 1e176, 1e177, 1e178, 1e179, 1e180, 1e181,
    1e182, 1e183, 1e184, 1e185, 1e186, 1e187, 1e188, 1e189, 1e190, 1e191, 1e192, 1e193, 1e194,
    1e195, 1e196, 1e197, 1e198, 1e199, 1e200, 1e201, 1e202, 1e203, 1e204, 1e205, 1e206, 1e207,
    1e208, 1e209, 1e210, 1e211, 1e212, 1e213, 1e214, 1e215, 1e216, 1e217, 1e218, 1e219, 1e220,
    1e221, 1e222, 1e223, 1e224, 1e225, 1e226, 1e227, 1e228, 1e229, 1e230, 1e231, 1e232, 1e233,
    1e234, 1e235, 1e236, 1e237, 1e238, 1e239, 1e240, 1e241, 1e242, 1e243, 1e244, 1e245, 1e246,
    1e247, 1e248, 1e249, 1e250, 1e251, 1e252, 1e253, 1e254, 1e255, 1e256, 1e257, 1e258, 1e259,
    1e260, 1e261, 1e262, 1e263, 1e264, 1e265, 1e266, 1e267, 1e268, 1e269, 1e270, 1e271, 1e272,
    1e273, 1e274, 1e275, 1e276, 1e277, 1e278, 1e279, 1e280, 1e281, 1e282, 1e283, 1e284, 1e285,
    1e286, 1e287, 1e288, 1e289, 1e290, 1e291, 1e292, 1e293, 1e294, 1e295, 1e296, 1e297, 1e298,
    1e299, 1e300, 1e301, 1e302, 1e303, 1e304, 1e305, 1e306, 1e307, 1e308,
};

// Rounds a scaled value (0 <= s < 1e15) to the nearest integer as the exact conversion would;
// false when it lies too close to one half to tell.
bool RoundScaled(double s, std::uint64_t& q) {
    // Truncation is the floor here, and the fraction is exact.
    std::uint64_t whole = static_cast<std::uint64_t>(s);
    double fraction = s - static_cast<double>(whole);
    double off = fraction - 0.5;
    if ((off < 0.0 ? -off : off) <= kRoundingMargin * s) return false;
    q = whole + (fraction > 0.5 ? 1 : 0);
    return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Digits of q, for q up to 10^16 - 1.
int DigitCount(std::uint64_t q) {
    int n = 1;
    while (n < static_cast<int>(kIntegerPowers.size()) &&
           q >= kIntegerPowers[static_cast<std::size_t>(n)])
        ++n;
    return n;
}

// Writes the count last digits of q so that they end at end and takes them off q; returns their
// first character.
char* DigitsBefore(char* end, std::uint64_t& q, int count) {
    char* s = end;
    for (; count >= 2; count -= 2) {
        std::uint64_t pair = q % 100;
        q /= 100;
        s -= 2;
        s[0] = kDigitPairs[2 * pair];
        s[1] = kDigitPairs[2 * pair + 1];
    }
    if (count == 1) {
        *--s = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    return s;
}

// A number ready to be written: the integer q of its digits with a point before the last
// decimals of them, and for the scientific form its exponent.
struct Digits {
    std::uint64_t q = 0;
    bool negative = false;
    int decimals = 0;
    int exponent = 0;
    bool scientific = false;
    int whole = 1;  ///< digits before the point

    Digits() = default;
    Digits(std::uint64_t digits, bool minus, int places, bool withExponent, int power = 0)
        : q(digits),
          negative(minus),
          decimals(places),
          exponent(power),
          scientific(withExponent),
          whole(withExponent ? 1 : std::max(1, DigitCount(digits) - places)) {}

    int WholeDigits() const { return whole; }
    int ExponentDigits() const {
        int e = exponent < 0 ? -exponent : exponent;
        return e >= 100 ? 3 : 2;
    }
    int Length() const {
        return (negative ? 1 : 0) + WholeDigits() + (decimals > 0 ? 1 + decimals : 0) +
               (scientific ? 2 + ExponentDigits() : 0);
    }
    // Writes the number right-aligned in width; returns the end.
    char* PutRight(char* p, int width) const {
        int length = Length();
        char* end = p + std::max(width, length);
        char* s = end;
        if (scientific) {
            std::uint64_t e = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
            s = DigitsBefore(s, e, ExponentDigits());
            *--s = exponent < 0 ? '-' : '+';
            *--s = 'E';
        }
        std::uint64_t rest = q;
        if (decimals > 0) {
            s = DigitsBefore(s, rest, decimals);
            *--s = '.';
        }
        s = DigitsBefore(s, rest, WholeDigits());
        if (negative) *--s = '-';
        while (s > p) *--s = ' ';
        return end;
    }
};

bool QuickFixed(double value, int decimals, Digits& d) {
    if (decimals > kMaxQuickDecimals || !std::isfinite(value)) return false;
    double s = std::fabs(value) * kExactPowers[static_cast<std::size_t>(decimals)];
    if (!(s < kQuickLimit)) return false;
    std::uint64_t q = 0;
    if (!RoundScaled(s, q)) return false;
    d = Digits(q, std::signbit(value), decimals, false);
    return true;
}

bool QuickScientific(double value, int decimals, Digits& d) {
    if (decimals > kMaxQuickDecimals || !std::isfinite(value)) return false;
    double a = std::fabs(value);
    int exponent = 0;
    std::uint64_t q = 0;
    if (a != 0.0) {
        if (a < std::numeric_limits<double>::min()) return false;
        // The binary exponent from the bits, and from it an estimate of the decimal one (log10 2
        // is about 78913 / 2^18) that the loop below corrects.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &a, sizeof bits);
        int binary = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
        exponent = (binary * 78913) >> 18;
        const double low = kExactPowers[static_cast<std::size_t>(decimals)];
        const double high = kExactPowers[static_cast<std::size_t>(decimals) + 1];
        double s = 0.0;
        for (int tries = 0;; ++tries) {
            if (tries == 4) return false;
            int k = decimals - exponent;
            if (k > kMaxExponent || k < -kMaxExponent) return false;
            s = k >= 0 ? a * kPowers[static_cast<std::size_t>(k)]
                       : a / kPowers[static_cast<std::size_t>(-k)];
            if (s >= high) {
                ++exponent;
            } else if (s < low) {
                --exponent;
            } else {
                break;
            }
        }
        if (!RoundScaled(s, q)) return false;
        if (q == kIntegerPowers[static_cast<std::size_t>(decimals) + 1]) {
            q = kIntegerPowers[static_cast<std::size_t>(decimals)];
            ++exponent;
        }
    }
    d = Digits(q, std::signbit(value), decimals, true, exponent);
    return true;
}

char* Exact(char* p, char* end, double value, std::chars_format format, int precision, bool upper) {
    char* last = std::to_chars(p, end, value, format, precision).ptr;
    if (upper) {
        for (char* c = p; c != last; ++c)
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    return last;
}

void AppendRight(std::string& out, const char* text, std::size_t length, int width) {
    if (static_cast<int>(length) < width) out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(text, length);
}

char* PutRight(char* p, const char* text, std::size_t length, int width) {
    if (static_cast<int>(length) < width) {
        std::size_t blanks = static_cast<std::size_t>(width) - length;
        std::memset(p, ' ', blanks);
        p += blanks;
    }
    std::memcpy(p, text, length);
    return p + length;
}

int Clamped(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

char* WriteFixed(char* p, char* end, double value, int decimals) {
    Digits d;
    if (QuickFixed(value, decimals, d)) return d.PutRight(p, 0);
    return Exact(p, end, value, std::chars_format::fixed, decimals, false);
}

char* WriteScientific(char* p, char* end, double value, int decimals) {
    Digits d;
    if (QuickScientific(value, decimals, d)) return d.PutRight(p, 0);
    return Exact(p, end, value, std::chars_format::scientific, decimals, true);
}

// Fields of a width and decimals known when compiled (the result files' columns), written
// backwards straight into place once the value is known to fit. Each writes exactly Width
// characters, or nothing and returns false when the value needs the general path.
// The digit writers work on 32-bit numbers where they can: their divisions by constants are much
// cheaper.
template <class Unsigned>
inline void PairBefore(char*& s, Unsigned& q) {
    const Unsigned next = q / 100;
    const Unsigned pair = q - next * 100;
    q = next;
    s -= 2;
    std::memcpy(s, kDigitPairs + 2 * pair, 2);
}

template <class Unsigned>
inline void DigitBefore(char*& s, Unsigned& q) {
    const Unsigned next = q / 10;
    *--s = static_cast<char>('0' + (q - next * 10));
    q = next;
}

// The digits of q, at least one, ending at s; returns the first.
template <class Unsigned>
inline char* WholeBefore(char* s, Unsigned q) {
    while (q >= 100) PairBefore(s, q);
    if (q >= 10) {
        PairBefore(s, q);
    } else {
        DigitBefore(s, q);
    }
    return s;
}

constexpr char kBlanks[] = "                                ";

// Fills the field with blanks before its characters are written over them (a copy of a size known
// when compiled, which needs no call).
template <int Width>
inline void Blank(char* p) {
    static_assert(Width < static_cast<int>(sizeof kBlanks));
    std::memcpy(p, kBlanks, Width);
}

template <int Width, int Decimals>
bool QuickFixedField(double value, char* p) {
    static_assert(Width < static_cast<int>(kIntegerPowers.size()) && Decimals < Width &&
                  Decimals <= 9);
    if (!std::isfinite(value)) return false;
    double s = std::fabs(value) * kExactPowers[Decimals];
    if (!(s < kQuickLimit)) return false;
    std::uint64_t q = 0;
    if (!RoundScaled(s, q)) return false;
    const bool negative = std::signbit(value);
    // The digits that fit: the width less the sign and the point.
    const int room = Width - (negative ? 1 : 0) - (Decimals > 0 ? 1 : 0);
    if (room <= Decimals || q >= kIntegerPowers[static_cast<std::size_t>(room)]) return false;
    Blank<Width>(p);
    char* c = p + Width;
    const std::uint64_t whole = q / kIntegerPowers[Decimals];
    std::uint32_t fraction = static_cast<std::uint32_t>(q - whole * kIntegerPowers[Decimals]);
    for (int k = 0; k < Decimals / 2; ++k) PairBefore(c, fraction);
    if (Decimals % 2 == 1) DigitBefore(c, fraction);
    if (Decimals > 0) *--c = '.';
    c = whole <= 0xFFFFFFFFu ? WholeBefore(c, static_cast<std::uint32_t>(whole))
                             : WholeBefore(c, whole);
    if (negative) *--c = '-';
    return true;
}

// The digits q (Decimals + 1 of them) and the decimal exponent of a finite, normal or zero value
// in the scientific form; false when it lies too close to a tie to round here.
template <int Decimals>
bool ScaledScientific(double value, std::uint64_t& q, int& exponent) {
    static_assert(Decimals + 1 < static_cast<int>(kExactPowers.size()));
    const double a = std::fabs(value);
    q = 0;
    exponent = 0;
    if (a == 0.0) return true;
    if (!(a >= std::numeric_limits<double>::min()) || !std::isfinite(a)) return false;
    // The decimal exponent from the binary one (log10 2 is about 78913 / 2^18): it is off by one
    // at most, either way.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const int binary = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    exponent = (binary * 78913) >> 18;
    auto scaled = [a](int k) {
        return k >= 0 ? a * kPowers[static_cast<std::size_t>(k)]
                      : a / kPowers[static_cast<std::size_t>(-k)];
    };
    int k = Decimals - exponent;
    if (k > kMaxExponent || k < -kMaxExponent + 1) return false;
    double s = scaled(k);
    if (s >= kExactPowers[Decimals + 1]) {
        ++exponent;
        s = scaled(--k);
    } else if (s < kExactPowers[Decimals]) {
        if (k == kMaxExponent) return false;
        --exponent;
        s = scaled(++k);
    }
    if (!RoundScaled(s, q)) return false;
    if (q == kIntegerPowers[Decimals + 1]) {
        q = kIntegerPowers[Decimals];
        ++exponent;
    }
    return true;
}

template <int Width, int Decimals>
bool QuickScientificField(double value, char* p) {
    std::uint64_t q = 0;
    int exponent = 0;
    if (!ScaledScientific<Decimals>(value, q, exponent)) return false;
    const bool negative = std::signbit(value);
    std::uint32_t e = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
    const int length =
        (negative ? 1 : 0) + 1 + (Decimals > 0 ? 1 + Decimals : 0) + 2 + (e >= 100 ? 3 : 2);
    if (length > Width) return false;
    Blank<Width>(p);
    char* c = p + Width;
    if (e >= 100) DigitBefore(c, e);
    PairBefore(c, e);
    *--c = exponent < 0 ? '-' : '+';
    *--c = 'E';
    static_assert(Decimals <= 8);
    std::uint32_t digits = static_cast<std::uint32_t>(q);
    for (int k = 0; k < Decimals / 2; ++k) PairBefore(c, digits);
    if (Decimals % 2 == 1) DigitBefore(c, digits);
    if (Decimals > 0) *--c = '.';
    DigitBefore(c, digits);
    if (negative) *--c = '-';
    return true;
}

template <int Width>
bool QuickIntegerField(long long value, char* p) {
    static_assert(Width <= 9);  // the value fits 32 bits
    if (value < 0 || static_cast<std::uint64_t>(value) >= kIntegerPowers[Width]) return false;
    Blank<Width>(p);
    WholeBefore(p + Width, static_cast<std::uint32_t>(value));
    return true;
}

}  // namespace

char* PutInteger(char* p, long long value, int width) {
    if (width == 1 && QuickIntegerField<1>(value, p)) return p + 1;
    if (width == 4 && QuickIntegerField<4>(value, p)) return p + 4;
    if (width == 8 && QuickIntegerField<8>(value, p)) return p + 8;
    if (value >= 0 && value < static_cast<long long>(kQuickLimit)) {
        return Digits(static_cast<std::uint64_t>(value), false, 0, false).PutRight(p, width);
    }
    char text[24];
    char* last = std::to_chars(text, text + sizeof text, value).ptr;
    return PutRight(p, text, static_cast<std::size_t>(last - text), width);
}

namespace {

// The general paths, apart from the quick ones so that those stay light calls.
[[gnu::noinline]] char* PutScientificGeneral(char* p, double value, int width, int decimals) {
    Digits d;
    if (QuickScientific(value, Clamped(decimals), d)) return d.PutRight(p, width);
    char text[kBufferSize];
    char* last = WriteScientific(text, text + sizeof text, value, Clamped(decimals));
    return PutRight(p, text, static_cast<std::size_t>(last - text), width);
}

[[gnu::noinline]] char* PutFittedGeneral(char* p, double value, int width, int decimals,
                                         double replacement) {
    char text[kBufferSize];
    if (std::isfinite(value)) {
        Digits quick;
        for (int d = Clamped(decimals); d >= 0; --d) {
            if (QuickFixed(value, d, quick)) {
                if (quick.Length() <= width) return quick.PutRight(p, width);
                continue;
            }
            char* last = WriteFixed(text, text + sizeof text, value, d);
            std::size_t length = static_cast<std::size_t>(last - text);
            if (static_cast<int>(length) <= width) return PutRight(p, text, length, width);
        }
    }
    char* last = WriteFixed(text, text + sizeof text, replacement, 0);
    return PutRight(p, text, static_cast<std::size_t>(last - text), width);
}

}  // namespace

char* PutScientific(char* p, double value, int width, int decimals) {
    if (width == 12 && decimals == 4 && QuickScientificField<12, 4>(value, p)) return p + 12;
    return PutScientificGeneral(p, value, width, decimals);
}

char* PutFitted(char* p, double value, int width, int decimals, double replacement) {
    if (width == 11 && decimals == 4 && QuickFixedField<11, 4>(value, p)) return p + 11;
    if (width == 8 && decimals == 3 && QuickFixedField<8, 3>(value, p)) return p + 8;
    if (width == 8 && decimals == 2 && QuickFixedField<8, 2>(value, p)) return p + 8;
    return PutFittedGeneral(p, value, width, decimals, replacement);
}

char* PutPadded(char* p, std::string_view text, int width) {
    std::size_t room = static_cast<std::size_t>(std::max(width, 0));
    std::size_t size = std::min(text.size(), room);
    // Names are short: a loop beats a call to the library's copy.
    for (std::size_t k = 0; k < size; ++k) p[k] = text[k];
    for (std::size_t k = size; k < room; ++k) p[k] = ' ';
    return p + room;
}

namespace {

// A field written by a quick path, blanks and all, appended without its leading blanks (then
// right-aligned in width).
void AppendField(std::string& out, const char* field, std::size_t size, int width) {
    std::size_t first = 0;
    while (first < size && field[first] == ' ') ++first;
    AppendRight(out, field + first, size - first, width);
}

// The fields of the run log's numbers: wide enough for every value the quick paths take.
constexpr int kQuickFixedWidth = 15;
constexpr int kQuickScientificWidth = 12;

}  // namespace

void AppendFixed(std::string& out, double value, int width, int decimals) {
    char text[kBufferSize];
    if (decimals == 4 && QuickFixedField<kQuickFixedWidth, 4>(value, text))
        return AppendField(out, text, kQuickFixedWidth, width);
    char* last = WriteFixed(text, text + sizeof text, value, Clamped(decimals));
    AppendRight(out, text, static_cast<std::size_t>(last - text), width);
}

void AppendScientific(std::string& out, double value, int width, int decimals) {
    char text[kBufferSize];
    if (decimals == 4 && QuickScientificField<kQuickScientificWidth, 4>(value, text))
        return AppendField(out, text, kQuickScientificWidth, width);
    char* last = WriteScientific(text, text + sizeof text, value, Clamped(decimals));
    AppendRight(out, text, static_cast<std::size_t>(last - text), width);
}

void AppendGeneral(std::string& out, double value, int precision) {
    char text[kBufferSize];
    // As the library does, a precision of 0 counts as 1.
    char* last = Exact(text, text + sizeof text, value, std::chars_format::general,
                       std::clamp(precision, 1, kMaxDecimals), true);
    out.append(text, static_cast<std::size_t>(last - text));
}

void AppendInteger(std::string& out, long long value, int width) {
    char text[24];
    char* last = std::to_chars(text, text + sizeof text, value).ptr;
    AppendRight(out, text, static_cast<std::size_t>(last - text), width);
}

void AppendPadded(std::string& out, std::string_view text, int width) {
    std::size_t room = static_cast<std::size_t>(std::max(width, 0));
    std::size_t size = std::min(text.size(), room);
    out.append(text.data(), size);
    out.append(room - size, ' ');
}

void AppendFitted(std::string& out, double value, int width, int decimals, double replacement) {
    char text[kBufferSize];
    char* last = PutFitted(text, value, std::min(width, 64), decimals, replacement);
    out.append(text, static_cast<std::size_t>(last - text));
}

std::string Scientific(double value, int decimals) {
    std::string text;
    AppendScientific(text, value, 0, decimals);
    return text;
}

std::string Fixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, 0, decimals);
    return text;
}

}  // namespace engine
