#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ProblemFileTestSupport.h"
#include "model/ProblemFileFieldData.h"
#include "model/ProblemFileReader.h"

namespace {

using namespace problem_test;

TEST(PeekBlankLine, SeesTwoLineEndsAndLeavesThePosition) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"\n\nnext", 1}, {"\r\n\r\nnext", 1}, {"\r\nnext", 255}, {"\nnext", 255},
        {"x\n\n", 255},  {"", 255},           {"\n", 255},       {"\n\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fputs(c.text, file);
        std::rewind(file);
        for (int depth : {1, 2}) {
            EXPECT_EQ(PeekBlankLine(file, depth), c.expected);
            EXPECT_EQ(std::ftell(file), 0);
        }
        std::fclose(file);
    }
}

class FieldDataConversion : public ::testing::Test {
  protected:
    std::string Convert(const std::string& samples) {
        WriteWholeFile(dir_.File("samples.txt"), samples);
        EXPECT_TRUE(ConvertFieldDataFile(dir_.File("samples.txt"), dir_.File("points.xxx")));
        return ReadWholeFile(dir_.File("points.xxx"));
    }
    ScratchDirectory dir_;
};

TEST_F(FieldDataConversion, WritesEveryNumberOfALineInTwelveCharacters) {
    struct Case {
        const char* name;
        std::string samples;
        std::string points;
    };
    std::string twentySix;
    for (int i = 1; i <= 26; ++i) twentySix += "7 ";
    const Case cases[] = {
        {"zero becomes 1e-18", "7.5 0 1e-6\n", "7.500E+00   1.000E-18   1.000E-06   \n"},
        {"blank and heading lines stay as empty lines", "\nsample depth\n-2.5\n",
         "\n\n-2.500E+00  \n"},
        {"a last line without its end", "1 2\n3", "1.000E+00   2.000E+00   \n3.000E+00   \n"},
        {"CRLF line ends", "4\r\n5\r\n", "4.000E+00   \n5.000E+00   \n"},
        {"numbers stop at the first word", "1 2 x 3\n", "1.000E+00   2.000E+00   \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(c.samples), c.points);
    }
    std::string twentyFive;
    for (int i = 1; i <= 25; ++i) twentyFive += "7.000E+00   ";
    EXPECT_EQ(Convert(twentySix + "\n"), twentyFive + "\n");
}

TEST_F(FieldDataConversion, AMissingFileLeavesNoPointsFile) {
    EXPECT_FALSE(ConvertFieldDataFile(dir_.File("none.txt"), dir_.File("points.xxx")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("points.xxx")));
    WriteWholeFile(dir_.File("samples.txt"), "1\n");
    EXPECT_FALSE(ConvertFieldDataFile(dir_.File("samples.txt"), dir_.File("no dir/points.xxx")));
}

}  // namespace
