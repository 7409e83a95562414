#include "model/MultiRunSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RecordsTestSupport.h"

namespace {

class MultiRunSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        records_test::ResetRecords(dir_.path());
        records_test::DefineComponent(15, "Ca(2+)", 2);
        records_test::DefineComponent(23, "CO3(2-)", -2);
        records_test::SelectColumns({15, 23});
    }
    void TearDown() override { gSpeciesTable.Clear(); }
    tavrix_test::ScratchDirectory dir_;
};

std::string NoneLine(int number) {
    std::string text = std::to_string(number);
    return text + std::string(10 - text.size(), ' ') + "NONE\r\n";
}

TEST_F(MultiRunSettingsTest, ResetClearsVariablesAndKeepsKind) {
    ASSERT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesAqueous, 0, -1), 1);
    SpeciesRecord& record = *gSpeciesTable.records[0];
    record.logKVariable = 1;
    record.deltaHVariable = 2;
    record.logKStart = 1.0;
    record.deltaHEnd = 2.0;
    record.logKPoints = 5;
    record.logK = 4.5;
    MultiRunSettings& s = gMultiRunSettings;
    s.kind = kTwoWayAnalysis;
    s.variableCount = 2;
    s.titrationPoints = 9;
    s.pendingButtonUpdate = 0;
    s.componentVariables[3] = {1, 1e-3, 1e-2, 10};
    s.specialVariables[kSpecialTemperature] = {2, 5.0, 25.0, 5};
    std::strcpy(s.fieldDataFile, "/data/samples.txt");
    s.FormatVariableLine("Temperature", kRowSpecial, 0, 1);
    s.Reset();

    EXPECT_EQ(s.kind, kTwoWayAnalysis);
    EXPECT_EQ(s.variableCount, 0);
    EXPECT_EQ(s.titrationPoints, 0);
    EXPECT_EQ(s.pendingButtonUpdate, 1);
    EXPECT_STREQ(s.fieldDataFile, "");
    EXPECT_EQ(s.componentVariables[3].variable, 0);
    EXPECT_EQ(s.componentVariables[3].end, 0.0);
    EXPECT_EQ(s.specialVariables[kSpecialTemperature].points, 0);
    for (int n = 0; n < 25; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(std::string(s.summaryRows[n].text), NoneLine(n + 1));
        EXPECT_EQ(s.summaryRows[n].kind, kRowNone);
        EXPECT_EQ(s.summaryRows[n].index, -1);
    }
    EXPECT_EQ(record.logKVariable, 0);
    EXPECT_EQ(record.deltaHVariable, 0);
    EXPECT_EQ(record.logKStart, 0.0);
    EXPECT_EQ(record.deltaHEnd, 0.0);
    EXPECT_EQ(record.logKPoints, 0);
    EXPECT_EQ(record.logK, 4.5);
}

TEST_F(MultiRunSettingsTest, FormatVariableLineByRowKind) {
    ASSERT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesAqueous, 0, -1), 1);
    SpeciesRecord& record = *gSpeciesTable.records[0];
    record.logKStart = 3.25;
    record.logKEnd = -1.0;
    record.logKPoints = 4;
    record.deltaHStart = 12345.0;
    record.deltaHEnd = 0.000123;
    record.deltaHPoints = 11;
    MultiRunSettings& s = gMultiRunSettings;
    s.kind = kTitration;
    s.componentVariables[1] = {1, 0.001, 0.0125, 10};
    s.specialVariables[kSpecialSolidsConcentration] = {3, 2.0, 100.0, 3};

    struct Case {
        const char* name;
        int rowKind;
        int index;
        int line;
        const char* text;
    };
    const Case cases[] = {
        {"Total Conc. of CO3(2-)", kRowComponentTotal, 1, 0,
         "1         Total Conc. of CO3(2-)        1.000E-03      1.250E-02      10       \r\n"},
        {"LogK of X", kRowLogK, 0, 1,
         "2         LogK of X                     3.25           -1.00          4        \r\n"},
        {"DelH of X", kRowEnthalpy, 0, 2,
         "3         DelH of X                     1.23E+04       0.000123       11       \r\n"},
        {"Solids Conc.", kRowSpecial, 2, 24,
         "25        Solids Conc.                  2.00           100.           3        \r\n"},
        {"A name longer than thirty characters", kRowComponentTotal, 1, 4,
         "5         A name longer than thirty char1.000E-03      1.250E-02      10       \r\n"},
        {"Nothing", 7, 0, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.FormatVariableLine(c.name, c.rowKind, c.index, c.line);
        EXPECT_EQ(std::string(s.summaryRows[c.line].text), c.text);
        EXPECT_EQ(s.summaryRows[c.line].kind, c.rowKind);
        EXPECT_EQ(s.summaryRows[c.line].index, c.index);
    }
}

TEST_F(MultiRunSettingsTest, FieldDataLinesHoldOnlyNumberAndName) {
    MultiRunSettings& s = gMultiRunSettings;
    s.kind = kFieldData;
    s.componentVariables[0] = {1, 0.001, 0.01, 10};
    s.FormatVariableLine("Total Conc. of Ca(2+) in the lake water", kRowComponentTotal, 0, 0);
    EXPECT_EQ(std::string(s.summaryRows[0].text), "1         Total Conc. of Ca(2+) in the l\r\n");
    s.FormatVariableLine("Temperature", kRowSpecial, 0, 9);
    EXPECT_EQ(std::string(s.summaryRows[9].text), "10        Temperature                   \r\n");
}

TEST_F(MultiRunSettingsTest, RebuildVariableLinesNamesEachVariableInItsRow) {
    ASSERT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesAqueous, 0, -1), 1);
    ASSERT_EQ(gSpeciesTable.InsertSpecies(1, kSpeciesAqueous, 0, -1), 1);
    std::strcpy(gSpeciesTable.records[1]->name, "CaCO3");
    gSpeciesTable.records[1]->logKVariable = 3;
    gSpeciesTable.records[1]->logKStart = 1.0;
    gSpeciesTable.records[1]->logKEnd = 2.0;
    gSpeciesTable.records[1]->logKPoints = 2;
    MultiRunSettings& s = gMultiRunSettings;
    s.kind = kTitration;
    s.specialVariables[kSpecialTemperature] = {1, 5.0, 25.0, 5};
    s.componentVariables[0] = {2, 1e-4, 1e-3, 5};
    s.summaryRows[7].kind = kRowLogK;
    s.RebuildVariableLines();

    EXPECT_EQ(
        std::string(s.summaryRows[0].text),
        "1         Temperature                   5.00           25.0           5        \r\n");
    EXPECT_EQ(s.summaryRows[0].kind, kRowSpecial);
    EXPECT_EQ(s.summaryRows[0].index, 0);
    EXPECT_EQ(
        std::string(s.summaryRows[1].text),
        "2         Total Conc. of Ca(2+)         1.000E-04      1.000E-03      5        \r\n");
    EXPECT_EQ(s.summaryRows[1].kind, kRowComponentTotal);
    EXPECT_EQ(
        std::string(s.summaryRows[2].text),
        "3         LogK of CaCO3                 1.00           2.00           2        \r\n");
    EXPECT_EQ(s.summaryRows[2].index, 1);
    EXPECT_EQ(std::string(s.summaryRows[7].text), NoneLine(8));
    EXPECT_EQ(s.summaryRows[7].kind, kRowNone);
}

}  // namespace
