#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RecordsTestSupport.h"
#include "SpeciesDatabaseTestSupport.h"
#include "model/MessageTable.h"
#include "model/SpeciesDatabase.h"

namespace {

using database_test::ThermRow;
using database_test::WriteThermFixture;
using records_test::DefineComponent;
using records_test::ResetRecords;
using tavrix_test::ScratchDirectory;

// Component names and charges the fixtures use.
void DefineFixtureComponents() {
    DefineComponent(2, "H2O", 0);
    DefineComponent(3, "H(+)", 1);
    DefineComponent(23, "CO3", -2);
    DefineComponent(25, "Mg(2+)", 2);
    DefineComponent(30, "Ca(2+)", 2);
}

void Select(std::initializer_list<int> ids) {
    for (int id : ids) gComponentTable.selected[id] = 1;
    gComponentTable.selectedCount = static_cast<int>(ids.size());
}

std::vector<unsigned> LoadedIds() {
    std::vector<unsigned> ids;
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        ids.push_back(gSpeciesTable.records[row]->id);
    }
    return ids;
}

class ThermScan : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetRecords(dir_.path());
        std::snprintf(gRunConfiguration.applicationPath, sizeof gRunConfiguration.applicationPath,
                      "%s/", dir_.path().c_str());
        DefineFixtureComponents();
    }
    void TearDown() override { gSpeciesTable.Clear(); }

    void WriteTable(const std::vector<ThermRow>& rows) {
        ASSERT_TRUE(WriteThermFixture(dir_.path().string(), rows));
    }

    ScratchDirectory dir_;
};

// The literal prefix search loses (3,30) here: the unaccepted (3,25) sends it to a deeper
// search with the next selected component and the level never comes back to CO3's sibling.
TEST_F(ThermScan, LoadsEverySpeciesOfSelectedComponentsOnce) {
    WriteTable({
        {{3, 23, 0, 0, 0, 0}, 100, 2, "HCO3", 10.3, {1, 1, 0, 0, 0, 0}, -14.9},
        {{3, 25, 0, 0, 0, 0}, 200, 2, "MgH", 1.0, {1, 1, 0, 0, 0, 0}, 0.0},
        {{3, 30, 0, 0, 0, 0}, 300, 2, "CaH", 2.0, {1, 1, 0, 0, 0, 0}, 0.0},
    });
    Select({3, 23, 30});
    SpeciesDatabase database;
    EXPECT_EQ(database.ScanThermDatabase(), 0);
    EXPECT_EQ(LoadedIds(), (std::vector<unsigned>{100, 300}));
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 2);
}

// Records stored out of key order still come in the order of the tag.
TEST_F(ThermScan, KeepsTagOrderWhateverTheRecordOrder) {
    WriteTable({
        {{3, 30, 0, 0, 0, 0}, 300, 2, "CaH", 2.0, {1, 1, 0, 0, 0, 0}, 0.0},
        {{2, 3, 23, 30, 0, 0}, 50, 2, "X", 0.0, {1, 1, 1, 1, 0, 0}, 0.0},
        {{3, 23, 0, 0, 0, 0}, 110, 2, "B", 0.0, {1, 1, 0, 0, 0, 0}, 0.0},
        {{2, 25, 0, 0, 0, 0}, 60, 2, "Mg", 0.0, {1, 1, 0, 0, 0, 0}, 0.0},
        {{3, 23, 0, 0, 0, 0}, 100, 2, "A", 0.0, {1, 1, 0, 0, 0, 0}, 0.0},
        {{2, 3, 0, 0, 0, 0}, 40, 2, "OH", -14.0, {1, -1, 0, 0, 0, 0}, 0.0},
        {{23, 30, 0, 0, 0, 0}, 400, 2, "CaCO3", 3.2, {1, 1, 0, 0, 0, 0}, 0.0},
        {{3, 25, 30, 0, 0, 0}, 210, 2, "Z", 0.0, {1, 1, 1, 0, 0, 0}, 0.0},
    });
    Select({2, 3, 23, 30});
    SpeciesDatabase database;
    EXPECT_EQ(database.ScanThermDatabase(), 0);
    EXPECT_EQ(LoadedIds(), (std::vector<unsigned>{40, 50, 100, 110, 300, 400}));
}

TEST_F(ThermScan, FillsRecordsFromTheirFields) {
    WriteTable({
        // Stored name "NULL": built from the stoichiometry.
        {{3, 23, 0, 0, 0, 0}, 100, 2, "NULL", 9.12345, {1, 1, 0, 0, 0, 0}, -1.23456},
        // The first zero coefficient ends the list, whatever follows it.
        {{2, 3, 23, 30, 0, 0}, 200, 5, "Solid", 1.0, {2, 1, 0, 4, 0, 0}, 0.0},
        {{3, 30, 0, 0, 0, 0}, 300, 6, "Gas", 2.0, {-1, 1, 0, 0, 0, 0}, 0.0},
        {{23, 30, 0, 0, 0, 0}, 400, 3, "CaCO3", 3.0, {1, 1, 0, 0, 0, 0}, 0.0},
    });
    Select({2, 3, 23, 30});
    SpeciesDatabase database;
    ASSERT_EQ(database.ScanThermDatabase(), 0);
    ASSERT_EQ(gSpeciesTable.lastIndex, 3);
    // Grouped by type: 2, 3, 5, 6.
    EXPECT_EQ(LoadedIds(), (std::vector<unsigned>{100, 400, 200, 300}));
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesFixed], 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesDissolvedSolid], 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesNotConsidered], 1);

    const SpeciesRecord& built = *gSpeciesTable.records[0];
    EXPECT_STREQ(built.name, "HCO3            (-1)");
    EXPECT_DOUBLE_EQ(built.logK, 9.123);
    EXPECT_DOUBLE_EQ(built.deltaH, -1.235);
    EXPECT_EQ(built.type, kSpeciesAqueous);
    EXPECT_EQ(built.state, 0);
    EXPECT_EQ(built.componentCount, 4);
    // Columns: 0 H2O, 1 H(+), 2 CO3, 3 Ca(2+).
    const double expectedBuilt[4] = {0, 1, 1, 0};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(built.coefficients[c], expectedBuilt[c]) << c;

    const SpeciesRecord& named = *gSpeciesTable.records[1];
    EXPECT_STREQ(named.name, "CaCO3               ");

    const SpeciesRecord& solid = *gSpeciesTable.records[2];
    const double expectedSolid[4] = {2, 1, 0, 0};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(solid.coefficients[c], expectedSolid[c]) << c;
    EXPECT_STREQ(solid.name, "Solid           (+1)");

    EXPECT_EQ(gComponentTable.position[30], 4);
    EXPECT_EQ(gComponentTable.componentIds[2], 23);
    EXPECT_STREQ(gComponentTable.problemNames[3].Text(), "Ca(2+)");
}

TEST_F(ThermScan, StopsAtFourHundredSpeciesWithMessageNine) {
    std::vector<ThermRow> rows;
    for (int k = 0; k < 401; ++k) {
        rows.push_back({{3, 23, 0, 0, 0, 0}, 1000 + k, 2, "S", 0.0, {1, 1, 0, 0, 0, 0}, 0.0});
    }
    rows.push_back({{23, 30, 0, 0, 0, 0}, 5, 2, "Later", 0.0, {1, 1, 0, 0, 0, 0}, 0.0});
    WriteTable(rows);
    Select({3, 23, 30});
    SpeciesDatabase database;
    EXPECT_EQ(database.ScanThermDatabase(), MSG_TOO_MANY_SPECIES);
    ASSERT_EQ(gSpeciesTable.lastIndex, 399);
    EXPECT_EQ(gSpeciesTable.records[0]->id, 1000u);
    EXPECT_EQ(gSpeciesTable.records[399]->id, 1399u);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 400);
}

TEST_F(ThermScan, ExactlyFourHundredIsNoError) {
    std::vector<ThermRow> rows;
    for (int k = 0; k < 400; ++k) {
        rows.push_back({{3, 23, 0, 0, 0, 0}, 1000 + k, 2, "S", 0.0, {1, 1, 0, 0, 0, 0}, 0.0});
    }
    WriteTable(rows);
    Select({3, 23});
    SpeciesDatabase database;
    EXPECT_EQ(database.ScanThermDatabase(), 0);
    EXPECT_EQ(gSpeciesTable.lastIndex, 399);
}

TEST_F(ThermScan, NoSelectionSearchesNothing) {
    // No database at all: with nothing selected it is never opened.
    SpeciesDatabase database;
    EXPECT_EQ(database.ScanThermDatabase(), 0);
    EXPECT_EQ(gSpeciesTable.lastIndex, -1);
}

TEST_F(ThermScan, MissingDatabaseReportsMessageEight) {
    Select({2, 3});
    SpeciesDatabase database;
    EXPECT_EQ(database.ScanThermDatabase(), MSG_THERMO_DATA_NOT_FOUND);
    EXPECT_EQ(gSpeciesTable.lastIndex, -1);
}

// Types the table cannot group and records without components are not species.
TEST_F(ThermScan, PassesOverRecordsOfNoKnownType) {
    WriteTable({
        {{3, 0, 0, 0, 0, 0}, 10, 9, "Bad", 0.0, {1, 0, 0, 0, 0, 0}, 0.0},
        {{3, 0, 0, 0, 0, 0}, 20, 0, "Bad", 0.0, {1, 0, 0, 0, 0, 0}, 0.0},
        {{0, 0, 0, 0, 0, 0}, 30, 2, "Empty", 0.0, {0, 0, 0, 0, 0, 0}, 0.0},
        {{3, 23, 0, 0, 0, 0}, 100, 2, "Good", 0.0, {1, 1, 0, 0, 0, 0}, 0.0},
    });
    Select({3, 23});
    SpeciesDatabase database;
    EXPECT_EQ(database.ScanThermDatabase(), 0);
    EXPECT_EQ(LoadedIds(), (std::vector<unsigned>{100}));
}

}  // namespace
