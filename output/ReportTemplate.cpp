/*
 * Reads report template text into introduction lines and a list of column conversions, then writes
 * values through those conversions. ParseReportTemplate gathers lines until the first one that
 * begins with "@@" and hands the rest of that line to ParseColumnTemplate. ParseColumnTemplate
 * walks the line one conversion at a time through ParseConversion, then checks the count, the
 * kinds and the row width against the kinds the report fills. Each ColumnFormat then formats one
 * value: numbers go through snprintf with a format built from the parsed parts, and texts and
 * headings are cut and padded by character count through the Utf8Text helpers.
 */
#include "output/ReportTemplate.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "base/Utf8Text.h"

namespace {

// Two digits cap both widths and precisions at 99.
constexpr int kMaxWidthDigits = 2;

// Wording used only in error messages, when a conversion letter does not fit its kind.
const char* KindName(ConversionKind kind) {
    switch (kind) {
        case ConversionKind::kInteger:
            return "an integer (d)";
        case ConversionKind::kReal:
            return "a number (e, E, f, g or G)";
        case ConversionKind::kText:
            return "a text (s)";
    }
    return "";
}

// The letter is only checked here: Integer always prints with "ld", so 'i' and 'd' give the same
// output, while Real prints with the parsed letter itself.
bool Fits(ConversionKind kind, char letter) {
    switch (kind) {
        case ConversionKind::kInteger:
            return letter == 'd' || letter == 'i';
        case ConversionKind::kReal:
            return letter == 'e' || letter == 'E' || letter == 'f' || letter == 'g' ||
                   letter == 'G';
        case ConversionKind::kText:
            return letter == 's';
    }
    return false;
}

// Reads up to two digits at text[at]; -1 when there are none, -2 when there are more than two.
// Digits past the second are counted but never added, so that no run of them can overflow.
int Digits(std::string_view text, std::size_t& at) {
    int value = 0;
    int count = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        if (count < kMaxWidthDigits) value = value * 10 + (text[at] - '0');
        ++count;
        ++at;
    }
    if (count == 0) return -1;
    // Example: "07" gives 7, and "123" gives -2 with at left past all three digits.
    return count > kMaxWidthDigits ? -2 : value;
}

// Measures the output with a null buffer first, then writes into a string one byte longer so
// snprintf has room for its terminator, and trims that byte off. A zero or negative size gives an
// empty string. The format must take width and precision as "*" arguments, in that order, before
// the value.
std::string Printed(const char* format, int width, int precision, auto value) {
    const int size = std::snprintf(nullptr, 0, format, width, precision, value);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, width, precision, value);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

}  // namespace

std::string ColumnFormat::Integer(long value) const {
    // With no precision, 1 is used, which is printf's own default for integers, so "%5d" prints as
    // it would in printf.
    return Printed("%*.*ld", width, precision < 0 ? 1 : precision, value) + after;
}

std::string ColumnFormat::Real(double value) const {
    // The letter passed Fits, so it is one of e, E, f, g or G and the format holds no template
    // text; a missing precision becomes 6, printf's default.
    const char format[] = {'%', '*', '.', '*', letter, '\0'};
    return Printed(format, width, precision < 0 ? 6 : precision, value) + after;
}

// Text columns count characters where printf counts bytes, so that a name with letters beyond
// ASCII stays in line with the rows above and below; ASCII comes out as printf writes it.
std::string ColumnFormat::Text(const std::string& value) const {
    const std::string text =
        precision >= 0 ? base::CharacterSlice(value, 0, static_cast<std::size_t>(precision))
                       : value;
    return base::RightAligned(text, static_cast<std::size_t>(width)) + after;
}

std::string ColumnFormat::Empty() const {
    // A missing value still fills the full width, so the columns after it stay aligned.
    return std::string(static_cast<std::size_t>(width), ' ') + after;
}

std::string ColumnFormat::Heading(const std::string& text) const {
    const std::size_t characters = static_cast<std::size_t>(width);
    // Unlike Text, a heading is always cut to the width, so a long name never widens its column,
    // and no trailing text follows it.
    return base::RightAligned(base::CharacterSlice(text, 0, characters), characters);
}

namespace {

// One conversion at rest[at] (a "%"), its width, precision, letter and the text after it up to
// the next "%"; at then stands at that "%" or the end. False with the reason in error.
bool ParseConversion(std::string_view rest, std::size_t& at, ConversionKind kind,
                     const std::string& label, ColumnFormat& format, std::string& error) {
    // start is kept so the error can quote the whole conversion; at++ steps over the '%'. A flag
    // such as '-' makes Digits return -1, while "%0d" reads a width of 0, and both are refused.
    const std::size_t start = at++;
    format.width = Digits(rest, at);
    if (format.width == -1) {
        error = label + " has no width (flags are not allowed)";
        return false;
    }
    if (format.width == -2 || format.width == 0) {
        error = label + " has a width outside 1 to 99";
        return false;
    }
    // A dot must be followed by digits: "%5.f" makes Digits return -1 and is refused.
    if (at < rest.size() && rest[at] == '.') {
        ++at;
        format.precision = Digits(rest, at);
        if (format.precision < 0) {
            error = label + " has a precision outside 0 to 99";
            return false;
        }
    }
    if (at >= rest.size()) {
        error = label + " has no conversion letter";
        return false;
    }
    // The letter is consumed before the check so the quoted text includes it, e.g. "%5.2d" is
    // quoted whole where a real number goes.
    format.letter = rest[at++];
    if (!Fits(kind, format.letter)) {
        error = label + " is \"" + std::string(rest.substr(start, at - start)) + "\" where " +
                KindName(kind) + " goes";
        return false;
    }
    // Trailing text always ends at the next '%', so a literal '%' cannot appear in it: it always
    // opens the next conversion.
    const std::size_t next = rest.find('%', at);
    format.after = std::string(
        rest.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    at = next == std::string_view::npos ? rest.size() : next;
    return true;
}

}  // namespace

bool ParseColumnTemplate(const std::string& text, const std::vector<ConversionKind>& kinds,
                         std::vector<ColumnFormat>& formats, std::string& error) {
    // On failure, formats holds the conversions parsed before the error.
    formats.clear();
    std::string_view rest = text;
    if (rest.empty() || rest.front() != '%') {
        error = "the column template does not begin with a conversion";
        return false;
    }
    int rowWidth = 0;
    std::size_t at = 0;
    while (at < rest.size()) {
        // Checked before parsing, so kinds[formats.size()] below always stays in range.
        if (formats.size() == kinds.size()) {
            error = "the column template holds more than " + std::to_string(kinds.size()) +
                    " conversions";
            return false;
        }
        const std::string label = "conversion " + std::to_string(formats.size() + 1);
        ColumnFormat format;
        if (!ParseConversion(rest, at, kinds[formats.size()], label, format, error)) return false;
        // Line ends are stripped only from this copy, for the width count and the line-end check;
        // the stored trailing text keeps them.
        std::string visible = format.after;
        while (!visible.empty() && (visible.back() == '\n' || visible.back() == '\r'))
            visible.pop_back();
        if (visible.find('\n') != std::string::npos) {
            error = label + " is followed by a line end before the template's end";
            return false;
        }
        // Example: "%8d  %10.3f\n" counts 8 + 2 + 10 + 0 = 20 characters.
        rowWidth += format.width + static_cast<int>(base::Utf8CharacterCount(visible));
        formats.push_back(format);
    }
    if (formats.size() != kinds.size()) {
        error = "the column template holds " + std::to_string(formats.size()) +
                " conversions where " + std::to_string(kinds.size()) + " are needed";
        return false;
    }
    if (rowWidth > kMaxReportRowWidth) {
        error = "the column template makes rows of " + std::to_string(rowWidth) +
                " characters (at most " + std::to_string(kMaxReportRowWidth) + ")";
        return false;
    }
    // formats is not empty here: an empty kinds list fails on the first pass of the loop, and
    // otherwise the count matched. Any run of line ends becomes exactly one '\n', so every row
    // ends the same way whatever the template used.
    ColumnFormat& last = formats.back();
    while (!last.after.empty() && (last.after.back() == '\n' || last.after.back() == '\r'))
        last.after.pop_back();
    last.after += '\n';
    return true;
}

bool ParseReportTemplate(const std::string& text, const std::vector<ConversionKind>& kinds,
                         ReportTemplate& result, std::string& error) {
    // On failure, result keeps the lines read up to the error.
    result = ReportTemplate{};
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // On a last line without '\n', start becomes size + 1 and the loop ends.
        start = end + 1;
        ++lineNumber;
        // The '\r' of a "\r\n" ending is dropped before the length check, so it does not count
        // toward the limit.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kMaxTemplateLineLength) {
            error = "line " + std::to_string(lineNumber) + " is longer than " +
                    std::to_string(kMaxTemplateLineLength) + " characters";
            return false;
        }
        // Only the first "@@" line is used and nothing after it is read; "\n" is added because the
        // column template is expected to carry its line end.
        if (line.rfind("@@", 0) == 0) {
            std::string columnError;
            if (!ParseColumnTemplate(line.substr(2) + "\n", kinds, result.formats, columnError)) {
                error = "line " + std::to_string(lineNumber) + ": " + columnError;
                return false;
            }
            return true;
        }
        result.lines.push_back(line);
    }
    // Reached when the text is empty or ends without any "@@" line.
    error = "no \"@@\" line gives the column template";
    return false;
}
