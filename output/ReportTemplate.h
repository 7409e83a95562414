#pragma once

#include <string>
#include <vector>

/// What a conversion of a column template receives.
enum class ConversionKind {
    kInteger,  ///< an observation number or a species id: d or i
    kReal,     ///< a value: e, E, f, g or G
    kText,     ///< a name or a criterion: s
};

/// One conversion of a column template, parsed: "%", a width of one or two digits, an optional
/// precision of at most two digits and the letter, then the text that follows it up to the next
/// "%" (the last conversion's text holds the template's line end).
struct ColumnFormat {
    int width = 0;
    int precision = -1;  ///< -1 when the template gives none
    char letter = 0;
    std::string after;  ///< text written after the value

    /// The value written in this conversion with its trailing text (the format is our own,
    /// built from the parsed parts, never the template's text).
    std::string Integer(long value) const;
    std::string Real(double value) const;
    std::string Text(const std::string& value) const;
    /// Blanks of the conversion's width and the trailing text: a value that is not there.
    std::string Empty() const;
    /// A heading for this column: the text cut to the width and right-aligned in it, without
    /// the trailing text (headings drop everything between conversions).
    std::string Heading(const std::string& text) const;
};

/// A report template read and checked: the introduction lines (with the "~" lines that open and
/// close explanation blocks) and the column template's conversions.
struct ReportTemplate {
    std::vector<std::string> lines;     ///< every line before the "@@" line, without line ends
    std::vector<ColumnFormat> formats;  ///< the row label, then the value columns
};

/// Longest template line that is read, without its line end.
constexpr std::size_t kMaxTemplateLineLength = 99;
/// Widest row a column template may make, without its line end.
constexpr int kMaxReportRowWidth = 99;

/// Parses a column template (the text after "@@", its line end included) against the kinds its
/// report fills, in order; false with the reason in error when a conversion is missing, extra, of
/// the wrong kind, carries a flag or a width of more than two digits, or the row is too wide.
bool ParseColumnTemplate(const std::string& text, const std::vector<ConversionKind>& kinds,
                         std::vector<ColumnFormat>& formats, std::string& error);

/// Parses a whole template file's text (lines ending "\n" or "\r\n"); false with the reason in
/// error when a line is too long, the "@@" line is missing or its column template is refused.
bool ParseReportTemplate(const std::string& text, const std::vector<ConversionKind>& kinds,
                         ReportTemplate& result, std::string& error);
