#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/data/ThermTables.h"

namespace {

using thermtest::ComponentRow;

struct CompLine {
    int id = 0;
    char name[13] = {};
    int charge = 0;
    double value4 = 0.0;
    double value5 = 0.0;
};

std::vector<std::string> readCompDatLines() {
    std::ifstream in(std::string(TAVRIX_SOURCE_DIR) + "/data/comp.dat");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool scanCompLine(const std::string& line, CompLine& out) {
    return std::sscanf(line.c_str(), "%d %12s %d %lf %lf", &out.id, out.name, &out.charge,
                       &out.value4, &out.value5) == 5;
}

TEST(CompDat, HoldsIdsOneToTwoHundredInTheWrittenFormat) {
    std::vector<std::string> lines = readCompDatLines();
    ASSERT_EQ(lines.size(), 200u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
        CompLine entry;
        ASSERT_TRUE(scanCompLine(lines[i], entry));
        EXPECT_EQ(entry.id, static_cast<int>(i + 1));
        char rewritten[64];
        std::snprintf(rewritten, sizeof rewritten, "%3d %12s %3d %9.2lf %9.2lf", entry.id,
                      entry.name, entry.charge, entry.value4, entry.value5);
        EXPECT_EQ(lines[i], rewritten);
        EXPECT_EQ(entry.value5, 0.0);
    }
}

TEST(CompDat, FixedComponentsHaveTheirIds) {
    struct Case {
        int id;
        const char* name;
        int charge;
    };
    const Case cases[] = {
        {1, "e(-)", -1},      {2, "H2O", 0},       {3, "H(+)", 1},      {4, "PSI0", 0},
        {5, "PSIB", 0},       {6, "SOH", 0},       {15, "H3BO3", 0},    {23, "CO3", -2},
        {33, "Fe(3+)", 3},    {54, "PO4(3-)", -3}, {139, "Coul.", 0},   {140, "Fe(st)OH", 0},
        {141, "Fe(wk)OH", 0}, {142, "S(st)OH", 0}, {143, "S(wk)OH", 0}, {144, "SC(st)OH", 0},
        {145, "SC(wk)OH", 0},
    };
    std::vector<std::string> lines = readCompDatLines();
    ASSERT_EQ(lines.size(), 200u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompLine entry;
        ASSERT_TRUE(scanCompLine(lines[c.id - 1], entry));
        EXPECT_STREQ(entry.name, c.name);
        EXPECT_EQ(entry.charge, c.charge);
    }
}

TEST(CompDat, UserSlotsAreEmptyNullComponents) {
    std::vector<std::string> lines = readCompDatLines();
    ASSERT_EQ(lines.size(), 200u);
    for (int id = 146; id <= 200; ++id) {
        SCOPED_TRACE(id);
        CompLine entry;
        ASSERT_TRUE(scanCompLine(lines[id - 1], entry));
        EXPECT_STREQ(entry.name, "NULL");
        EXPECT_EQ(entry.charge, 0);
        EXPECT_EQ(entry.value4, 0.0);
    }
}

TEST(CompDat, AgreesWithTheComponentTable) {
    thermtest::ThermTables tables = thermtest::readThermTables(thermtest::thermTableFolder());
    ASSERT_EQ(tables.error, "");
    ASSERT_EQ(tables.components.size(), 200u);
    std::vector<std::string> lines = readCompDatLines();
    ASSERT_EQ(lines.size(), 200u);
    for (const ComponentRow& row : tables.components) {
        SCOPED_TRACE(row.name);
        ASSERT_GE(row.id, 1);
        ASSERT_LE(row.id, 200);
        EXPECT_LE(row.name.size(), 12u);
        EXPECT_EQ(row.name.find(' '), std::string::npos);
        CompLine entry;
        ASSERT_TRUE(scanCompLine(lines[row.id - 1], entry));
        EXPECT_EQ(entry.name, row.name);
        EXPECT_EQ(entry.charge, row.charge);
        EXPECT_NEAR(entry.value4, row.weight, 0.005 + 1e-9);
    }
}

TEST(ComponentTable, EveryMasterSpeciesIsOneComponent) {
    thermtest::ThermTables tables = thermtest::readThermTables(thermtest::thermTableFolder());
    ASSERT_EQ(tables.error, "");
    std::set<std::string> formulas;
    int named = 0;
    for (const ComponentRow& row : tables.components) {
        if (row.formula != "-") {
            EXPECT_TRUE(formulas.insert(row.formula).second) << row.formula;
        }
        if (row.name != "NULL") ++named;
        if (row.id > 145) {
            EXPECT_EQ(row.name, "NULL");
        }
    }
    // Every oxidation state that the source lists on its own is a component.
    for (const char* formula :
         {"Fe+2", "Fe+3", "HS-", "SO4-2", "NH4+", "NO2-", "NO3-", "Cu+", "Cu+2", "H3AsO3", "H3AsO4",
          "Hg", "Hg2+2", "Hg(OH)2", "UO2+2", "U+4"})
        EXPECT_TRUE(formulas.count(formula)) << formula;
    // The zero-valent hydrogen and oxygen are written in e(-), H(+) and H2O.
    EXPECT_FALSE(formulas.count("O2"));
    EXPECT_FALSE(formulas.count("H2"));
    EXPECT_GT(named, 100);
}

TEST(ComponentTable, FormulaWeightsInGramsPerMole) {
    struct Case {
        int id;
        double weight;
    };
    // Textbook formula weights; the source's atomic weights differ in the third decimal.
    const Case cases[] = {{2, 18.015}, {3, 1.008},  {15, 61.83}, {23, 60.01},
                          {33, 55.85}, {54, 94.97}, {1, 0.0},    {139, 0.0}};
    thermtest::ThermTables tables = thermtest::readThermTables(thermtest::thermTableFolder());
    ASSERT_EQ(tables.error, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ComponentRow* row = tables.component(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(row->weight, c.weight, 0.02);
    }
}

}  // namespace
