#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "RecordsTestSupport.h"
#include "model/MessageTable.h"
#include "model/PersonalDatabase.h"
#include "model/SpeciesDatabase.h"

namespace {

using records_test::DefineComponent;
using records_test::ResetRecords;
using records_test::SelectColumns;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

struct Species {
    unsigned id;
    int type;
    const char* name;
    double logK;
    double deltaH;
    std::map<int, double> coefficients;  // by component id
    int state = 0;
    int logKVariable = 0;
    int deltaHVariable = 0;
};

int Add(const Species& s) {
    SpeciesTable& table = gSpeciesTable;
    const int row = ++table.lastIndex;
    EXPECT_EQ(table.AllocateRecord(row), 1);
    SpeciesRecord& record = *table.records[row];
    record.id = s.id;
    record.type = static_cast<char>(s.type);
    std::snprintf(record.name, sizeof record.name, "%s", s.name);
    record.logK = s.logK;
    record.deltaH = s.deltaH;
    for (const auto& [id, x] : s.coefficients) {
        record.coefficients[gComponentTable.position[id] - 1] = x;
    }
    record.state = s.state;
    record.logKVariable = s.logKVariable;
    record.deltaHVariable = s.deltaHVariable;
    if (s.type >= 1 && s.type <= 6) ++table.counts[s.type];
    return row;
}

double Coefficient(const SpeciesRecord& record, int id) {
    return record.coefficients[gComponentTable.position[id] - 1];
}

class SpeciesFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetRecords(dir_.path());
        DefineComponent(2, "H2O", 0);
        DefineComponent(3, "H(+)", 1);
        DefineComponent(14, "Ca(2+)", 2);
        DefineComponent(23, "CO3", -2);
        DefineComponent(33, "Fe(3+)", 3);
        SelectColumns({2, 3, 14, 23});
    }
    void TearDown() override { gSpeciesTable.Clear(); }

    std::string File(const char* name) const { return dir_.File(name); }

    ScratchDirectory dir_;
    SpeciesDatabase database_;
};

TEST_F(SpeciesFiles, CarryOverFileKeepsSpeciesButNotEditStates) {
    Add({3800, 2, "OH             (-1)", -13.998, 13.345, {{2, 1.0}, {3, -1.0}}, 1, 2, 0});
    Add({500123, 5, " Calcite", 1.23456, -9.87654, {{14, 1.0}, {23, 1.234}}, 3, 0, 1});
    Add({100, 7, "Seven", 0.0, 0.0, {{3, 1.0}}, 2});
    const std::string path = File(kCarryOverFileName);
    ASSERT_TRUE(database_.WritePersonalFile(path.c_str(), 0, 2));
    EXPECT_EQ(ReadWholeFile(path).substr(0, 7), "400123\n");

    gSpeciesTable.Clear();
    ASSERT_EQ(database_.ReadPersonalFile(path.c_str(), 0), 0);
    ASSERT_EQ(gSpeciesTable.lastIndex, 2);
    const SpeciesRecord& oh = *gSpeciesTable.records[0];
    EXPECT_EQ(oh.id, 3800u);
    EXPECT_STREQ(oh.name, "OH             (-1)");
    EXPECT_EQ(oh.state, 0);
    EXPECT_EQ(oh.logKVariable, 2);
    EXPECT_DOUBLE_EQ(oh.logK, -13.998);
    EXPECT_DOUBLE_EQ(Coefficient(oh, 3), -1.0);

    const SpeciesRecord& calcite = *gSpeciesTable.records[1];
    EXPECT_EQ(calcite.id, 500123u);  // ids stay as they are outside the personal database
    EXPECT_STREQ(calcite.name, " Calcite");
    EXPECT_EQ(calcite.type, 5);
    EXPECT_EQ(calcite.state, 0);
    EXPECT_EQ(calcite.deltaHVariable, 1);
    EXPECT_DOUBLE_EQ(calcite.logK, 1.235);
    EXPECT_DOUBLE_EQ(calcite.deltaH, -9.877);
    EXPECT_DOUBLE_EQ(Coefficient(calcite, 23), 1.23);
    EXPECT_EQ(Coefficient(calcite, 3), 0.0);

    EXPECT_EQ(gSpeciesTable.records[2]->type, kSpeciesDeleted);
    EXPECT_EQ(gSpeciesTable.counts[2], 1);
    EXPECT_EQ(gSpeciesTable.counts[5], 1);
    EXPECT_EQ(gSpeciesTable.counts[1], 1);
}

TEST_F(SpeciesFiles, RoundTripsKeepWhatTheFormatHolds) {
    struct Case {
        const char* label;
        bool personal;  // through "personal.dat", else through the carry-over file
        Species species;
        unsigned id;
        const char* name;
        int type;
        double logK;
        double carbonate;
    };
    const Case cases[] = {
        {"plain",
         false,
         {31800, 2, "HCO3", 10.329, 0.0, {{3, 1.0}, {23, 1.0}}},
         31800,
         "HCO3",
         2,
         10.329,
         1.0},
        {"leading blank",
         false,
         {31800, 2, " HCO3", 1.0, 0.0, {{23, 1.0}}},
         31800,
         " HCO3",
         2,
         1.0,
         1.0},
        {"type 7 comes back deleted",
         false,
         {31800, 7, "X", 1.0, 0.0, {{23, 1.0}}},
         31800,
         "X",
         1,
         1.0,
         1.0},
        {"three decimals and two",
         false,
         {31800, 2, "X", -1.23456, 0.0, {{23, 0.125001}}},
         31800,
         "X",
         2,
         -1.235,
         0.13},
        {"system id kept outside",
         false,
         {500001, 3, "X", 1.0, 0.0, {{23, -2.0}}},
         500001,
         "X",
         3,
         1.0,
         -2.0},
        {"system id less 100000",
         true,
         {500001, 3, "X", 1.0, 0.0, {{23, -2.0}}},
         400001,
         "X",
         3,
         1.0,
         -2.0},
        {"database id kept",
         true,
         {31800, 5, "Solid", 1.0, 0.0, {{14, 1.0}, {23, 1.0}}},
         31800,
         "Solid",
         5,
         1.0,
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gSpeciesTable.Clear();
        std::filesystem::remove(File("personal.dat"));
        Add(c.species);
        const std::string path = c.personal ? File("personal.dat") : File(kCarryOverFileName);
        ASSERT_TRUE(database_.WritePersonalFile(c.personal ? "personal.dat" : path.c_str(), 0, 0));
        gSpeciesTable.Clear();
        ASSERT_EQ(database_.ReadPersonalFile(path.c_str(), 0), 0);
        ASSERT_EQ(gSpeciesTable.lastIndex, 0);
        const SpeciesRecord& back = *gSpeciesTable.records[0];
        EXPECT_EQ(back.id, c.id);
        EXPECT_STREQ(back.name, c.name);
        EXPECT_EQ(back.type, c.type);
        EXPECT_DOUBLE_EQ(back.logK, c.logK);
        EXPECT_DOUBLE_EQ(Coefficient(back, 23), c.carbonate);
        EXPECT_EQ(gSpeciesTable.counts[c.type], 1);
    }
}

TEST_F(SpeciesFiles, ReadingIntoFewerColumnsDropsSpeciesOfLostComponents) {
    Add({1, 2, "CaOH", 1.0, 0.0, {{14, 1.0}, {3, -1.0}}});
    Add({2, 2, "HCO3", 10.3, 0.0, {{3, 1.0}, {23, 1.0}}});
    const std::string path = File(kCarryOverFileName);
    ASSERT_TRUE(database_.WritePersonalFile(path.c_str(), 0, 1));

    gSpeciesTable.Clear();
    gComponentTable.selected[14] = 0;
    gComponentTable.selectedCount = 3;
    ASSERT_EQ(database_.ReadPersonalFile(path.c_str(), 0), 0);
    EXPECT_EQ(gComponentTable.position[23], 3);
    EXPECT_EQ(gComponentTable.position[14], -1);
    ASSERT_EQ(gSpeciesTable.lastIndex, 0);
    const SpeciesRecord& hco3 = *gSpeciesTable.records[0];
    EXPECT_EQ(hco3.id, 2u);
    EXPECT_EQ(hco3.coefficients[1], 1.0);
    EXPECT_EQ(hco3.coefficients[2], 1.0);
    EXPECT_EQ(hco3.coefficients[3], 0.0);
}

TEST_F(SpeciesFiles, PersonalDatabaseStoresSystemSpeciesLessOneHundredThousand) {
    const std::string personal = File("personal.dat");
    WriteWholeFile(personal,
                   "    100\n  3800   0  -13.000   2  1.00   3 -1.00   0  0.00   0  0.00"
                   "   0  0.00   0  0.00   0    0.000 2 Old");
    const int row = Add({500123, 2, "New species", 4.5, 0.0, {{3, 1.0}, {23, 2.0}}, 1});
    ASSERT_TRUE(database_.WritePersonalFile("personal.dat", row, row));
    const std::string text = ReadWholeFile(personal);
    EXPECT_EQ(text,
              "400123\n"
              "  3800   0  -13.000   2  1.00   3 -1.00   0  0.00   0  0.00   0  0.00   0  0.00   0"
              "    0.000 2 Old\n"
              "400123   0    4.500   3  1.00  23  2.00   0  0.00   0  0.00   0  0.00   0  0.00  0"
              "    0.000 2 New species\n");

    gSpeciesTable.Clear();
    ASSERT_EQ(database_.ReadPersonalFile(personal.c_str(), 1), 0);
    ASSERT_EQ(gSpeciesTable.lastIndex, 1);
    EXPECT_EQ(gSpeciesTable.records[1]->id, 400123u);
    EXPECT_DOUBLE_EQ(Coefficient(*gSpeciesTable.records[1], 23), 2.0);
}

TEST_F(SpeciesFiles, PersonalFirstLineKeepsTheHighestId) {
    const std::string personal = File("personal.dat");
    WriteWholeFile(personal, "450000\n");
    const int row = Add({3800, 2, "Altered", 1.0, 0.0, {{3, 1.0}}, 1});
    ASSERT_TRUE(database_.WritePersonalFile("personal.dat", row, row));
    EXPECT_EQ(ReadWholeFile(personal).substr(0, 7), "450000\n");
}

TEST_F(SpeciesFiles, MissingPersonalDatabaseIsCreated) {
    const int row = Add({500001, 2, "Made", 1.0, 0.0, {{3, 1.0}}, 1});
    ASSERT_TRUE(database_.WritePersonalFile("personal.dat", row, row));
    EXPECT_EQ(gSpeciesTable.idCounter, 499999u);
    const std::string text = ReadWholeFile(File("personal.dat"));
    EXPECT_EQ(text.substr(0, 14), "400001\n400001 ");
}

TEST_F(SpeciesFiles, FailedWriteLeavesTheFileAsItWas) {
    Add({3800, 2, "OH", 1.0, 0.0, {{3, 1.0}}});
    EXPECT_FALSE(database_.WritePersonalFile(File("missing/dir/tmp000.tvx").c_str(), 0, 0));
    EXPECT_FALSE(database_.WritePersonalFile(File("tmp000.tvx").c_str(), 1, 1));
    // A read-only personal database is refused, also for the super-user.
    const std::string personal = File("personal.dat");
    WriteWholeFile(personal, "400010\n");
    std::filesystem::permissions(personal, std::filesystem::perms::owner_read);
    EXPECT_FALSE(database_.WritePersonalFile("personal.dat", 0, 0));
    EXPECT_EQ(ReadWholeFile(personal), "400010\n");
}

TEST_F(SpeciesFiles, MergeUpdatesOrAddsSpecies) {
    Add({3800, 2, "OH", -14.0, 0.0, {{2, 1.0}, {3, -1.0}}});
    Add({100, 2, "HCO3", 10.3, -14.9, {{3, 1.0}, {23, 1.0}}, 0, 1, 0});
    const std::string personal = File("personal.dat");
    WriteWholeFile(personal,
                   "400001\r\n"
                   // Updates id 100: new stoichiometry (the proton goes), constants, name and type.
                   "   100   3    8.200  14  1.00  23  1.00   0  0.00   0  0.00   0  0.00   0  0.00"
                   "   2    5.500 5 Calcite\r\n"
                   // Uses Fe(3+), which is not selected.
                   "  3800   0    1.000  33  1.00   0  0.00   0  0.00   0  0.00   0  0.00   0  0.00"
                   "   0    0.000 2 Iron\r\n"
                   // A new species.
                   "400001   1    2.000  14  1.00   3 -1.00   0  0.00   0  0.00   0  0.00   0  0.00"
                   "   2    1.000 2 CaOH\r\n");
    gSpeciesTable.modified = 1;
    ASSERT_EQ(database_.ReadPersonalFile(personal.c_str(), 1), 0);
    EXPECT_EQ(gSpeciesTable.modified, 0);
    ASSERT_EQ(gSpeciesTable.lastIndex, 2);

    const SpeciesRecord& oh = *gSpeciesTable.records[0];
    EXPECT_STREQ(oh.name, "OH");
    EXPECT_DOUBLE_EQ(oh.logK, -14.0);

    const SpeciesRecord& updated = *gSpeciesTable.records[1];
    EXPECT_EQ(updated.id, 100u);
    EXPECT_EQ(Coefficient(updated, 3), 0.0);
    EXPECT_EQ(Coefficient(updated, 14), 1.0);
    EXPECT_EQ(Coefficient(updated, 23), 1.0);
    EXPECT_DOUBLE_EQ(updated.logK, 8.2);
    EXPECT_DOUBLE_EQ(updated.deltaH, 5.5);
    EXPECT_STREQ(updated.name, "Calcite");
    EXPECT_EQ(updated.type, 5);
    EXPECT_EQ(updated.logKVariable, 1);  // the problem's MultiRun slots stay
    EXPECT_EQ(updated.deltaHVariable, 0);

    const SpeciesRecord& added = *gSpeciesTable.records[2];
    EXPECT_EQ(added.id, 400001u);
    EXPECT_EQ(added.state, 0);
    EXPECT_EQ(added.logKVariable, 1);
    EXPECT_EQ(added.deltaHVariable, 2);
    EXPECT_EQ(Coefficient(added, 3), -1.0);

    EXPECT_EQ(gSpeciesTable.counts[2], 2);
    EXPECT_EQ(gSpeciesTable.counts[5], 1);
}

TEST_F(SpeciesFiles, MergeIntoAFullTableEndsWithMessageNine) {
    for (unsigned k = 0; k < 400; ++k) Add({1000 + k, 2, "S", 0.0, 0.0, {{3, 1.0}}});
    const std::string personal = File("personal.dat");
    WriteWholeFile(personal,
                   "400000\n"
                   "  1000   0    5.000   3  1.00   0  0.00   0  0.00   0  0.00   0  0.00   0  0.00"
                   "   0    0.000 2 Update\n");
    EXPECT_EQ(database_.ReadPersonalFile(personal.c_str(), 1), MSG_TOO_MANY_SPECIES);
    EXPECT_EQ(gSpeciesTable.lastIndex, 399);
    EXPECT_STREQ(gSpeciesTable.records[0]->name, "S");
}

TEST_F(SpeciesFiles, MissingFileIsCreatedAndCountsAsEmpty) {
    Add({3800, 2, "OH", -14.0, 0.0, {{3, -1.0}}});
    const std::string personal = File("personal.dat");
    EXPECT_EQ(database_.ReadPersonalFile(personal.c_str(), 1), 0);
    EXPECT_EQ(gSpeciesTable.lastIndex, 0);
    EXPECT_EQ(ReadWholeFile(personal), kNewSpeciesFileText);
}

TEST_F(SpeciesFiles, ReadingWithoutMergeEmptiesTheTable) {
    Add({3800, 2, "OH", -14.0, 0.0, {{3, -1.0}}});
    const std::string path = File(kCarryOverFileName);
    WriteWholeFile(path,
                   "     1\n"
                   "  3800   0    2.000   3 -1.00   0  0.00   0  0.00   0  0.00   0  0.00   0  0.00"
                   "   0    0.000 2 Again\n");
    EXPECT_EQ(database_.ReadPersonalFile(path.c_str(), 0), 0);
    ASSERT_EQ(gSpeciesTable.lastIndex, 0);
    EXPECT_STREQ(gSpeciesTable.records[0]->name, "Again");
}

}  // namespace
