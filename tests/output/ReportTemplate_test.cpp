/*
 * Checks the column-template parser, the report-template file reader and the TextReport paging
 * framework. ParseColumnTemplate turns a printf-like row into one ColumnFormat per expected kind.
 * Each format holds a width, a precision and the text that runs up to the next conversion. The
 * parser refuses templates whose report could not be filled within 99-character rows.
 * ParseReportTemplate keeps the text lines before the "@@" line and parses the column template on
 * that line. GridReport feeds known values through TextReport::Generate, so the fixture can check
 * page order, headers, separators and the explanation section in the written file.
 */
#include "output/ReportTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/RunConfiguration.h"
#include "model/TvdDescriptor.h"
#include "output/TextReport.h"
#include "tests/output/BareDescriptor.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

using Kind = ConversionKind;
// Kinds of a seven-column row: an observation number and six real values.
const std::vector<Kind> kSevenColumns = {Kind::kInteger, Kind::kReal, Kind::kReal, Kind::kReal,
                                         Kind::kReal,    Kind::kReal, Kind::kReal};

// The text after a conversion, up to the next one, is kept in that conversion's after, so only the
// last conversion holds the line end.
TEST(ColumnTemplate, ParsesWidthsPrecisionsAndTheLineEndOfTheLastConversion) {
    std::vector<ColumnFormat> formats;
    std::string error;
    ASSERT_TRUE(ParseColumnTemplate("%5d%12.4E%12.4E%12.4E%12.4E%12.4E%12.4E\n", kSevenColumns,
                                    formats, error))
        << error;
    ASSERT_EQ(formats.size(), 7u);
    EXPECT_EQ(formats[0].width, 5);
    EXPECT_EQ(formats[1].precision, 4);
    EXPECT_EQ(formats[1].after, "");
    EXPECT_EQ(formats[6].after, "\n");
    // The heading of "%5d%12.4E..." is each text cut to its column and right-aligned in it.
    EXPECT_EQ(formats[0].Heading("Sample"), "Sampl");
    EXPECT_EQ(formats[1].Heading("pH"), "          pH");
    // 1.0590E-03 is ten characters, so width 12 adds two leading spaces.
    EXPECT_EQ(formats[1].Real(1.059e-3), "  1.0590E-03");
    EXPECT_EQ(formats[0].Integer(36), "   36");
    // The last column appends its after, so a row's line end comes out with its final value.
    EXPECT_EQ(formats[6].Real(-2.5), " -2.5000E+00\n");
}

// A name column lines up by characters: each name, ASCII or not, takes the conversion's width on
// the screen, as printf makes an ASCII name take it in bytes.
TEST(ColumnTemplate, TextColumnsLineUpByCharacters) {
    std::vector<ColumnFormat> formats;
    std::string error;
    // %6.4s cuts each name to 4 characters and pads it to 6, and the "|\n" after it belongs to the
    // third column.
    ASSERT_TRUE(ParseColumnTemplate("%4d%12s%6.4s|\n", {Kind::kInteger, Kind::kText, Kind::kText},
                                    formats, error))
        << error;
    struct Case {
        const char* name;
        const char* row;
    };
    // The second name has 10 characters in 11 bytes and the third has 5 in 6, yet each pads to 12
    // characters: the second gets 2 spaces, not the 1 a byte width would give.
    const Case cases[] = {
        {"Calcite", "   1     Calcite  Calc|\n"},
        {"Flu\xC3\x9Fwasser", "   1  Flu\xC3\x9Fwasser  Flu\xC3\x9F|\n"},
        {"\xCE\xA9mega", "   1       \xCE\xA9mega  \xCE\xA9meg|\n"},
        {"\xC2\xB5", "   1           \xC2\xB5     \xC2\xB5|\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case joins the three conversions into one row and compares the whole row.
        EXPECT_EQ(formats[0].Integer(1) + formats[1].Text(c.name) + formats[2].Text(c.name), c.row);
        EXPECT_EQ(formats[1].Heading(c.name), formats[1].Text(c.name))
            << "its heading stands in the same column";
    }
    // The 6-character cut keeps the first letter whole, the four letters after it and the space,
    // which is 7 bytes.
    EXPECT_EQ(formats[2].Heading("\xCE\xA9mega sample"), "\xCE\xA9mega ")
        << "a heading is cut to its width in characters, never inside a letter";
}

// The " |" between the conversions travels with the first one, and the template's "\r\n" line end
// comes out as "\n".
TEST(ColumnTemplate, CarriesTextBetweenConversionsWithTheConversionBefore) {
    std::vector<ColumnFormat> formats;
    std::string error;
    ASSERT_TRUE(
        ParseColumnTemplate("%4d |%8.2f|\r\n", {Kind::kInteger, Kind::kReal}, formats, error));
    EXPECT_EQ(formats[0].Integer(7) + formats[1].Real(1.5), "   7 |    1.50|\n");
}

TEST(ColumnTemplate, RefusesWhatItsReportCannotFillSafely) {
    struct Case {
        const char* text;
        std::vector<Kind> kinds;
        const char* reason;
    };
    // Each reason is part of the expected error. A minus flag counts as no width, 11-digit numbers
    // are refused by range, and 50 plus 50 gives a 100-character row. A null reason marks a
    // template that must be taken, here one with a literal backslash and n between conversions,
    // read as plain text.
    const std::vector<Case> cases = {
        {"%7d%10s\n", {Kind::kInteger, Kind::kReal}, "conversion 2 is \"%10s\" where a number"},
        {"%7s%10.2f\n", {Kind::kInteger, Kind::kReal}, "conversion 1 is \"%7s\" where an integer"},
        {"%7d%10.2f\n", {Kind::kInteger, Kind::kText}, "where a text (s) goes"},
        {"%7d%ld\n", {Kind::kInteger, Kind::kInteger}, "conversion 2 has no width"},
        {"%7d%-10.2f\n", {Kind::kInteger, Kind::kReal}, "conversion 2 has no width"},
        {"%7d%100.2f\n", {Kind::kInteger, Kind::kReal}, "width outside 1 to 99"},
        {"%7d%10.123f\n", {Kind::kInteger, Kind::kReal}, "precision outside 0 to 99"},
        {"%7d%10.99999999999f\n", {Kind::kInteger, Kind::kReal}, "precision outside 0 to 99"},
        {"%99999999999d\n", {Kind::kInteger}, "width outside 1 to 99"},
        {"%7d%10.2f%10.2f\n", {Kind::kInteger, Kind::kReal}, "more than 2 conversions"},
        {"%7d\n", {Kind::kInteger, Kind::kReal}, "holds 1 conversions where 2 are needed"},
        {"%7d%10.2n\n", {Kind::kInteger, Kind::kReal}, "\"%10.2n\" where a number"},
        {"%7d%10", {Kind::kInteger, Kind::kReal}, "no conversion letter"},
        {"Obs %7d\n", {Kind::kInteger}, "does not begin with a conversion"},
        {"%50d%50.2f\n", {Kind::kInteger, Kind::kReal}, "rows of 100 characters"},
        {"%7d\\n%5.1f\n", {Kind::kInteger, Kind::kReal}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ColumnFormat> formats;
        std::string error;
        const bool ok = ParseColumnTemplate(c.text, c.kinds, formats, error);
        if (c.reason == nullptr) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

// A template file is read up to its "@@" line, which holds the column template; a file without
// one, even an empty file, is refused.
TEST(ReportTemplateFile, RefusesDamagedFiles) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::string line300(300, 'x');
    // Any line longer than 99 characters is refused by its line number, and the template line is
    // included in this rule.
    const std::vector<Case> cases = {
        {"no @@ line", "Intro\n~\nExplained\n~\n%7d%10.2f\n", "no \"@@\" line"},
        {"a %s where a number goes", "Intro\n@@%7d%10s\n", "\"%10s\" where a number"},
        {"a 300-character line", "Intro\n" + line300 + "\n@@%7d%10.2f\n", "line 2 is longer"},
        {"a 300-character column template", "@@%7d%10.2f" + line300 + "\n", "line 1 is longer"},
        {"empty", "", "no \"@@\" line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportTemplate parsed;
        std::string error;
        EXPECT_FALSE(ParseReportTemplate(c.text, {Kind::kInteger, Kind::kReal}, parsed, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    ReportTemplate parsed;
    std::string error;
    // CRLF line ends are taken: the kept lines lose their "\r", keep the "~" marks, and the line
    // after "@@" is not kept.
    ASSERT_TRUE(ParseReportTemplate("One\r\n~\r\nTwo\r\n~\r\n@@%7d%10.2f\r\nafter\n",
                                    {Kind::kInteger, Kind::kReal}, parsed, error))
        << error;
    EXPECT_EQ(parsed.lines, (std::vector<std::string>{"One", "~", "Two", "~"}));
}

// Both fault templates are read against five kinds, and the ten-digit precision of their second
// conversion is refused by range.
TEST(ReportTemplateFile, RefusesATenDigitPrecisionOfADamagedTemplate) {
    for (const char* name : {"ibrport-ten-digit-precision.hxt", "crash-report-template.hxt"}) {
        SCOPED_TRACE(name);
        const std::string text = tavrix_test::ReadWholeFile(
            std::string(TAVRIX_TESTDATA_DIR) + "/faults/template-precision-overflow/" + name);
        ASSERT_FALSE(text.empty());
        ReportTemplate parsed;
        std::string error;
        EXPECT_FALSE(ParseReportTemplate(
            text, {Kind::kInteger, Kind::kReal, Kind::kReal, Kind::kReal, Kind::kText}, parsed,
            error));
        EXPECT_NE(error.find("conversion 2 has a precision outside 0 to 99"), std::string::npos)
            << error;
    }
}

// A report of rows x columns whose value at observation o, column c is o + c / 10.
class GridReport : public TextReport {
  public:
    // The template is looked up as grid.hxt and the object as grid.TVD, while the report goes to
    // reportPath.
    GridReport(const std::string& reportPath, const std::string& directory, int rows, int columns)
        : TextReport("grid.hxt", reportPath, directory, "grid.TVD"),
          rows_(rows),
          columns_(columns) {}
    // Each FetchPage call adds its (page, group) pair here, in call order.
    std::vector<std::pair<int, int>> fetched;

  protected:
    int RowCount() override { return rows_; }
    int ColumnCount() override { return columns_; }
    // Fills page p of column group g. The first observation is kPageRows * p + 1, and n stops at
    // rows_. Each row fills every kPageColumns slot. The tests expect six columns to a group, so
    // group 1 column 0 is column 6 and row 80 reads 80.6.
    int FetchPage(int p, int g) override {
        fetched.emplace_back(p, g);
        const int first = kPageRows * p + 1;
        const int n = std::min(kPageRows, rows_ - first + 1);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < kPageColumns; ++c)
                values_[r][c] = first + r + (kPageColumns * g + c) / 10.0;
        return n;
    }
    // One line naming the group, so the tests can see where each page's headings fall.
    void WriteHeadings(std::string& out, int g) override {
        out += "group " + std::to_string(g) + "\n";
    }

  private:
    int rows_;
    int columns_;
};

class ReportFramework : public ::testing::Test {
  protected:
    // Templates are looked up under applicationPath, so it points at the scratch directory with a
    // trailing slash, and the bare descriptor gives grid.TVD something to read.
    ReportFramework() {
        std::snprintf(gRunConfiguration.applicationPath, sizeof gRunConfiguration.applicationPath,
                      "%s/", dir_.str().c_str());
        report_test::WriteBareDescriptor(dir_ / "grid.TVD", 80, "grid");
    }
    // Each call writes out.xx afresh and keeps that run's fetch log in fetched_.
    std::string Make(int rows, int columns, bool explain) {
        GridReport report(dir_ / "out.xx", dir_.str(), rows, columns);
        const ReportOutcome outcome = report.Generate(explain);
        EXPECT_TRUE(outcome.written) << outcome.message;
        fetched_ = report.fetched;
        return tavrix_test::ReadWholeFile(dir_ / "out.xx");
    }
    tavrix_test::ScratchDirectory dir_{"tavrix-report-framework"};
    std::vector<std::pair<int, int>> fetched_;
};

// The text between the "~" lines is the explanation. With explain it is printed and the data start
// on page 2 after a "~" separator; without it, the text is dropped together with its marks. The
// line after the template is never printed.
TEST_F(ReportFramework, ExplanationMovesTheDataToPageTwo) {
    tavrix_test::WriteWholeFile(
        dir_ / "grid.hxt",
        "Intro\n~\nWhy it matters\n~\nAfter\n@@%4d%6.1f%6.1f%6.1f%6.1f%6.1f%6.1f\nnot read\n");
    // Each page header is the version text padded by 39 spaces, followed by the page number.
    const std::string header = "TAVRIX+ Ver 4.6" + std::string(39, ' ');
    EXPECT_EQ(Make(2, 1, true), header +
                                    "Page 1\nData Extracted from : grid.TVD\nIntro\n"
                                    "Why it matters\nAfter\n~\n" +
                                    header +
                                    "Page 2\nData Extracted from : grid.TVD\ngroup 0\n"
                                    "   1   1.0\n   2   2.0\n");
    EXPECT_EQ(Make(2, 1, false), header +
                                     "Page 1\nData Extracted from : grid.TVD\nIntro\nAfter\n"
                                     "group 0\n   1   1.0\n   2   2.0\n");
}

// 80 rows in 8 columns give three pages for group 0 and then three for group 1.
TEST_F(ReportFramework, PagesRunByColumnGroupThenByRows) {
    tavrix_test::WriteWholeFile(dir_ / "grid.hxt", "@@%3d%5.1f%5.1f%5.1f%5.1f%5.1f%5.1f\n");
    const std::string text = Make(80, 8, false);
    EXPECT_EQ(fetched_,
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    // Six pages, five separators; pages 2 to 6 headed.
    std::size_t separators = 0;
    // Counts each "~\n"; searching from at + 1 moves past the match just found.
    for (std::size_t at = text.find("~\n"); at != std::string::npos; at = text.find("~\n", at + 1))
        ++separators;
    EXPECT_EQ(separators, 5u);
    EXPECT_NE(text.find("Page 6\n"), std::string::npos);
    EXPECT_EQ(text.find("Page 7\n"), std::string::npos);
    // A full group ends its rows with the template's line end, the group of two columns with
    // the line end the framework adds.
    EXPECT_NE(text.find(" 35 35.0 35.1 35.2 35.3 35.4 35.5\n~\n"), std::string::npos);
    EXPECT_NE(text.find(" 80 80.6 80.7\n"), std::string::npos);
    // The report ends on the last row with no separator after it, and 14 is that row's length.
    EXPECT_EQ(text.substr(text.size() - 14), " 80 80.6 80.7\n");
}

// 35 rows fit one page, and a 36th row makes a second fetch and a page 2 after a separator.
TEST_F(ReportFramework, ThirtyFiveRowsMakeOnePageAndThirtySixTwo) {
    tavrix_test::WriteWholeFile(dir_ / "grid.hxt", "@@%3d%5.1f%5.1f%5.1f%5.1f%5.1f%5.1f\n");
    Make(35, 6, false);
    EXPECT_EQ(fetched_.size(), 1u);
    const std::string text = Make(36, 6, false);
    EXPECT_EQ(fetched_.size(), 2u);
    EXPECT_NE(text.find("~\nTAVRIX+ Ver 4.6" + std::string(39, ' ') + "Page 2\n"),
              std::string::npos);
}

// With no columns there is no fetch, and the no-data line follows the template text once.
TEST_F(ReportFramework, NoColumnsGiveTheNoDataTextOnce) {
    tavrix_test::WriteWholeFile(dir_ / "grid.hxt", "Intro\n@@%3d%5.1f%5.1f%5.1f%5.1f%5.1f%5.1f\n");
    const std::string text = Make(0, 0, false);
    EXPECT_EQ(text.substr(text.find("Intro\n")), "Intro\nNo Data Available\n");
    EXPECT_TRUE(fetched_.empty());
}

// Without grid.hxt, Generate fails with a message naming the template and creates no report file.
TEST_F(ReportFramework, AMissingTemplateOrObjectWritesNothing) {
    GridReport missing(dir_ / "none.xx", dir_.str(), 2, 1);
    ReportOutcome outcome = missing.Generate(true);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message, "The report template " + (dir_ / "grid.hxt") + " cannot be read.");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.xx"));

    tavrix_test::WriteWholeFile(dir_ / "grid.hxt", "@@%3d%5.1f%5.1f%5.1f%5.1f%5.1f%5.1f\n");
    // A descriptor this short cannot be read, and again no report file is made.
    tavrix_test::WriteWholeFile(dir_ / "grid.TVD", "3 1\n");
    outcome = GridReport(dir_ / "none.xx", dir_.str(), 2, 1).Generate(true);
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.message.find("grid.TVD cannot be read"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.xx"));
}

}  // namespace
