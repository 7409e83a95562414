// The record lines, text and clipboard texts, page layout, worksheet bytes and column extraction
// of the data windows, over small tables made with the table kit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Utf8Text.h"
#include "output/FieldList.h"
#include "output/RecordLines.h"
#include "output/TableExtraction.h"
#include "output/WksExport.h"
#include "tests/output/RecordTables.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using records_test::Cell;
using records_test::MakeTable;
using records_test::OpenTable;
using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

const std::string kGolden = std::string(TAVRIX_TESTDATA_DIR) + "/worksheets/";

// Builds a byte string from integers: each value is cast to char, so only its low eight bits are
// kept, and zeros stay inside the string instead of ending it.
std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string text;
    for (unsigned b : bytes) text.push_back(static_cast<char>(b));
    return text;
}

// Three species rows: a null LogK in the second, a fractional coefficient in the third.
const std::vector<std::vector<Cell>> kSpeciesRows = {
    {"1", "3300020", "H(+)", "1", "1e-8", "-8", "0", "100", "1"},
    {"1", "2", "OH(-)", "2", "1.2345e-6", "-5.9085", std::nullopt, "12.5", "-1"},
    {"2", "4000000000", "CaCO3 (aq)", "2", "0.5", "-0.301", "3.22", "0.01", "1.5"},
};

// Each test gets a fresh scratch directory with the three-record species table in it, so a test
// that adds tables or files beside it does not affect the others.
class RecordLinesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(MakeTable(species_, records_test::SpeciesFields(), kSpeciesRows));
    }
    tavrix_test::ScratchDirectory dir_{"tavrix-records"};
    std::string species_ = dir_.File("species.dbf");
};

TEST_F(RecordLinesTest, SpeciesLinesAlignEveryFieldInItsLength) {
    OpenTable table(species_);
    FieldList list = DescribeTable(table.get());
    // The two widths differ: the listed field widths add up to 111, while the nominal length is
    // 126, so lineWidth and NominalLineLength do not measure the same thing.
    EXPECT_EQ(NominalLineLength(list), 126);
    EXPECT_EQ(list.lineWidth, 9 + 11 + 11 + 20 + 3 + 4 * 8 + 7 + 2 * 9);

    const std::string title = FormatTitleLine(list);
    EXPECT_EQ(title.substr(0, 15), "|     Obs     |") << "Obs centred in 12, then |";
    // The check starts at index 14, the bar that closes the Obs column, so both checks rely on
    // that one bar being shared between neighbouring columns.
    EXPECT_EQ(title.substr(14, 14), "| SpeciesID  |");

    ASSERT_EQ(d4go(table.get(), 1), r4success);
    const std::string first = FormatRecordLine(list);
    // rfind(prefix, 0) == 0 is a starts-with test: it only looks for a match at position 0.
    EXPECT_EQ(first.rfind("|           1 |    3300020 |H(+)                 |  1 |", 0), 0u)
        << first;
    EXPECT_EQ(first.size(), title.size()) << "title and record columns have the same widths";
    ASSERT_EQ(d4go(table.get(), 2), r4success);
    const std::string second = FormatRecordLine(list);
    EXPECT_NE(second.find("| 1.23e-6 |   -5.91 |         |    12.5 |  -1.00 |"), std::string::npos)
        << "B to 3 digits, a null LogK blank, Stoch with its decimals: " << second;
    ASSERT_EQ(d4go(table.get(), 3), r4success);
    const std::string third = FormatRecordLine(list);
    EXPECT_NE(third.find("| 4000000000 |"), std::string::npos) << "SpeciesID unsigned";
    // The last 10 characters hold the Stoch column and its closing bar; the value 1.5 must keep
    // its two decimals as 1.50.
    EXPECT_EQ(third.substr(third.size() - 10), "|   1.50 |") << "0.5 steps are not cut to 1";
    EXPECT_EQ(FormatRecordCsv(list).rfind("            2 , 4000000000 ,CaCO3 (aq)", 0), 0u);
}

TEST_F(RecordLinesTest, ClipboardTextIsTitleThenRecordsWithCommas) {
    OpenTable table(species_);
    FieldList list = DescribeTable(table.get());
    std::string text;
    ASSERT_EQ(BuildRecordClipboardText(list, text), kRecordsCopied);
    std::vector<std::string> lines;
    // Only lines that end in CRLF are collected; the size check below then proves that nothing
    // follows the last CRLF and that every line ends in one.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // The four lines are the title and the three species records.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(text.size(), [&] {
        std::size_t n = 0;
        for (const std::string& l : lines) n += l.size() + 2;
        return n;
    }());
    EXPECT_EQ(lines[0].rfind("      Obs     ,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find('|'), std::string::npos);
    // The third line is the second record, the one with the null LogK; it must have commas where
    // the bars were and a blank cell where the null is.
    EXPECT_EQ(lines[2].find("|"), std::string::npos);
    EXPECT_NE(lines[2].find("   -5.91 ,         ,"), std::string::npos) << "null blank";

    // (records + 4) x 126 passes 100000 above 789 records.
    const std::vector<std::vector<Cell>> many(790, kSpeciesRows[0]);
    const std::string big = dir_.File("big.dbf");
    ASSERT_TRUE(MakeTable(big, records_test::SpeciesFields(), many));
    OpenTable bigTable(big);
    FieldList bigList = DescribeTable(bigTable.get());
    // With 790 records the estimate is 794 x 126 = 100044, just over 100000; 789 records would
    // give 793 x 126 = 99918.
    EXPECT_EQ(RecordClipboardEstimate(bigList), 794 * 126);
    EXPECT_EQ(BuildRecordClipboardText(bigList, text), kRecordsTooLarge);
    // The text left from the earlier small build is cleared on refusal, so a caller never keeps
    // stale clipboard text.
    EXPECT_TRUE(text.empty());
}

TEST_F(RecordLinesTest, PagesBreakOnlyBeforeALineAndLongLinesContinue) {
    // Each case gives the number of lines, the length of every line, the page width, the rows per
    // page and the number of pages expected.
    struct Case {
        long lines;
        int lineLength;
        int width;
        int rows;
        int pages;
    };
    // Full pages end once, never followed by an empty one; a line of 25 in pieces of 10 takes 3.
    const Case cases[] = {{6, 5, 10, 3, 2},
                          {7, 5, 10, 3, 3},
                          {0, 5, 10, 3, 1},
                          {2, 25, 10, 3, 2},
                          {1, 3066, 100, 40, 1}};
    // Tracing the cases: 6 lines on 3 rows fill exactly 2 pages, and 7 lines need 3; 0 lines still
    // give one page; 2 lines of 25 at width 10 become pieces of 10, 10 and 5, which is 6 rows and
    // so 2 pages; 3066 characters at width 100 make 31 pieces, which fit in 40 rows.
    for (const Case& c : cases) {
        const std::string line(static_cast<std::size_t>(c.lineLength), 'x');
        std::string printed;
        int pages = 0;
        int lastRow = -1;
        LayOutRecordPages(
            c.lines, [&](long) { return line; }, c.width, c.rows,
            [&](int row, const std::string& text) {
                EXPECT_LT(row, c.rows);
                EXPECT_LE(static_cast<int>(text.size()), c.width);
                lastRow = row;
                printed += text;
            },
            [&](bool last) {
                ++pages;
                // lastRow holds the row of the last piece printed, so a page that ends before its
                // last row is allowed only when the layout marks it as the last page.
                EXPECT_TRUE(last || lastRow == c.rows - 1) << "a page ended before it was full";
                return true;
            });
        EXPECT_EQ(pages, c.pages) << c.lines << " lines of " << c.lineLength;
        // The pieces together must have exactly lines x lineLength characters, so no piece is
        // dropped or printed twice when a line is cut.
        EXPECT_EQ(printed.size(), static_cast<std::size_t>(c.lines * c.lineLength))
            << "every character printed once";
    }
}

// The characters (not bytes) at which a line's bars stand.
std::vector<std::size_t> BarColumns(const std::string& line) {
    // The counter advances by whole UTF-8 characters, not by bytes: for "|ß|" the bars are at
    // bytes 0 and 3 but at columns 0 and 2.
    std::vector<std::size_t> columns;
    for (std::size_t at = 0, column = 0; at < line.size();
         at += base::Utf8CharacterLength(line, at), ++column)
        if (line[at] == '|') columns.push_back(column);
    return columns;
}

// A name with letters beyond ASCII takes as many columns on the screen, in the text export and on
// paper as an ASCII name: every line's bars stand where the title's do, an ASCII line keeps its
// bytes, and a printed piece never ends inside a letter.
TEST_F(RecordLinesTest, NamesBeyondAsciiKeepTheColumnsInLine) {
    struct Case {
        const char* name;
        const char* line;
    };
    // Padding is counted in characters. "Flußwasser" has 10 letters in 11 bytes and gets 3 spaces,
    // as a 10-letter ASCII name would. Six ß fill the field's 12 bytes but show only 6 characters,
    // so 7 spaces follow them.
    const Case cases[] = {
        {"Calcite", "|     1 |Calcite      |  1.50 |"},
        {"Flu\xC3\x9Fwasser", "|     1 |Flu\xC3\x9Fwasser   |  1.50 |"},
        {"\xCE\xA9mega", "|     1 |\xCE\xA9mega        |  1.50 |"},
        {"\xC2\xB5", "|     1 |\xC2\xB5            |  1.50 |"},
        {"\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F",
         "|     1 |\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F       |  1.50 |"},
    };
    std::vector<std::vector<Cell>> rows;
    for (const Case& c : cases) rows.push_back({"1", c.name, "1.5"});
    const std::string path = dir_.File("names.dbf");
    ASSERT_TRUE(MakeTable(
        path, {{"Obs", 'N', 5, 0, 0}, {"Name", 'C', 12, 0, 0}, {"\xCE\xA9mega", 'N', 6, 2, 0}},
        rows));
    OpenTable table(path);
    FieldList list = DescribeTable(table.get());
    const std::string title = FormatTitleLine(list);
    // The header "Ωmega" is centred by character count in the same way, so its bars line up with
    // the record lines.
    EXPECT_EQ(title, "|  Obs  |    Name     | \xCE\xA9mega |");
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(d4go(table.get(), static_cast<long>(k) + 1), r4success);
        const std::string line = FormatRecordLine(list);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(BarColumns(line), BarColumns(title));
        std::string printed;
        // At width 7 each line is cut into pieces of at most 7 characters. A cut made by bytes
        // could split a two-byte letter, which the validity check would report.
        LayOutRecordPages(
            1, [&](long) { return line; }, 7, 10,
            [&](int, const std::string& piece) {
                EXPECT_TRUE(base::IsValidUtf8(piece)) << piece;
                EXPECT_LE(base::Utf8CharacterCount(piece), 7u) << piece;
                printed += piece;
            },
            [](bool) { return true; });
        // Joining the pieces must give back the line unchanged, so cutting at character boundaries
        // loses no byte.
        EXPECT_EQ(printed, line);
    }
}

TEST_F(RecordLinesTest, WorksheetPrologueAndTheExampleFileByteForByte) {
    std::string prologue;
    WriteWksPrologue(prologue);
    ASSERT_EQ(prologue.size(), static_cast<std::size_t>(kWksPrologueSize));
    tavrix_test::ExpectMatchesGolden(prologue, kGolden + "prologue.wks");
    // Each record's opcode sits at the offset the format's table gives.
    std::vector<std::size_t> offsets;
    // Each record has a 4-byte header whose third and fourth bytes give the body length, low byte
    // first; the next record starts at header plus body. For example, the offsets 0 and 6 mean the
    // first body has 2 bytes. A wrong length would shift every later offset.
    for (std::size_t at = 0; at < prologue.size();
         at += 4 + static_cast<unsigned char>(prologue[at + 2]) +
               256u * static_cast<unsigned char>(prologue[at + 3]))
        offsets.push_back(at);
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0,   6,   18,  23,  28,  33,  38,  43,
                                                 78,  107, 136, 148, 153, 165, 177, 190,
                                                 203, 223, 228, 474, 720, 764, 778, 783}));

    const std::string table = dir_.File("example.dbf");
    ASSERT_TRUE(
        MakeTable(table, {{"Obs", 'N', 11, 0, 0}, {"Name", 'C', 20, 0, 0}}, {{"1", "H(+)"}}));
    OpenTable open(table);
    const std::string wks = dir_.File("example.wks");
    // SaveWksFile returns 0 on success and -1 on failure, as the later tests show.
    ASSERT_EQ(SaveWksFile(open.get(), wks), 0);
    const std::string bytes = ReadWholeFile(wks);
    tavrix_test::ExpectMatchesGolden(bytes, kGolden + "example.wks");
    EXPECT_EQ(bytes.substr(803, 14),
              Bytes({0x0f, 0, 0x0a, 0, 0xff, 0, 0, 0, 0, '^', 'O', 'b', 's', 0}));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), Bytes({1, 0, 0, 0}));
}

TEST_F(RecordLinesTest, WorksheetRowsNullsAndEmptyTables) {
    // 300 records: the last row is written as 2C 01; the null of record 2 leaves its cell out.
    std::vector<std::vector<Cell>> rows(300, {Cell("7"), Cell("x")});
    // Record 2's first field, the binary-double column A, is made null.
    rows[1][0] = std::nullopt;
    const std::string table = dir_.File("rows.dbf");
    ASSERT_TRUE(MakeTable(table, {{"A", 'B', 8, 0, 0}, {"B", 'C', 1, 0, 0}}, rows));
    OpenTable open(table);
    std::string bytes;
    ASSERT_TRUE(BuildWksWorksheet(open.get(), bytes));
    const std::string lastNumber = Bytes({0x0e, 0, 0x0d, 0, 0xff, 0, 0, 0x2c, 0x01});
    EXPECT_NE(bytes.find(lastNumber), std::string::npos);
    const std::size_t labelSize = 4 + 1 + 4 + 1 + 2;
    const std::size_t numberSize = 4 + 13;
    // The expected size counts 300 label cells but only 299 number cells, because the null of
    // record 2 adds no bytes. The remaining terms are the prologue, two 12-byte records and the
    // 4-byte end.
    EXPECT_EQ(bytes.size(), 803 + (4 + 8) + (4 + 8) + 299 * numberSize + 300 * labelSize + 4)
        << "one number left out";

    const std::string empty = dir_.File("empty.dbf");
    ASSERT_TRUE(MakeTable(empty, {{"Obs", 'N', 11, 0, 0}}, {}));
    OpenTable openEmpty(empty);
    // bytes still holds the 300-record worksheet here; the exact equality below proves that
    // BuildWksWorksheet replaces the string and does not append to it.
    ASSERT_TRUE(BuildWksWorksheet(openEmpty.get(), bytes));
    std::string expected;
    WriteWksPrologue(expected);
    // A table with no records gives only the prologue, its field name as a centred label at row 0,
    // column 0, and the end.
    WriteWksLabel(expected, 0, 0, "Obs", kWksCentred);
    WriteWksEof(expected);
    EXPECT_EQ(bytes, expected);
}

TEST_F(RecordLinesTest, AWorksheetRefusesRowsItCannotAddress) {
    // Rows are 16-bit: 65535 records and the name row fit, one more does not.
    const std::string table = dir_.File("tall.dbf");
    // 65536 records plus the name row at row 0 need row number 65536, one past the largest 16-bit
    // row, 65535.
    ASSERT_TRUE(MakeTable(table, {{"A", 'B', 8, 0, 0}},
                          std::vector<std::vector<Cell>>(65536, {Cell("1")})));
    OpenTable open(table);
    std::string bytes;
    std::string reason;
    EXPECT_FALSE(BuildWksWorksheet(open.get(), bytes, &reason));
    EXPECT_NE(reason.find("65535"), std::string::npos);
    const std::string wks = dir_.File("tall.wks");
    EXPECT_EQ(SaveWksFile(open.get(), wks), -1);
    // The refusal happens before anything is written, so no file is created at the target path.
    EXPECT_FALSE(fs::exists(wks));
}

TEST_F(RecordLinesTest, AFailedExportLeavesThePreviousFileWhole) {
    OpenTable open(species_);
    const std::string wks = dir_.File("old.wks");
    WriteWholeFile(wks, "the previous export");
    // The previous export is made read-only so that the save cannot replace it.
    ASSERT_EQ(::chmod(wks.c_str(), 0444), 0);
    std::string reason;
    EXPECT_EQ(SaveWksFile(open.get(), wks, &reason), -1);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadWholeFile(wks), "the previous export");
    FieldList list = DescribeTable(open.get());
    EXPECT_EQ(SaveRecordsAsText(list, wks, &reason), -1);
    EXPECT_EQ(ReadWholeFile(wks), "the previous export");
    // A folder that does not exist must fail as well, with nothing created.
    EXPECT_EQ(SaveWksFile(open.get(), dir_.File("no such folder/x.wks"), &reason), -1);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        left.push_back(entry.path().filename().string());
    // Only species.dbf and old.wks may remain; a temporary file left beside the target would raise
    // the count to 3.
    EXPECT_EQ(left.size(), 2u) << "no temporary file left beside the target";
}

TEST_F(RecordLinesTest, ExtractedColumnsKeepNullsDecimalsAndWholeTexts) {
    const std::string wide = dir_.File("wide.dbf");
    ASSERT_TRUE(MakeTable(wide,
                          {{"Name", 'C', 100, 0, 0},
                           {"LogC", 'B', 8, 0, 0},
                           {"Stoch", 'N', 7, 2, 0},
                           {"Odd", 'N', 5, 1, 0}},
                          {{std::string(90, 'n') + "END", "-3.5", "1.50", "-2.7"},
                           {"short", std::nullopt, std::nullopt, "4"}}));
    OpenTable source(wide);
    const std::string target = dir_.File("picked.dbf");
    // Field indexes here are zero-based, while d4fieldJ below counts from 1.
    ASSERT_EQ(ExtractColumns(source.get(), {0, 1, 2, 3}, target), kExtracted);
    OpenTable out(target);
    ASSERT_NE(out.get(), nullptr);
    ASSERT_EQ(d4numFields(out.get()), 4);
    const FIELD4INFO* info = d4fieldInfo(out.get());
    EXPECT_EQ(std::string(info[0].name), "Name");
    EXPECT_EQ(info[0].len, 100);
    EXPECT_EQ(info[1].type, 'B');
    EXPECT_EQ(info[2].dec, 2);
    ASSERT_EQ(d4recCount(out.get()), 2);
    d4go(out.get(), 1);
    // The 93-character text keeps its "END" at offset 90, so the whole text reaches the copy in
    // the 100-wide field and not just a prefix of it.
    EXPECT_EQ(std::string(f4str(d4fieldJ(out.get(), 1))).substr(90, 3), "END");
    EXPECT_DOUBLE_EQ(f4double(d4fieldJ(out.get(), 2)), -3.5);
    EXPECT_DOUBLE_EQ(f4double(d4fieldJ(out.get(), 3)), 1.5);
    EXPECT_DOUBLE_EQ(f4double(d4fieldJ(out.get(), 4)), -2.7);
    d4go(out.get(), 2);
    EXPECT_TRUE(f4null(d4fieldJ(out.get(), 2)));
    EXPECT_TRUE(f4null(d4fieldJ(out.get(), 3)));

    // The species table's Name and LogC: two fields, every record, the null kept.
    OpenTable species(species_);
    const std::string two = dir_.File("two.dbf");
    // Zero-based 2 and 5 are Name and LogC in SpeciesFields.
    ASSERT_EQ(ExtractColumns(species.get(), {2, 5}, two), kExtracted);
    const std::string none = dir_.File("none.dbf");
    const std::string emptySource = dir_.File("empty.dbf");
    ASSERT_TRUE(MakeTable(emptySource, {{"Obs", 'N', 11, 0, 0}}, {}));
    {
        OpenTable empty(emptySource);
        // The block closes the empty source before the existence check.
        EXPECT_EQ(ExtractColumns(empty.get(), {0}, none), kNothingFound);
    }
    EXPECT_FALSE(fs::exists(none)) << "a source without records gives no table";
    OpenTable picked(two);
    EXPECT_EQ(d4recCount(picked.get()), 3);
    // The copied Name keeps the species table's length of 20.
    EXPECT_EQ(d4fieldInfo(picked.get())[0].len, 20);
}

}  // namespace
