// Speed of the import against the engine run that wrote its files: a 1000-observation titration
// of a 12-component, 150-species water (the engine benchmark's problem).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "calc/ResultImport.h"
#include "engine/csolver.h"
#include "tests/engine/BenchmarkProblem.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ScratchDirectory.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPoints = 1000;
constexpr const char* kPointsName = "ab^cdefg.xxx";

// The titrated total runs from -4e-3 to 4e-3 M, as in the engine benchmark.
std::string TitrationPoints() {
    std::string points;
    for (int k = 0; k < kPoints; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "%-#12.3lE\n", -4e-3 + 8e-3 * k / (kPoints - 1));
        points += line;
    }
    return points;
}

// Runs the engine in directory; returns the wall time in seconds (negative on a failed run).
double RunEngineOnce(const std::string& directory) {
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    engine::Problem problem = enginetest::BenchmarkProblem();
    problem.components[1].variable = 1;
    problem.multiRun = {1, 1, kPointsName};
    enginetest::WriteWholeFile(kPointsName, TitrationPoints());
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

ImportRequest Request(const std::string& directory) {
    ImportRequest request;
    std::string refusal;
    MakeRunNames("bench", directory, request.names, refusal);
    for (const engine::Component& c : enginetest::BenchmarkProblem().components) {
        request.componentIds.push_back(c.id);
        request.componentNames.push_back(c.name);
    }
    request.multiRunKind = 1;
    request.multiRunFields = {"T:titrant"};
    request.pointsFile = directory + "/" + kPointsName;
    return request;
}

void BM_Titration1000Import(benchmark::State& state) {
    tavrix_test::ScratchDirectory engineDir("import-bench-engine");
    double engineSeconds = RunEngineOnce(engineDir.str());
    if (engineSeconds < 0.0) {
        state.SkipWithError("the engine run failed");
        return;
    }
    for (int k = 0; k < 2; ++k)
        engineSeconds = std::min(engineSeconds, RunEngineOnce(engineDir.str()));
    double importSeconds = 0.0;
    std::uintmax_t tableBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tavrix_test::ScratchDirectory run("import-bench-run");
        for (const auto& entry : fs::directory_iterator(engineDir.path()))
            fs::copy_file(entry.path(), run.path() / entry.path().filename());
        const ImportRequest request = Request(run.str());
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
BENCHMARK(BM_Titration1000Import)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
