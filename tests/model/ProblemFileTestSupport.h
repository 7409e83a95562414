#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "tests/support/GoldenFile.h"

namespace problem_test {

using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

/// The points-file name the tests give the writer.
constexpr const char* kPointsName = "ab^cdefg.xxx";

inline std::string TestData(const std::string& name) {
    return std::string(TAVRIX_TESTDATA_DIR) + "/problem/" + name;
}

/// Compares a produced text with a golden file of the problem test data whole.
inline void ExpectGolden(const std::string& produced, const std::string& goldenName) {
    tavrix_test::ExpectMatchesGolden(produced, TestData(goldenName));
}

/// A species name as the display-name builder leaves it: padded with blanks to 20 characters.
inline std::string Pad20(const std::string& name) {
    std::string padded = name;
    padded.resize(20, ' ');
    return padded;
}

/// The components the fixtures use, with the names, charges and weights of the component list.
inline void DefineListComponents() {
    struct Entry {
        int id;
        const char* name;
        int charge;
        double weight;
    };
    static const Entry kEntries[] = {
        {1, "e(-)", -1, 0.0},      {2, "H2O", 0, 18.02},      {3, "H(+)", 1, 1.01},
        {4, "PSI0", 0, 0.0},       {5, "PSIB", 0, 0.0},       {6, "SOH", 0, 0.0},
        {14, "Ca(2+)", 2, 40.08},  {17, "Cl(-)", -1, 35.45},  {23, "CO3", -2, 60.01},
        {33, "Fe(3+)", 3, 55.85},  {44, "Na(+)", 1, 22.99},   {139, "Coul.", 0, 0.0},
        {140, "Fe(st)OH", 0, 0.0}, {141, "Fe(wk)OH", 0, 0.0},
    };
    for (const Entry& e : kEntries) {
        records_test::DefineComponent(e.id, e.name, e.charge);
        gComponentTable.value4[e.id] = e.weight;
    }
}

/// Selects the ids (ascending) as columns 0, 1, ... and gives them the totals.
inline void SelectWithTotals(std::initializer_list<std::pair<int, double>> columns) {
    int column = 0;
    for (const auto& [id, total] : columns) {
        gComponentTable.selected[id] = 1;
        gComponentTable.position[id] = column + 1;
        gComponentTable.componentIds[column] = id;
        gComponentTable.selectedIds[column] = id;
        gComponentTable.CopyNameToColumn(column, id);
        gComponentTable.totals[column] = total;
        ++column;
    }
    gComponentTable.selectedCount = column;
}

/// Appends a species of type at the end of its group, with coefficients by component id.
inline SpeciesRecord& AddSpecies(int type, std::uint32_t id, const std::string& name, double logK,
                                 double deltaH,
                                 std::initializer_list<std::pair<int, double>> coefficients,
                                 int state = 0) {
    SpeciesTable& table = gSpeciesTable;
    int row = 0;
    for (int t = kSpeciesAqueous; t <= type; ++t) row += table.counts[t];
    EXPECT_EQ(table.InsertSpecies(row, type, 0, 0), 1);
    SpeciesRecord& record = *table.records[row];
    record.id = id;
    std::memset(record.name, 0, sizeof record.name);
    std::strncpy(record.name, name.c_str(), 20);
    record.logK = logK;
    record.deltaH = deltaH;
    record.state = state;
    for (const auto& [componentId, value] : coefficients) {
        int column = gComponentTable.position[componentId] - 1;
        if (column >= 0) record.coefficients[column] = value;
    }
    return record;
}

/// The records as the process starts, the Storage Path in dir, the list components defined and
/// the points-file name set.
inline void FreshRecords(const ScratchDirectory& dir) {
    records_test::ResetRecords(dir.path());
    DefineListComponents();
    std::strcpy(gPointsFileName, kPointsName);
}

}  // namespace problem_test
