#pragma once

/// Mode of FormatNumber: fixed decimals.
constexpr int kFormatFixedDecimals = 0;
/// Mode of FormatNumber: significant digits (%g rules, short exponent for 1e-9 to 1e9).
constexpr int kFormatSignificantDigits = 1;

/// Text of value with digits significant digits (mode 1) or digits decimals (mode 0); any other
/// mode gives an empty text. The text lives in one static 80-character buffer, overwritten by
/// the next call.
const char* FormatNumber(double value, int digits, int mode);
