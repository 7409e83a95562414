#pragma once

#include <string>
#include <vector>

#include "engine/Problem.h"

namespace enginetest {

/// A 9-component, 22-species hard water (minteq-like constants) with calcite, aragonite,
/// magnesite, dolomite and gypsum as dissolved solids.
engine::Problem NaturalWaterProblem();

/// One problem the engine benchmarks run: a single run (1 point) or a titration of the H(+)
/// total over evenly spaced points.
struct BenchmarkRun {
    const char* name;
    engine::Problem (*problem)();
    double from;  ///< mol/L of the H(+) total at the first point
    double to;    ///< at the last point
};

/// The benchmark runs by name: "water" (9 x 22), "benchmark" (12 x 150), "limits" (25 x 400).
const std::vector<BenchmarkRun>& BenchmarkRuns();
/// The run of the name; null when there is none.
const BenchmarkRun* FindBenchmarkRun(const std::string& name);

/// The H(+) total of point k (0 to points - 1) of the run.
double TitrationTotal(const BenchmarkRun& run, int k, int points);

/// Writes the exchange file "tvx.1x1" (naming "bench"), the engine input and, for more than one
/// point, the titration's points file into the current directory.
void WriteBenchmarkRun(const BenchmarkRun& run, int points);

}  // namespace enginetest
