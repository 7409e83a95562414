// The border between the problem model and the engine: the engine input that the model's writer
// produces (its golden file, compared byte for byte by the model's own tests) is read by the
// engine's parser as the model meant it and solves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/InputParser.h"
#include "engine/ProblemCheck.h"
#include "tests/engine/SolveHelper.h"
#include "tests/support/WholeFile.h"

namespace {

const std::string kModelEngineInput =
    std::string(TAVRIX_SOURCE_DIR) + "/tests/model/testdata/problem/golden_v3_engine.0x0";

engine::Problem ParsedModelInput() {
    engine::Problem problem;
    const std::string text = tavrix_test::ReadWholeFile(kModelEngineInput);
    EXPECT_FALSE(text.empty()) << kModelEngineInput;
    const engine::ParseOutcome parsed = engine::ParseEngineInput(text, problem);
    EXPECT_TRUE(parsed.ok()) << parsed.message;
    const engine::ParseOutcome checked = engine::CheckProblem(problem);
    EXPECT_TRUE(checked.ok()) << checked.message;
    return problem;
}

TEST(ModelEngineInput, IsReadAsTheModelWroteIt) {
    const engine::Problem p = ParsedModelInput();
    EXPECT_EQ(p.multiRun.kind, 1);
    EXPECT_EQ(p.multiRun.pointsFile, "ab^cdefg.xxx");
    EXPECT_DOUBLE_EQ(p.options.temperature, 15.0);
    ASSERT_EQ(p.components.size(), 5u);
    const int ids[] = {2, 3, 14, 23, 33};
    const double totals[] = {1e-18, 1e-7, 1e-3, 2e-3, 1e-5};
    for (std::size_t j = 0; j < 5; ++j) {
        SCOPED_TRACE(ids[j]);
        EXPECT_EQ(p.components[j].id, ids[j]);
        EXPECT_DOUBLE_EQ(p.components[j].total, totals[j]);
    }
    EXPECT_EQ(p.components[1].name, "H(+)");
    EXPECT_EQ(p.components[3].charge, -2);
    // Three aqueous complexes, a fixed entity, a dissolved solid, a species not considered.
    ASSERT_EQ(p.species.size(), 6u);
    EXPECT_EQ(p.species[2].id, 500001u);
    EXPECT_EQ(p.species[2].name.substr(0, 5), " CaOH") << "the leading blank comes back";
    EXPECT_EQ(static_cast<int>(p.species[3].type), 3);
    EXPECT_EQ(static_cast<int>(p.species[4].type), 5);
    EXPECT_EQ(static_cast<int>(p.species[5].type), 6);
}

TEST(ModelEngineInput, Solves) {
    const enginetest::Solved solved(ParsedModelInput());
    ASSERT_EQ(solved.Status(), engine::EngineStatus::kSuccess) << solved.Failure();
    // Supersaturated at the fixed CO2, calcite precipitates until its saturation index is 0;
    // calcium in solution and in the solid then make up its total (the input's relative epsilon
    // is 1e-4; 1e-3 allowed).
    EXPECT_EQ(solved.Type(5001), 4);
    EXPECT_NEAR(solved.LogC(5001), 0.0, 1e-3);
    EXPECT_NEAR((solved.Dissolved(14) + solved.Amount(5001)) / 1e-3, 1.0, 1e-3);
    const double ph = solved.PH();
    EXPECT_TRUE(std::isfinite(ph));
    EXPECT_GT(ph, 0.0);
    EXPECT_LT(ph, 14.0);
}

}  // namespace
