// The model's readers of outside files under seeded mutated inputs: the problem file, the
// personal database, the component list, the preferences and field data. Each input is read as
// the system reads it; what is taken is written back and must read back the same, what is
// refused must leave the records as they were before reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ProblemFileTestSupport.h"
#include "model/PersonalDatabase.h"
#include "model/Preferences.h"
#include "model/ProblemFile.h"
#include "model/ProblemFileFieldData.h"
#include "model/ProblemFileFormat.h"
#include "model/ProblemFileWriter.h"
#include "model/ProblemReset.h"
#include "model/SpeciesDatabase.h"
#include "tests/support/FuzzHarness.h"

namespace {

using namespace problem_test;
using tavrix_test::Fuzz;
using tavrix_test::FuzzDefaultInputs;
using tavrix_test::FuzzVerdict;

// The records a problem is made of, as text, to compare before and after a read.
std::string RecordsFingerprint() {
    std::ostringstream out;
    out.precision(17);
    const ComponentTable& c = gComponentTable;
    out << c.selectedCount << ':';
    for (int col = 0; col < c.selectedCount; ++col)
        out << c.componentIds[col] << '=' << c.totals[col] << ',';
    const SpeciesTable& s = gSpeciesTable;
    out << '|' << s.lastIndex << ':';
    for (int row = 0; row <= s.lastIndex; ++row) {
        const SpeciesRecord* r = s.records[row].get();
        if (r == nullptr) continue;
        out << r->id << ' ' << r->name << ' ' << int(r->type) << ' ' << r->logK << ' ' << r->deltaH
            << ' ' << r->logKVariable << ' ' << r->deltaHVariable;
        for (int col = 0; col < c.selectedCount; ++col) out << ' ' << r->coefficients[col];
        out << ';';
    }
    const RunConfiguration& k = gRunConfiguration;
    out << '|' << gMultiRunSettings.kind << ' ' << gMultiRunSettings.variableCount << ' '
        << gMultiRunSettings.fieldDataFile << ' ' << k.problemPath << ' ' << k.temperature << ' '
        << k.surfaceModel << ' ' << k.ionicStrengthMode << ' ' << k.maxIterations;
    return out.str();
}

class ReadersFuzz : public ::testing::Test {
  protected:
    void SetUp() override { FreshRecords(dir_); }
    void TearDown() override { gSpeciesTable.Clear(); }
    ScratchDirectory dir_;
};

TEST_F(ReadersFuzz, ProblemFile) {
    const std::vector<std::string> seeds = {
        ReadWholeFile(TestData("golden_v3.tvf")), ReadWholeFile(TestData("version1.tvf")),
        ReadWholeFile(TestData("version2.tvf")), ReadWholeFile(TestData("golden_v3_engine.0x0"))};
    const std::string path = dir_.File("fuzz.tvf");
    const std::string again = dir_.File("again.tvf");
    const auto report = Fuzz("problem file", seeds, [&](const std::string& input) {
        WriteWholeFile(path, input);
        ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
        const std::string before = RecordsFingerprint();
        std::strcpy(gRunConfiguration.problemPath, path.c_str());
        const ProblemLoadResult loaded = LoadProblemFile(gRunConfiguration, path.c_str());
        EXPECT_EQ(ReadWholeFile(path), input) << "reading changes no file";
        if (!loaded.ok) {
            gRunConfiguration.problemPath[0] = '\0';
            EXPECT_EQ(RecordsFingerprint(), before) << "a refused file leaves the records";
            return FuzzVerdict::Refused;
        }
        // What was taken is saved again; what the writer writes reads back to the same text.
        const int written = WriteProblemFile(gRunConfiguration, again.c_str(), 0);
        if (written == 1) {
            const std::string first = ReadWholeFile(again);
            ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
            EXPECT_TRUE(LoadProblemFile(gRunConfiguration, again.c_str()).ok) << first;
            EXPECT_EQ(WriteProblemFile(gRunConfiguration, again.c_str(), 0), 1);
            EXPECT_EQ(ReadWholeFile(again), first);
        } else {
            EXPECT_FALSE(ProblemWriteFailureText(written).empty());
        }
        return FuzzVerdict::Taken;
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

TEST_F(ReadersFuzz, PersonalDatabase) {
    const std::vector<std::string> seeds = {
        "400002\n"
        "400001   0  -13.997   2  1.00   3 -1.00   0  0.00   0  0.00   0  0.00   0  0.00  0   "
        "55.810 2 OH\n"
        "400002   1    1.500   3  2.00   0  0.00   0  0.00   0  0.00   0  0.00   0  0.00  2   "
        "-1.000 5 ~H2 gas\n",
        ReadWholeFile(std::string(TAVRIX_TESTDATA_DIR) +
                      "/faults/personal-nonfinite/huge-logk.dat"),
    };
    SelectWithTotals({{kWaterId, 0.0}, {kProtonId, 0.0}});
    SpeciesDatabase database;
    const auto report = Fuzz("personal database", seeds, [&](const std::string& input) {
        gSpeciesTable.Clear();
        AddSpecies(kSpeciesAqueous, 3301, Pad20("OH"), -13.998, 13.345, {{kProtonId, -1.0}});
        const std::string before = RecordsFingerprint();
        const SpeciesFileContents contents = ParseSpeciesFile(input);
        for (const SpeciesFileLine& line : contents.lines) EXPECT_TRUE(SpeciesFileLineFits(line));
        database.ReadSpeciesText(input, 1);
        for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
            const SpeciesRecord& r = *gSpeciesTable.records[row];
            EXPECT_TRUE(std::isfinite(r.logK) && std::fabs(r.logK) < kSpeciesFileEnergyBound);
            EXPECT_TRUE(std::isfinite(r.deltaH) && std::fabs(r.deltaH) < kSpeciesFileEnergyBound);
        }
        if (contents.lines.empty()) {
            EXPECT_EQ(RecordsFingerprint(), before) << "a file of no species changes nothing";
            return FuzzVerdict::Refused;
        }
        return FuzzVerdict::Taken;
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

TEST_F(ReadersFuzz, ComponentList) {
    const std::vector<std::string> seeds = {
        ReadWholeFile(std::string(TAVRIX_SOURCE_DIR) + "/data/comp.dat"),
        "  2          H2O   0     18.02      0.00\n 23      CO3(2-)  -2     60.01      2.50\n"
        "147 TWELVECHARSX   1      0.00      0.00\n  5                 0      0.00      0.00\n"};
    ASSERT_FALSE(seeds[0].empty());
    const std::string list = dir_.File("comp.dat");
    std::size_t inputs = 0;
    const auto report = Fuzz("component list", seeds, [&](const std::string& input) {
        WriteWholeFile(list, input);
        gComponentTable = ComponentTable{};
        EXPECT_TRUE(gComponentTable.Load());
        int named = 0;
        for (int id = 1; id <= kComponentCount; ++id) {
            const std::string name = gComponentTable.GetComponentName(id).Text();
            EXPECT_LE(name.size(), 12u);
            EXPECT_EQ(name.find(' '), std::string::npos);
            named += !name.empty() || gComponentTable.GetCharge(id) != 0;
        }
        // What was read is saved and read back the same, or refused with the list unchanged
        // (for one input in eight: a save writes all 200 lines).
        if (++inputs % 8 != 0) return named > 0 ? FuzzVerdict::Taken : FuzzVerdict::Refused;
        const ComponentTable read = gComponentTable;
        if (gComponentTable.Save()) {
            gComponentTable = ComponentTable{};
            EXPECT_TRUE(gComponentTable.Load());
            for (int id = 1; id <= kComponentCount; ++id) {
                EXPECT_STREQ(gComponentTable.GetComponentName(id).Text(),
                             read.GetComponentName(id).Text());
                EXPECT_EQ(gComponentTable.GetCharge(id), read.GetCharge(id));
            }
        } else {
            EXPECT_EQ(ReadWholeFile(list), input);
        }
        return named > 0 ? FuzzVerdict::Taken : FuzzVerdict::Refused;
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
}

TEST_F(ReadersFuzz, Preferences) {
    const std::vector<std::string> seeds = {std::string("\1\1\1\1\1"
                                                        "2"
                                                        "\1\1\1",
                                                        9),
                                            std::string("\0\1\0\1\0"
                                                        "5"
                                                        "\1\0\1",
                                                        9)};
    const std::string path = dir_.File(Preferences::kFileName);
    const auto report = Fuzz("preferences", seeds, [&](const std::string& input) {
        WriteWholeFile(path, input);
        Preferences read;
        EXPECT_TRUE(ReadPreferences(read));
        const int t = read.startTableauType;
        EXPECT_TRUE(t == 2 || t == 3 || t == 5 || t == 6) << t;
        for (unsigned char o : {read.autoPilotAtStartup, read.goToComponents, read.viewTableau,
                                read.goToRunTime, read.autoPilotAfterOpen})
            EXPECT_LE(o, 1);
        EXPECT_TRUE(WritePreferences(read));
        Preferences back;
        EXPECT_TRUE(ReadPreferences(back));
        const auto fields = [](const Preferences& p) {
            return std::vector<int>{p.autoPilotAtStartup,    p.goToComponents,
                                    p.searchDefaultDatabase, p.searchPersonalDatabase,
                                    p.viewTableau,           p.startTableauType,
                                    p.goToRunTime,           p.viewOutput,
                                    p.autoPilotAfterOpen};
        };
        EXPECT_EQ(fields(back), fields(read)) << "what was read reads back";
        return input.size() >= 9 && t == static_cast<unsigned char>(input[5]) - '0'
                   ? FuzzVerdict::Taken
                   : FuzzVerdict::Refused;
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
}

TEST_F(ReadersFuzz, FieldData) {
    const std::vector<std::string> seeds = {
        ReadWholeFile(std::string(TAVRIX_TESTDATA_DIR) +
                      "/faults/field-data-long-line/field-data-25-values.txt"),
        "7.5 1e-3 2e-3\n8.0 0 3e-3\n\n8.5 1.5e-3 4e-3",
    };
    const std::string samples = dir_.File("samples.txt");
    const std::string points = dir_.File("points.xxx");
    const auto report = Fuzz("field data", seeds, [&](const std::string& input) {
        WriteWholeFile(samples, input);
        std::filesystem::remove(points);
        if (!ConvertFieldDataFile(samples, points)) {
            EXPECT_FALSE(std::filesystem::exists(points)) << "no points file is left";
            return FuzzVerdict::Refused;
        }
        std::istringstream lines(ReadWholeFile(points));
        std::size_t observations = 0;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.size() % 12, 0u);
            EXPECT_LE(line.size(), 25u * 12);
            observations += !line.empty();
            for (std::size_t at = 0; at < line.size(); at += 12)
                EXPECT_TRUE(std::isfinite(std::strtod(line.substr(at, 12).c_str(), nullptr)));
        }
        EXPECT_LE(observations, kMaxFieldDataObservations);
        return FuzzVerdict::Taken;
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
}

}  // namespace
