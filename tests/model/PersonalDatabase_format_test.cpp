#include <gtest/gtest.h>

#include <string>

#include "model/PersonalDatabase.h"

namespace {

SpeciesFileLine Hco3() {
    SpeciesFileLine line;
    line.id = 400123;
    line.logK = 10.329;
    line.componentIds[0] = 3;
    line.coefficients[0] = 1.0;
    line.componentIds[1] = 23;
    line.coefficients[1] = 1.0;
    line.deltaH = -14.899;
    line.type = 2;
    line.name = "HCO3           (-1)";
    return line;
}

TEST(SpeciesFileLine, IsWrittenInTheFixedColumns) {
    struct Case {
        const char* label;
        SpeciesFileLine line;
        const char* text;
    };
    SpeciesFileLine blankName = Hco3();
    blankName.name = " OH                 ";
    blankName.type = 6;
    blankName.logKVariable = 2;
    blankName.deltaHVariable = 3;
    SpeciesFileLine sixPairs = Hco3();
    const double coefficients[6] = {-1.0, 2.5, 0.333, 10.0, -0.667, 1.499};
    for (int k = 0; k < 6; ++k) {
        sixPairs.componentIds[k] = 140 + k;
        sixPairs.coefficients[k] = coefficients[k];
    }
    sixPairs.logK = -123.4567;
    const Case cases[] = {
        {"plain", Hco3(),
         "400123   0   10.329   3  1.00  23  1.00   0  0.00   0  0.00   0  0.00   0  0.00  0 "
         " -14.899 2 HCO3           (-1)\n"},
        {"leading blank", blankName,
         "400123   2   10.329   3  1.00  23  1.00   0  0.00   0  0.00   0  0.00   0  0.00  3 "
         " -14.899 6 ~OH                 \n"},
        {"six pairs", sixPairs,
         "400123   0 -123.457 140 -1.00 141  2.50 142  0.33 143 10.00 144 -0.67 145  1.50  0 "
         " -14.899 2 HCO3           (-1)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FormatSpeciesFileLine(c.line), c.text);
    }
}

TEST(SpeciesFileLine, ReadsBackWhatWasWritten) {
    SpeciesFileLine written = Hco3();
    written.name = " Lead blank";
    written.logKVariable = 1;
    written.deltaHVariable = 2;
    SpeciesFileLine read;
    ASSERT_TRUE(ParseSpeciesFileLine(FormatSpeciesFileLine(written), read));
    EXPECT_EQ(read.id, 400123u);
    EXPECT_EQ(read.logKVariable, 1);
    EXPECT_DOUBLE_EQ(read.logK, 10.329);
    EXPECT_EQ(read.componentIds[0], 3);
    EXPECT_EQ(read.componentIds[1], 23);
    EXPECT_EQ(read.componentIds[2], 0);
    EXPECT_DOUBLE_EQ(read.coefficients[1], 1.0);
    EXPECT_EQ(read.deltaHVariable, 2);
    EXPECT_DOUBLE_EQ(read.deltaH, -14.899);
    EXPECT_EQ(read.type, 2);
    EXPECT_EQ(read.name, " Lead blank");
}

TEST(SpeciesFileLine, ParsingCases) {
    struct Case {
        const char* label;
        const char* text;
        bool parses;
        const char* name;
    };
    const Case cases[] = {
        {"crlf line end",
         "3800 0 -13.998 2 1.00 3 -1.00 0 0 0 0 0 0 0 0 0 13.345 2 OH             (-1)\r\n", true,
         "OH             (-1)"},
        {"name cut at 20 characters",
         "3800 0 1 3 1 0 0 0 0 0 0 0 0 0 0 0 0 2 ABCDEFGHIJKLMNOPQRSTUVWXYZ", true,
         "ABCDEFGHIJKLMNOPQRST"},
        {"no name", "3800 0 1 3 1 0 0 0 0 0 0 0 0 0 0 0 0 2", true, ""},
        {"a number missing", "3800 0 1 3 1 0 0 0 0 0 0 0 0 0 0 0 2 Name", false, ""},
        {"text for a number", "3800 0 abc 3 1 0 0 0 0 0 0 0 0 0 0 0 0 2 Name", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SpeciesFileLine line;
        EXPECT_EQ(ParseSpeciesFileLine(c.text, line), c.parses);
        if (c.parses) {
            EXPECT_EQ(line.name, c.name);
        }
    }
}

TEST(SpeciesFile, SkipsLinesThatAreNoSpecies) {
    const SpeciesFileContents contents = ParseSpeciesFile(
        "400007\r\n"
        "3800 0 1 3 1 0 0 0 0 0 0 0 0 0 0 0 0 2 First\r\n"
        "\r\n"
        "garbage line\n"
        "3900 0 1 3 1 0 0 0 0 0 0 0 0 0 0 0 0 2 Second");
    EXPECT_EQ(contents.firstNumber, 400007u);
    ASSERT_EQ(contents.lines.size(), 2u);
    EXPECT_EQ(contents.lines[0].name, "First");
    EXPECT_EQ(contents.lines[1].id, 3900u);
    EXPECT_EQ(contents.skippedLines, 1);
}

}  // namespace
