#pragma once

// A 25-component, 400-species problem from the real database, set up in the problem records as
// a user would (the 400 species loaded, water and pH as fixed entities, totals of 1e-6 M).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/model/RecordsTestSupport.h"

namespace calctest {

inline const std::vector<int> kSelection = {2, 3,  69, 16, 25, 46, 17, 48, 7,   45, 18, 30, 26,
                                            1, 54, 14, 23, 33, 47, 27, 88, 139, 35, 70, 21};

// Turns the record at row into a fixed entity of one component (as the tableau editor would).
inline void MakeFixedEntity(int row, std::uint32_t id, const char* name, int componentId,
                            double logK) {
    SpeciesRecord& r = *gSpeciesTable.records[row];
    const int oldType = r.type;
    gSpeciesTable.ClearRecord(row);
    r.id = id;
    std::snprintf(r.name, sizeof r.name, "%-20s", name);
    r.logK = logK;
    r.coefficients[gComponentTable.position[componentId] - 1] = 1.0;
    gSpeciesTable.ChangeSpeciesType(row, oldType, 3);
}

/// The problem records hold the large problem, its output name "big water.TVD" in the Output Path
/// out (created), the Storage and Application Paths those of the build tree.
inline void SetUpLargeProblem(const std::filesystem::path& scratch, const std::string& out) {
    namespace fs = std::filesystem;
    records_test::ResetRecords(scratch);
    UseBuildFolder(gRunConfiguration.storagePath, "TAVRIX_STORAGE_SEED_DIR",
                   TAVRIX_BINARY_DIR "/storage-seed");
    UseBuildFolder(gRunConfiguration.applicationPath, "TAVRIX_APPLICATION_DIR",
                   TAVRIX_BINARY_DIR "/application");
    std::snprintf(gRunConfiguration.outputPath, sizeof gRunConfiguration.outputPath, "%s",
                  out.c_str());
    fs::create_directories(out);
    ASSERT_TRUE(gComponentTable.Load()) << gRunConfiguration.storagePath;
    for (int id : kSelection) gComponentTable.selected[id] = 1;
    gComponentTable.selectedCount = static_cast<int>(kSelection.size());
    ASSERT_EQ(SpeciesDatabase().ScanThermDatabase(), 9);  // 400 loaded, the 401st refused
    ASSERT_EQ(gSpeciesTable.RecordCount(), 400);
    // Room for water and pH as fixed entities: the last two records become them; solids
    // and gases are not considered, so that the many totals of 1e-6 M solve plainly.
    MakeFixedEntity(gSpeciesTable.lastIndex, 500001, "H2O", kWaterId, 0.0);
    MakeFixedEntity(gSpeciesTable.lastIndex, 500002, "pH", kProtonId, 7.0);
    for (int row = gSpeciesTable.GroupStart(5); gSpeciesTable.counts[5] > 0;)
        gSpeciesTable.ChangeSpeciesType(row, 5, 6);
    for (int c = 0; c < gComponentTable.selectedCount; ++c) {
        const int id = gComponentTable.componentIds[c];
        gComponentTable.totals[c] =
            (id == kWaterId || id == kProtonId || id == kElectronId || id == kCoulombicId) ? 0.0
                                                                                           : 1e-6;
    }
    gRunConfiguration.surfaceModel = 3;  // "Coul." is selected; no site takes part
    gRunConfiguration.surfaceParameters[2][kSurfaceArea] = 600.0;
    gRunConfiguration.surfaceParameters[2][kSolidsConcentration] = 1.0;
    gRunConfiguration.ionicStrengthMode = 1;
    std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                  "big water.TVD");
}

}  // namespace calctest
