#pragma once

#include <string>

namespace kit {

/// A range text "low..high" (either end may be missing); an empty or malformed text has no bounds.
struct NumberRange {
    bool hasLow = false;
    bool hasHigh = false;
    double low = 0.0;
    double high = 0.0;
    static NumberRange Parse(const std::string& text);
    bool Contains(double value) const;
};

/// Converts a typed text as strtod does; false when nothing (or more than blanks) is left over or
/// the number is not finite (nan, inf, beyond the range of a double).
bool ParseNumber(const std::string& text, double* value);
/// The text of a value by the number flags (digits in bits 8 to 11, exponent form with 0x20).
std::string FormatByNumberFlags(double value, int nmFlags);

}  // namespace kit
