#pragma once

// A small seeded mutation fuzzer for the readers of outside files. A test gives the reader's
// good files as seeds and a check that runs the reader on one input and says whether it took
// or refused it (asserting with gtest whatever must hold either way, such as "a refused file
// changes nothing"); Fuzz mutates the seeds for a number of inputs within a time budget and
// reports what ran. Any crash, sanitizer report, failed assertion or input slower than the
// budget for one input fails the test; the seed is printed with every report, so that
// TAVRIX_FUZZ_SEED=<seed> replays a run.
//
//   tavrix_test::FuzzReport r = tavrix_test::Fuzz("points file", {goodText}, [&](const
//       std::string& input) { return Parse(input) ? tavrix_test::FuzzVerdict::Taken
//                                                 : tavrix_test::FuzzVerdict::Refused; });
//   EXPECT_GE(r.executed, tavrix_test::FuzzDefaultInputs());

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace tavrix_test {

/// What the reader made of one input.
enum class FuzzVerdict { Taken, Refused };

/// What a run did.
struct FuzzReport {
    std::size_t executed = 0;
    std::size_t taken = 0;
    std::size_t refused = 0;
    std::uint32_t seed = 0;
    double slowestSeconds = 0.0;
};

/// Limits of a run; the environment may override the defaults (TAVRIX_FUZZ_INPUTS,
/// TAVRIX_FUZZ_SEED, TAVRIX_FUZZ_SECONDS).
struct FuzzOptions {
    std::size_t inputs = 0;         ///< 0: TAVRIX_FUZZ_INPUTS or 10000
    std::uint32_t seed = 0;         ///< 0: TAVRIX_FUZZ_SEED or a fixed seed of the reader's name
    double seconds = 0.0;           ///< whole run; 0: TAVRIX_FUZZ_SECONDS or 600
    double secondsPerInput = 5.0;   ///< one input slower than this is a hang
    std::size_t maxSize = 1 << 16;  ///< inputs never grow beyond this
};

inline std::size_t FuzzDefaultInputs() {
    const char* text = std::getenv("TAVRIX_FUZZ_INPUTS");
    const long n = text != nullptr ? std::atol(text) : 0;
    return n > 0 ? static_cast<std::size_t>(n) : 10000;
}

namespace fuzz_detail {

inline std::uint32_t NameSeed(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h == 0 ? 1 : h;
}

// Texts that readers of numbers, names and fields tend to stumble on.
inline const std::vector<std::string>& Tokens() {
    // clang-format off
    static const std::vector<std::string> tokens = {
        "0", "-1", "1", "-0", "99", "-99", "255", "256", "65535", "2147483647", "-2147483648",
        "4294967295", "99999999999", "1e40", "-1e308", "1e-320", "nan", "inf", "-inf", "0x1p3",
        "1.E-04", "10001.000", "~", "%", " ", "\t", "\r\n", "\n", "\n\n", "\r",
        std::string(1, '\0'), "-", "+", ".", "E", "e+999", "        ", "PhAcetate(-)-1",
        "/dev/zero", "..", "\xff", "\x1a"};
    // clang-format on
    return tokens;
}

class Mutator {
  public:
    Mutator(std::uint32_t seed, std::size_t maxSize) : random_(seed), maxSize_(maxSize) {}

    std::string Mutate(const std::vector<std::string>& seeds) {
        std::string s = seeds[Below(seeds.size())];
        const int rounds = 1 + static_cast<int>(Below(4));
        for (int r = 0; r < rounds; ++r) MutateOnce(s, seeds);
        if (s.size() > maxSize_) s.resize(maxSize_);
        return s;
    }

  private:
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

    void MutateOnce(std::string& s, const std::vector<std::string>& seeds) {
        const auto& tokens = Tokens();
        const std::size_t at = Below(s.size() + 1);
        switch (Below(10)) {
            case 0:  // flip a bit
                if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
                break;
            case 1:  // a random byte
                if (!s.empty()) s[Below(s.size())] = static_cast<char>(random_());
                break;
            case 2:  // insert a token
                s.insert(at, tokens[Below(tokens.size())]);
                break;
            case 3: {  // replace a run of digits (or of anything) by a token
                std::size_t begin = at, end = at;
                while (begin > 0 && std::isdigit(static_cast<unsigned char>(s[begin - 1]))) --begin;
                while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
                if (end == begin) end = std::min(s.size(), begin + 1 + Below(8));
                s.replace(begin, end - begin, tokens[Below(tokens.size())]);
                break;
            }
            case 4:  // delete a range
                s.erase(at, 1 + Below(16));
                break;
            case 5:  // duplicate a range (a line more, a field more)
                if (!s.empty()) {
                    const std::size_t from = Below(s.size());
                    s.insert(at, s.substr(from, 1 + Below(64)));
                }
                break;
            case 6:  // cut the end
                s.resize(Below(s.size() + 1));
                break;
            case 7: {  // splice with another seed
                const std::string& other = seeds[Below(seeds.size())];
                const std::size_t from = Below(other.size() + 1);
                s = s.substr(0, at) + other.substr(from);
                break;
            }
            case 8:  // an integer of the machine's edges written over four bytes
                if (s.size() >= 4) {
                    static const std::uint32_t edges[] = {0u,    1u,      0x7Fu,       0x80u,
                                                          0xFFu, 0xFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu};
                    const std::uint32_t v = edges[Below(8)];
                    const std::size_t p = Below(s.size() - 3);
                    for (int b = 0; b < 4; ++b) s[p + b] = static_cast<char>(v >> (8 * b));
                }
                break;
            default:  // a long run of one character
                s.insert(at, std::string(1 + Below(600), "0 9-\n"[Below(5)]));
                break;
        }
    }

    std::mt19937 random_;
    std::size_t maxSize_;
};

}  // namespace fuzz_detail

/// Runs check on each seed as it is, then on mutations of the seeds, until options.inputs have
/// run or the time is up; prints and returns what ran. check returns whether the reader took
/// the input; it asserts what must hold with EXPECT_* (the run stops at the first failure).
template <typename Check>
FuzzReport Fuzz(const std::string& reader, const std::vector<std::string>& seeds, Check check,
                FuzzOptions options = {}) {
    using Clock = std::chrono::steady_clock;
    FuzzReport report;
    if (options.inputs == 0) options.inputs = FuzzDefaultInputs();
    if (options.seed == 0) {
        const char* text = std::getenv("TAVRIX_FUZZ_SEED");
        options.seed = text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                                       : fuzz_detail::NameSeed(reader);
    }
    if (options.seconds <= 0.0) {
        const char* text = std::getenv("TAVRIX_FUZZ_SECONDS");
        options.seconds = text != nullptr ? std::atof(text) : 600.0;
    }
    report.seed = options.seed;
    fuzz_detail::Mutator mutator(options.seed, options.maxSize);
    const Clock::time_point start = Clock::now();
    for (std::size_t n = 0; n < options.inputs; ++n) {
        const std::string input = n < seeds.size() ? seeds[n] : mutator.Mutate(seeds);
        const Clock::time_point before = Clock::now();
        const FuzzVerdict verdict = check(input);
        const double took = std::chrono::duration<double>(Clock::now() - before).count();
        report.slowestSeconds = std::max(report.slowestSeconds, took);
        ++report.executed;
        (verdict == FuzzVerdict::Taken ? report.taken : report.refused)++;
        if (::testing::Test::HasFailure() || took > options.secondsPerInput) {
            // The input is kept beside the test (in the build tree) to be read again.
            std::string keep = "fuzz-failure-" + reader + ".bin";
            std::replace(keep.begin(), keep.end(), ' ', '-');
            if (std::FILE* f = std::fopen(keep.c_str(), "wb")) {
                std::fwrite(input.data(), 1, input.size(), f);
                std::fclose(f);
            }
            ADD_FAILURE() << reader << ": input " << n << " of seed " << options.seed
                          << (took > options.secondsPerInput ? " took too long" : " failed") << " ("
                          << input.size() << " bytes, kept as " << keep << ")";
            break;
        }
        if (std::chrono::duration<double>(Clock::now() - start).count() > options.seconds) break;
    }
    std::printf("fuzz %s: %zu inputs (%zu taken, %zu refused), seed %u, slowest %.3f s\n",
                reader.c_str(), report.executed, report.taken, report.refused, report.seed,
                report.slowestSeconds);
    ::testing::Test::RecordProperty("fuzz_inputs", static_cast<int>(report.executed));
    return report;
}

}  // namespace tavrix_test
