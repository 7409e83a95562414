#include "calc/ResultNumberFields.h"

#include <algorithm>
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
