#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

constexpr long kRecords = 1000000;
constexpr int kSpeciesPerObservation = 40;

// The species result table: nine nullable fields and its three tags.
const FIELD4INFO kSpeciesFields[] = {
    {"Obs", 'N', 11, 0, r4null}, {"SpeciesID", 'N', 11, 0, r4null}, {"Name", 'C', 20, 0, r4null},
    {"Type", 'N', 3, 0, r4null}, {"Conc", 'B', 8, 0, r4null},       {"LogC", 'B', 8, 0, r4null},
    {"LogK", 'B', 8, 0, r4null}, {"%Total", 'B', 8, 0, r4null},     {"Stoch", 'N', 7, 2, r4null},
    {nullptr, 0, 0, 0, 0},
};
const TAG4INFO kSpeciesTags[] = {
    {"OBS_TAG", "str(Obs,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {"VAL_TAG", "str(SpeciesID,11,0)+str(Obs,7,0)", nullptr, 0, 0},
    {"TYPE_TAG", "str(Obs,7,0)+str(Type,7,0)+str(SpeciesID,11,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// Writes the table the way the result import does; returns the bytes of table and index.
std::uintmax_t writeSpeciesTable(const std::string& path, long records) {
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, path.c_str(), kSpeciesFields, kSpeciesTags);
    if (data == nullptr) return 0;
    d4appendStart(data, 0);
    for (long i = 0; i < records; ++i) {
        const int obs = static_cast<int>(i / kSpeciesPerObservation) + 1;
        const int line = static_cast<int>(i % kSpeciesPerObservation);
        const int type = 1 + line % 6;
        d4append(data);
        d4blank(data);
        f4assignInt(d4fieldJ(data, 1), obs);
        f4assignLong(d4fieldJ(data, 2), 1000L * line + 3 + (line % 3) * 900000L / 3);
        f4assign(d4fieldJ(data, 3), "CaCO3(aq)           ");
        f4assignInt(d4fieldJ(data, 4), type);
        if (type == 3 || type == 5)
            f4assignNull(d4fieldJ(data, 5));
        else
            f4assignDouble(d4fieldJ(data, 5), 1e-3 / (line + 1));
        if (type == 3)
            f4assignNull(d4fieldJ(data, 6));
        else
            f4assignDouble(d4fieldJ(data, 6), -3.0 - line * 0.01);
        f4assignDouble(d4fieldJ(data, 7), 9.5);
        if (line % 5 == 0)
            f4assignNull(d4fieldJ(data, 8));
        else
            f4assignDouble(d4fieldJ(data, 8), 12.5);
        f4assignDouble(d4fieldJ(data, 9), 1.0);
    }
    d4close(data);
    const std::string index = path.substr(0, path.size() - 4) + ".cdx";
    return std::filesystem::file_size(path) + std::filesystem::file_size(index);
}

// Seconds to write bytes sequentially to a plain file in 1 MiB pieces.
double plainWriteSeconds(const std::string& path, std::uintmax_t bytes) {
    std::vector<char> chunk(1 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (std::uintmax_t done = 0; done < bytes && fd >= 0;) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uintmax_t>(chunk.size(), bytes - done));
        if (::write(fd, chunk.data(), n) != static_cast<ssize_t>(n)) break;
        done += n;
    }
    if (fd >= 0) ::close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AppendSpeciesTable(benchmark::State& state) {
    tavrix_test::ScratchDirectory dir;
    std::uintmax_t bytes = 0;
    double kitSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bytes = writeSpeciesTable(dir.File("bench.dbf"), kRecords);
        kitSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The best of three plain writes, so that a busy moment does not flatter the kit.
    double plainSeconds = plainWriteSeconds(dir.File("plain.bin"), bytes);
    for (int i = 0; i < 2; ++i)
        plainSeconds = std::min(plainSeconds, plainWriteSeconds(dir.File("plain.bin"), bytes));
    plainSeconds *= static_cast<double>(state.iterations());
    const double iterations = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["records_per_s"] = kRecords * iterations / kitSeconds;
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["kit_MB_per_s"] = static_cast<double>(bytes) * iterations / kitSeconds / 1e6;
    state.counters["plain_MB_per_s"] = static_cast<double>(bytes) * iterations / plainSeconds / 1e6;
    state.counters["kit_to_plain_ratio"] = plainSeconds / kitSeconds;
}
BENCHMARK(BM_AppendSpeciesTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScanInTagOrder(benchmark::State& state) {
    tavrix_test::ScratchDirectory dir;
    const std::string path = dir.File("scan.dbf");
    writeSpeciesTable(path, kRecords);
    const char* tagName = state.range(0) == 0 ? "OBS_TAG" : "VAL_TAG";
    long seen = 0;
    double sum = 0;
    for (auto _ : state) {
        CODE4 c4;
        code4init(&c4);
        DATA4* data = d4open(&c4, path.c_str());
        d4tagSelect(data, d4tag(data, tagName));
        FIELD4* conc = d4fieldJ(data, 5);
        for (int rc = d4top(data); rc == r4success; rc = d4skip(data, 1)) {
            if (!f4null(conc)) sum += f4double(conc);
            ++seen;
        }
        d4close(data);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(seen);
    state.SetLabel(tagName);
}
BENCHMARK(BM_ScanInTagOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
