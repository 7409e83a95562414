/*
 * Tests the engine's text readers on hand-made inputs and its numeric helpers on known values.
 * ParseEngineInput fills a Problem from the fixed-width engine input and returns a ParseOutcome,
 * whose status and message the tests check. The damaged-input cases each copy kInput, replace one
 * substring and expect a given status, so each case depends on its search text still occurring in
 * kInput. LineScanner, ParseExchangeText and ParsePointsText are tested on their own. The activity
 * model and PowerOfTen are compared with tabulated values and the C library, and the status texts
 * with their error numbers.
 */
#include "engine/InputParser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/ActivityModel.h"
#include "engine/EngineStatus.h"
#include "engine/LineScanner.h"
#include "engine/PowerOfTen.h"

namespace engine {
namespace {

// An engine input typed from the problem-file templates, with the awkward cases the fixed widths
// produce: a guess that runs into the id, a negative total that runs into the variable number, a
// 12-character name that runs into its negative charge, a name led by "~", and a fixed ionic
// strength mode of -1.
const char kInput[] =
    "3\n"
    " 1 2 ab^cdefg.xxx          0.001     0.002     3         0         0     0         0         "
    "0     0\n"
    "1100.0 1 0 0    0.0 0  0.000 0 0.00E+00 0 0.00E+00-1                  1.E-05     0.05    250  "
    "              "
    "5.E-04 1.00E-01  1\n"
    "      2-20.00  0 1.000E-18 H2O          0     0.00     0.00\n"
    "      3 -7.00 2-1.000E-03 H(+)         1     1.01     0.00\n"
    "    150-12.00  0 1.000E-10 Benzoate1234-1   121.12     0.00\n"
    "\n"
    "      2\n"
    "   3800 ~OH             (-1) 1  -13.997   2  1.00   3 -1.00   0  0.00   0  0.00   0  0.00   0 "
    " 0.00 2   55.810 0\n"
    " 175901 X                    0   -1.000 150  2.00   3-10.00   0  0.00   0  0.00   0  0.00   0 "
    " 0.00 0    0.000 1\n"
    "\n"
    "      3\n"
    " 500001 H2O                  0    0.000   2  1.00   0  0.00   0  0.00   0  0.00   0  0.00   0 "
    " 0.00 0    0.000 0\n"
    "\n"
    "\n"
    "\n";

// Each value is traced from kInput. On the options line, "1100.0" is read as temperatureVariable 1
// from a one-character field, then temperature 100.0, so the fields are cut by width rather than
// by blanks.
TEST(EngineInputParser, ReadsTheFixedWidthFieldsOfEveryLine) {
    Problem p;
    ParseOutcome r = ParseEngineInput(kInput, p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(p.multiRun.kind, 1);
    EXPECT_EQ(p.multiRun.variableCount, 2);
    EXPECT_EQ(p.multiRun.pointsFile, "ab^cdefg.xxx");
    EXPECT_EQ(p.options.temperatureVariable, 1);
    EXPECT_DOUBLE_EQ(p.options.temperature, 100.0);
    EXPECT_EQ(p.options.temperatureCorrections, 1);
    EXPECT_EQ(p.options.ionicStrengthMode, engine::IonicStrengthMode::kFixed);
    EXPECT_DOUBLE_EQ(p.options.massBalanceEpsilon, 1e-5);
    EXPECT_DOUBLE_EQ(p.options.reportThreshold, 0.05);
    EXPECT_EQ(p.options.maxIterations, 250);
    EXPECT_DOUBLE_EQ(p.options.ionicStrengthEpsilon, 5e-4);
    EXPECT_DOUBLE_EQ(p.options.fixedIonicStrength, 0.1);
    EXPECT_EQ(p.options.electroneutrality, 1);
    ASSERT_EQ(p.components.size(), 3u);
    // On the H2O line "      2-20.00" the guess -20.00 starts right after the id 2 with no blank
    // between them.
    EXPECT_DOUBLE_EQ(p.components[0].guess, -20.0);
    EXPECT_EQ(p.components[1].variable, 2);
    // "3 -7.00 2-1.000E-03" gives variable 2 and then total -1e-3, with the total's minus sign
    // directly after the variable number.
    EXPECT_DOUBLE_EQ(p.components[1].total, -1e-3);
    EXPECT_DOUBLE_EQ(p.components[1].value4, 1.01);
    // "Benzoate1234-1" fills all 12 name characters, so the charge -1 follows with no separator.
    EXPECT_EQ(p.components[2].name, "Benzoate1234");
    EXPECT_EQ(p.components[2].charge, -1);
    ASSERT_EQ(p.species.size(), 3u);
    // The "~" that leads the species name comes back as a blank, and the name keeps its full 20
    // characters.
    EXPECT_EQ(p.species[0].name, " OH             (-1)");
    EXPECT_EQ(p.species[0].logKVariable, 1);
    EXPECT_EQ(p.species[0].deltaHVariable, 2);
    EXPECT_DOUBLE_EQ(p.species[0].deltaH, 55.81);
    // Species X lists 150 2.00, 3 -10.00 and then "0 0.00" pairs. Only two coefficients remain, so
    // the zero pairs are dropped. Component 2 is an index, not an id: it is the third component,
    // Benzoate, with id 150.
    ASSERT_EQ(p.species[1].coefficients.size(), 2u);
    EXPECT_EQ(p.species[1].coefficients[0].component, 2);
    EXPECT_DOUBLE_EQ(p.species[1].coefficients[1].value, -10.0);
    // The H2O entity sits under the section header "3", and that header alone gives it the fixed
    // type.
    EXPECT_EQ(p.species[2].type, engine::SpeciesType::kFixed);
}

// Each '\n' becomes "\r\n", so the parser must drop the '\r' before it cuts the last fixed-width
// field of a line.
TEST(EngineInputParser, AcceptsCarriageReturnLineEnds) {
    std::string text = kInput;
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    Problem p;
    EXPECT_TRUE(ParseEngineInput(crlf, p).ok());
    EXPECT_EQ(p.species.size(), 3u);
}

// The version-2 options line ends after the ionic strength epsilon and has no fixed ionic strength
// or electroneutrality field. The 1 where version 3 has -1 reads as the computed mode, and the
// absent fields read as 0.
TEST(EngineInputParser, ReadsTheOlderOptionsLines) {
    const char version2[] =
        "2\n 0 0 x 0 0 0 0 0 0 0 0 0\n0 25.0 0 0    0.0 0  0.000 0 0.00E+00 0 0.00E+00 1  1.E-04 "
        "0.01 100 5.E-04\n"
        "      3 -7.00  0 1.000E-03 H(+)         1     0.00     0.00\n\n";
    Problem p;
    ParseOutcome r = ParseEngineInput(version2, p);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(p.options.ionicStrengthMode, engine::IonicStrengthMode::kComputed);
    EXPECT_EQ(p.options.electroneutrality, 0);
    EXPECT_EQ(p.options.temperatureCorrections, 0);
}

// Damaged input is refused with its status and a message; where the fixed widths are at fault the
// message names them: a component name of 12 characters, a species name of 20.
TEST(EngineInputParser, RefusesDamagedInputWithItsStatus) {
    // One case is a single substring edit of kInput plus the status it must produce.
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        EngineStatus status;
        const char* message = nullptr;  ///< the whole message, where the case checks it
    };
    const Case cases[] = {
        {"version 4", "3\n 1 2", "4\n 1 2", EngineStatus::kBadInput},
        {"letters in a number", "-13.997", "-13.9x7", EngineStatus::kBadInput},
        {"species id 0", "   3800 ~OH", "      0 ~OH", EngineStatus::kBadSpeciesId},
        {"type 7 section", "      3\n 500001", "      7\n 500001", EngineStatus::kBadInput},
        {"unknown component", " 175901 X                    0   -1.000 150",
         " 175901 X                    0   -1.000 151", EngineStatus::kUnknownComponent},
        {"infinite value", "1.E-05", "1.E+999", EngineStatus::kBadInput},
        {"missing empty line after components", "0.00\n\n      2\n", "0.00\n      2\n",
         EngineStatus::kBadInput},
        {"component name of 13 characters", "Benzoate1234-1", "Benzoate1234x-1",
         EngineStatus::kBadInput, "the component name on line 6 is longer than 12 characters"},
        {"species line ending inside its name",
         "   3800 ~OH             (-1) 1  -13.997   2  1.00   3 -1.00   0  0.00   0  0.00   0  "
         "0.00   0  0.00 2   55.810 0",
         "   3800 ~OH", EngineStatus::kBadInput,
         "the species line line 9 has no 20-character name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kInput;
        // find takes the first match. The ASSERT stops a case whose search text no longer occurs
        // in kInput, so a case can never pass on unedited input.
        std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        Problem p;
        ParseOutcome r = ParseEngineInput(text, p);
        EXPECT_EQ(r.status, c.status) << r.message;
        // Every refusal carries a message, including cases that do not check its wording.
        EXPECT_FALSE(r.message.empty());
        if (c.message != nullptr) {
            EXPECT_EQ(r.message, c.message);
        }
    }
}

// Widths count after leading blanks are skipped, as with scanf. Trace: " 12345-1.5E+02x" gives 12
// at width 2, then 3 at width 1, then 45 stopping at '-', then -150.0. "x" is not a number, and
// neither are "nan" or "inf".
TEST(EngineLineScanner, HonoursFieldWidthsLikeFormattedInput) {
    LineScanner scan(" 12345-1.5E+02x");
    int a = 0;
    double b = 0.0;
    EXPECT_TRUE(scan.ReadInt(a, 2));
    EXPECT_EQ(a, 12);
    EXPECT_TRUE(scan.ReadInt(a, 1));
    EXPECT_EQ(a, 3);
    EXPECT_TRUE(scan.ReadInt(a));
    EXPECT_EQ(a, 45);
    EXPECT_TRUE(scan.ReadDouble(b));
    EXPECT_DOUBLE_EQ(b, -150.0);
    EXPECT_FALSE(scan.ReadDouble(b));
    EXPECT_FALSE(LineScanner("nan").ReadDouble(b));
    EXPECT_FALSE(LineScanner("inf").ReadDouble(b));
}

// The base name is everything before '|', blanks included, and a "\r\n" line end is accepted. A
// name holding '/' is refused as bad input.
TEST(EngineExchangeFile, TakesTheNameUpToTheBar) {
    std::string base;
    EXPECT_TRUE(ParseExchangeText("Lake Erie|\r\n", base).ok());
    EXPECT_EQ(base, "Lake Erie");
    EXPECT_EQ(ParseExchangeText("a/b|\n", base).status, EngineStatus::kBadInput);
}

TEST(EnginePointsFile, SkipsEmptyLinesAndRefusesShortOnes) {
    std::vector<ObservationValues> obs;
    ASSERT_TRUE(ParsePointsText("1.000E-03   2.000E+00   9.0\n\n5.000E-04   1.000E+00   \n",
                                "p.xxx", 2, 10, obs)
                    .ok());
    ASSERT_EQ(obs.size(), 2u);
    EXPECT_DOUBLE_EQ(obs[1][1], 1.0);
    EXPECT_EQ(ParsePointsText("1.0\n", "p.xxx", 2, 10, obs).status, EngineStatus::kBadInput);
    EXPECT_EQ(ParsePointsText("\n\n", "p.xxx", 1, 10, obs).status, EngineStatus::kBadInput);
    EXPECT_EQ(ParsePointsText("1\n2\n3\n", "p.xxx", 1, 2, obs).status, EngineStatus::kBadInput);
}

// A number that is not finite is damaged input, never a value of an observation: the message names
// the file, the line and the text.
TEST(EnginePointsFile, RefusesNumbersThatAreNotFinite) {
    // A null message marks text that must parse.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1.000E-03   nan\n",
         "the points file p.xxx holds \"nan\" on line 1, which is not a finite number"},
        {"1.000E-03   2.0\n\n3.0 inf\n", "holds \"inf\" on line 3, which is not a finite number"},
        {"-inf        2.0\n", "holds \"-inf\" on line 1, which is not a finite number"},
        {"1.000E-03   1e999\n", "holds \"1e999\" on line 1, which is not a finite number"},
        {"-1.797E+308 2.0\n1.0 4.940E-324\n", nullptr},
        {"1.0 2.0\n1.798E+308  2.0\n",
         "holds \"1.798E+308\" on line 2, which is not a finite number"},
        {"1.000E-03   -1e400\r\n", "holds \"-1e400\" on line 1, which is not a finite number"},
        {"1.000E-03   NaN(1)\n", "holds \"NaN(1)\" on line 1, which is not a finite number"},
        {"1.000E-03   abc\n", "holds \"abc\" on line 1, which is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ObservationValues> obs;
        const ParseOutcome outcome = ParsePointsText(c.text, "p.xxx", 2, 10, obs);
        if (c.message == nullptr) {
            EXPECT_TRUE(outcome.ok()) << outcome.message;
            continue;
        }
        EXPECT_EQ(outcome.status, EngineStatus::kBadInput);
        // Only a substring of the message is compared, plus the file name, which every message
        // must contain.
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find("p.xxx"), std::string::npos) << outcome.message;
    }
}

TEST(EngineActivityModel, MatchesTabulatedValues) {
    // Debye-Hueckel A of water (mol/L)^-1/2: 0.4883 at 0 C, 0.5085 at 25 C, 0.5319 at 50 C.
    EXPECT_NEAR(DebyeHueckelA(25.0), 0.5085, 1e-6);
    // The wider tolerances at 0 and 50 C allow the fitted formula to drift from the tabulated
    // values away from 25 C.
    EXPECT_NEAR(DebyeHueckelA(0.0), 0.4883, 0.003);
    EXPECT_NEAR(DebyeHueckelA(50.0), 0.5319, 0.002);
    // Davies at I = 0.1 for a divalent ion: -0.5085 x 4 x (0.316228/1.316228 - 0.03) = -0.427655.
    EXPECT_NEAR(DaviesLogGamma(0.5085, 2.0, 0.1), -0.427655, 1e-6);
    // A charge of zero gives a log gamma of exactly zero, whatever the ionic strength.
    EXPECT_EQ(DaviesLogGamma(0.5085, 0.0, 0.1), 0.0);
    // van 't Hoff: -14.6 kJ/mol from 25 to 50 C lowers log K by 0.19788.
    EXPECT_NEAR(VantHoffLogK(10.329, -14.6, 50.0), 10.13112, 1e-4);
    // At the reference temperature of 25 C the correction term vanishes, so the result must be
    // exact.
    EXPECT_DOUBLE_EQ(VantHoffLogK(10.329, -14.6, 25.0), 10.329);
}

// The solver's 10^x against the C library's pow over the range of log concentrations, at the
// edges of its table and of its range: within two units in the last place.
TEST(EnginePowerOfTen, MatchesTheLibrarysPowWithinTwoUnitsInTheLastPlace) {
    // The list includes signed zeros, integers, values either side of the smallest normal double
    // (about 1e-308), subnormal and underflowing results (-320, -400), and tiny arguments.
    std::vector<double> xs = {0.0,     -0.0,
                              1.0,     -1.0,
                              0.5,     2.0,
                              -2.0,    300.0,
                              -306.99, -307.0,
                              -320.0,  -400.0,
                              1e-300,  -1e-300,
                              22.0,    -22.0,
                              -7.0005, 3.14159,
                              299.99,  -300.0,
                              -13.997, 1e-17,
                              -5e-324, 150.25,
                              -150.25, 0.0023517968411248531};
    // A fixed seed makes the 20000 random arguments the same on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> anywhere(-310.0, 300.0);
    for (int k = 0; k < 20000; ++k) xs.push_back(anywhere(random));
    for (double x : xs) {
        SCOPED_TRACE(x);
        const double expected = std::pow(10.0, x);
        const double got = PowerOfTen(x);
        // Below the smallest normal double the results are subnormal, and a relative bound no
        // longer applies, so an absolute bound of 1e-320 is used instead.
        if (expected < std::numeric_limits<double>::min()) {
            EXPECT_NEAR(got, expected, 1e-320);
            continue;
        }
        // 4.5e-16 is just over two units in the last place: one unit is 2^-52, about 2.22e-16, of
        // the value.
        EXPECT_LE(std::fabs(got - expected), 4.5e-16 * expected) << got << " " << expected;
    }
    // A NaN argument must give NaN back, not a number from a table.
    EXPECT_TRUE(std::isnan(PowerOfTen(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace engine

namespace {

// A run that could not write a file is described by the cause its error number gives.
TEST(EngineStatusText, WriteFailuresAreDescribedByTheirCause) {
    // Each error number is paired with the description the status text must give. Different causes
    // share a text, for example ENOSPC and EDQUOT.
    const struct Case {
        int error;
        const char* description;
    } cases[] = {
        {ENOSPC, "The disk is full"},
        {EDQUOT, "The disk is full"},
        {EACCES, "The folder cannot be written"},
        {EPERM, "The folder cannot be written"},
        {EROFS, "The folder cannot be written"},
        {EISDIR, "A file cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_STREQ(engine::WriteFailureDescription(c.error), c.description);
    }
    EXPECT_STREQ(engine::StatusDescription(engine::EngineStatus::kWriteFailure),
                 "A file cannot be written");
    // The numeric value 9 is checked as well as the text, so renumbering the status enum fails
    // this test.
    EXPECT_EQ(static_cast<int>(engine::EngineStatus::kWriteFailure), 9);
}

}  // namespace
