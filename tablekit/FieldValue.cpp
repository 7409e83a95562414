#include "tablekit/FieldValue.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tablekit/DbfFile.h"

namespace tablekit {
namespace {

std::string trimmed(const char* p, int length) {
    int b = 0, e = length;
    while (b < e && (p[b] == ' ' || p[b] == '\0')) ++b;
    while (e > b && (p[e - 1] == ' ' || p[e - 1] == '\0')) --e;
    return std::string(p + b, static_cast<std::size_t>(e - b));
}

std::int32_t toInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool isNull(const char* record, const TableLayout& layout, const FieldLayout& field) {
    if (field.nullBit < 0) return false;
    const unsigned char flags =
        static_cast<unsigned char>(record[layout.nullFlagsOffset + field.nullBit / 8]);
    return (flags >> (field.nullBit % 8)) & 1;
}

void setNull(char* record, const TableLayout& layout, const FieldLayout& field, bool null) {
    if (field.nullBit < 0) return;
    char& flags = record[layout.nullFlagsOffset + field.nullBit / 8];
    const char bit = static_cast<char>(1 << (field.nullBit % 8));
    flags = null ? static_cast<char>(flags | bit) : static_cast<char>(flags & ~bit);
}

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
            return (*p == 'T' || *p == 't' || *p == 'Y' || *p == 'y') ? 1.0 : 0.0;
        default: {
            const std::string text = trimmed(p, field.length);
            if (text.empty()) return 0.0;
            if (text.size() < 16 && text.find_first_not_of("0123456789", 1) == std::string::npos &&
                (std::isdigit(static_cast<unsigned char>(text[0])) ||
                 (text[0] == '-' && text.size() > 1))) {
                long long n = 0;
                for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i)
                    n = n * 10 + (text[i] - '0');
                return static_cast<double>(text[0] == '-' ? -n : n);
            }
            char* end = nullptr;
            double v = std::strtod(text.c_str(), &end);
            return end == text.c_str() ? 0.0 : v;
        }
    }
}

std::string textOf(const char* record, const FieldLayout& field) {
    const char* p = record + field.offset;
    char buffer[64];
    switch (field.type) {
        case 'B':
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
            return std::string(p, static_cast<std::size_t>(field.length));
    }
}

void formatNumber(double value, int width, int decimals, char* out) {
    // Whole numbers, the usual keys and counts, are written without printf.
    if (decimals == 0 && std::fabs(value) < 1e15) {
        const double rounded = std::nearbyint(value);
        long long n = static_cast<long long>(rounded);
        const bool negative = n < 0 || (n == 0 && std::signbit(rounded));
        unsigned long long magnitude =
            negative ? static_cast<unsigned long long>(-n) : static_cast<unsigned long long>(n);
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        const int needed = count + (negative ? 1 : 0);
        if (needed > width) {
            std::memset(out, '*', static_cast<std::size_t>(width));
            return;
        }
        std::memset(out, ' ', static_cast<std::size_t>(width - needed));
        char* p = out + (width - needed);
        if (negative) *p++ = '-';
        while (count > 0) *p++ = digits[--count];
        return;
    }
    char buffer[400];
    int n = std::isfinite(value) && std::fabs(value) < 1e300
                ? std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value)
                : -1;
    if (n < 0 || n > width)
        std::memset(out, '*', static_cast<std::size_t>(width));
    else
        std::memcpy(out, buffer, static_cast<std::size_t>(width));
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
            std::snprintf(buffer, sizeof buffer, "%.15g", value);
            assignText(record, field, buffer);
            break;
        }
        case 'D': {
            char buffer[32];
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
            const std::size_t n = strnlen(text, width);
            std::memcpy(p, text, n);
            std::memset(p + n, ' ', width - n);
            break;
        }
        case 'N':
        case 'F': {
            const std::string t = trimmed(text, static_cast<int>(std::strlen(text)));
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
