#include "kit/NumberText.h"

#include "kit/Flags.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kit {

NumberRange NumberRange::Parse(const std::string& text) {
    NumberRange range;
    std::size_t dots = text.find("..");
    if (dots == std::string::npos) return range;
    std::string low = text.substr(0, dots);
    std::string high = text.substr(dots + 2);
    range.hasLow = ParseNumber(low, &range.low);
    range.hasHigh = ParseNumber(high, &range.high);
    return range;
}

bool NumberRange::Contains(double value) const {
    if (hasLow && value < low) return false;
    if (hasHigh && value > high) return false;
    return true;
}

bool ParseNumber(const std::string& text, double* value) {
    const char* begin = text.c_str();
    while (*begin != '\0' && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    if (*begin == '\0') return false;
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    // "nan", "inf" and a number too large for a double are no number a field can hold: NaN would
    // pass every range and infinity every open one.
    if (end == begin || !std::isfinite(v)) return false;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') return false;
    *value = v;
    return true;
}

std::string FormatByNumberFlags(double value, int nmFlags) {
    int digits = (nmFlags & NMF_DIGITS_MASK) >> 8;
    char format[16];
    if ((nmFlags & NMF_SCIENTIFIC) != 0) {
        std::snprintf(format, sizeof format, "%%.%dE", digits > 0 ? digits : 6);
    } else if (digits > 0) {
        std::snprintf(format, sizeof format, (nmFlags & NMF_GENERAL) != 0 ? "%%.%dG" : "%%#.%dG",
                      digits);
    } else {
        std::snprintf(format, sizeof format, "%%G");
    }
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    // The kept point stays where decimals follow it ("7.00"); a whole number that fills the
    // digits shows without one ("115", "1E+05").
    std::string shown = text;
    const std::size_t point = shown.find('.');
    if (point != std::string::npos &&
        (point + 1 == shown.size() || shown[point + 1] == 'E' || shown[point + 1] == 'e'))
        shown.erase(point, 1);
    return shown;
}

}  // namespace kit
