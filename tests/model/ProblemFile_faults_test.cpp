// The files that showed the faults of the problem-file writer and reader, and the round trips
// over the limits of every field: what the writer writes reads back the same; what cannot be
// written within its field is refused before the file is touched.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProblemFileTestSupport.h"
#include "ProblemLimitCases.h"
#include "model/MessageTable.h"
#include "model/ProblemFile.h"
#include "model/ProblemFileFieldData.h"
#include "model/ProblemFileFormat.h"
#include "model/ProblemFileWriter.h"
#include "model/ProblemReset.h"

namespace {

using namespace problem_test;

std::string Fault(const std::string& name) {
    return std::string(TAVRIX_TESTDATA_DIR) + "/faults/" + name;
}

ProblemImage ParseFixture(const std::string& name) {
    ProblemImage image;
    const ProblemParseResult result = ParseProblemImage(ReadWholeFile(Fault(name)), image);
    EXPECT_TRUE(result.ok) << name << ": line " << result.line << ": " << result.reason;
    return image;
}

const ProblemComponentLine* ComponentOf(const ProblemImage& image, int id) {
    for (const ProblemComponentLine& c : image.components)
        if (c.id == id) return &c;
    return nullptr;
}

const ProblemSpeciesLine* SpeciesOf(const ProblemImage& image, std::uint32_t id) {
    for (const ProblemSpeciesGroup& g : image.groups)
        for (const ProblemSpeciesLine& s : g.species)
            if (s.id == id) return &s;
    return nullptr;
}

// A name of 12 characters runs into its negative charge ("PhAcetate(-)-1"); the file the writer
// wrote and the same with one blank more both read as the name and the charge.
TEST(ProblemFileFaults, TwelveCharacterNameWithNegativeChargeReads) {
    for (const char* file : {"component-name-12-negative/saved-by-writer.tvf",
                             "component-name-12-negative/one-blank-more.tvf"}) {
        SCOPED_TRACE(file);
        const ProblemImage image = ParseFixture(file);
        const ProblemComponentLine* c = ComponentOf(image, 75);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, "PhAcetate(-)");
        EXPECT_EQ(c->charge, -1);
        EXPECT_DOUBLE_EQ(c->value4, 135.14);
        EXPECT_DOUBLE_EQ(c->total, 1e-3);
    }
}

// Numbers that fill their fields are read as the writer laid them out, not as scanf would
// split them (" 010001.000" is variable 0 and log K 10001, not 1 and 1.0).
TEST(ProblemFileFaults, NumbersFillingTheirFieldsReadAsWritten) {
    const ProblemImage logK = ParseFixture("problem-fields-run-together/logk-10001.tvf");
    const ProblemSpeciesLine* hydroxide = SpeciesOf(logK, 3301);
    ASSERT_NE(hydroxide, nullptr);
    EXPECT_EQ(hydroxide->logKVariable, 0);
    EXPECT_DOUBLE_EQ(hydroxide->logK, 10001.0);
    EXPECT_DOUBLE_EQ(hydroxide->deltaH, 13.345);

    const ProblemImage guess = ParseFixture("problem-fields-run-together/guess-306.tvf");
    const ProblemComponentLine* calcium = ComponentOf(guess, 14);
    ASSERT_NE(calcium, nullptr);
    EXPECT_DOUBLE_EQ(calcium->guess, 306.0);
    EXPECT_EQ(calcium->variable, 0);
    EXPECT_DOUBLE_EQ(calcium->total, 1e-3);

    // The log K of 1e40 that the personal database let through, as the old writer saved it.
    const ProblemImage huge = ParseFixture("personal-nonfinite/huge-logk-saved.tvf");
    const ProblemSpeciesLine* oh = SpeciesOf(huge, 400001);
    ASSERT_NE(oh, nullptr);
    EXPECT_EQ(oh->logKVariable, 0);
    EXPECT_DOUBLE_EQ(oh->logK, 1e40);
}

// The same texts as the writer glued them, built by hand so that the test does not depend on
// the fixtures' other lines.
TEST(ProblemFileFaults, GluedComponentFieldsReadAsWritten) {
    std::string text = ReadWholeFile(Fault("problem-fields-run-together/guess-306.tvf"));
    const std::string spaced = "     14 306.0  0 1.000E-03";
    const std::size_t at = text.find(spaced);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, spaced.size(), "     14306.00  01.000E+99");
    ProblemImage image;
    ASSERT_TRUE(ParseProblemImage(text, image).ok);
    const ProblemComponentLine* calcium = ComponentOf(image, 14);
    ASSERT_NE(calcium, nullptr);
    EXPECT_DOUBLE_EQ(calcium->guess, 306.0);
    EXPECT_EQ(calcium->variable, 0);
    EXPECT_DOUBLE_EQ(calcium->total, 1e99);
}

// Field data numbers its variables up to 25: two-digit variable numbers in every place read
// back, at the writer's columns as well as scanf's.
TEST(ProblemFileFaults, TwoDigitVariableNumbersReadBack) {
    ProblemImage image;
    image.multiRunKind = 3;
    image.variableCount = 25;
    image.pathToken = "samples.txt";
    ProblemComponentLine component;
    component.id = 14;
    component.variable = 25;
    component.total = 1e-3;
    component.name = "Ca(2+)";
    component.charge = 2;
    image.components.push_back(component);
    ProblemSpeciesGroup group;
    group.type = 2;
    ProblemSpeciesLine species;
    species.id = 3301;
    species.name = Pad20("OH");
    species.logKVariable = 24;
    species.logK = -13.998;
    species.coefficients[0] = {14, 1.0};
    species.deltaHVariable = 23;
    species.deltaH = 13.345;
    group.species.push_back(species);
    image.groups.push_back(group);
    const std::string text = FormatProblemImage(image, ProblemTarget::ProblemFile);
    EXPECT_TRUE(CheckProblemImageReadsBack(image, ProblemTarget::ProblemFile).ok);
    for (ProblemLayout layout : {ProblemLayout::ColumnsOrScanned, ProblemLayout::Scanned}) {
        ProblemImage back;
        ASSERT_TRUE(ParseProblemImage(text, back, layout).ok);
        ASSERT_EQ(back.components.size(), 1u);
        EXPECT_EQ(back.components[0].variable, 25);
        ASSERT_EQ(back.groups.size(), 1u);
        EXPECT_EQ(back.groups[0].species[0].logKVariable, 24);
        EXPECT_EQ(back.groups[0].species[0].deltaHVariable, 23);
        EXPECT_DOUBLE_EQ(back.groups[0].species[0].deltaH, 13.345);
        EXPECT_EQ(FormatProblemImage(back, ProblemTarget::ProblemFile), text);
    }
}

class ProblemFileLimits : public ::testing::Test {
  protected:
    void SetUp() override { FreshRecords(dir_); }

    void MakeProblem(const char* name, int charge, double total, double logK, double deltaH,
                     double coefficient) {
        MakeLimitProblem({name, charge, total, logK, deltaH, coefficient});
    }

    std::string Save(int engineFlag, int& result) {
        const std::string path = dir_.File(engineFlag ? "TVX.0X0" : "limits.tvf");
        result = WriteProblemFile(gRunConfiguration, path.c_str(), engineFlag);
        return path;
    }

    ScratchDirectory dir_;
};

// Every problem the writer can write is read back to the same records, and saved again to the
// same text: 12-character names with every charge, extreme totals, log K and delta H values,
// coefficients, and every species type.
TEST_F(ProblemFileLimits, WhatIsWrittenReadsBackTheSame) {
    for (const ProblemLimitCase& c : ProblemLimitCases()) {
        SCOPED_TRACE(Describe(c));
        FreshRecords(dir_);
        MakeLimitProblem(c);
        int result = 0;
        const std::string path = Save(0, result);
        ASSERT_EQ(result, 1) << ProblemWriteFailureText(result);
        const std::string first = ReadWholeFile(path);

        ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
        ASSERT_TRUE(LoadProblemFile(gRunConfiguration, path.c_str()).ok);
        const int column = gComponentTable.position[75] - 1;
        ASSERT_GE(column, 0);
        EXPECT_DOUBLE_EQ(gComponentTable.totals[column], c.total);
        ASSERT_EQ(gSpeciesTable.lastIndex, kSpeciesNotConsidered - kSpeciesAqueous);
        for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
            const SpeciesRecord& r = *gSpeciesTable.records[row];
            EXPECT_EQ(r.type, kSpeciesAqueous + row);
            EXPECT_NEAR(r.logK, c.logK, 5e-4);
            EXPECT_NEAR(r.deltaH, c.deltaH, 5e-4);
            EXPECT_NEAR(r.coefficients[gComponentTable.position[kProtonId] - 1], c.coefficient,
                        5e-3);
        }
        ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 0), 1);
        EXPECT_EQ(ReadWholeFile(path), first);

        // The engine input of the same problem reads back as scanf reads it.
        ASSERT_EQ(Save(1, result), dir_.File("TVX.0X0"));
        EXPECT_EQ(result, 1) << ProblemWriteFailureText(result);
    }
}

// A value that does not fit its field is refused with a message naming where it is, and the
// file already there is left as it was; the engine input likewise.
TEST_F(ProblemFileLimits, ValuesBeyondTheirFieldsAreRefusedBeforeTheFileIsTouched) {
    struct Case {
        const char* what;
        const char* name;
        int charge;
        double total;
        double logK;
        double coefficient;
        const char* owner;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"log K of 10001 runs into its variable", "Ab", 0, 1e-3, 10001.0, 1.0, "species X2"},
        {"log K of 1e40", "Ab", 0, 1e-3, 1e40, 1.0, "species X2"},
        {"log K not a number", "Ab", 0, 1e-3, nan, 1.0, "species X2"},
        {"log K infinite", "Ab", 0, 1e-3, -inf, 1.0, "species X2"},
        {"charge of two digits and a sign", "PhAcetate(-)", -10, 1e-3, 1.0, 1.0,
         "component PhAcetate(-)"},
        {"total of 1e100 runs into its variable", "Ab", 0, 1e100, 1.0, 1.0, "component Ab"},
        {"total of 1e-100 runs into its variable", "Ab", 0, 1e-100, 1.0, 1.0, "component Ab"},
        {"name with a blank", "Ph Ac", 0, 1e-3, 1.0, 1.0, "component Ph Ac"},
        {"coefficient not a number", "Ab", 0, 1e-3, 1.0, nan, "species X2"},
        {"coefficient of 100 runs into its component id", "Ab", 0, 1e-3, 1.0, 100.0, "species X2"},
    };
    for (const Case& c : cases) {
        for (int engineFlag : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (engineFlag ? " (engine input)" : ""));
            FreshRecords(dir_);
            MakeProblem(c.name, c.charge, c.total, c.logK, 0.0, c.coefficient);
            const std::string path = dir_.File(engineFlag ? "TVX.0X0" : "limits.tvf");
            WriteWholeFile(path, "the old file\n");
            const auto entries = [this] {
                return std::distance(std::filesystem::directory_iterator(dir_.path()),
                                     std::filesystem::directory_iterator());
            };
            const auto before = entries();
            const int result = WriteProblemFile(gRunConfiguration, path.c_str(), engineFlag);
            EXPECT_EQ(result, kProblemValueDoesNotFit);
            EXPECT_EQ(ReadWholeFile(path), "the old file\n");
            const std::string message = ProblemWriteFailureText(result);
            EXPECT_NE(message.find(c.owner), std::string::npos) << message;
            EXPECT_NE(message.find("does not fit its field"), std::string::npos) << message;
            EXPECT_EQ(entries(), before) << "no file made beside it";
        }
    }
}

}  // namespace

namespace {

using namespace problem_test;

class FieldDataFiles : public ::testing::Test {
  protected:
    std::string Points() const { return dir_.File("points.xxx"); }
    ScratchDirectory dir_;
};

// A sample line of 550 characters and 25 values is one observation of 25 values.
TEST_F(FieldDataFiles, LinesOfAnyLengthAreReadWhole) {
    const std::string samples = Fault("field-data-long-line/field-data-25-values.txt");
    ASSERT_TRUE(ConvertFieldDataFile(samples, Points()));
    const std::string points = ReadWholeFile(Points());
    ASSERT_EQ(std::count(points.begin(), points.end(), '\n'), 1) << points;
    std::istringstream in(points);
    std::vector<double> values;
    for (double v; in >> v;) values.push_back(v);
    ASSERT_EQ(values.size(), 25u);
    for (int k = 0; k < 25; ++k) EXPECT_NEAR(values[k], 1.0 + k / 7.0, 5e-3) << "value " << k;
}

// Only regular files are field data: a device gives lines without end, a FIFO blocks whoever
// opens it. Both are refused at once, and no points file is left.
TEST_F(FieldDataFiles, DevicesAndFifosAreRefusedAtOnce) {
    const std::string fifo = dir_.File("samples.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir_.str()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ConvertFieldDataFile(path, Points()));
        EXPECT_FALSE(std::filesystem::exists(Points()));
    }
}

// File > Open of a FIFO or a device gives the message of a file that is no problem file, at once.
TEST_F(ProblemFileLimits, OpeningAFifoOrADeviceIsRefusedAtOnce) {
    const std::string fifo = dir_.File("problem.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir_.str()}) {
        SCOPED_TRACE(path);
        ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
        const ProblemLoadResult result = LoadProblemFile(gRunConfiguration, path.c_str());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, MSG_PROBLEM_FILE_UNREADABLE);
    }
}

// The engine takes at most 9999 observations; a longer file is refused, not cut.
TEST_F(FieldDataFiles, MoreObservationsThanTheEngineTakesAreRefused) {
    std::string samples;
    for (std::size_t k = 0; k < kMaxFieldDataObservations; ++k) samples += "1.5 2.5\n\n";
    const std::string path = dir_.Write("samples.txt", samples);
    EXPECT_TRUE(ConvertFieldDataFile(path, Points()));
    dir_.Write("samples.txt", samples + "3.5 4.5\n");
    EXPECT_FALSE(ConvertFieldDataFile(path, Points()));
    EXPECT_FALSE(std::filesystem::exists(Points()));
}

// A problem file naming "/dev/zero" or a FIFO as its field data: its engine input gives the
// field-data message at once, and no points file grows.
TEST_F(ProblemFileLimits, FieldDataFromADeviceOrAFifoGivesItsMessage) {
    const std::string fifo = dir_.File("samples.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& fieldData : {std::string("/dev/zero"), fifo}) {
        SCOPED_TRACE(fieldData);
        FreshRecords(dir_);
        MakeProblem("Ab", 0, 1e-3, 1.0, 0.0, 1.0);
        gMultiRunSettings.kind = kFieldData;
        gMultiRunSettings.variableCount = 1;
        std::strcpy(gMultiRunSettings.fieldDataFile, fieldData.c_str());
        int result = 0;
        Save(0, result);
        ASSERT_EQ(result, 1) << "the problem file keeps the name";
        ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
        ASSERT_TRUE(LoadProblemFile(gRunConfiguration, dir_.File("limits.tvf").c_str()).ok);
        EXPECT_STREQ(gMultiRunSettings.fieldDataFile, fieldData.c_str());
        Save(1, result);
        EXPECT_EQ(result, MSG_BAD_FIELD_DATA_FILE);
        EXPECT_NE(std::string(MessageText(result)).find("Field Data Filename"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir_.File(kPointsName)));
    }
}

}  // namespace
