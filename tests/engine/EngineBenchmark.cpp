// Speed of the engine on a 12-component, 150-species water: one speciation from the starting
// guesses, and a 1000-point titration and its first 100 points (in memory, and through the C call
// with its files). The marginal cost of an observation is the difference of the two over the 900
// points between; through the call it is to stay within twice the in-memory cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumSolver.h"
#include "engine/csolver.h"
#include "tests/engine/BenchmarkProblem.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

void SolveFrom(const engine::Problem& problem, benchmark::State& state) {
    engine::ChemicalSystem system = engine::BuildChemicalSystem(problem);
    engine::SolverOptions options;
    options.ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    engine::EquilibriumSolver solver(system, options);
    std::vector<double> guesses;
    for (const engine::Component& c : problem.components) guesses.push_back(c.guess);
    for (auto _ : state) {
        engine::EquilibriumState s;
        solver.Initialise(guesses, s);
        engine::SolveOutcome out = solver.Solve(s);
        if (!out.ok()) state.SkipWithError(out.failure.empty() ? "failed" : out.failure[0].c_str());
        benchmark::DoNotOptimize(s.logFree.data());
    }
}

void BM_Speciation(benchmark::State& state) {
    SolveFrom(BenchmarkProblem(), state);
}
BENCHMARK(BM_Speciation)->Unit(benchmark::kMicrosecond);

constexpr int kTitrationPoints = 1000;

double TitrationTotal(int k) {
    return -4e-3 + 8e-3 * k / (kTitrationPoints - 1);
}

void BM_TitrationInMemory(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    engine::Problem problem = BenchmarkProblem();
    engine::SolverOptions options;
    options.ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    std::vector<double> guesses;
    for (const engine::Component& c : problem.components) guesses.push_back(c.guess);
    for (auto _ : state) {
        engine::EquilibriumState s;
        for (int k = 0; k < size; ++k) {
            problem.components[1].total = TitrationTotal(k);
            engine::ChemicalSystem system = engine::BuildChemicalSystem(problem);
            engine::EquilibriumSolver solver(system, options);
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
BENCHMARK(BM_TitrationInMemory)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TitrationEngineCall(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    ScratchDirectory dir;
    engine::Problem problem = BenchmarkProblem();
    problem.components[1].variable = 1;
    problem.multiRun = {1, 1, "ab^cdefg.xxx"};
    std::string points;
    for (int k = 0; k < size; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "%-#12.3lE\n", TitrationTotal(k));
        points += line;
    }
    WriteWholeFile("ab^cdefg.xxx", points);
    WriteWholeFile("TVX.0X0", WriteEngineInput(problem));
    WriteWholeFile("tvx.1x1", "bench|\n");
    for (auto _ : state) {
        int32_t status = -1;
        csolver_solve("tvx.1x1", &status);
        if (status != 0) state.SkipWithError("engine status not 0");
    }
    state.counters["per_observation_us"] = benchmark::Counter(
        size, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TitrationEngineCall)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace enginetest
