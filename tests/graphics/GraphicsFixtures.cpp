/*
 * Builds chemistry problems for the graphics tests and turns them into data objects on disk. Each
 * fixture function fills a ProblemBuilder with components, species and options, then adds a table
 * of MultiRun values and the names of the fields they set. MakeDataObject runs the engine inside a
 * directory, imports its results and reads the resulting descriptor back as a DataObject. The
 * remaining helpers write a descriptor with no observations, find components and species entries
 * by id or text, and build an extraction request from an object's species entries and MultiRun
 * names.
 */
#include "tests/graphics/GraphicsFixtures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "calc/ResultImport.h"
#include "engine/Problem.h"
#include "graphics/PlotData.h"
#include "tests/engine/EngineTestSupport.h"

namespace graphicstest {
namespace {

using enginetest::ProblemBuilder;
// Component ids used in the stoichiometries below; the test file repeats 3 and 23 as its own
// constants, so the two sets must stay equal.
constexpr int kCO3 = 23;
constexpr int kWater = 2;
constexpr int kProton = 3;

using calctest::PointsLines;

// The carbonate water with calcium used by TwoWayAnalysis, FieldSamples and SingleWater. The order
// of the Component calls fixes the indices used there: 0 H2O, 1 H(+), 2 Ca(2+), 3 CO3, which is
// why those functions set components[2].
engine::Problem Water() {
    ProblemBuilder b;
    b.Component(kWater, "H2O", 0, 0.0)
        .Component(kProton, "H(+)", 1, 0.0)
        .Component(enginetest::kCa, "Ca(2+)", 2, 1e-4)
        .Component(kCO3, "CO3", -2, 2e-3);
    enginetest::AddWater(b);
    enginetest::AddCarbonate(b);
    b.Species(2, 15015, "CaCO3", 3.2, 16.0, {{enginetest::kCa, 1.0}, {kCO3, 1.0}});
    b.Species(2, 15016, "CaHCO3", 11.4, 0.0, {{enginetest::kCa, 1.0}, {kProton, 1.0}, {kCO3, 1.0}});
    b.Species(3, 500002, "pH", 8.0, 0.0, {{kProton, 1.0}});
    b.Species(6, 500003, "CO2 (g)", 18.147, 0.0, {{kWater, -1.0}, {kProton, 2.0}, {kCO3, 1.0}});
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-10;
    b.Options().ionicStrengthEpsilon = 1e-10;
    return b.Problem();
}

}  // namespace

// The components are added in the order H2O, H(+), Cl(-), CO3, Na(+), so index 4 below is Na(+),
// the titrant that the points table steps.
calctest::FixtureRun CarbonateTitration(int points, const std::string& base) {
    ProblemBuilder b;
    b.Component(kWater, "H2O", 0, 0.0)
        .Component(kProton, "H(+)", 1, 0.0)
        .Component(enginetest::kCl, "Cl(-)", -1, 3e-3)
        .Component(kCO3, "CO3", -2, 1e-3)
        .Component(enginetest::kNa, "Na(+)", 1, 0.0);
    enginetest::AddWater(b);
    enginetest::AddCarbonate(b);
    b.Options().electroneutrality = 1;
    b.Problem().components[4].variable = 1;
    b.MultiRun() = {1, 1, calctest::kPointsName};
    std::vector<std::vector<double>> rows;
    // The first point is 1e-18 instead of zero, and the ternary keeps it from evaluating the
    // division. Later points step evenly up to 6e-3: with points 30, k 1 gives about 2.07e-4 and k
    // 29 gives 6e-3. With points 1 only the 1e-18 row is made.
    for (int k = 0; k < points; ++k) rows.push_back({k == 0 ? 1e-18 : 6e-3 * k / (points - 1)});
    return {"", base, b.Problem(), PointsLines(rows), {"T:Na(+)"}};
}

// The Ca(2+) total is MultiRun variable 1 and the log K of CaCO3 (id 15015 in Water) is variable
// 2. Rows run outer-major: inner 6 and outer 3 give 18 rows, namely 1e-5 to 6e-5 with log K 2,
// then the same with 3, then with 4.
calctest::FixtureRun TwoWayAnalysis(int inner, int outer, const std::string& base) {
    calctest::FixtureRun run{"", base, Water(), "", {"T:Ca(2+)", "L:CaCO3"}};
    run.problem.components[2].variable = 1;
    for (engine::Species& s : run.problem.species)
        if (s.id == 15015) s.logKVariable = 2;
    run.problem.multiRun = {2, 2, calctest::kPointsName};
    std::vector<std::vector<double>> rows;
    for (int j = 0; j < outer; ++j)
        for (int i = 0; i < inner; ++i) rows.push_back({1e-5 * (1 + i), 2.0 + j});
    run.points = PointsLines(rows);
    return run;
}

calctest::FixtureRun FieldSamples(int samples, const std::string& base) {
    calctest::FixtureRun run{"", base, Water(), "", {"T:Ca(2+)"}};
    run.problem.components[2].variable = 1;
    run.problem.multiRun = {3, 1, calctest::kPointsName};
    std::vector<std::vector<double>> rows;
    // With samples 1 the table holds the single row 1e-4.
    for (int i = 0; i < samples; ++i) rows.push_back({1e-4 * (1 + i)});
    run.points = PointsLines(rows);
    return run;
}

// No points and no field names, so the engine makes one plain run.
calctest::FixtureRun SingleWater(const std::string& base) {
    return {"", base, Water(), "", {}};
}

// The engine writes its output relative to the current directory, so the directory is switched for
// the run and restored before the status is checked. A failing run therefore does not leave the
// process in the scratch directory.
bool MakeDataObject(const calctest::FixtureRun& run, const std::string& directory,
                    DataObject& object, std::string& error) {
    namespace fs = std::filesystem;
    fs::create_directories(directory);
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    const int status = calctest::RunEngine(run.problem, run.base, run.points);
    fs::current_path(previous);
    if (status != 0) {
        error = "engine status " + std::to_string(status);
        return false;
    }
    const ImportOutcome outcome = ImportRunResults(calctest::FixtureRequest(run, directory));
    if (!outcome.ok()) {
        error = outcome.message;
        return false;
    }
    // The descriptor is read back under base plus ".TVD". The result is IsRead, and error takes
    // whatever message the object reports.
    object = DataObject(directory, run.base + ".TVD");
    error = object.Error();
    return object.IsRead();
}

// The descriptor names a header and a log that are never written; only the zero observation count
// and the single zero species count and size are meant to be read.
void WriteEmptyObject(const std::string& directory, const std::string& name) {
    std::filesystem::create_directories(directory);
    TvdDescriptor d;
    d.version = kDescriptorVersion;
    d.kind = 1;
    d.observations = 0;
    d.speciesCounts = {0};
    d.sizes = {0};
    d.headerName = "empty.hdr";
    d.logName = "empty.log";
    // The temporary stream is closed at the end of the statement, so the file is complete once the
    // function returns.
    std::ofstream(directory + "/" + name) << FormatTvdDescriptor(d);
}

// Matches by substring, and the first entry that holds part wins. "HCO3" therefore also matches a
// "CaHCO3" entry if that one comes first.
int EntryIndex(const DataObject& object, int component, const std::string& part) {
    const std::vector<GraphSpeciesEntry> entries = GraphSpeciesEntries(object, component);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text.find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
}

int ComponentIndex(const DataObject& object, int id) {
    return object.ComponentIndex(id);
}

GraphExtractRequest ExtractRequest(const DataObject& object, int component) {
    GraphExtractRequest request;
    MakeGraphExtractRequest(request, object, object.MultiRunFieldNames(),
                            GraphSpeciesEntries(object, component));
    return request;
}

}  // namespace graphicstest
