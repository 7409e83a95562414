#pragma once

#include "engine/Problem.h"

namespace enginetest {

/// A 12-component, 150-species natural water (synthetic constants of plausible size) with solids
/// that precipitate over wide ranges of its totals; used by the benchmark and the robustness test.
engine::Problem BenchmarkProblem();

/// A problem at the engine's limits: 25 components and 400 species of synthetic constants of the
/// same kind, with solids that precipitate over wide ranges of its totals.
engine::Problem LimitsProblem();

}  // namespace enginetest
