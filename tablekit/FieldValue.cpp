#include "tablekit/FieldValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tablekit/DbfFile.h"
#include "tablekit/NumberText.h"

namespace tablekit {
namespace {

// Strips spaces and NUL bytes from both ends: " 12 " gives "12".
std::string trimmed(const char* p, int length) {
    int b = 0, e = length;
    while (b < e && (p[b] == ' ' || p[b] == '\0')) ++b;
    while (e > b && (p[e - 1] == ' ' || p[e - 1] == '\0')) --e;
    return std::string(p + b, static_cast<std::size_t>(e - b));
}

// Saturates instead of overflowing the cast; NaN gives 0.
std::int32_t toInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

double numberOf(const char* record, const FieldLayout& field) {
    const char* p = record + field.offset;
    switch (field.type) {
        case 'B': {
            double v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case 'I': {
            std::int32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case 'L':
            // Only T, t, Y or y count as true; a blank or any other character gives 0.
            return (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y') ? 1.0 : 0.0;
        default: {
            int b = 0, e = field.length;
            while (b < e && (p[b] == ' ' || p[b] == '\0')) ++b;
            while (e > b && (p[e - 1] == ' ' || p[e - 1] == '\0')) --e;
            const int size = e - b;
            if (size == 0) return 0.0;
            const char* t = p + b;
            // A '-' counts as a sign only when more follows; a lone "-" goes on to strtod, which
            // parses nothing, giving 0.
            const int sign = t[0] == '-' && size > 1 ? 1 : 0;
            // Up to 15 characters of digits are summed exactly in a long long: "-123" gives -123
            // without strtod.
            if (size < 16 &&
                std::all_of(t + sign, t + size, [](char c) { return c >= '0' && c <= '9'; })) {
                long long n = 0;
                for (int i = sign; i < size; ++i) n = n * 10 + (t[i] - '0');
                return static_cast<double>(sign != 0 ? -n : n);
            }
            char text[256];
            std::memcpy(text, t, static_cast<std::size_t>(size));
            text[size] = '\0';
            char* end = nullptr;
            double v = std::strtod(text, &end);
            // Other text, such as "1.5E3", goes to strtod; text where nothing parses gives 0.
            return end == text ? 0.0 : v;
        }
    }
}

std::string textOf(const char* record, const FieldLayout& field) {
    const char* p = record + field.offset;
    char buffer[64];
    switch (field.type) {
        case 'B':
            // With decimals the value is printed fixed, e.g. decimals 2 and 3.14159 give "3.14";
            // without, up to 15 significant digits.
            if (field.decimals > 0)
                std::snprintf(buffer, sizeof buffer, "%.*f", field.decimals,
                              numberOf(record, field));
            else
                std::snprintf(buffer, sizeof buffer, "%.15g", numberOf(record, field));
            return buffer;
        case 'I':
            std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(numberOf(record, field)));
            return buffer;
        default:
            // Text kinds return their stored bytes unchanged, padding included.
            return std::string(p, static_cast<std::size_t>(field.length));
    }
}

void blankField(char* record, const FieldLayout& field) {
    const bool binary = field.type == 'B' || field.type == 'I';
    std::memset(record + field.offset, binary ? 0 : ' ', static_cast<std::size_t>(field.length));
}

void assignNumber(char* record, const FieldLayout& field, double value) {
    char* p = record + field.offset;
    switch (field.type) {
        case 'B':
            std::memcpy(p, &value, sizeof value);
            break;
        case 'I': {
            const std::int32_t v = toInt32(value);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case 'L':
            *p = value != 0.0 ? 'T' : 'F';
            break;
        case 'C': {
            char buffer[64];
            // A C field gets up to 15 significant digits, e.g. 2.5 becomes "2.5", cut or padded to
            // the width by assignText.
            std::snprintf(buffer, sizeof buffer, "%.15g", value);
            assignText(record, field, buffer);
            break;
        }
        case 'D': {
            char buffer[32];
            // The whole part is printed with at least eight digits, zero-padded: 12345 becomes
            // "00012345".
            std::snprintf(buffer, sizeof buffer, "%08ld", static_cast<long>(value));
            assignText(record, field, buffer);
            break;
        }
        default:
            formatNumber(value, field.length, field.decimals, p);
    }
}

void assignText(char* record, const FieldLayout& field, const char* text) {
    char* p = record + field.offset;
    const std::size_t width = static_cast<std::size_t>(field.length);
    switch (field.type) {
        case 'C':
        case 'D': {
            // Text is cut at the width or padded with spaces on the right: width 5 and "ab" give
            // "ab   ".
            const std::size_t n = strnlen(text, width);
            std::memcpy(p, text, n);
            std::memset(p + n, ' ', width - n);
            break;
        }
        case 'N':
        case 'F': {
            const std::string t = trimmed(text, static_cast<int>(std::strlen(text)));
            // Trimmed text wider than the field fills it with '*': width 3 and "1234" give "***".
            if (t.size() > width) {
                std::memset(p, '*', width);
            } else {
                std::memset(p, ' ', width - t.size());
                std::memcpy(p + (width - t.size()), t.data(), t.size());
            }
            break;
        }
        case 'L':
            *p = *text == '\0' ? ' ' : *text;
            break;
        default:
            assignNumber(record, field, std::strtod(text, nullptr));
    }
}

}  // namespace tablekit
