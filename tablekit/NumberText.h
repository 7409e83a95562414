#pragma once

namespace tablekit {

/// The most digits of a whole number a double holds exactly, and so formatNumber writes as its
/// digits.
inline constexpr int kMaxWholeDigits = 15;

/// Writes value right-aligned into width bytes with decimals, exactly as printf's "%*.*f" would;
/// '*' filled when it does not fit or is not finite.
void formatNumber(double value, int width, int decimals, char* out);

/// The text of a whole number as formatNumber writes it with no decimals: true, with the first
/// character and the count, when the length bytes hold one with blanks around it (no leading
/// zero, no "-0", at most 15 digits), so that it can be copied instead of read and formatted
/// again.
bool canonicalWholeNumber(const char* text, int length, const char*& begin, int& count);

/// Makes the text formatNumber wrote for a whole number of 0 or more with no decimals that of
/// the next number, in place, as formatNumber would write it: true when that number fits the
/// width and has at most 15 digits; else false, the text unchanged (so also for any other text).
bool nextWholeNumber(char* text, int width);

}  // namespace tablekit
