// Speed of the import against the engine run that wrote its files: a 1000-observation titration
// of a 12-component, 150-species water (the engine benchmark's problem), and a 400-observation
// titration of the 25-component, 400-species problem from the real database.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "calc/ResultImport.h"
#include "engine/InputParser.h"
#include "engine/csolver.h"
#include "model/ComponentTable.h"
#include "model/ProblemFileWriter.h"
#include "model/RunConfiguration.h"
#include "tests/calc/LargeProblem.h"
#include "tests/engine/BenchmarkProblem.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kPointsName = "ab^cdefg.xxx";

// Totals of the titrated component, evenly from first to last.
std::string TitrationPoints(int points, double first, double last) {
    std::string text;
    for (int k = 0; k < points; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "%-#12.3lE\n", first + (last - first) * k / (points - 1));
        text += line;
    }
    return text;
}

// Runs the engine on the problem, its first variable titrated over points, in directory;
// returns the wall time in seconds (negative on a failed run).
double RunEngineOnce(const std::string& directory, const engine::Problem& problem,
                     const std::string& points) {
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    enginetest::WriteWholeFile(kPointsName, points);
    enginetest::WriteWholeFile("TVX.0X0", enginetest::WriteEngineInput(problem));
    enginetest::WriteWholeFile("tvx.1x1", "bench|\n");
    const auto start = std::chrono::steady_clock::now();
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::current_path(previous);
    return status == 0 ? seconds : -1.0;
}

ImportRequest Request(const std::string& directory, const engine::Problem& problem,
                      const std::string& titrant) {
    ImportRequest request;
    std::string refusal;
    MakeRunNames("bench", directory, request.names, refusal);
    for (const engine::Component& c : problem.components) {
        request.componentIds.push_back(c.id);
        request.componentNames.push_back(c.name);
    }
    request.multiRunKind = 1;
    request.multiRunFields = {"T:" + titrant};
    request.pointsFile = directory + "/" + kPointsName;
    return request;
}

// The best of three engine runs of the problem, then imports of a fresh copy of its files.
void MeasureImport(benchmark::State& state, engine::Problem problem, int titrated,
                   const std::string& points) {
    problem.components[static_cast<std::size_t>(titrated)].variable = 1;
    problem.multiRun = {1, 1, kPointsName};
    tavrix_test::ScratchDirectory engineDir("import-bench-engine");
    double engineSeconds = RunEngineOnce(engineDir.str(), problem, points);
    if (engineSeconds < 0.0) {
        state.SkipWithError("the engine run failed");
        return;
    }
    for (int k = 0; k < 2; ++k)
        engineSeconds = std::min(engineSeconds, RunEngineOnce(engineDir.str(), problem, points));
    double importSeconds = 0.0;
    std::uintmax_t tableBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tavrix_test::ScratchDirectory run("import-bench-run");
        for (const auto& entry : fs::directory_iterator(engineDir.path()))
            fs::copy_file(entry.path(), run.path() / entry.path().filename());
        const ImportRequest request = Request(
            run.str(), problem, problem.components[static_cast<std::size_t>(titrated)].name);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const ImportOutcome outcome = ImportRunResults(request);
        importSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (!outcome.ok()) state.SkipWithError(outcome.message.c_str());
        tableBytes = static_cast<std::uintmax_t>(
            outcome.descriptor.sizes.empty() ? 0 : outcome.descriptor.sizes[0]);
        state.ResumeTiming();
    }
    const double perImport = importSeconds / static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds * 1000.0;
    state.counters["import_ms"] = perImport * 1000.0;
    state.counters["import_to_engine"] = perImport / engineSeconds;
    state.counters["table_MB"] = static_cast<double>(tableBytes) / 1e6;
}

// The titrated total runs from -4e-3 to 4e-3 M, as in the engine benchmark.
void BM_Titration1000Import(benchmark::State& state) {
    MeasureImport(state, enginetest::BenchmarkProblem(), 1, TitrationPoints(1000, -4e-3, 4e-3));
}
BENCHMARK(BM_Titration1000Import)->Unit(benchmark::kMillisecond)->Iterations(5);

// The large problem as the problem-file writer gives it to the engine, the total of its third
// component (1e-6 M) titrated from 1e-7 to 1e-5 M.
void BM_Large400Import(benchmark::State& state) {
    tavrix_test::ScratchDirectory scratch("import-bench-large");
    const std::string out = scratch / "out";
    calctest::SetUpLargeProblem(scratch.path(), out);
    const std::string input = out + "/TVX.0X0";
    engine::Problem problem;
    if (WriteProblemFile(gRunConfiguration, input.c_str(), 1) != 1 ||
        !engine::ParseEngineInput(tavrix_test::ReadWholeFile(input), problem).ok()) {
        state.SkipWithError("the large problem cannot be written");
        return;
    }
    MeasureImport(state, problem, 2, TitrationPoints(400, 1e-7, 1e-5));
}
BENCHMARK(BM_Large400Import)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
