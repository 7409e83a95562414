// The engine's readers of outside files under mutated inputs: every input gives a status, a
// refused one with its run-log line, never a crash, a hang or a sanitizer report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/InputParser.h"
#include "engine/ProblemCheck.h"
#include "tests/support/FuzzHarness.h"
#include "tests/support/WholeFile.h"

namespace engine {
namespace {

using tavrix_test::Fuzz;
using tavrix_test::FuzzDefaultInputs;
using tavrix_test::FuzzVerdict;
using tavrix_test::ReadWholeFile;

// Collects seed texts from the golden engine input and the problem files; a file that reads as
// empty is left out, so the number of seeds depends on which of the four files have text.
std::vector<std::string> EngineInputSeeds() {
    std::vector<std::string> seeds;
    for (const std::string& path :
         {std::string(TAVRIX_TESTDATA_DIR) + "/golden/golden.TVX.0X0",
          std::string(TAVRIX_SOURCE_DIR) + "/tests/model/testdata/problem/golden_v3_engine.0x0",
          std::string(TAVRIX_SOURCE_DIR) + "/tests/model/testdata/problem/version1.tvf",
          std::string(TAVRIX_SOURCE_DIR) + "/tests/model/testdata/problem/version2.tvf"}) {
        std::string text = ReadWholeFile(path);
        if (!text.empty()) seeds.push_back(std::move(text));
    }
    return seeds;
}

TEST(EngineFuzz, EngineInputGivesAStatusForEveryInput) {
    const std::vector<std::string> seeds = EngineInputSeeds();
    // At least two of the four files must give a seed.
    ASSERT_GE(seeds.size(), 2u);
    // CheckProblem runs only when parsing succeeded, so a refusal from either stage counts as
    // Refused, and in both cases the message must not be empty.
    const auto report = Fuzz("engine input", seeds, [](const std::string& input) {
        Problem problem;
        ParseOutcome outcome = ParseEngineInput(input, problem);
        if (outcome.ok()) outcome = CheckProblem(problem);
        if (outcome.ok()) return FuzzVerdict::Taken;
        EXPECT_FALSE(outcome.message.empty()) << "a refusal names its reason";
        return FuzzVerdict::Refused;
    });
    // The run must reach the harness's default number of inputs and must see both accepted and
    // refused inputs, so mutations that only ever pass or only ever fail make the test fail.
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

TEST(EngineFuzz, PointsFileGivesAStatusForEveryInput) {
    // The seeds cover fixed-width columns with a blank line, free spacing with three columns, and
    // CRLF lines whose values lie near the largest double and the smallest subnormal.
    const std::vector<std::string> seeds = {
        "1.000E-03   2.000E-03   \n3.000E-03   4.000E-03   \n\n",
        "7.5 25.0 1e-3\n8.0 25.0 2e-3\n8.5 30.0 3e-3\n",
        "1.797E+308  -1.797E+308 \r\n1.000E-18   4.940E-324  \r\n"};
    const auto report = Fuzz("points file", seeds, [](const std::string& input) {
        std::vector<ObservationValues> observations;
        // Asks for 2 values per observation and at most 50 observations. Accepted output must keep
        // both limits and hold only finite values, and a refusal must name the file p.xxx.
        const ParseOutcome outcome = ParsePointsText(input, "p.xxx", 2, 50, observations);
        if (outcome.ok()) {
            EXPECT_LE(observations.size(), 50u);
            for (const ObservationValues& values : observations) {
                EXPECT_EQ(values.size(), 2u);
                for (double v : values) EXPECT_TRUE(std::isfinite(v)) << v;
            }
            return FuzzVerdict::Taken;
        }
        EXPECT_NE(outcome.message.find("the points file p.xxx "), std::string::npos)
            << outcome.message;
        return FuzzVerdict::Refused;
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

TEST(EngineFuzz, ExchangeFileGivesAStatusForEveryInput) {
    // Each seed is a base name ended by '|', one of them with CRLF. An accepted base must not be
    // empty and must contain no '/'. Only the count of executed inputs is checked here.
    const auto report =
        Fuzz("exchange file", {"golden|", "run1|\r\n"}, [](const std::string& input) {
            std::string base;
            const ParseOutcome outcome = ParseExchangeText(input, base);
            if (!outcome.ok()) return FuzzVerdict::Refused;
            EXPECT_FALSE(base.empty());
            EXPECT_EQ(base.find('/'), std::string::npos);
            return FuzzVerdict::Taken;
        });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
}

}  // namespace
}  // namespace engine
