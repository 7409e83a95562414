/*
 * Defines the hard-water problem and the table of named benchmark runs, and writes a run's engine
 * input. A run pairs a problem builder with the H(+) total at the first and last points;
 * TitrationTotal spaces points evenly between them, and WriteBenchmarkRun sets that total, writes
 * one line per point into the points file named in multiRun, then the engine input and the
 * exchange file.
 */
#include "tests/engine/BenchmarkRuns.h"

#include <cstdio>
#include <string>

#include "engine/csolver.h"
#include "tests/engine/BenchmarkProblem.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;

// kMg, kK and kSO4 match the ids of Mg(2+), K(+) and SO4(2-) in the limits tables of
// BenchmarkProblem.cpp.
constexpr int kMg = 35;
constexpr int kK = 32;
constexpr int kCO3 = 23;
constexpr int kSO4 = 48;

}  // namespace

engine::Problem NaturalWaterProblem() {
    ProblemBuilder b;
    // H(+) is component 1, whose 0.0 total WriteBenchmarkRun replaces with each run's starting
    // total.
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(kCa, "Ca(2+)", 2, 2e-3)
        .Component(kMg, "Mg(2+)", 2, 1e-3)
        .Component(kNa, "Na(+)", 1, 2e-3)
        .Component(kK, "K(+)", 1, 1e-4)
        .Component(kCO3, "CO3", -2, 4e-3)
        .Component(kSO4, "SO4(2-)", -2, 1e-3)
        .Component(kCl, "Cl(-)", -1, 2e-3);
    AddWater(b);
    AddCarbonate(b);
    b.Species(2, 7320, "HSO4", 1.99, 16.11, {{kProtonId, 1.0}, {kSO4, 1.0}});
    AddCalciumCarbonate(b, 5);
    b.Species(2, 15016, "CaSO4", 2.3, 6.9, {{kCa, 1.0}, {kSO4, 1.0}});
    b.Species(2, 46033, "MgOH", -11.44, 67.81, {{kMg, 1.0}, {kWaterId, 1.0}, {kProtonId, -1.0}});
    b.Species(2, 46014, "MgHCO3", 11.35, -10.6, {{kMg, 1.0}, {kProtonId, 1.0}, {kCO3, 1.0}});
    b.Species(2, 46015, "MgCO3", 2.98, 11.35, {{kMg, 1.0}, {kCO3, 1.0}});
    b.Species(2, 46016, "MgSO4", 2.37, 19.0, {{kMg, 1.0}, {kSO4, 1.0}});
    AddSodiumCarbonate(b);
    b.Species(2, 50016, "NaSO4", 0.7, 4.68, {{kNa, 1.0}, {kSO4, 1.0}});
    b.Species(2, 41016, "KSO4", 0.85, 9.4, {{kK, 1.0}, {kSO4, 1.0}});
    b.Species(5, 180003, "MAGNESITE", 7.46, 25.8, {{kMg, 1.0}, {kCO3, 1.0}});
    b.Species(5, 180004, "DOLOMITE", 17.09, 39.5, {{kCa, 1.0}, {kMg, 1.0}, {kCO3, 2.0}});
    b.Species(5, 180005, "GYPSUM", 4.58, 1.1, {{kCa, 1.0}, {kSO4, 1.0}, {kWaterId, 2.0}});
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    return b.Problem();
}

const std::vector<BenchmarkRun>& BenchmarkRuns() {
    // Built once on first call; FindBenchmarkRun returns pointers into it that stay valid
    // afterwards.
    static const std::vector<BenchmarkRun> runs = {
        {"water", &NaturalWaterProblem, 0.0, 1e-2},
        {"benchmark", &BenchmarkProblem, -4e-3, 4e-3},
        {"limits", &LimitsProblem, -4e-3, 4e-3},
    };
    return runs;
}

const BenchmarkRun* FindBenchmarkRun(const std::string& name) {
    for (const BenchmarkRun& run : BenchmarkRuns()) {
        if (name == run.name) return &run;
    }
    return nullptr;
}

double TitrationTotal(const BenchmarkRun& run, int k, int points) {
    // The product with k is a double before the division, so nothing truncates; -4e-3 to 4e-3 over
    // 5 points gives 0 at k = 2.
    return points <= 1 ? run.from : run.from + (run.to - run.from) * k / (points - 1);
}

void WriteBenchmarkRun(const BenchmarkRun& run, int points) {
    engine::Problem problem = run.problem();
    problem.components[1].total = run.from;
    if (points > 1) {
        const std::string pointsFile = "ab^cdefg.xxx";
        problem.components[1].variable = 1;
        // multiRun names the same file the loop below writes.
        problem.multiRun = {1, 1, pointsFile};
        std::string text;
        for (int k = 0; k < points; ++k) {
            char line[32];
            // Left-justified in 12 columns, so -4e-3 becomes "-4.000E-03" and two spaces.
            std::snprintf(line, sizeof line, "%-#12.3lE\n", TitrationTotal(run, k, points));
            text += line;
        }
        WriteWholeFile(pointsFile, text);
    }
    WriteWholeFile(engine::kEngineInputName, WriteEngineInput(problem));
    WriteWholeFile(engine::kExchangeFileName, "bench|\n");
}

}  // namespace enginetest
