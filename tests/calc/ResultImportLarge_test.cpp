// A 25-component, 400-species problem from the real database: engine input written by the
// problem-file writer, solved by the engine, imported through the shell like a real run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/CalcShell.h"
#include "calc/ResultImport.h"
#include "calc/TvdDescriptor.h"
#include "engine/csolver.h"
#include "model/ComponentTable.h"
#include "model/ProblemFileWriter.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"
#include "platform/FileSystem.h"
#include "tablekit/TableKit.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;

const std::vector<int> kSelection = {2, 3,  69, 16, 25, 46, 17, 48, 7,   45, 18, 30, 26,
                                     1, 54, 14, 23, 33, 47, 27, 88, 139, 35, 70, 21};

// Turns the record at row into a fixed entity of one component (as the tableau editor would).
void MakeFixedEntity(int row, std::uint32_t id, const char* name, int componentId, double logK) {
    SpeciesRecord& r = *gSpeciesTable.records[row];
    const int oldType = r.type;
    gSpeciesTable.ClearRecord(row);
    r.id = id;
    std::snprintf(r.name, sizeof r.name, "%-20s", name);
    r.logK = logK;
    r.coefficients[gComponentTable.position[componentId] - 1] = 1.0;
    gSpeciesTable.ChangeSpeciesType(row, oldType, 3);
}

class LargeProblem : public ::testing::Test {
  protected:
    void SetUp() override {
        records_test::ResetRecords(scratch_.path());
        UseBuildFolder(gRunConfiguration.storagePath, "TAVRIX_STORAGE_SEED_DIR",
                       TAVRIX_BINARY_DIR "/storage-seed");
        UseBuildFolder(gRunConfiguration.applicationPath, "TAVRIX_APPLICATION_DIR",
                       TAVRIX_BINARY_DIR "/application");
        std::snprintf(gRunConfiguration.outputPath, sizeof gRunConfiguration.outputPath, "%s",
                      out_.c_str());
        fs::create_directories(out_);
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
                (id == kWaterId || id == kProtonId || id == kElectronId || id == kCoulombicId)
                    ? 0.0
                    : 1e-6;
        }
        gRunConfiguration.surfaceModel = 3;  // "Coul." is selected; no site takes part
        gRunConfiguration.surfaceParameters[2][kSurfaceArea] = 600.0;
        gRunConfiguration.surfaceParameters[2][kSolidsConcentration] = 1.0;
        gRunConfiguration.ionicStrengthMode = 1;
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                      "big water.TVD");
    }
    void TearDown() override {
        InstallCalcShell({});
        gSpeciesTable.Clear();
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
};

TEST_F(LargeProblem, EverySpeciesTableIsCompleteAndTheCutTableIsNamedOnce) {
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, (out_ + "/TVX.0X0").c_str(), 1), 1);
    const fs::path previous = fs::current_path();
    fs::current_path(out_);
    tavrix_test::WriteWholeFile("tvx.1x1", "big water|\n");
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    fs::current_path(previous);
    ASSERT_EQ(status, 0) << ReadWholeFile(out_ + "/big water.log");
    fs::remove(out_ + "/tvx.1x1");
    fs::remove(out_ + "/TVX.0X0");
    const std::string kept = scratch_ / "kept";
    fs::create_directories(kept);
    for (const std::string& name : platform::FindFiles(out_, "1dex.*"))
        fs::copy_file(out_ + "/" + name, kept + "/" + name);

    std::vector<std::string> messages;
    CalcShell shell;
    shell.showMessage = [&messages](const std::string& text) { messages.push_back(text); };
    std::vector<int> progress;
    shell.openProgress = [&progress](const std::string& text) {
        EXPECT_EQ(text, "Extracting Data Please Wait.");
        progress.push_back(0);
    };
    shell.setProgress = [&progress](int percent) { progress.push_back(percent); };
    InstallCalcShell(shell);
    ASSERT_EQ(ImportResults(), ImportStatus::kImported) << (messages.empty() ? "" : messages[0]);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);

    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/big water.TVD"), TvdStatus::kRead);
    ASSERT_EQ(d.componentCount, 25);
    int cut = 0;
    for (int i = 0; i < d.componentCount; ++i) {
        SCOPED_TRACE(d.componentIds[i]);
        const int lines = d.speciesCounts[static_cast<std::size_t>(i) + 1];
        CODE4 c4;
        code4init(&c4);
        DATA4* species = d4open(&c4, (out_ + "/" + d.tableNames[i]).c_str());
        ASSERT_NE(species, nullptr);
        EXPECT_EQ(d4recCount(species), lines);  // one observation: every line a record
        DATA4* variables = d4open(&c4, (out_ + "/" + d.tableNames[25 + i]).c_str());
        ASSERT_NE(variables, nullptr);
        EXPECT_EQ(d4numFields(variables), std::min(lines, 252) + 2);
        EXPECT_EQ(d4recCount(variables), 4);
        if (lines > 252) ++cut;
        code4initUndo(&c4);
    }
    EXPECT_GE(cut, 1);
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(cut));
    EXPECT_NE(messages[0].find("The variables table of H(+) holds only its first 252 of"),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[0].find("its species table holds every line"), std::string::npos);
    if (!HavePython()) return;
    const std::string report = CheckWithPython(out_, "big water.TVD", kept, "");
    EXPECT_NE(report.find("checked "), std::string::npos) << report;
    EXPECT_EQ(report.find("FAULT"), std::string::npos) << report;
}

}  // namespace
}  // namespace calctest
