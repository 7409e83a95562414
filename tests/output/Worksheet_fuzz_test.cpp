// The worksheet export over damaged tables: a table that opens is written as a worksheet whose
// records run whole to their end record, cells within the table's columns and rows, or refused
// with its reason leaving the earlier worksheet as it was; a table that does not open is refused
// by the table kit with its message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "output/WksExport.h"
#include "tablekit/TableKit.h"
#include "tests/support/FuzzHarness.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit_test::ErrorCapture;
using tavrix_test::Fuzz;
using tavrix_test::FuzzDefaultInputs;
using tavrix_test::FuzzVerdict;
using tavrix_test::ScratchDirectory;

// The three record opcodes the worksheet walk accepts: the end record and the two cell records.
constexpr unsigned kOpEof = 0x0001;
constexpr unsigned kOpNumber = 0x000E;
constexpr unsigned kOpLabel = 0x000F;
// This text is written over the worksheet before each export, so a refused export can be shown to
// leave the file untouched.
const std::string kEarlier = "an earlier worksheet";

std::string Bytes(const std::string& path) {
    const std::vector<char> bytes = tablekit_test::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

unsigned Get16(const std::string& s, std::size_t at) {
    // Reads a little-endian 16-bit value, low byte first; the caller must make sure at + 1 is
    // inside s.
    return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}

// Walks the records of a worksheet of a table of `columns` fields and `rows` records.
void ExpectWholeWorksheet(const std::string& wks, int columns, long rows) {
    // Records start after the prologue. Each one is a 2-byte opcode, a 2-byte body length, then
    // the body.
    std::size_t at = kWksPrologueSize;
    ASSERT_GE(wks.size(), at);
    long cells = 0;
    while (at + 4 <= wks.size()) {
        const unsigned opcode = Get16(wks, at);
        const std::size_t length = Get16(wks, at + 2);
        // The whole body must lie inside the file before any of it is read.
        ASSERT_LE(at + 4 + length, wks.size());
        // The end record must close the file exactly, with no bytes after it.
        if (opcode == kOpEof) {
            EXPECT_EQ(at + 4, wks.size()) << "nothing follows the end record";
            return;
        }
        ASSERT_TRUE(opcode == kOpNumber || opcode == kOpLabel) << opcode;
        // A cell body needs at least 5 bytes: the column is read at body offset 1 (at + 5) and the
        // row at offset 3 (at + 7). A record at 100 keeps its column in bytes 105 and 106.
        ASSERT_GE(length, 5u);
        EXPECT_LT(static_cast<int>(Get16(wks, at + 5)), columns);
        // Rows are compared with <=, so a row number may equal the record count; columns must stay
        // below the field count.
        EXPECT_LE(static_cast<long>(Get16(wks, at + 7)), rows);
        ++cells;
        at += 4 + length;
    }
    // Running off the end of the file without an end record fails the walk.
    ADD_FAILURE() << "no end record after " << cells << " cells";
}

TEST(WorksheetFuzz, DamagedTablesAreRefusedOrWrittenWhole) {
    ScratchDirectory dir;
    // The export needs a vars.cdx index, which is read below and written beside every fuzzed
    // table.
    ASSERT_TRUE(tablekit_test::makeResultShapedTable(dir.File("vars.dbf"), true));
    ASSERT_TRUE(tablekit_test::makeResultShapedTable(dir.File("trtn.dbf"), false));
    const std::string faults = std::string(TAVRIX_SOURCE_DIR) + "/tests/tablekit/testdata/faults/";
    const std::string found =
        Bytes(faults + "table-null-flags-longer/crash-tables-to-worksheet.dbf");
    std::string foundAlone = found;
    foundAlone[28] = 0;  // without the index it announces
    const std::vector<std::string> seeds = {
        Bytes(dir.File("vars.dbf")), Bytes(dir.File("trtn.dbf")),
        Bytes(faults + "table-null-flags-longer/nullflags-longer.dbf"), found, foundAlone};
    const std::string variablesIndex = Bytes(dir.File("vars.cdx"));
    ErrorCapture errors;
    const auto report = Fuzz("table to worksheet", seeds, [&](const std::string& input) {
        const std::string table = dir.File("fuzz.dbf");
        const std::string wks = dir.File("fuzz.wks");
        // Each input is written fresh, together with the index and the earlier worksheet text, so
        // no run inherits another's files.
        tablekit_test::writeBytes(table, std::vector<char>(input.begin(), input.end()));
        tablekit_test::writeBytes(dir.File("fuzz.cdx"),
                                  std::vector<char>(variablesIndex.begin(), variablesIndex.end()));
        tablekit_test::writeBytes(wks, std::vector<char>(kEarlier.begin(), kEarlier.end()));
        CODE4 c4;
        code4init(&c4);
        DATA4* data = d4open(&c4, table.c_str());
        // A table the kit cannot open must leave a negative error code and a message.
        if (data == nullptr) {
            EXPECT_LT(c4.errorCode, 0);
            EXPECT_FALSE(c4.errorText.empty());
            return FuzzVerdict::Refused;
        }
        std::string reason;
        const int rc = SaveWksFile(data, wks, &reason);
        // The field and record counts are read before the table is closed, for the worksheet walk
        // below.
        const int columns = d4numFields(data);
        const long rows = d4recCount(data);
        EXPECT_EQ(d4close(data), r4success);
        if (rc != 0) {
            EXPECT_FALSE(reason.empty());
            EXPECT_EQ(Bytes(wks), kEarlier) << "a refused export leaves the earlier file";
            return FuzzVerdict::Refused;
        }
        ExpectWholeWorksheet(Bytes(wks), columns, rows);
        return FuzzVerdict::Taken;
    });
    // At least the default number of inputs must run, and both outcomes must occur, or the fuzz
    // would not have reached both paths.
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

}  // namespace
