// Opening a text view costs one pass over the file; a row is one seek and one read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "widgets/TextFileViewLines.h"

namespace {

std::string MakeFile(int lines) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tavrix-bench-" + std::to_string(lines) + ".txt"))
                                 .string();
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < lines; ++i)
        out << "  observation " << i << "   1.234E-05   6.789E-03   log\n";
    return path;
}

void OpenAndIndex(benchmark::State& state) {
    const std::string path = MakeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TextFileViewLines lines(path);
        benchmark::DoNotOptimize(lines.LineCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::remove(path.c_str());
}
BENCHMARK(OpenAndIndex)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

void RowAtRandom(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = MakeFile(count);
    TextFileViewLines lines(path);
    unsigned seed = 12345;
    for (auto _ : state) {
        seed = seed * 1103515245u + 12345u;
        benchmark::DoNotOptimize(lines.Row(static_cast<int>(seed % static_cast<unsigned>(count))));
    }
    std::remove(path.c_str());
}
BENCHMARK(RowAtRandom)->Arg(200000);

}  // namespace
