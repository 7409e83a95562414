// The temperature of a problem in its file and in the engine input: every digit the RunTime
// Manager's field shows reaches the engine and comes back from the file, and older files that
// hold one decimal still read.
#include <string>

#include <gtest/gtest.h>

#include "ProblemFileTestSupport.h"
#include "engine/InputParser.h"
#include "model/ProblemFileReader.h"
#include "model/ProblemFileWriter.h"

namespace {

using namespace problem_test;

std::string Line(const std::string& text, int number) {
    std::size_t begin = 0;
    for (int n = 1; n < number; ++n) begin = text.find('\n', begin) + 1;
    return text.substr(begin, text.find('\n', begin) - begin);
}

class ProblemTemperature : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshRecords(dir_);
        SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}});
        gRunConfiguration.temperatureCorrections = 1;
    }
    std::string Write(const char* name, int engineFlag) {
        const std::string path = dir_.File(name);
        EXPECT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), engineFlag), 1);
        return ReadWholeFile(path);
    }
    ScratchDirectory dir_;
};

TEST_F(ProblemTemperature, EveryShownDigitReachesTheEngineAndComesBack) {
    struct Case {
        double temperature;
        const char* written;
    } cases[] = {
        {5.25, "0 5.25 1"},
        {25.0, "0 25.0 1"},
        {12.5, "0 12.5 1"},
        {99.9, "0 99.9 1"},
        {100.0, "0 100. 1"},
        {0.0, "0 0.00 1"},
        {0.125, "00.125 1"},
        {7.0, "0 7.00 1"},
        // Below 0.1 degrees the field keeps its five characters.
        {0.05, "0.0500 1"},
        {0.0523, "0.0523 1"},
        {0.001, "0.0010 1"},
        {2e-5, "02e-05 1"},
    };
    gRunConfiguration.temperature = 25.0;
    const std::size_t width = Line(Write("problem.tvf", 0), 3).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        gRunConfiguration.temperature = c.temperature;
        const std::string saved = Write("problem.tvf", 0);
        EXPECT_EQ(Line(saved, 3).substr(0, std::string(c.written).size()), c.written);
        EXPECT_EQ(Line(saved, 3).size(), width);
        const std::string input = Write("TVX.0X0", 1);
        EXPECT_EQ(Line(input, 3).substr(0, std::string(c.written).size()), c.written);

        engine::Problem problem;
        const engine::ParseOutcome parsed = engine::ParseEngineInput(input, problem);
        ASSERT_TRUE(parsed.ok()) << parsed.message;
        EXPECT_DOUBLE_EQ(problem.options.temperature, c.temperature);
        EXPECT_EQ(problem.options.temperatureCorrections, 1);

        gRunConfiguration.temperature = -1.0;
        ASSERT_TRUE(LoadProblemFile(gRunConfiguration, dir_.File("problem.tvf").c_str()).ok);
        EXPECT_DOUBLE_EQ(gRunConfiguration.temperature, c.temperature);
        EXPECT_EQ(gRunConfiguration.temperatureCorrections, 1);
    }
}

TEST_F(ProblemTemperature, OneDecimalOfOlderFilesStillReads) {
    gRunConfiguration.temperature = 5.25;
    std::string saved = Write("problem.tvf", 0);
    const std::size_t options = saved.find("0 5.25 1");
    ASSERT_NE(options, std::string::npos);
    saved.replace(options, 8, "0  5.2 1");
    WriteWholeFile(dir_.File("older.tvf"), saved);
    ASSERT_TRUE(LoadProblemFile(gRunConfiguration, dir_.File("older.tvf").c_str()).ok);
    EXPECT_DOUBLE_EQ(gRunConfiguration.temperature, 5.2);
}

}  // namespace
