#include "model/FormatNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kBufferSize = 80;
// Wide enough for any fixed-point text of a double (309 integer digits) before it is cut to
// the result buffer.
constexpr int kScratchSize = 400;
constexpr int kMaxDigits = 60;
// Inside this magnitude range an exponent loses its leading zero (1.5e-05 -> 1.5e-5).
constexpr double kShortExponentLow = 1e-9;
constexpr double kShortExponentHigh = 1e9;

char gFormatBuffer[kBufferSize];

void SignificantDigits(double value, int digits, char* text) {
    std::snprintf(text, kScratchSize, "%.*g", digits, value);
    const double magnitude = std::fabs(value);
    if (magnitude >= kShortExponentLow && magnitude <= kShortExponentHigh &&
        std::strpbrk(text, "eE") != nullptr) {
        const std::size_t length = std::strlen(text);
        text[length - 2] = text[length - 1];
        text[length - 1] = '\0';
    }
}

void FixedDecimals(double value, int digits, char* text) {
    // A fixed-point conversion of the magnitude; the sign is put back in front, so a negative
    // value that rounds to zero still reads "-0.00".
    std::snprintf(text, kScratchSize - 2, "%s%.*f", std::signbit(value) && value != 0.0 ? "-" : "",
                  digits, std::fabs(value));
    if (digits == 0 && std::isfinite(value)) std::strcat(text, ".");
}

}  // namespace

const char* FormatNumber(double value, int digits, int mode) {
    char scratch[kScratchSize] = {};
    if (digits < 0) digits = 0;
    if (digits > kMaxDigits) digits = kMaxDigits;
    if (mode == kFormatSignificantDigits) {
        SignificantDigits(value, digits, scratch);
    } else if (mode == kFormatFixedDecimals) {
        FixedDecimals(value, digits, scratch);
    }
    // Cut to the result buffer (a copy, not a format, so that no compiler reads it as a loss).
    const std::size_t length = std::min(std::strlen(scratch), std::size_t{kBufferSize - 1});
    std::memcpy(gFormatBuffer, scratch, length);
    gFormatBuffer[length] = '\0';
    return gFormatBuffer;
}
