// The species files take only lines whose values are finite and fit their fields; the lines
// of the files that showed the fault are skipped with a message naming them, and no species
// with such a value is written.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "model/PersonalDatabase.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"

namespace {

using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

std::string Fault(const std::string& name) {
    return std::string(TAVRIX_TESTDATA_DIR) + "/faults/personal-nonfinite/" + name;
}

class PersonalLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        records_test::ResetRecords(dir_.path());
        records_test::DefineComponent(2, "H2O", 0);
        records_test::DefineComponent(3, "H(+)", 1);
        records_test::SelectColumns({2, 3});
    }
    void TearDown() override { gSpeciesTable.Clear(); }
    // Appends an aqueous species OH (one proton released) of the id and log K; its row, or -1.
    static int AddHydroxide(std::uint32_t id, double logK) {
        const int row = ++gSpeciesTable.lastIndex;
        if (gSpeciesTable.AllocateRecord(row) != 1) return -1;
        SpeciesRecord& record = *gSpeciesTable.records[row];
        record.id = id;
        record.type = 2;
        std::snprintf(record.name, sizeof record.name, "%s", "OH");
        record.logK = logK;
        record.coefficients[1] = -1.0;
        ++gSpeciesTable.counts[2];
        return row;
    }

    ScratchDirectory dir_;
    SpeciesDatabase database_;
};

TEST_F(PersonalLimits, NonFiniteAndOversizedValuesAreSkippedWithAMessage) {
    for (const char* file :
         {"nan-coefficient.dat", "inf-logk.dat", "huge-logk.dat", "bad-variables.dat"}) {
        SCOPED_TRACE(file);
        const SpeciesFileContents contents = ParseSpeciesFile(ReadWholeFile(Fault(file)));
        EXPECT_TRUE(contents.lines.empty());
        EXPECT_EQ(contents.skippedLineNumbers, std::vector<int>{2});

        EXPECT_EQ(database_.ReadPersonalFile(Fault(file).c_str(), 0), 0);
        EXPECT_EQ(gSpeciesTable.lastIndex, -1) << "no species taken";
        EXPECT_NE(database_.Notice().find("line(s) 2"), std::string::npos) << database_.Notice();
    }
}

// Each field at its limit reads back the same; one step beyond is refused by the reader.
TEST_F(PersonalLimits, LinesAtTheLimitsReadBackAndBeyondAreRefused) {
    SpeciesFileLine edge;
    edge.id = 4294967295ul;
    edge.logKVariable = kSpeciesFileMaxVariable;
    edge.logK = 9999.999;
    edge.componentIds[0] = 200;
    edge.coefficients[0] = -99.99;
    edge.componentIds[1] = 3;
    edge.coefficients[1] = 99.99;
    edge.deltaHVariable = 3;
    edge.deltaH = -9999.999;
    edge.type = 6;
    edge.name = "TWENTY_CHARACTERS_20";
    SpeciesFileLine back;
    ASSERT_TRUE(ParseSpeciesFileLine(FormatSpeciesFileLine(edge), back));
    EXPECT_EQ(FormatSpeciesFileLine(back), FormatSpeciesFileLine(edge));
    EXPECT_EQ(back.name, edge.name);

    const std::vector<std::pair<const char*, void (*)(SpeciesFileLine&)>> beyond = {
        {"log K 10000", [](SpeciesFileLine& l) { l.logK = 10000.0; }},
        {"delta H -10000", [](SpeciesFileLine& l) { l.deltaH = -10000.0; }},
        {"coefficient 100", [](SpeciesFileLine& l) { l.coefficients[0] = 100.0; }},
        {"variable 26", [](SpeciesFileLine& l) { l.logKVariable = 26; }},
        {"component 201", [](SpeciesFileLine& l) { l.componentIds[2] = 201; }},
    };
    for (const auto& [what, change] : beyond) {
        SCOPED_TRACE(what);
        SpeciesFileLine line = edge;
        change(line);
        EXPECT_FALSE(SpeciesFileLineFits(line));
        EXPECT_FALSE(ParseSpeciesFileLine(FormatSpeciesFileLine(line), back));
    }
}

// A species whose log K does not fit is not written: the personal database stays as it was.
TEST_F(PersonalLimits, SpeciesBeyondTheLimitsIsNotWritten) {
    const std::string path = dir_.File(SpeciesTable::kPersonalFileName);
    WriteWholeFile(path, "400000\n");
    const int row = AddHydroxide(400001, 1e40);
    ASSERT_GE(row, 0);
    SpeciesRecord& record = *gSpeciesTable.records[row];
    std::string failure;
    EXPECT_FALSE(database_.WritePersonalFile(SpeciesTable::kPersonalFileName, row, row, &failure));
    EXPECT_EQ(failure,
              std::string("the log K of ") + record.name + " does not fit its field in the file");
    EXPECT_EQ(ReadWholeFile(path), "400000\n");
    record.logK = -13.997;
    EXPECT_TRUE(database_.WritePersonalFile(SpeciesTable::kPersonalFileName, row, row));
    EXPECT_NE(ReadWholeFile(path), "400000\n");
}

// The carry-over file of a renumbering gives back every species the problem held, even one
// whose log K (read from a problem file) the personal database would not take.
TEST_F(PersonalLimits, CarryOverKeepsSpeciesBeyondTheFields) {
    const std::string carryOver = dir_.File(kCarryOverFileName);
    const int row = AddHydroxide(3301, 10001.0);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(database_.WritePersonalFile(carryOver.c_str(), row, row));
    gSpeciesTable.Clear();
    EXPECT_EQ(database_.ReadPersonalFile(carryOver.c_str(), 0), 0);
    ASSERT_EQ(gSpeciesTable.lastIndex, 0);
    EXPECT_DOUBLE_EQ(gSpeciesTable.records[0]->logK, 10001.0);
    EXPECT_EQ(database_.Notice(), "");
}

}  // namespace
