#include "model/SpeciesTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RecordsTestSupport.h"

namespace {

using tavrix_test::ScratchDirectory;

constexpr int kCalcium = 15;
constexpr int kChloride = 18;

// Columns of the problem in these tests.
enum Column {
    kColE,
    kColH2O,
    kColH,
    kColSOH,
    kColCa,
    kColCl,
    kColCO3,
    kColFe,
    kColFeSt,
    kColCount
};

class SpeciesTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        records_test::ResetRecords(dir_.path());
        records_test::DefineComponent(kElectronId, "e(-)", -1);
        records_test::DefineComponent(kWaterId, "H2O", 0);
        records_test::DefineComponent(kProtonId, "H(+)", 1);
        records_test::DefineComponent(kSohId, "SOH", 0);
        records_test::DefineComponent(kCalcium, "Ca(2+)", 2);
        records_test::DefineComponent(kChloride, "Cl(-)", -1);
        records_test::DefineComponent(kCarbonateId, "CO3(2-)", -2);
        records_test::DefineComponent(kFerricIronId, "Fe(3+)", 3);
        records_test::DefineComponent(kFeStrongSiteId, "Fe(st)OH", 0);
        records_test::SelectColumns({kElectronId, kWaterId, kProtonId, kSohId, kCalcium, kChloride,
                                     kCarbonateId, kFerricIronId, kFeStrongSiteId});
        gSpeciesTable.idCounter = 500000;
    }
    void TearDown() override { gSpeciesTable.Clear(); }

    SpeciesRecord& Insert(int type, std::vector<std::pair<int, double>> coefficients) {
        const int row = gSpeciesTable.GroupStart(type) + gSpeciesTable.counts[type];
        EXPECT_EQ(gSpeciesTable.InsertSpecies(row, type, 0, -1), 1);
        SpeciesRecord& record = *gSpeciesTable.records[row];
        for (const auto& [column, x] : coefficients) record.coefficients[column] = x;
        lastRow_ = row;
        return record;
    }
    int lastRow_ = -1;
    ScratchDirectory dir_;
};

std::string Padded(const std::string& base, const std::string& suffix) {
    return base + std::string(20 - base.size() - suffix.size(), ' ') + suffix;
}

TEST_F(SpeciesTableTest, DisplayNamesFromStoichiometry) {
    struct Case {
        const char* label;
        int type;
        std::vector<std::pair<int, double>> coefficients;
        std::string name;
    };
    const Case cases[] = {
        {"pH", kSpeciesFixed, {{kColH, 1.0}}, "pH" + std::string(14, ' ') + "(+1)"},
        {"pe", kSpeciesFixed, {{kColE, 1.0}}, "pe" + std::string(14, ' ') + "(-1)"},
        {"H+ as a complex", kSpeciesAqueous, {{kColH, 1.0}}, Padded("H", " (+1)")},
        {"cation first",
         kSpeciesAqueous,
         {{kColCO3, 1.0}, {kColCa, 1.0}},
         "CaCO3" + std::string(15, ' ')},
        {"hydroxide",
         kSpeciesAqueous,
         {{kColFe, 1.0}, {kColH, -1.0}},
         "FeOH" + std::string(12, ' ') + "(+2)"},
        {"two hydroxides", kSpeciesAqueous, {{kColCa, 1.0}, {kColH, -2.0}}, Padded("Ca(OH)2", "")},
        {"protons", kSpeciesAqueous, {{kColH, 2.0}, {kColCO3, 1.0}}, Padded("H2CO3", "")},
        {"two-digit coefficient",
         kSpeciesAqueous,
         {{kColCa, 1.0}, {kColCO3, 10.0}},
         Padded("Ca(CO3)10", " (-18)")},
        {"decimal coefficient",
         kSpeciesAqueous,
         {{kColCa, 1.0}, {kColCO3, 2.50}},
         Padded("Ca(CO3)2.5", " (-3)")},
        {"cation coefficient",
         kSpeciesAqueous,
         {{kColCa, 2.0}, {kColCO3, 1.0}},
         Padded("Ca2CO3", " (+2)")},
        {"half charge", kSpeciesAqueous, {{kColCl, -0.5}}, Padded("Cl-0.5", " (+0.5)")},
        {"water left out",
         kSpeciesAqueous,
         {{kColFe, 1.0}, {kColH2O, 1.0}, {kColH, -1.0}},
         Padded("FeOH", " (+2)")},
        {"lone surface site", kSpeciesAqueous, {{kColSOH, 1.0}}, Padded("SOH", "")},
        {"protonated site",
         kSpeciesAqueous,
         {{kColSOH, 1.0}, {kColH, 1.0}},
         Padded("SOH-H", " (+1)")},
        {"site keeps brackets",
         kSpeciesAqueous,
         {{kColFeSt, 1.0}, {kColH, -1.0}},
         Padded("Fe(st)OH-OH", " (-1)")},
        {"cut before the suffix",
         kSpeciesAqueous,
         {{kColFeSt, 1.0}, {kColCa, 1.0}, {kColCO3, 3.0}},
         "Fe(st)OH-Ca(CO3 (-4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SpeciesRecord& record = Insert(c.type, c.coefficients);
        gSpeciesTable.BuildDisplayName(lastRow_, 0);
        EXPECT_EQ(std::string(record.name), c.name);
        EXPECT_EQ(std::string(record.name).size(), 20u);
    }
}

TEST_F(SpeciesTableTest, KeepRealignsThePresentNameWithTheNewSuffix) {
    SpeciesRecord& record = Insert(kSpeciesAqueous, {{kColCa, 1.0}, {kColCO3, 1.0}});
    std::snprintf(record.name, sizeof record.name, "%s", "Calcite");
    gSpeciesTable.BuildDisplayName(lastRow_, 1);
    EXPECT_EQ(std::string(record.name), Padded("Calcite", ""));

    record.coefficients[kColCO3] = 0.0;
    gSpeciesTable.BuildDisplayName(lastRow_, 1);
    EXPECT_EQ(std::string(record.name), Padded("Calcite", " (+2)"));

    record.coefficients[kColCl] = 1.0;
    gSpeciesTable.BuildDisplayName(lastRow_, 1);
    EXPECT_EQ(std::string(record.name), Padded("Calcite", " (+1)"));

    record.coefficients[kColCl] = 1.5;
    gSpeciesTable.BuildDisplayName(lastRow_, 1);
    EXPECT_EQ(std::string(record.name), Padded("Calcite", " (+0.5)"));

    record.coefficients[kColCl] = 2.0;
    gSpeciesTable.BuildDisplayName(lastRow_, 1);
    EXPECT_EQ(std::string(record.name), Padded("Calcite", ""));
}

TEST_F(SpeciesTableTest, InsertAtRowZeroShiftsEveryRowAndCountsOnlyItsType) {
    Insert(kSpeciesAqueous, {{kColCa, 1.0}});
    Insert(kSpeciesFixed, {{kColH, 1.0}});
    Insert(kSpeciesNotConsidered, {{kColFe, 1.0}});
    const std::uint32_t ids[] = {gSpeciesTable.records[0]->id, gSpeciesTable.records[1]->id,
                                 gSpeciesTable.records[2]->id};
    ASSERT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesAqueous, 0, -1), 1);
    EXPECT_EQ(gSpeciesTable.lastIndex, 3);
    EXPECT_EQ(gSpeciesTable.records[0]->id, 500004u);
    EXPECT_EQ(gSpeciesTable.idCounter, 500004u);
    EXPECT_EQ(gSpeciesTable.records[0]->state, kSpeciesAltered);
    EXPECT_EQ(gSpeciesTable.records[0]->componentCount, kColCount);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(gSpeciesTable.records[k + 1]->id, ids[k]);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 2);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesFixed], 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesNotConsidered], 1);
}

TEST_F(SpeciesTableTest, InsertingAComponentSetsItsCoefficient) {
    ASSERT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesFixed, 33, kColFe), 1);
    const SpeciesRecord& record = *gSpeciesTable.records[0];
    EXPECT_EQ(record.id, 33u);
    EXPECT_EQ(gSpeciesTable.idCounter, 500000u);
    EXPECT_DOUBLE_EQ(record.coefficients[kColFe], 1.0);
    EXPECT_EQ(gSpeciesTable.CountSpeciesComponents(0), 1);
    EXPECT_EQ(std::string(record.name), Padded("Fe", " (+3)"));
}

TEST_F(SpeciesTableTest, ChangingTheLastOfAGroupMovesItToTheEndOfTheNewGroup) {
    Insert(kSpeciesAqueous, {{kColCa, 1.0}});
    Insert(kSpeciesAqueous, {{kColFe, 1.0}});
    Insert(kSpeciesFixed, {{kColH, 1.0}});
    Insert(kSpeciesNotConsidered, {{kColCl, 1.0}});
    Insert(kSpeciesNotConsidered, {{kColCO3, 1.0}});
    const std::uint32_t moved = gSpeciesTable.records[1]->id;
    gSpeciesTable.ChangeSpeciesType(1, kSpeciesAqueous, kSpeciesNotConsidered);
    EXPECT_EQ(gSpeciesTable.records[4]->id, moved);
    EXPECT_EQ(gSpeciesTable.records[4]->type, kSpeciesNotConsidered);
    EXPECT_EQ(gSpeciesTable.records[4]->state, kSpeciesMoved);
    const std::uint32_t order[] = {500001, 500003, 500004, 500005, 500002};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(gSpeciesTable.records[row]->id, order[row]);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesNotConsidered], 3);

    gSpeciesTable.ChangeSpeciesType(-1, kSpeciesAqueous, kSpeciesFixed);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 1);
}

TEST_F(SpeciesTableTest, MovesCarryTheMultiRunReferencesAlong) {
    Insert(kSpeciesAqueous, {{kColCa, 1.0}});
    SpeciesRecord& variable = Insert(kSpeciesAqueous, {{kColFe, 1.0}});
    Insert(kSpeciesFixed, {{kColH, 1.0}});
    Insert(kSpeciesNotConsidered, {{kColCl, 1.0}});
    variable.logKVariable = 1;
    variable.deltaHVariable = 2;
    gMultiRunSettings.kind = kTitration;
    gMultiRunSettings.RebuildVariableLines();
    ASSERT_EQ(gMultiRunSettings.summaryRows[0].index, 1);
    ASSERT_EQ(gMultiRunSettings.summaryRows[1].index, 1);

    gSpeciesTable.ChangeSpeciesType(1, kSpeciesAqueous, kSpeciesNotConsidered);
    EXPECT_EQ(gMultiRunSettings.summaryRows[0].index, 3);
    EXPECT_EQ(gMultiRunSettings.summaryRows[1].index, 3);
    EXPECT_EQ(gSpeciesTable.records[3]->logKVariable, 1);

    ASSERT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesAqueous, 0, -1), 1);
    EXPECT_EQ(gMultiRunSettings.summaryRows[0].index, 4);
    gSpeciesTable.DeleteSpecies(0, kSpeciesAqueous);
    EXPECT_EQ(gMultiRunSettings.summaryRows[0].index, 3);
    EXPECT_EQ(gMultiRunSettings.summaryRows[1].index, 3);
}

TEST_F(SpeciesTableTest, DeleteKeepsTheRecordAtTheEndMarkedDeleted) {
    Insert(kSpeciesAqueous, {{kColCa, 1.0}});
    Insert(kSpeciesFixed, {{kColH, 1.0}});
    Insert(kSpeciesNotConsidered, {{kColCl, 1.0}});
    gSpeciesTable.DeleteSpecies(0, kSpeciesAqueous);
    EXPECT_EQ(gSpeciesTable.lastIndex, 2);
    EXPECT_EQ(gSpeciesTable.records[2]->id, 500001u);
    EXPECT_EQ(gSpeciesTable.records[2]->type, kSpeciesDeleted);
    EXPECT_EQ(gSpeciesTable.records[2]->state, kSpeciesRemoved);
    EXPECT_EQ(gSpeciesTable.records[0]->id, 500002u);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 0);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesDeleted], 1);
    EXPECT_EQ(gSpeciesTable.GroupStart(kSpeciesDeleted), 2);
    EXPECT_EQ(gSpeciesTable.modified, 1);
}

TEST_F(SpeciesTableTest, ClearRecordKeepsIdAndType) {
    SpeciesRecord& record = Insert(kSpeciesFixed, {{kColCa, 1.0}, {kColH, -1.0}});
    record.logK = 3.5;
    record.logKVariable = 2;
    const std::uint32_t id = record.id;
    gSpeciesTable.ClearRecord(lastRow_);
    EXPECT_EQ(record.id, id);
    EXPECT_EQ(record.type, kSpeciesFixed);
    EXPECT_STREQ(record.name, "");
    EXPECT_EQ(record.logK, 0.0);
    EXPECT_EQ(record.logKVariable, 0);
    EXPECT_EQ(gSpeciesTable.CountSpeciesComponents(lastRow_), 0);
}

TEST_F(SpeciesTableTest, GroupByTypeRegroupsInTypeOrderAndRecounts) {
    const char types[] = {6, 2, 1, 5, 3, 4, 2, 6, 3};
    gSpeciesTable.lastIndex = -1;
    for (int row = 0; row < 9; ++row) {
        ++gSpeciesTable.lastIndex;
        ASSERT_EQ(gSpeciesTable.AllocateRecord(row), 1);
        gSpeciesTable.records[row]->id = static_cast<std::uint32_t>(100 + row);
        gSpeciesTable.records[row]->type = types[row];
    }
    gSpeciesTable.GroupByType();
    const std::uint32_t order[] = {101, 106, 104, 108, 105, 103, 100, 107, 102};
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(gSpeciesTable.records[row]->id, order[row]);
    }
    const int counts[] = {0, 1, 2, 2, 1, 1, 2};
    for (int type = 1; type <= 6; ++type) EXPECT_EQ(gSpeciesTable.counts[type], counts[type]);
}

TEST_F(SpeciesTableTest, EveryPathThatAddsARecordStopsAt400DeletedIncluded) {
    for (int k = 0; k < kMaxSpecies; ++k) {
        ASSERT_EQ(gSpeciesTable.InsertSpecies(gSpeciesTable.counts[kSpeciesAqueous],
                                              kSpeciesAqueous, 0, -1),
                  1);
    }
    for (int k = 0; k < 10; ++k) gSpeciesTable.DeleteSpecies(0, kSpeciesAqueous);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 390);
    EXPECT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesAqueous, 0, -1), 0);
    EXPECT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesFixed, 77, kColFe), 0);
    EXPECT_EQ(gSpeciesTable.lastIndex, 399);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 390);

    ++gSpeciesTable.lastIndex;
    EXPECT_EQ(gSpeciesTable.AllocateRecord(400), 0);
    EXPECT_EQ(gSpeciesTable.lastIndex, 399);
    EXPECT_EQ(gSpeciesTable.records[400], nullptr);
}

TEST_F(SpeciesTableTest, InsertRefusesRowsAndTypesOutsideTheTable) {
    EXPECT_EQ(gSpeciesTable.InsertSpecies(1, kSpeciesAqueous, 0, -1), 0);
    EXPECT_EQ(gSpeciesTable.InsertSpecies(-1, kSpeciesAqueous, 0, -1), 0);
    EXPECT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesDeleted, 0, -1), 0);
    EXPECT_EQ(gSpeciesTable.InsertSpecies(0, 7, 0, -1), 0);
    EXPECT_EQ(gSpeciesTable.lastIndex, -1);
    EXPECT_EQ(gSpeciesTable.idCounter, 500000u);
}

TEST_F(SpeciesTableTest, ClearEmptiesTheTableAndRecordsLeftBehindARaisedIndex) {
    Insert(kSpeciesAqueous, {{kColCa, 1.0}});
    Insert(kSpeciesFixed, {{kColH, 1.0}});
    gSpeciesTable.SortFreeOrder();
    gSpeciesTable.Clear();
    EXPECT_EQ(gSpeciesTable.lastIndex, -1);
    EXPECT_EQ(gSpeciesTable.records[0], nullptr);
    EXPECT_EQ(gSpeciesTable.records[1], nullptr);
    for (int type = 1; type <= 6; ++type) EXPECT_EQ(gSpeciesTable.counts[type], 0);

    // A reader that starts over by setting the last index to -1 reuses the rows.
    Insert(kSpeciesAqueous, {{kColCa, 1.0}});
    gSpeciesTable.lastIndex = -1;
    gSpeciesTable.counts[kSpeciesAqueous] = 0;
    ++gSpeciesTable.lastIndex;
    ASSERT_EQ(gSpeciesTable.AllocateRecord(0), 1);
    EXPECT_EQ(gSpeciesTable.records[0]->id, 0u);
    EXPECT_EQ(gSpeciesTable.lastAllocatedIndex, 0);
}

TEST_F(SpeciesTableTest, HeapSortIndexesIsZeroBasedOverIndexesZeroToN) {
    const double keys[] = {3.0, 1.0, 2.0};
    int order[3] = {};
    gSpeciesTable.HeapSortIndexes(order, keys, 2);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2);
    EXPECT_EQ(order[2], 0);
}

class IdCounterTest : public ::testing::Test {
  protected:
    void SetUp() override { records_test::ResetRecords(dir_.path()); }
    ScratchDirectory dir_;
};

TEST_F(IdCounterTest, FollowsThePersonalFilesFirstNumber) {
    struct Case {
        const char* content;
        std::uint32_t counter;
    };
    const Case cases[] = {
        {"400123\n 400001   2    1.000\n", 500123},
        {"400000\n", 500000},
        {"399999\n", 499999},
        {"    100\n", 499999},
        {"junk\n", 499999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        tavrix_test::WriteWholeFile(dir_.File("personal.dat"), c.content);
        ASSERT_TRUE(gSpeciesTable.LoadIdCounter());
        EXPECT_EQ(gSpeciesTable.idCounter, c.counter);
        EXPECT_EQ(tavrix_test::ReadWholeFile(dir_.File("personal.dat")), c.content);
    }
}

TEST_F(IdCounterTest, MissingPersonalFileIsCreated) {
    ASSERT_TRUE(gSpeciesTable.LoadIdCounter());
    EXPECT_EQ(gSpeciesTable.idCounter, 499999u);
    EXPECT_EQ(tavrix_test::ReadWholeFile(dir_.File("personal.dat")), "    100\n");
}

}  // namespace
