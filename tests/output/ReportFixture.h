#pragma once

// Data objects made by real engine runs for the special reports, and an independent reading of
// their tables (every record in file order, fields by name) to check the reports against.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calc/ResultImport.h"
#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "tablekit/TableKit.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace report_test {

namespace fs = std::filesystem;
using enginetest::ProblemBuilder;

/// One species record of a result table.
struct SpeciesRecord {
    int type = 0;
    double conc = 0;
    double logC = 0;
    bool concNull = false;
};
/// Records by (observation, species id).
using SpeciesRecords = std::map<std::pair<int, long>, SpeciesRecord>;

/// Every record of a species table, read in record order with the fields found by name.
inline SpeciesRecords ScanSpeciesTable(const std::string& path) {
    SpeciesRecords records;
    CODE4 settings{};
    code4init(&settings);
    DATA4* table = d4open(&settings, path.c_str());
    if (table != nullptr) {
        std::map<std::string, short> fields;
        for (short j = 1; j <= d4numFields(table); ++j) fields[f4name(d4fieldJ(table, j))] = j;
        for (int rc = d4top(table); rc == r4success; rc = d4skip(table, 1)) {
            auto field = [&](const char* name) { return d4fieldJ(table, fields.at(name)); };
            SpeciesRecord r;
            r.type = static_cast<int>(f4double(field("Type")));
            r.concNull = f4null(field("Conc")) != 0;
            r.conc = r.concNull ? 0 : f4double(field("Conc"));
            r.logC = f4null(field("LogC")) != 0 ? 0 : f4double(field("LogC"));
            records[{static_cast<int>(f4double(field("Obs"))),
                     static_cast<long>(f4double(field("SpeciesID")))}] = r;
        }
    }
    code4initUndo(&settings);
    return records;
}

/// A species line of an engine result file: observation, id, type and log C.
struct ResultLine {
    int observation = 0;
    long id = 0;
    int type = 0;
    double logC = 0;
};

/// The species lines of an engine result file's text (fixed columns: observation, id, the
/// 20-character name, then type, concentration and log C).
inline std::vector<ResultLine> ParseResultFile(const std::string& text) {
    std::vector<ResultLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ResultLine r;
        double conc = 0;
        if (line.size() < 34 || std::sscanf(line.c_str(), "%d %ld", &r.observation, &r.id) != 2)
            continue;
        if (std::sscanf(line.c_str() + 34, "%d %lf %lf", &r.type, &conc, &r.logC) != 3) continue;
        lines.push_back(r);
    }
    return lines;
}

/// An Output Path of data objects made by real runs, the Application Path of the build (the
/// installed templates) and the component list of the storage seed.
class ReportObjects : public ::testing::Test {
  protected:
    ReportObjects() {
        fs::create_directories(output_);
        gComponentTable = ComponentTable{};
        gRunConfiguration = RunConfiguration{};
        calctest::UseBuildFolder(gRunConfiguration.applicationPath, "TAVRIX_APPLICATION_DIR",
                                 TAVRIX_BINARY_DIR "/application");
        std::error_code ignored;
        fs::copy_file(TAVRIX_BINARY_DIR "/storage-seed/comp.dat", storage_ + "/comp.dat", ignored);
        std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                      storage_.c_str());
        EXPECT_TRUE(gComponentTable.Load());
        SeedShuffledRandom(24);
        MakeTemporaryNames();
    }

    /// Runs the engine on a fixture run under its base in the Output Path and imports it; the
    /// engine's result files are kept in results_ by component id before the import removes them;
    /// beforeImport may change the result files first (in the current directory).
    void MakeObject(calctest::FixtureRun run, const std::function<void()>& beforeImport = {}) {
        const fs::path previous = fs::current_path();
        fs::current_path(output_);
        ASSERT_EQ(calctest::RunEngine(run.problem, run.base, run.points), 0) << run.base;
        if (beforeImport) beforeImport();
        for (const engine::Component& c : run.problem.components)
            results_[run.base][c.id] = tavrix_test::ReadWholeFile("1dex." + std::to_string(c.id));
        const ImportOutcome outcome = ImportRunResults(calctest::FixtureRequest(run, output_));
        fs::current_path(previous);
        ASSERT_TRUE(outcome.ok()) << outcome.message;
    }

    /// The species table of a component of an object.
    std::string SpeciesTable(const std::string& base, int componentId) {
        TvdDescriptor d;
        EXPECT_EQ(ReadTvdDescriptor(d, output_ + "/" + base + ".TVD"), TvdStatus::kRead);
        for (std::size_t i = 0; i < d.componentIds.size(); ++i)
            if (d.componentIds[i] == componentId) return output_ + "/" + d.tableNames[i];
        return {};
    }

    tavrix_test::ScratchDirectory root_{"tavrix-reports"};
    std::string output_ = root_ / "Output";
    tavrix_test::ScratchDirectory storageDirectory_{"tavrix-reports-storage"};
    std::string storage_ = storageDirectory_.str();
    std::map<std::string, std::map<int, std::string>> results_;
};

/// A water of 1 mM carbonate, 0.1 mM borate and 0.05 mM phosphate at pH 8.3 and 25 C (constants
/// of the database), ionic strength computed.
inline calctest::FixtureRun AlkalinityWater() {
    ProblemBuilder b;
    b.Component(2, "H2O", 0, 0.0)
        .Component(3, "H(+)", 1, 0.0)
        .Component(15, "H3BO3", 0, 1e-4)
        .Component(23, "CO3", -2, 1e-3)
        .Component(54, "PO4(3-)", -3, 5e-5);
    enginetest::AddWater(b);
    enginetest::AddCarbonate(b);
    b.Species(2, 41100, "HPO4", 12.375, -15, {{3, 1}, {54, 1}});
    b.Species(2, 46200, "H2PO4", 19.573, -18, {{3, 2}, {54, 1}});
    b.Species(2, 41200, "H3PO4", 21.721, -10.1, {{3, 3}, {54, 1}});
    b.Species(2, 28300, "B(OH)4", -9.236, 13, {{2, 1}, {3, -1}, {15, 1}});
    b.Species(3, 500002, "pH", 8.3, 0, {{3, 1}});
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-10;
    b.Options().ionicStrengthEpsilon = 1e-10;
    return {"", "water", b.Problem(), "", {}};
}

/// Calcium totals of the carbonate titration, one per observation.
inline std::vector<double> TitrationCalcium() {
    std::vector<double> totals;
    for (int k = 1; k <= 40; ++k) totals.push_back(k * 1e-5);
    return totals;
}

/// A titration of 40 observations: calcium added to 2 mM carbonate at pH 8, with six solids
/// (calcite dissolved, five not considered, one of them an id of the solid range's start) and
/// a gas not considered.
inline calctest::FixtureRun CarbonateTitration() {
    ProblemBuilder b;
    b.Component(2, "H2O", 0, 0.0)
        .Component(3, "H(+)", 1, 0.0)
        .Component(enginetest::kCa, "Ca(2+)", 2, 1e-5)
        .Component(23, "CO3", -2, 2e-3);
    enginetest::AddWater(b);
    enginetest::AddCarbonate(b);
    enginetest::AddCalciumCarbonate(b, 5);
    b.Species(3, 500002, "pH", 8.0, 0, {{3, 1}});
    const std::pair<unsigned, double> solids[] = {
        {180003, 7.91}, {180004, 7.05}, {180005, 6.62}, {180006, 8.10}, {175901, 5.5}};
    const char* names[] = {"VATERITE", "MONOHYDROCALCITE", "IKAITE", "CACO3SOL", "EDGE"};
    for (int s = 0; s < 5; ++s)
        b.Species(6, solids[s].first, names[s], solids[s].second, 0,
                  {{enginetest::kCa, 1.0}, {23, 1.0}});
    b.Species(6, 390100, "CO2 (g)", 18.147, 0, {{2, -1.0}, {3, 2.0}, {23, 1.0}});
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-10;
    b.Options().ionicStrengthEpsilon = 1e-10;
    b.Problem().components[2].variable = 1;
    b.MultiRun() = {1, 1, calctest::kPointsName};
    std::vector<std::vector<double>> rows;
    for (double ca : TitrationCalcium()) rows.push_back({ca});
    return {"", "calcite", b.Problem(), calctest::PointsLines(rows), {"T:Ca(2+)"}};
}

}  // namespace report_test
