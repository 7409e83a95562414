/*
 * Builds the engine problems behind the import fixtures, and helpers that copy, name and import
 * their golden files, run the engine, and fill the global problem records. FixtureRuns assembles
 * five FixtureRun values from private builders. FixtureRequest turns a run copied into a directory
 * into an ImportRequest, and the two import helpers pass that request to ImportRunResults. The
 * record helpers act on global tables, so call order matters: ResetProblemWithOutput first, then
 * BuildCarbonateProblem for four columns, then optionally AddSodiumToCarbonateProblem for a fifth.
 */
#include "tests/calc/CalcFixtures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/csolver.h"
#include "model/TemporaryNames.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/RequiredTool.h"

namespace calctest {

// Each value is written left-justified in a 12-character field with three decimals in exponent
// form, so 1e-4 becomes 1.000E-04 followed by three spaces. Values of a row are joined with no
// separator, and each row ends in a newline. An empty rows vector gives an empty string, and an
// empty row gives a bare newline.
std::string PointsLines(const std::vector<std::vector<double>>& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (double v : row) {
            char field[32];
            std::snprintf(field, sizeof field, "%-#12.3lE", v);
            text += field;
        }
        text += "\n";
    }
    return text;
}

namespace {

using enginetest::ProblemBuilder;
// These are the component ids given to the builder and used as keys in the species coefficient
// lists; the record helpers below select the same ids as columns.
constexpr int kCO3 = 23;
constexpr int kWater = 2;
constexpr int kProton = 3;

// Components are added in the order water, proton, calcium, carbonate, so components[2] is Ca(2+),
// the index TwoWay marks variable. Totals are 1e-4 for Ca(2+) and 2e-3 for CO3, and pH is held by
// the type-3 entry with log K 8.
engine::Problem SingleRun() {
    ProblemBuilder b;
    b.Component(kWater, "H2O", 0, 0.0)
        .Component(kProton, "H(+)", 1, 0.0)
        .Component(enginetest::kCa, "Ca(2+)", 2, 1e-4)
        .Component(kCO3, "CO3", -2, 2e-3);
    enginetest::AddWater(b);
    enginetest::AddCarbonate(b);
    b.Species(2, 15015, "CaCO3", 3.2, 16.0, {{enginetest::kCa, 1.0}, {kCO3, 1.0}});
    b.Species(5, 180001, "CALCITE", 8.48, 8.0, {{enginetest::kCa, 1.0}, {kCO3, 1.0}});
    b.Species(3, 500002, "pH", 8.0, 0.0, {{kProton, 1.0}});
    b.Species(6, 180002, "ARAGONITE", 8.3, 12.0, {{enginetest::kCa, 1.0}, {kCO3, 1.0}});
    b.Species(6, 500003, "CO2 (g)", 18.147, 0.0, {{kWater, -1.0}, {kProton, 2.0}, {kCO3, 1.0}});
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-10;
    b.Options().ionicStrengthEpsilon = 1e-10;
    return b.Problem();
}

// Cl(-) stays at 1e-3 while the Na(+) total, which is components[3] in this order and is marked
// variable, takes each value of the points file.
FixtureRun Titration() {
    ProblemBuilder b;
    b.Component(kWater, "H2O", 0, 0.0)
        .Component(kProton, "H(+)", 1, 0.0)
        .Component(enginetest::kCl, "Cl(-)", -1, 1e-3)
        .Component(enginetest::kNa, "Na(+)", 1, 0.0);
    enginetest::AddWater(b);
    b.Options().electroneutrality = 1;
    b.Problem().components[3].variable = 1;
    b.MultiRun() = {1, 1, kPointsName};
    std::vector<std::vector<double>> rows;
    // Builds 21 rows of one value each: 1e-18 for k = 0, then k * 1e-4, so the second row is 1e-4
    // and the last is 2e-3.
    for (int k = 0; k <= 20; ++k) rows.push_back({k == 0 ? 1e-18 : k * 1e-4});
    return {"titration", "titr", b.Problem(), PointsLines(rows), {"T:Na(+)"}};
}

// Reuses the single run and makes two quantities vary: the Ca(2+) total, and through logKVariable
// the log K of species 15015, the aqueous CaCO3 added in SingleRun.
FixtureRun TwoWay() {
    FixtureRun run{"two-way", "pH", SingleRun(), "", {"T:Ca(2+)", "L:CaCO3"}};
    run.problem.components[2].variable = 1;
    for (engine::Species& s : run.problem.species)
        if (s.id == 15015) s.logKVariable = 2;
    run.problem.multiRun = {2, 2, kPointsName};
    std::vector<std::vector<double>> rows;
    // The outer loop is over log K, so Ca varies fastest: the first three rows are {1e-5, 2},
    // {1e-4, 2} and {1e-3, 2}, and 4 × 3 gives 12 rows.
    for (double logK : {2.0, 3.0, 4.0, 5.0})
        for (double ca : {1e-5, 1e-4, 1e-3}) rows.push_back({ca, logK});
    run.points = PointsLines(rows);
    return run;
}

FixtureRun FieldData() {
    ProblemBuilder b;
    b.Component(kWater, "H2O", 0, 0.0)
        .Component(kProton, "H(+)", 1, 0.0)
        .Component(enginetest::kCa, "Ca(2+)", 2, 1e-5)
        .Component(kCO3, "CO3", -2, 1e-3);
    enginetest::AddWater(b);
    enginetest::AddCarbonate(b);
    enginetest::AddCalciumCarbonate(b, 5);
    b.Species(3, 500002, "pH", 10.0, 0.0, {{kProton, 1.0}});
    // Here pH is fixed at 10, and the Ca(2+) total (components[2]) is the variable.
    b.Problem().components[2].variable = 1;
    b.MultiRun() = {3, 1, kPointsName};
    // Calcite dissolved, precipitated, dissolved again: its column is kept by id.
    std::string points = PointsLines({{1e-5}, {1e-4}, {1e-3}});
    // The extra newline leaves a blank line between the block of three rising totals and the block
    // of four falling ones.
    points += "\n";
    points += PointsLines({{2e-3}, {1e-3}, {1e-4}, {1e-5}});
    return {"field-data", "field x", b.Problem(), points, {"T:Ca(2+)"}};
}

// A surface run with no points: site 142 gains or loses a proton in its two species, each with a
// Coulombic coefficient of the same sign as its proton change, in 0.01 M Na(+) and Cl(-) at pH 5.
FixtureRun Surface() {
    ProblemBuilder b;
    b.Component(kWater, "H2O", 0, 0.0)
        .Component(kProton, "H(+)", 1, 0.0)
        .Component(enginetest::kNa, "Na(+)", 1, 0.01)
        .Component(enginetest::kCl, "Cl(-)", -1, 0.01)
        .Component(engine::kCoulombicId, "Coul.", 0, 0.0)
        .Component(142, "S(st)OH", 0, 1e-4);
    enginetest::AddWater(b);
    b.Species(2, 82001, "S(st)OH2", 7.0, 0, {{142, 1}, {kProton, 1}, {engine::kCoulombicId, 1}});
    b.Species(2, 82002, "S(st)O", -9.0, 0, {{142, 1}, {kProton, -1}, {engine::kCoulombicId, -1}});
    b.Species(3, 500002, "pH", 5.0, 0, {{kProton, 1}});
    b.Options().surfaceModel = 3;
    b.Options().area = 100.0;
    b.Options().solids = 1.0;
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    return {"surface", "x", b.Problem(), "", {}};
}

}  // namespace

// The order is relied on: index 0 is the single run with base Lake Erie and index 1 is the
// titration, and both import helpers pick them by index. Each call rebuilds all five problems.
std::vector<FixtureRun> FixtureRuns() {
    return {{"single", "Lake Erie", SingleRun(), "", {}},
            Titration(),
            TwoWay(),
            FieldData(),
            Surface()};
}

std::string FixtureFolder(const std::string& folder) {
    return std::string(TAVRIX_TESTDATA_DIR) + "/" + folder;
}

void CopyFixture(const FixtureRun& run, const std::string& directory) {
    namespace fs = std::filesystem;
    // Every entry is copied under its own file name, replacing any file of that name. It then gets
    // owner read and write only, so read-only copies become writable and no group or other bits
    // remain. The target directory must already exist.
    for (const auto& entry : fs::directory_iterator(FixtureFolder(run.folder))) {
        const fs::path target = fs::path(directory) / entry.path().filename();
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    }
}

RunNames FixtureNames(const std::string& directory, const std::string& base) {
    RunNames names;
    std::string refusal;
    // The refusal text is never read; the caller gets names as MakeRunNames left them.
    MakeRunNames(base, directory, names, refusal);
    return names;
}

ImportRequest FixtureRequest(const FixtureRun& run, const std::string& directory) {
    ImportRequest request;
    request.names = FixtureNames(directory, run.base);
    for (const engine::Component& c : run.problem.components) {
        request.componentIds.push_back(c.id);
        request.componentNames.push_back(c.name);
    }
    request.multiRunKind = run.problem.multiRun.kind;
    request.multiRunFields = run.multiRunFields;
    // Only runs with points text name a points file, and that file must already have been copied
    // into directory.
    if (!run.points.empty()) request.pointsFile = directory + "/" + kPointsName;
    request.leadingWord = 8;
    return request;
}

ImportOutcome ImportLakeErieAndTitr(const std::string& directory) {
    std::filesystem::create_directories(directory);
    ImportOutcome outcome;
    // Both runs are copied into the same directory and imported in turn. The loop stops at the
    // first outcome that is not ok, so the titration is skipped when the single run fails.
    for (const FixtureRun& run : {FixtureRuns()[0], FixtureRuns()[1]}) {
        CopyFixture(run, directory);
        outcome = ImportRunResults(FixtureRequest(run, directory));
        if (!outcome.ok()) break;
    }
    return outcome;
}

ImportOutcome ImportSingleRunAs(const std::string& directory, const std::string& base) {
    namespace fs = std::filesystem;
    fs::create_directories(directory);
    const FixtureRun run = FixtureRuns()[0];
    for (const auto& entry : fs::directory_iterator(FixtureFolder(run.folder))) {
        std::string name = entry.path().filename().string();
        // rfind at position 0 tests for a prefix: a file named run.base plus ".hdr" becomes base
        // plus ".hdr", and names without that prefix stay as they are.
        if (name.rfind(run.base, 0) == 0) name = base + name.substr(run.base.size());
        fs::copy_file(entry.path(), directory + "/" + name, fs::copy_options::overwrite_existing);
        fs::permissions(directory + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
    }
    ImportRequest request = FixtureRequest(run, directory);
    // Replaces the names made for run.base, so the import looks for the renamed files.
    request.names = FixtureNames(directory, base);
    return ImportRunResults(request);
}

int RunEngine(const engine::Problem& problem, const std::string& base, const std::string& points) {
    // The engine works in the current directory: tvx.1x1 holds base, a bar and a newline; TVX.0X0
    // holds the problem; the points file is written only when given.
    enginetest::WriteWholeFile("tvx.1x1", base + "|\n");
    enginetest::WriteWholeFile("TVX.0X0", enginetest::WriteEngineInput(problem));
    if (!points.empty()) enginetest::WriteWholeFile(kPointsName, points);
    // Stays -1 unless csolver_solve writes through the pointer.
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    // Both exchange files are removed whatever the status, but a points file written here stays.
    std::remove("tvx.1x1");
    std::remove("TVX.0X0");
    return status;
}

// Points a path of the configuration at a folder of the build tree (or where the test's
// environment puts it), with its trailing separator.
void UseBuildFolder(char (&path)[500], const char* variable, const char* inBuild) {
    // A set, non-empty environment variable wins over inBuild. A slash is added when missing, so
    // /tmp/seed becomes /tmp/seed/, and snprintf cuts the result to fit the 500-byte buffer.
    const char* given = std::getenv(variable);
    std::string folder = given != nullptr && given[0] != '\0' ? given : inBuild;
    if (folder.back() != '/') folder += '/';
    std::snprintf(path, sizeof path, "%s", folder.c_str());
}

namespace {

void AddSpecies(int type, std::uint32_t id, double logK,
                std::vector<std::pair<int, double>> coefficients) {
    // The new record goes to the row just after the last one of its type group.
    const int row = gSpeciesTable.GroupStart(type) + gSpeciesTable.counts[type];
    // When InsertSpecies does not report 1, nothing further is set.
    if (gSpeciesTable.InsertSpecies(row, type, id, -1) != 1) return;
    SpeciesRecord& r = *gSpeciesTable.records[row];
    r.logK = logK;
    // Coefficients are keyed by column position among the selected components, not by component
    // id.
    for (const auto& [column, value] : coefficients) r.coefficients[column] = value;
    gSpeciesTable.BuildDisplayName(row, 0);
}

}  // namespace

bool ResetProblemWithOutput(const std::string& scratch, const std::string& output) {
    // Records are reset before the paths are set, and the component list is loaded last; Load's
    // result is returned.
    records_test::ResetRecords(scratch);
    UseBuildFolder(gRunConfiguration.storagePath, "TAVRIX_STORAGE_SEED_DIR",
                   TAVRIX_BINARY_DIR "/storage-seed");
    std::filesystem::create_directories(output);
    std::snprintf(gRunConfiguration.outputPath, sizeof gRunConfiguration.outputPath, "%s",
                  output.c_str());
    return gComponentTable.Load();
}

void BuildCarbonateProblem() {
    // Columns 0 to 3 are water, proton, Ca(2+) and CO3, so totals[2] and totals[3] and the
    // coefficient columns below use that numbering.
    records_test::SelectColumns({kWater, kProton, enginetest::kCa, kCO3});
    gComponentTable.totals[2] = 1e-4;
    gComponentTable.totals[3] = 2e-3;
    AddSpecies(3, 500001, 0.0, {{0, 1.0}});
    AddSpecies(3, 500002, 8.0, {{1, 1.0}});
    // These type-2 species are water less a proton (log K -13.997), proton with CO3 (10.329), and
    // Ca(2+) with CO3 (3.2).
    AddSpecies(2, 3800, -13.997, {{0, 1.0}, {1, -1.0}});
    AddSpecies(2, 31800, 10.329, {{1, 1.0}, {3, 1.0}});
    AddSpecies(2, 15015, 3.2, {{2, 1.0}, {3, 1.0}});
    gRunConfiguration.ionicStrengthMode = kIonicStrengthCalculated;
}

bool SetUpCarbonateRun(const std::string& scratch, const std::string& output,
                       const char* pointsName) {
    // A failed load returns before the points file name or any species is set.
    if (!ResetProblemWithOutput(scratch, output)) return false;
    std::snprintf(gPointsFileName, sizeof gPointsFileName, "%s", pointsName);
    BuildCarbonateProblem();
    return true;
}

void AddSodiumToCarbonateProblem() {
    // Uses the same four ids plus Na(+) as the fifth, so Na(+) is column 4, paired with CO3 in
    // column 3.
    records_test::SelectColumns({kWater, kProton, enginetest::kCa, kCO3, enginetest::kNa});
    gComponentTable.totals[4] = 1e-3;
    AddSpecies(2, 5015, 1.27, {{4, 1.0}, {3, 1.0}});
}

bool HavePython() {
    return tavrix_test::HavePythonModule(TAVRIX_SYSTEM_PYTHON, "dbf");
}

std::string CheckWithPython(const std::string& directory, const std::string& descriptor,
                            const std::string& results, const std::string& points) {
    // Each argument is put in single quotes for the shell, and stderr is merged into the read
    // output.
    const std::string command = std::string(TAVRIX_SYSTEM_PYTHON) +
                                " " TAVRIX_TESTDATA_DIR "/check_import.py '" + directory + "' '" +
                                descriptor + "' '" + results + "' '" + points + "' 2>&1";
    // pclose as the deleter closes the pipe on every return. The script's exit status is
    // discarded, so callers judge by its text.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    if (!pipe) return "cannot run " + command;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) out += line;
    return out;
}

}  // namespace calctest
