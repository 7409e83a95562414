// Speed of the import against the engine run that wrote its files: a 1000-observation titration
// of a 12-component, 150-species water (the engine benchmark's problem), and a 400-observation
// titration of the 25-component, 400-species problem from the real database.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Wall time and the process's CPU time in the program and in the kernel (the kernel's share is
// mostly copying the files read and written), in seconds.
struct Times {
    double wall = 0.0;
    double user = 0.0;
    double system = 0.0;
    double faults = 0.0;  ///< pages the kernel had to supply (minor faults)

    Times operator-(const Times& start) const {
        return {wall - start.wall, user - start.user, system - start.system, faults - start.faults};
    }
    Times& operator+=(const Times& more) {
        wall += more.wall;
        user += more.user;
        system += more.system;
        faults += more.faults;
        return *this;
    }
    static Times Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
        return {std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count(),
                seconds(usage.ru_utime), seconds(usage.ru_stime),
                static_cast<double>(usage.ru_minflt)};
    }
};

// Runs the engine on the problem, its first variable titrated over points, in directory;
// returns its times (a negative wall time for a failed run).
Times RunEngineOnce(const std::string& directory, const engine::Problem& problem,
                    const std::string& points) {
    const fs::path previous = fs::current_path();
    fs::current_path(directory);
    enginetest::WriteWholeFile(kPointsName, points);
    enginetest::WriteWholeFile("TVX.0X0", enginetest::WriteEngineInput(problem));
    enginetest::WriteWholeFile("tvx.1x1", "bench|\n");
    const Times start = Times::Now();
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    Times taken = Times::Now() - start;
    fs::current_path(previous);
    if (status != 0) taken.wall = -1.0;
    return taken;
}

bool IsResultFile(const fs::path& file) {
    return file.filename().string().rfind(engine::kResultFilePrefix, 0) == 0;
}

// A fresh copy of the engine's files, in a new directory.
void CopyEngineFiles(const fs::path& engineDir, const tavrix_test::ScratchDirectory& run) {
    for (const auto& entry : fs::directory_iterator(engineDir))
        fs::copy_file(entry.path(), run.path() / entry.path().filename());
}

// The sizes of the tables and indexes an import wrote in directory.
std::vector<std::uintmax_t> WrittenTableSizes(const fs::path& directory) {
    std::vector<std::uintmax_t> sizes;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".dbf" || extension == ".cdx") sizes.push_back(entry.file_size());
    }
    return sizes;
}

// The file traffic of an import with none of its work, in a fresh copy of the engine's files:
// each result file read in 256 KB pieces, files of the tables' sizes written in such pieces,
// the result files dropped. What the kernel must do for any import of these files.
Times FileTrafficOnce(const fs::path& engineDir, const std::vector<std::uintmax_t>& tableSizes) {
    tavrix_test::ScratchDirectory run("import-bench-traffic");
    CopyEngineFiles(engineDir, run);
    std::vector<char> buffer(std::size_t{256} << 10, ' ');
    const Times start = Times::Now();
    for (const auto& entry : fs::directory_iterator(run.path())) {
        if (!IsResultFile(entry.path())) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY);
        while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }
    for (std::size_t k = 0; k < tableSizes.size(); ++k) {
        const fs::path table = run.path() / ("table" + std::to_string(k));
        const int fd = ::open(table.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        for (std::uintmax_t left = tableSizes[k]; fd >= 0 && left > 0;) {
            const std::size_t piece =
                static_cast<std::size_t>(std::min<std::uintmax_t>(left, buffer.size()));
            if (::write(fd, buffer.data(), piece) != static_cast<ssize_t>(piece)) break;
            left -= piece;
        }
        if (fd >= 0) ::close(fd);
    }
    for (const auto& entry : fs::directory_iterator(run.path()))
        if (IsResultFile(entry.path())) ::unlink(entry.path().c_str());
    return Times::Now() - start;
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

// The best of three engine runs of the problem, then imports of a fresh copy of its files: their
// mean, and their best beside the engine's best.
void MeasureImport(benchmark::State& state, engine::Problem problem, int titrated,
                   const std::string& points) {
    problem.components[static_cast<std::size_t>(titrated)].variable = 1;
    problem.multiRun = {1, 1, kPointsName};
    tavrix_test::ScratchDirectory engineDir("import-bench-engine");
    Times engine = RunEngineOnce(engineDir.str(), problem, points);
    if (engine.wall < 0.0) {
        state.SkipWithError("the engine run failed");
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const Times again = RunEngineOnce(engineDir.str(), problem, points);
        if (again.wall >= 0.0 && again.wall < engine.wall) engine = again;
    }
    Times imports;
    double bestImport = 0.0;  // wall, to set beside the engine's best run
    std::uintmax_t tableBytes = 0;
    std::vector<std::uintmax_t> written;
    for (auto _ : state) {
        state.PauseTiming();
        tavrix_test::ScratchDirectory run("import-bench-run");
        CopyEngineFiles(engineDir.path(), run);
        const ImportRequest request = Request(
            run.str(), problem, problem.components[static_cast<std::size_t>(titrated)].name);
        state.ResumeTiming();
        const Times start = Times::Now();
        const ImportOutcome outcome = ImportRunResults(request);
        const Times taken = Times::Now() - start;
        imports += taken;
        if (bestImport == 0.0 || taken.wall < bestImport) bestImport = taken.wall;
        state.PauseTiming();
        if (!outcome.ok()) state.SkipWithError(outcome.message.c_str());
        written = WrittenTableSizes(run.path());
        tableBytes = static_cast<std::uintmax_t>(
            outcome.descriptor.sizes.empty() ? 0 : outcome.descriptor.sizes[0]);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    Times traffic;
    for (int k = 0; k < state.iterations(); ++k)
        traffic += FileTrafficOnce(engineDir.path(), written);
    state.counters["engine_ms"] = engine.wall * 1000.0;
    state.counters["engine_sys_ms"] = engine.system * 1000.0;
    state.counters["import_ms"] = imports.wall / n * 1000.0;
    state.counters["import_user_ms"] = imports.user / n * 1000.0;
    state.counters["import_sys_ms"] = imports.system / n * 1000.0;
    state.counters["import_faults"] = imports.faults / n;
    state.counters["engine_faults"] = engine.faults;
    state.counters["import_to_engine"] = imports.wall / n / engine.wall;
    state.counters["best_import_to_engine"] = bestImport / engine.wall;
    // The program's own share: the time outside the kernel's copying of file bytes.
    state.counters["user_import_to_engine"] = imports.user / n / engine.user;
    // The kernel's floor: moving the files' bytes alone, by the clock and in the kernel.
    state.counters["traffic_ms"] = traffic.wall / n * 1000.0;
    state.counters["traffic_sys_ms"] = traffic.system / n * 1000.0;
    state.counters["traffic_to_engine"] = traffic.wall / n / engine.wall;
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
