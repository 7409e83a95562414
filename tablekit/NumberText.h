#pragma once

namespace tablekit {

/// Writes value right-aligned into width bytes with decimals, exactly as printf's "%*.*f" would;
/// '*' filled when it does not fit or is not finite.
void formatNumber(double value, int width, int decimals, char* out);

/// The text of a whole number as formatNumber writes it with no decimals: true, with the first
/// character and the count, when the length bytes hold one with blanks around it (no leading
/// zero, no "-0", at most 15 digits), so that it can be copied instead of read and formatted
/// again.
bool canonicalWholeNumber(const char* text, int length, const char*& begin, int& count);

}  // namespace tablekit
