#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The engine's own number formatting: each function appends to a text exactly what the C library's
// formatted output writes for the conversion named, in the "C" locale, without going through it.
// Non-finite values are written as the library writes them ("inf", "nan"); the result files never
// hand one over.

/// "%*.*f": fixed point, right-aligned in width.
void AppendFixed(std::string& out, double value, int width, int decimals);
/// "%*.*E": one digit, the decimals and an exponent of at least two digits, right-aligned in width.
void AppendScientific(std::string& out, double value, int width, int decimals);
/// "%.*G": the shorter of the two forms, trailing zeros removed.
void AppendGeneral(std::string& out, double value, int precision);
/// "%*d" (and "%*u", "%*zu"): right-aligned in width.
void AppendInteger(std::string& out, long long value, int width = 0);
/// "%-*.*s": at most width characters, padded with blanks to width.
void AppendPadded(std::string& out, std::string_view text, int width);

/// "%*.*f" with the most decimals (up to decimals) that fit in width; the value replacement
/// (written with no decimals) when not even the integer part fits or the value is not finite.
void AppendFitted(std::string& out, double value, int width, int decimals, double replacement);

// The same into a character array with room for the field: width characters, at least 32 for a
// number. Each returns the end of what it wrote.
char* PutInteger(char* p, long long value, int width);
char* PutScientific(char* p, double value, int width, int decimals);
char* PutFitted(char* p, double value, int width, int decimals, double replacement);
char* PutPadded(char* p, std::string_view text, int width);

/// The value as "%.*E" would write it, as a new text.
std::string Scientific(double value, int decimals);
/// The value as "%.*f" would write it, as a new text.
std::string Fixed(double value, int decimals);

}  // namespace engine
