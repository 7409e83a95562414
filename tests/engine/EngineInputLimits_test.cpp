// The engine input the model writes at the limits of its fields, read by the engine's own
// parser: every value comes back as written (12-character names with every charge, extreme
// totals, log K and delta H values and coefficients, every species type).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/InputParser.h"
#include "model/ProblemFileWriter.h"
#include "tests/model/ProblemLimitCases.h"

namespace {

using namespace problem_test;

TEST(EngineInputLimits, TheEngineReadsWhatTheModelWritesAtTheLimits) {
    ScratchDirectory dir;
    for (const ProblemLimitCase& c : ProblemLimitCases()) {
        SCOPED_TRACE(Describe(c));
        FreshRecords(dir);
        MakeLimitProblem(c);
        const std::string path = dir.File("TVX.0X0");
        const int result = WriteProblemFile(gRunConfiguration, path.c_str(), 1);
        ASSERT_EQ(result, 1) << ProblemWriteFailureText(result);

        engine::Problem problem;
        const engine::ParseOutcome outcome = engine::ParseEngineInput(ReadWholeFile(path), problem);
        ASSERT_TRUE(outcome.ok()) << outcome.message;
        ASSERT_EQ(problem.components.size(), 3u);
        const engine::Component& component = problem.components[2];
        EXPECT_EQ(component.id, 75);
        EXPECT_EQ(component.name, c.name);
        EXPECT_EQ(component.charge, c.charge);
        EXPECT_EQ(component.variable, 0);
        EXPECT_NEAR(component.total / c.total, 1.0, 1e-3);
        ASSERT_EQ(problem.species.size(), 5u);
        for (std::size_t k = 0; k < problem.species.size(); ++k) {
            const engine::Species& s = problem.species[k];
            EXPECT_EQ(static_cast<int>(s.type), kSpeciesAqueous + static_cast<int>(k));
            EXPECT_EQ(s.logKVariable, 0);
            EXPECT_NEAR(s.logK, c.logK, 5e-4);
            EXPECT_NEAR(s.deltaH, c.deltaH, 5e-4);
            ASSERT_EQ(s.coefficients.size(), 2u);
            EXPECT_NEAR(s.coefficients[0].value, c.coefficient, 5e-3);
        }
    }
}

}  // namespace
