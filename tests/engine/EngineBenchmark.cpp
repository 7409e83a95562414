// Speed of the engine on three waters: 9 components and 22 species, 12 and 150, and the limits of
// 25 and 400. For each: one speciation from the starting guesses, and titrations of 100 and 1000
// points in memory and through the C call with its files. The marginal cost of an observation is
// the difference of the two titrations over the 900 points between.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumSolver.h"
#include "engine/csolver.h"
#include "tests/engine/BenchmarkRuns.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

std::vector<double> Guesses(const engine::Problem& problem) {
    std::vector<double> guesses;
    for (const engine::Component& c : problem.components) guesses.push_back(c.guess);
    return guesses;
}

void BM_Speciation(benchmark::State& state, const char* name) {
    const BenchmarkRun& run = *FindBenchmarkRun(name);
    engine::Problem problem = run.problem();
    problem.components[1].total = run.from;
    engine::ChemicalSystem system = engine::BuildChemicalSystem(problem);
    const engine::SolverOptions options = engine::SolverOptionsOf(problem.options);
    engine::EquilibriumSolver solver(system, options);
    const std::vector<double> guesses = Guesses(problem);
    for (auto _ : state) {
        engine::EquilibriumState s;
        solver.Initialise(guesses, s);
        engine::SolveOutcome out = solver.Solve(s);
        if (!out.ok()) state.SkipWithError(out.failure.empty() ? "failed" : out.failure[0].c_str());
        benchmark::DoNotOptimize(s.logFree.data());
    }
}
BENCHMARK_CAPTURE(BM_Speciation, water, "water")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Speciation, benchmark, "benchmark")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Speciation, limits, "limits")->Unit(benchmark::kMicrosecond);

// The solves of a titration as the engine call makes them: one system brought up to each point,
// each point started from the one before.
void BM_TitrationInMemory(benchmark::State& state, const char* name) {
    const int size = static_cast<int>(state.range(0));
    const BenchmarkRun& run = *FindBenchmarkRun(name);
    engine::Problem problem = run.problem();
    engine::ChemicalSystem system = engine::BuildChemicalSystem(problem);
    const engine::SolverOptions options = engine::SolverOptionsOf(problem.options);
    engine::EquilibriumSolver solver(system, options);
    const std::vector<double> guesses = Guesses(problem);
    for (auto _ : state) {
        engine::EquilibriumState s;
        for (int k = 0; k < size; ++k) {
            problem.components[1].total = TitrationTotal(run, k, size);
            engine::UpdateChemicalSystem(problem, 0.0, system);
            if (!s.initialised) solver.Initialise(guesses, s);
            engine::SolveOutcome out = solver.Solve(s);
            if (!out.ok()) {
                state.SkipWithError(out.failure.empty() ? "failed" : out.failure[0].c_str());
                break;
            }
        }
    }
    state.counters["per_observation_us"] = benchmark::Counter(
        size, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_TitrationInMemory, water, "water")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TitrationInMemory, benchmark, "benchmark")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TitrationInMemory, limits, "limits")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

void BM_TitrationEngineCall(benchmark::State& state, const char* name) {
    const int size = static_cast<int>(state.range(0));
    ScratchDirectory dir;
    WriteBenchmarkRun(*FindBenchmarkRun(name), size);
    for (auto _ : state) {
        int32_t status = -1;
        csolver_solve(engine::kExchangeFileName, &status);
        if (status != 0) state.SkipWithError("engine status not 0");
    }
    state.counters["per_observation_us"] = benchmark::Counter(
        size, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_TitrationEngineCall, water, "water")
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TitrationEngineCall, benchmark, "benchmark")
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TitrationEngineCall, limits, "limits")
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enginetest
