// The engine call as the hand-over makes it, each in a fresh process that loads the library as the
// caller does: the CPU time of one call above loading the library, for a one-point run and for a
// titration, the median over fresh processes (CPU time, not wall time: the machine may be busy).
//
//   engine_process_benchmark [processes]        every run of BenchmarkRuns(), 1 and 1000 points
//   engine_process_benchmark prepare RUN POINTS DIR   writes the files of one run into DIR
//   engine_process_benchmark call DIR           one call in DIR: "load <ms> call <ms> status <s>"
// TAVRIX_CSOLVER_LIBRARY names another build of the library to load.
//
// Under callgrind, "call" counts the instructions of the call alone:
//   valgrind --tool=callgrind --toggle-collect=csolver_solve engine_process_benchmark call DIR
#include <dlfcn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/csolver.h"
#include "tests/engine/BenchmarkRuns.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ScratchDirectory.h"

namespace {

using SolveFunction = void (*)(const char*, int32_t*);

double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

int Call(const std::string& directory) {
    std::filesystem::current_path(directory);
    const double start = CpuMilliseconds();
    const char* path = std::getenv("TAVRIX_CSOLVER_LIBRARY");
    void* library = ::dlopen(path != nullptr ? path : CSOLVER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 1;
    }
    auto solve = reinterpret_cast<SolveFunction>(::dlsym(library, "csolver_solve"));
    if (solve == nullptr) return 1;
    const double loaded = CpuMilliseconds();
    int32_t status = -1;
    solve(engine::kExchangeFileName, &status);
    const double called = CpuMilliseconds();
    std::printf("load %.3f call %.3f status %d\n", loaded - start, called - loaded, status);
    return status == 0 ? 0 : 1;
}

int Prepare(const std::string& name, int points, const std::string& directory) {
    const enginetest::BenchmarkRun* run = enginetest::FindBenchmarkRun(name);
    if (run == nullptr || points < 1) {
        std::fprintf(stderr, "no run %s of %d points\n", name.c_str(), points);
        return 1;
    }
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    enginetest::WriteBenchmarkRun(*run, points);
    return 0;
}

// Runs "call" in a fresh process; false when it failed.
bool CallInChild(const std::string& directory, double& load, double& call) {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        ::execl("/proc/self/exe", "engine_process_benchmark", "call", directory.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    int engineStatus = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(text.c_str(), "load %lf call %lf status %d", &load, &call, &engineStatus) ==
               3;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Measure(int processes) {
    tavrix_test::ScratchDirectory scratch("engine-process-benchmark");
    std::printf("%-10s %7s %12s %12s %14s\n", "run", "points", "load ms", "call ms",
                "us/observation");
    for (const enginetest::BenchmarkRun& run : enginetest::BenchmarkRuns()) {
        for (int points : {1, 1000}) {
            const std::string directory =
                scratch.str() + "/" + run.name + "-" + std::to_string(points);
            if (Prepare(run.name, points, directory) != 0) return 1;
            std::vector<double> loads, calls;
            for (int k = 0; k < (points == 1 ? processes : std::max(3, processes / 5)); ++k) {
                double load = 0.0, call = 0.0;
                if (!CallInChild(directory, load, call)) {
                    std::fprintf(stderr, "the call failed in %s\n", directory.c_str());
                    return 1;
                }
                loads.push_back(load);
                calls.push_back(call);
            }
            std::printf("%-10s %7d %12.3f %12.3f %14.2f\n", run.name, points, Median(loads),
                        Median(calls), 1e3 * Median(calls) / points);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "call") return Call(args[1]);
    if (args.size() == 4 && args[0] == "prepare")
        return Prepare(args[1], std::atoi(args[2].c_str()), args[3]);
    if (args.size() <= 1)
        return Measure(args.empty() ? 25 : std::max(1, std::atoi(args[0].c_str())));
    std::fprintf(stderr, "usage: %s [processes] | prepare RUN POINTS DIR | call DIR\n", argv[0]);
    return 2;
}
