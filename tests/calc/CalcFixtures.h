#pragma once

#include <string>
#include <vector>

#include "calc/ResultImport.h"
#include "engine/Problem.h"

namespace calctest {

/// One engine run whose files are kept in testdata/<folder>/ as the import's golden input.
struct FixtureRun {
    std::string folder;                       ///< folder under testdata/
    std::string base;                         ///< the output data name
    engine::Problem problem;                  ///< what the engine solves
    std::string points;                       ///< the points file (MultiRun runs), else empty
    std::vector<std::string> multiRunFields;  ///< the MultiRun table's field names
};

/// Name of the points file in the fixtures.
inline constexpr const char* kPointsName = "ab^cdefg.xxx";

/// Points-file lines of rows of values, each value in the engine's 12-character field.
std::string PointsLines(const std::vector<std::vector<double>>& rows);

/// The five runs: a single run, a titration, a two-way analysis, field data and a surface run.
std::vector<FixtureRun> FixtureRuns();

/// Path of a fixture folder.
std::string FixtureFolder(const std::string& folder);

/// Copies the fixture's files into directory (writable, as the engine leaves them).
void CopyFixture(const FixtureRun& run, const std::string& directory);

/// The names of a run of base into directory.
RunNames FixtureNames(const std::string& directory, const std::string& base);

/// The import request of a fixture run copied into directory.
ImportRequest FixtureRequest(const FixtureRun& run, const std::string& directory);

/// Copies the single run "Lake Erie" and the titration "titr" into directory (made when missing)
/// and imports them; the first failed import's outcome, else the last one's.
ImportOutcome ImportLakeErieAndTitr(const std::string& directory);

/// Imports the single-run fixture into directory (made when missing) under base, its files named
/// after base (its tables "Lak0…" for a base that begins with "Lak").
ImportOutcome ImportSingleRunAs(const std::string& directory, const std::string& base);

/// Runs the engine on problem in the current directory under base; returns its status.
int RunEngine(const engine::Problem& problem, const std::string& base, const std::string& points);

/// Runs python3-dbf's check of an imported object (check_import.py); returns its output.
std::string CheckWithPython(const std::string& directory, const std::string& descriptor,
                            const std::string& results, const std::string& points);

/// Points a path of the configuration at a folder of the build tree (or where the test's
/// environment variable puts it), with its trailing separator.
void UseBuildFolder(char (&path)[500], const char* variable, const char* inBuild);

/// The problem records reset (Storage Path under scratch, the build tree's component list loaded)
/// and the Output Path made at output; false when the component list cannot be loaded.
bool ResetProblemWithOutput(const std::string& scratch, const std::string& output);

/// A closed carbonate water in the problem records: H2O, H(+), Ca(2+) (1e-4 M), CO3 (2e-3 M),
/// the water and pH 8 fixed entities, OH, HCO3 and CaCO3; ionic strength computed.
void BuildCarbonateProblem();

/// The problem records reset with the Output Path at output, the points file named pointsName
/// and the carbonate water built; false when the component list cannot be loaded.
bool SetUpCarbonateRun(const std::string& scratch, const std::string& output,
                       const char* pointsName = kPointsName);

/// Na(+) (1e-3 M) added to the carbonate water as its fifth column, with NaCO3(-) (log K 1.27).
void AddSodiumToCarbonateProblem();

/// True when the system python with python3-dbf can run the check.
bool HavePython();

}  // namespace calctest
