// The MultiRun points file, byte for byte, and its refusals.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "calc/MultiRunPoints.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileFieldData.h"
#include "platform/FileSystem.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

// Species ids that SetUp selects as the third and fourth columns, so column 2 is kCa and column 3
// is kCO3. The tests only need them to be components other than water, the proton and the
// electron.
constexpr int kCa = 14;
constexpr int kCO3 = 23;

class PointsFile : public ::testing::Test {
  public:
    // Total's column argument indexes the order given here: 0 water, 1 proton, 2 kCa, 3 kCO3.
    // RefusalsComeBeforeAnyFile calls this again before each of its cases.
    void SetUp() override {
        records_test::ResetRecords(dir_.path());
        records_test::SelectColumns({kWaterId, kProtonId, kCa, kCO3});
    }
    // The species table is global, so the species LogK inserts would otherwise still be there in
    // the next test.
    void TearDown() override { gSpeciesTable.Clear(); }

    // Passing variable 0 with 0 points takes the column back out of the run, as the electron test
    // does before it sets another column.
    void Total(int column, int variable, double start, double end, int points) {
        gMultiRunSettings.componentVariables[column] = {variable, start, end, points};
    }
    void LogK(int variable, double start, double end, int points) {
        // The insert must report 1, and the species is then taken from slot 0 of the table.
        ASSERT_EQ(gSpeciesTable.InsertSpecies(0, 2, 15015, 2), 1);
        SpeciesRecord& r = *gSpeciesTable.records[0];
        r.logKVariable = variable;
        r.logKStart = start;
        r.logKEnd = end;
        r.logKPoints = points;
    }
    // The expected code is checked inside, and the file's bytes are returned whatever the code
    // was. Refusals check separately that no file exists. Every field in the file is 12 characters
    // wide, the number padded with spaces, and each line ends in a newline.
    std::string Write(int kind, int variables, int expected = kPointsWritten) {
        gMultiRunSettings.kind = kind;
        gMultiRunSettings.variableCount = variables;
        EXPECT_EQ(WriteMultiRunPointsTo(path_), expected);
        return ReadWholeFile(path_);
    }

    ScratchDirectory dir_;
    std::string path_ = dir_ / "ab^cdefg.xxx";
};

TEST_F(PointsFile, TitrationFromZeroStartsAtTheStandIn) {
    // The step from 0 to 1e-3 over 3 points is 5e-4. The zero start is written as 1.000E-18,
    // because a total other than the proton's or the electron's must stay above 0.
    Total(2, 1, 0.0, 1e-3, 3);
    EXPECT_EQ(Write(kTitration, 1), "1.000E-18   \n5.000E-04   \n1.000E-03   \n");
}

// Repeated addition ended this titration on -6.939E-18, which the engine refuses.
TEST_F(PointsFile, TitrationDownToZeroEndsOnTheStandInNeverBelow) {
    // Six points from 0.1 to 0 give a step of -0.02. Each point comes out exact, and the last one
    // is written as 1.000E-18 rather than 0 or a small negative.
    Total(2, 1, 0.1, 0.0, 6);
    EXPECT_EQ(Write(kTitration, 1),
              "1.000E-01   \n8.000E-02   \n6.000E-02   \n4.000E-02   \n2.000E-02   \n"
              "1.000E-18   \n");
}

TEST_F(PointsFile, TitrationOfTheProtonMayGoNegative) {
    // The proton's negative start is kept. Only the exact zero in the middle becomes 1.000E-18.
    Total(1, 1, -2e-3, 2e-3, 3);
    EXPECT_EQ(Write(kTitration, 1), "-2.000E-03  \n1.000E-18   \n2.000E-03   \n");
}

// The electron's total may be below 0 as the proton's may; any other total stays above 0.
TEST_F(PointsFile, TitrationOfTheElectronMayGoNegativeOfCalciumNot) {
    // The columns are selected again so that the electron is column 0 and Ca is column 3.
    records_test::SelectColumns({kElectronId, kWaterId, kProtonId, kCa});
    Total(0, 1, -2e-3, 2e-3, 3);
    EXPECT_EQ(Write(kTitration, 1), "-2.000E-03  \n1.000E-18   \n2.000E-03   \n");
    Total(0, 0, 0.0, 0.0, 0);
    // Ca's negative start is raised to 1.000E-18, just as a zero would be, while its zero middle
    // point also becomes 1.000E-18.
    Total(3, 1, -2e-3, 2e-3, 3);
    EXPECT_EQ(Write(kTitration, 1), "1.000E-18   \n1.000E-18   \n2.000E-03   \n");
}

// A logK may be exactly 0. Each line is 13 bytes, so with 1001 points from 0 to 1 (a step of
// 0.001), line index 700 starts at byte 9100 and must read 0.7 exactly.
TEST_F(PointsFile, LogKKeepsZeroAndEveryValueOfALongRangeIsExact) {
    LogK(1, 0.0, 2.0, 3);
    EXPECT_EQ(Write(kTitration, 1), "0.000E+00   \n1.000E+00   \n2.000E+00   \n");
    gSpeciesTable.records[0]->logKPoints = 1001;
    gSpeciesTable.records[0]->logKEnd = 1.0;
    const std::string text = Write(kTitration, 1);
    EXPECT_EQ(text.substr(text.size() - 13), "1.000E+00   \n");
    EXPECT_EQ(text.substr(13 * 700, 13), "7.000E-01   \n");
}

TEST_F(PointsFile, TwoWayRunsTheFirstVariableFastest) {
    // (1e-3 - 1e-5) / 2 = 4.95e-4, so the middle point is 5.05e-4. The logK's 2 points (2 and 3)
    // make 6 lines, and the total changes on every line.
    Total(2, 1, 1e-5, 1e-3, 3);
    LogK(2, 2.0, 3.0, 2);
    EXPECT_EQ(Write(kTwoWayAnalysis, 2),
              "1.000E-05   2.000E+00   \n5.050E-04   2.000E+00   \n1.000E-03   2.000E+00   \n"
              "1.000E-05   3.000E+00   \n5.050E-04   3.000E+00   \n1.000E-03   3.000E+00   \n");
}

TEST_F(PointsFile, TwoWayOfOneVariableWritesItsPoints) {
    // A single special variable in a two-way run is written one value per line: 10 to 40 in 4
    // points is a step of 10.
    gMultiRunSettings.specialVariables[kSpecialTemperature] = {1, 10.0, 40.0, 4};
    EXPECT_EQ(Write(kTwoWayAnalysis, 1),
              "1.000E+01   \n2.000E+01   \n3.000E+01   \n4.000E+01   \n");
}

// Each case must return its code, leave no file at the path, and have message text for that code.
TEST_F(PointsFile, RefusalsComeBeforeAnyFile) {
    struct Case {
        const char* name;
        std::function<void(PointsFile&)> prepare;
        int kind;
        int variables;
        int result;
    };
    const Case cases[] = {
        {"no variable", [](PointsFile&) {}, kTitration, 0, MSG_MULTIRUN_NO_VARIABLE},
        {"zero points", [](PointsFile& t) { t.Total(2, 1, 0.0, 1.0, 0); }, kTitration, 1,
         MSG_MULTIRUN_ZERO_POINTS},
        {"one point", [](PointsFile& t) { t.Total(2, 1, 0.0, 1.0, 1); }, kTitration, 1,
         MSG_MULTIRUN_ZERO_POINTS},
        {"two-way with a second variable of 1 point",
         [](PointsFile& t) {
             t.Total(2, 1, 0.0, 1.0, 5);
             t.Total(3, 2, 0.0, 1.0, 1);
         },
         kTwoWayAnalysis, 2, MSG_MULTIRUN_ZERO_POINTS},
        {"start equal to end", [](PointsFile& t) { t.Total(2, 1, 1e-3, 1e-3, 4); }, kTitration, 1,
         MSG_MULTIRUN_SAME_POINTS},
        {"10000 observations",
         [](PointsFile& t) {
             // 100 × 101 = 10100 observations, more than the case's name allows.
             t.Total(2, 1, 0.0, 1.0, 100);
             t.Total(3, 2, 0.0, 1.0, 101);
         },
         kTwoWayAnalysis, 2, kPointsTooManyObservations},
        {"a range ending on infinity",
         [](PointsFile& t) { t.Total(2, 1, 0.0, std::numeric_limits<double>::infinity(), 3); },
         kTitration, 1, kPointsValueNotWritable},
        {"a range ending on the largest double",
         [](PointsFile& t) { t.Total(2, 1, 0.0, std::numeric_limits<double>::max(), 3); },
         kTitration, 1, kPointsValueNotWritable},
        {"two-way of three variables",
         [](PointsFile& t) {
             t.Total(1, 1, 0.0, 1.0, 2);
             t.Total(2, 2, 0.0, 1.0, 2);
             t.Total(3, 3, 0.0, 1.0, 2);
         },
         kTwoWayAnalysis, 3, kPointsTwoWayThreeVariables},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own SetUp ran once for the whole test, so it is run again to start each
        // case from the reset records and columns.
        SetUp();
        c.prepare(*this);
        Write(c.kind, c.variables, c.result);
        EXPECT_FALSE(platform::FileExists(path_));
        EXPECT_FALSE(MultiRunPointsMessage(c.result).empty());
    }
}

TEST_F(PointsFile, AFileThatCannotBeWrittenGivesTheDeviceMessage) {
    Total(2, 1, 0.0, 1.0, 3);
    // The folder does not exist, so opening the file fails and the writer reports the device
    // message.
    path_ = dir_ / "missing-folder/points.xxx";
    Write(kTitration, 1, MSG_DEVICE_ERROR);
}

// A header line comes out as an empty line, a blank line is kept, and a zero in a data row is
// written as 1.000E-18.
TEST(FieldDataPoints, LinesOfAnyLengthStayOneObservation) {
    ScratchDirectory dir;
    std::string longLine;
    // 27 values of 23 characters make 621 characters on one line. The whole line must still come
    // out as one line of the points file, with 25 fields each rounded to 1.235E-02.
    for (int k = 1; k <= 27; ++k) longLine += "0.0123456789012345678  ";
    ASSERT_GT(longLine.size(), 550u);
    WriteWholeFile(dir / "field.txt", "Sample pH Ca\n7.5 0 1e-6\n\n" + longLine + "\n");
    ASSERT_TRUE(ConvertFieldDataFile(dir / "field.txt", dir / "points.xxx"));
    std::string expectedLong;
    for (int k = 1; k <= 25; ++k) expectedLong += "1.235E-02   ";
    EXPECT_EQ(ReadWholeFile(dir / "points.xxx"),
              "\n7.500E+00   1.000E-18   1.000E-06   \n\n" + expectedLong + "\n");
}

// A value is carried only if its four-digit E form reads back finite. 1.797e308 stays below the
// largest double, and the smallest subnormal is kept.
TEST(PointsFileCarries, OnlyNumbersThatReadBackFinite) {
    const double largest = std::numeric_limits<double>::max();
    const struct {
        double value;
        bool carried;
    } cases[] = {{1.0, true},
                 {1.797e308, true},
                 {4.9e-324, true},
                 {largest, false},
                 {-largest, false},
                 {std::numeric_limits<double>::infinity(), false},
                 {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& c : cases) EXPECT_EQ(PointsFileCarries(c.value), c.carried) << c.value;
}

TEST(FieldDataPoints, ASampleNearTheLargestDoubleIsRefusedWithItsLine) {
    const std::string fixture = std::string(TAVRIX_TESTDATA_DIR) +
                                "/faults/field-data-largest-double/field-data-dblmax.txt";
    // The refusal names the line (2, counting the header), the column, the text as written and the
    // engine's limit.
    EXPECT_EQ(FieldDataFileRefusal(fixture, 1),
              "Error: Line 2 of your field data holds \"1.7976931348623157e308\" in column 1, a "
              "number too large for the engine (at most 1.797E+308).  Correct the file.");
    ScratchDirectory dir;
    std::string reason;
    // The conversion fails with the line named in its reason, and it leaves no output file.
    EXPECT_FALSE(ConvertFieldDataFile(fixture, dir / "points.xxx", &reason));
    EXPECT_NE(reason.find("line 2 of"), std::string::npos) << reason;
    EXPECT_FALSE(platform::FileExists(dir / "points.xxx"));
}

}  // namespace
}  // namespace calctest
