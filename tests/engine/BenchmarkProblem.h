#pragma once

#include "engine/Problem.h"

namespace enginetest {

/// A 12-component, 150-species natural water (synthetic constants of plausible size) with solids
/// that precipitate over wide ranges of its totals; used by the benchmark and the robustness test.
engine::Problem BenchmarkProblem();

}  // namespace enginetest
