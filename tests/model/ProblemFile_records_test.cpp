#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "ProblemFileTestSupport.h"
#include "model/MessageTable.h"
#include "model/ProblemFile.h"
#include "model/ProblemReset.h"

namespace {

using namespace problem_test;

// The problem behind the golden files: five components (one with a zero total), species of
// four types, one species with no selected component, a titration over a total and a log K.
void BuildGoldenProblem() {
    SelectWithTotals({{2, 0.0}, {3, 1e-7}, {14, 1e-3}, {23, 2e-3}, {33, 1e-5}});
    SpeciesRecord& calciumCarbonate =
        AddSpecies(2, 3300, Pad20("CaCO3"), 3.224, 3.545, {{14, 1.0}, {23, 1.0}});
    AddSpecies(2, 3301, "OH              (-1)", -13.998, 13.345, {{3, -1.0}});
    AddSpecies(2, 500001, " CaOH           (+1)", -12.78, 0.0, {{14, 1.0}, {3, -1.0}}, 1);
    AddSpecies(2, 3399, Pad20("NaCl"), 0.5, 0.0, {{44, 1.0}, {17, 1.0}});
    AddSpecies(3, 3305, Pad20("CO2 (g)"), 18.16, -0.53, {{3, 2.0}, {23, 1.0}});
    AddSpecies(5, 5001, Pad20("Calcite"), 8.48, -2.297, {{14, 1.0}, {23, 1.0}}, 1);
    AddSpecies(6, 6001, Pad20("Fe(OH)3"), -4.891, 0.0, {{33, 1.0}, {3, -3.0}}, 3);
    gMultiRunSettings.kind = kTitration;
    gMultiRunSettings.variableCount = 2;
    gMultiRunSettings.componentVariables[3] = {1, 1e-4, 1e-2, 11};
    calciumCarbonate.logKVariable = 2;
    calciumCarbonate.logKStart = 3.0;
    calciumCarbonate.logKEnd = 3.5;
    calciumCarbonate.logKPoints = 11;
    gRunConfiguration.temperature = 15.0;
    gRunConfiguration.temperatureCorrections = 1;
    gRunConfiguration.ionicStrengthMode = kIonicStrengthCalculated;
}

class ProblemFileRecords : public ::testing::Test {
  protected:
    void SetUp() override { FreshRecords(dir_); }

    std::string File(const std::string& name) const { return dir_.File(name); }

    std::string WriteGoldenProblem(const std::string& name, int engineFlag) {
        BuildGoldenProblem();
        const std::string path = File(name);
        EXPECT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), engineFlag), 1);
        return ReadWholeFile(path);
    }

    ScratchDirectory dir_;
};

TEST_F(ProblemFileRecords, SavedProblemMatchesGoldenFile) {
    ExpectGolden(WriteGoldenProblem("golden.tvf", 0), "golden_v3.tvf");
}

TEST_F(ProblemFileRecords, EngineInputMatchesGoldenFile) {
    ExpectGolden(WriteGoldenProblem("TVX.0X0", 1), "golden_v3_engine.0x0");
}

// The records a problem file is meant to carry, taken after writing (the writer deletes
// species) and compared after reading back at the precision of the templates.
struct SpeciesSnapshot {
    int type;
    std::uint32_t id;
    std::string name;
    double logK, deltaH;
    int state, logKVariable, deltaHVariable;
    double logKStart, logKEnd, deltaHStart, deltaHEnd;
    int logKPoints, deltaHPoints;
    std::map<int, double> coefficients;  // by component id
};

struct ProblemSnapshot {
    std::vector<int> ids;
    std::vector<double> totals;
    RunConfiguration configuration;
    int kind, variableCount, titrationPoints;
    std::string fieldDataFile;
    std::vector<MultiRunVariable> componentVariables;
    MultiRunVariable specialVariables[kSpecialVariableCount];
    std::vector<std::string> summary;
    std::vector<SpeciesSnapshot> species;
};

ProblemSnapshot TakeSnapshot() {
    ProblemSnapshot s;
    for (int c = 0; c < gComponentTable.selectedCount; ++c) {
        s.ids.push_back(gComponentTable.componentIds[c]);
        s.totals.push_back(gComponentTable.totals[c]);
        s.componentVariables.push_back(gMultiRunSettings.componentVariables[c]);
    }
    s.configuration = gRunConfiguration;
    s.kind = gMultiRunSettings.kind;
    s.variableCount = gMultiRunSettings.variableCount;
    s.titrationPoints = gMultiRunSettings.titrationPoints;
    s.fieldDataFile = gMultiRunSettings.fieldDataFile;
    for (int k = 0; k < kSpecialVariableCount; ++k)
        s.specialVariables[k] = gMultiRunSettings.specialVariables[k];
    for (const MultiRunSummaryRow& row : gMultiRunSettings.summaryRows)
        s.summary.push_back(row.text);
    for (int row = 0; row < gSpeciesTable.GroupStart(kSpeciesDeleted); ++row) {
        const SpeciesRecord& r = *gSpeciesTable.records[row];
        SpeciesSnapshot x{
            r.type,        r.id,           r.name,           r.logK,         r.deltaH,
            r.state,       r.logKVariable, r.deltaHVariable, r.logKStart,    r.logKEnd,
            r.deltaHStart, r.deltaHEnd,    r.logKPoints,     r.deltaHPoints, {}};
        for (int c = 0; c < gComponentTable.selectedCount; ++c)
            if (r.coefficients[c] != 0.0)
                x.coefficients[gComponentTable.componentIds[c]] = r.coefficients[c];
        s.species.push_back(x);
    }
    return s;
}

// Relative precision of a "%N.3lE" or "%N.3lg" field, with room for the 1e-18 stand-in of 0.
void ExpectSignificant(double expected, double actual, double relative, const char* what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * relative + 1e-17) << what;
}

void ExpectRange(const MultiRunVariable& e, const MultiRunVariable& a, bool comparePoints) {
    EXPECT_EQ(a.variable, e.variable);
    if (e.variable == 0) return;
    ExpectSignificant(e.start, a.start, 5e-3, "range start");
    ExpectSignificant(e.end, a.end, 5e-3, "range end");
    if (comparePoints) {
        EXPECT_EQ(a.points, e.points);
    }
}

void ExpectSameProblem(const ProblemSnapshot& e, const ProblemSnapshot& a) {
    ASSERT_EQ(a.ids, e.ids);
    for (std::size_t c = 0; c < e.totals.size(); ++c)
        ExpectSignificant(e.totals[c], a.totals[c], 5e-4, "total");
    const RunConfiguration& ec = e.configuration;
    const RunConfiguration& ac = a.configuration;
    EXPECT_NEAR(ac.temperature, ec.temperature, 0.05);
    EXPECT_EQ(ac.temperatureCorrections, ec.temperatureCorrections);
    EXPECT_EQ(ac.surfaceModel, ec.surfaceModel);
    if (ec.surfaceModel != 0) {
        const double* ep = ec.surfaceParameters[ec.surfaceModel - 1];
        const double* ap = ac.surfaceParameters[ec.surfaceModel - 1];
        EXPECT_NEAR(ap[kSurfaceArea], ep[kSurfaceArea], 0.05);
        EXPECT_NEAR(ap[kSolidsConcentration], ep[kSolidsConcentration],
                    ep[kSolidsConcentration] < 1000 ? 5e-4 : 5e-3);
        ExpectSignificant(ep[kCapacitance1], ap[kCapacitance1], 5e-3, "C1");
        ExpectSignificant(ep[kCapacitance2], ap[kCapacitance2], 5e-3, "C2");
    }
    EXPECT_EQ(ac.ionicStrengthMode, ec.ionicStrengthMode);
    ExpectSignificant(ec.massBalanceEpsilon, ac.massBalanceEpsilon, 1e-9, "epsilon");
    EXPECT_NEAR(ac.reportThreshold, ec.reportThreshold, 5e-3);
    EXPECT_EQ(ac.maxIterations, ec.maxIterations);
    ExpectSignificant(ec.ionicStrengthEpsilon, ac.ionicStrengthEpsilon, 1e-9, "IS epsilon");
    ExpectSignificant(ec.fixedIonicStrength, ac.fixedIonicStrength, 5e-3, "fixed IS");
    EXPECT_EQ(ac.phByElectroneutrality, ec.phByElectroneutrality);

    EXPECT_EQ(a.kind, e.kind);
    EXPECT_EQ(a.variableCount, e.variableCount);
    EXPECT_EQ(a.fieldDataFile, e.fieldDataFile);
    const bool titration = e.kind == kTitration;
    for (std::size_t c = 0; c < e.componentVariables.size(); ++c)
        ExpectRange(e.componentVariables[c], a.componentVariables[c], true);
    for (int k = 0; k < kSpecialVariableCount; ++k)
        ExpectRange(e.specialVariables[k], a.specialVariables[k], true);
    if (titration) {
        EXPECT_EQ(a.titrationPoints, e.titrationPoints);
    }

    ASSERT_EQ(a.species.size(), e.species.size());
    for (std::size_t i = 0; i < e.species.size(); ++i) {
        const SpeciesSnapshot& x = e.species[i];
        const SpeciesSnapshot& y = a.species[i];
        SCOPED_TRACE("species " + std::to_string(x.id));
        EXPECT_EQ(y.type, x.type);
        EXPECT_EQ(y.id, x.id);
        EXPECT_EQ(y.name, x.name);
        EXPECT_NEAR(y.logK, x.logK, 5e-4);
        EXPECT_NEAR(y.deltaH, x.deltaH, 5e-4);
        EXPECT_EQ(y.state, x.state);
        EXPECT_EQ(y.logKVariable, x.logKVariable);
        EXPECT_EQ(y.deltaHVariable, x.deltaHVariable);
        ASSERT_EQ(y.coefficients.size(), x.coefficients.size());
        for (const auto& [id, value] : x.coefficients)
            EXPECT_NEAR(y.coefficients.at(id), value, 5e-3);
        if (e.kind == kTitration || e.kind == kTwoWayAnalysis) {
            ExpectRange({x.logKVariable, x.logKStart, x.logKEnd, x.logKPoints},
                        {y.logKVariable, y.logKStart, y.logKEnd, y.logKPoints}, true);
            ExpectRange({x.deltaHVariable, x.deltaHStart, x.deltaHEnd, x.deltaHPoints},
                        {y.deltaHVariable, y.deltaHStart, y.deltaHEnd, y.deltaHPoints}, true);
        }
    }
}

struct RoundTripCase {
    const char* name;
    std::function<void()> build;
};

const RoundTripCase kRoundTrips[] = {
    {"components and totals, one of them zero",
     [] {
         SelectWithTotals(
             {{2, 0.0}, {3, 1e-7}, {14, 1.234567e-5}, {17, 3.3e-2}, {23, 2e-3}, {44, 0.5}});
     }},
    {"options of version 3",
     [] {
         SelectWithTotals({{2, 1.0}, {3, 1e-7}});
         RunConfiguration& c = gRunConfiguration;
         c.temperature = 37.5;
         c.temperatureCorrections = 1;
         c.ionicStrengthMode = kIonicStrengthFixed;
         c.fixedIonicStrength = 0.15;
         c.phByElectroneutrality = 1;
         c.surfaceModel = kSurfaceTripleLayer;
         c.maxIterations = 250;
         c.massBalanceEpsilon = 1e-5;
         c.ionicStrengthEpsilon = 1e-4;
         c.reportThreshold = 0.05;
     }},
    {"surface model with a solids concentration of 1000 and more",
     [] {
         SelectWithTotals({{2, 1.0}, {3, 1e-7}, {6, 1e-4}});
         RunConfiguration& c = gRunConfiguration;
         c.surfaceModel = kSurfaceConstCapacitance;
         double* p = c.surfaceParameters[kSurfaceConstCapacitance - 1];
         p[kSurfaceArea] = 55.5;
         p[kSolidsConcentration] = 1234.56;
         p[kCapacitance1] = 0.0114;
         p[kCapacitance2] = 2.5e-3;
     }},
    {"species of every type, every edit state",
     [] {
         SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}, {23, 1e-3}});
         AddSpecies(2, 3300, Pad20("CaCO3"), 3.224, 3.545, {{14, 1.0}, {23, 1.0}}, 0);
         AddSpecies(3, 3305, Pad20("CO2 (g)"), 18.16, -0.53, {{3, 2.0}, {23, 1.0}}, 1);
         AddSpecies(4, 4001, Pad20("Aragonite"), 8.336, -2.589, {{14, 1.0}, {23, 1.0}}, 2);
         AddSpecies(5, 5001, Pad20("Calcite"), 8.48, -2.297, {{14, 2.5}, {23, 2.5}}, 3);
         AddSpecies(6, 4294967295u, Pad20("Ca(OH)2"), -22.8, 0.0, {{14, 1.0}, {3, -2.0}}, 0);
     }},
    {"titration over a temperature, a total and a log K",
     [] {
         SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}, {23, 1e-3}});
         SpeciesRecord& r =
             AddSpecies(2, 3300, Pad20("CaCO3"), 3.224, 3.545, {{14, 1.0}, {23, 1.0}});
         gMultiRunSettings.kind = kTitration;
         gMultiRunSettings.variableCount = 3;
         gMultiRunSettings.titrationPoints = 5;
         gMultiRunSettings.specialVariables[kSpecialTemperature] = {1, 15.0, 35.0, 5};
         gMultiRunSettings.componentVariables[2] = {2, 0.0, 2e-3, 5};
         r.logKVariable = 3;
         r.logKStart = 3.0;
         r.logKEnd = 3.5;
         r.logKPoints = 5;
     }},
    {"two-way analysis whose enthalpy variable comes before a log K variable",
     [] {
         SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}, {23, 1e-3}});
         SpeciesRecord& first =
             AddSpecies(2, 3300, Pad20("CaCO3"), 3.224, 3.545, {{14, 1.0}, {23, 1.0}});
         SpeciesRecord& second = AddSpecies(2, 3301, Pad20("OH"), -14.0, 13.3, {{3, -1.0}});
         gMultiRunSettings.kind = kTwoWayAnalysis;
         gMultiRunSettings.variableCount = 2;
         first.deltaHVariable = 2;
         first.deltaHStart = 1.0;
         first.deltaHEnd = 9.0;
         first.deltaHPoints = 3;
         second.logKVariable = 1;
         second.logKStart = -14.5;
         second.logKEnd = -13.5;
         second.logKPoints = 4;
     }},
    {"field data with blanks in its path",
     [] {
         SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}});
         gMultiRunSettings.kind = kFieldData;
         gMultiRunSettings.variableCount = 1;
         std::strcpy(gMultiRunSettings.fieldDataFile, "/data/lake samples/spring 2026.txt");
         gMultiRunSettings.componentVariables[2].variable = 1;
     }},
    {"field data over more variables than a titration has ranges",
     [] {
         SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}, {17, 1e-3}, {23, 1e-3}, {44, 1e-3}});
         SpeciesRecord& r =
             AddSpecies(2, 3300, Pad20("CaCO3"), 3.224, 3.545, {{14, 1.0}, {23, 1.0}});
         gMultiRunSettings.kind = kFieldData;
         gMultiRunSettings.variableCount = 7;
         std::strcpy(gMultiRunSettings.fieldDataFile, "/data/wells.txt");
         for (int column = 1; column <= 5; ++column)
             gMultiRunSettings.componentVariables[column].variable = column;
         gMultiRunSettings.specialVariables[kSpecialTemperature].variable = 6;
         r.logKVariable = 7;
     }},
    {"species names that start with a blank or are all blanks",
     [] {
         SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}});
         AddSpecies(2, 500001, " CaOH           (+1)", -12.78, 0.0, {{14, 1.0}, {3, -1.0}});
         AddSpecies(2, 500002, "  ~Odd name~        ", 1.0, 0.0, {{14, 1.0}});
         AddSpecies(2, 500003, Pad20(""), 2.0, 0.0, {{14, 2.0}});
     }},
};

TEST_F(ProblemFileRecords, RoundTripsKeepTheProblem) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        FreshRecords(dir_);
        c.build();
        const std::string path = File("trip.tvf");
        ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 0), 1);
        const ProblemSnapshot written = TakeSnapshot();
        ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
        ProblemLoadResult result = LoadProblemFile(gRunConfiguration, path.c_str());
        ASSERT_TRUE(result.ok) << ReadWholeFile(path);
        ExpectSameProblem(written, TakeSnapshot());
    }
}

TEST_F(ProblemFileRecords, ReadingSetsSummaryLinesOfEveryVariable) {
    BuildGoldenProblem();
    const std::string path = File("summary.tvf");
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 0), 1);
    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    ASSERT_TRUE(LoadProblemFile(gRunConfiguration, path.c_str()).ok);
    EXPECT_STREQ(
        gMultiRunSettings.summaryRows[0].text,
        "1         Total Conc. of CO3            1.000E-04      1.000E-02      11       \r\n");
    EXPECT_STREQ(
        gMultiRunSettings.summaryRows[1].text,
        "2         LogK of CaCO3                 3.00           3.50           11       \r\n");
    EXPECT_STREQ(gMultiRunSettings.summaryRows[2].text, "3         NONE\r\n");
    EXPECT_EQ(gComponentTable.freshStart, 0);
}

TEST_F(ProblemFileRecords, CrlfFileReadsLikeLfFile) {
    std::string text = WriteGoldenProblem("lf.tvf", 0);
    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    ASSERT_TRUE(LoadProblemFile(gRunConfiguration, File("lf.tvf").c_str()).ok);
    const ProblemSnapshot fromLf = TakeSnapshot();
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    WriteWholeFile(File("crlf.tvf"), crlf);
    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    ASSERT_TRUE(LoadProblemFile(gRunConfiguration, File("crlf.tvf").c_str()).ok);
    ExpectSameProblem(fromLf, TakeSnapshot());
}

TEST_F(ProblemFileRecords, TotalsFollowTheirComponentsWhenTheFileLacksH2OAndProton) {
    WriteWholeFile(File("no-water.tvf"),
                   "3\n 0 0 x  0 0 0  0 0 0  0 0 0\n"
                   "0 25.0 0 0 0    0.0 0  0.000 0 0.00E+00 0 0.00E+00 0 1.E-04 0.01 100 5.E-04 "
                   "0.00E+00  0\n"
                   "      1 -9.00  0 1.000E-07 e(-)        -1     0.00     0.00\n"
                   "     14 -5.00  0 2.000E-03 Ca(2+)       2    40.08     0.00\n\n\n\n");
    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    ASSERT_TRUE(LoadProblemFile(gRunConfiguration, File("no-water.tvf").c_str()).ok);
    ASSERT_EQ(gComponentTable.selectedCount, 4);
    const int expectedIds[] = {1, 2, 3, 14};
    const double expectedTotals[] = {1e-7, 0.0, 0.0, 2e-3};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(gComponentTable.componentIds[c], expectedIds[c]);
        EXPECT_EQ(gComponentTable.position[expectedIds[c]], c + 1);
        EXPECT_STREQ(gComponentTable.problemNames[c].Text(),
                     gComponentTable.names[expectedIds[c]].Text());
        EXPECT_NEAR(gComponentTable.totals[c], expectedTotals[c], 1e-12);
    }
}

TEST_F(ProblemFileRecords, ReadsOlderVersions) {
    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    ASSERT_TRUE(LoadProblemFile(gRunConfiguration, TestData("version2.tvf").c_str()).ok);
    EXPECT_EQ(gRunConfiguration.surfaceModel, kSurfaceTripleLayer);
    const double* p = gRunConfiguration.surfaceParameters[0];
    EXPECT_DOUBLE_EQ(p[kSurfaceArea], 600.0);
    EXPECT_DOUBLE_EQ(p[kSolidsConcentration], 0.5);
    EXPECT_DOUBLE_EQ(p[kCapacitance1], 0.01);
    EXPECT_EQ(gRunConfiguration.temperatureCorrections, 0);
    EXPECT_EQ(gMultiRunSettings.kind, kTitration);
    EXPECT_EQ(gMultiRunSettings.titrationPoints, 5);
    const int co3 = gComponentTable.position[23] - 1;
    ASSERT_GE(co3, 0);
    EXPECT_EQ(gMultiRunSettings.componentVariables[co3].variable, 1);
    EXPECT_DOUBLE_EQ(gMultiRunSettings.componentVariables[co3].end, 0.01);
    ASSERT_EQ(gSpeciesTable.lastIndex, 0);
    EXPECT_DOUBLE_EQ(gSpeciesTable.records[0]->deltaH, -2.25);
    EXPECT_EQ(gSpeciesTable.idCounter, 3300u);

    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    ASSERT_TRUE(LoadProblemFile(gRunConfiguration, TestData("version1.tvf").c_str()).ok);
    EXPECT_DOUBLE_EQ(gRunConfiguration.temperature, 12.5);
    EXPECT_EQ(gRunConfiguration.ionicStrengthMode, kIonicStrengthCalculated);
    EXPECT_DOUBLE_EQ(gRunConfiguration.massBalanceEpsilon, 1e-5);
    EXPECT_EQ(gRunConfiguration.maxIterations, 50);
    EXPECT_EQ(gRunConfiguration.surfaceModel, kSurfaceNone);
    EXPECT_NEAR(gComponentTable.totals[0], 1.0, 1e-12);
}

TEST_F(ProblemFileRecords, WritingDeletesSpeciesWithoutSelectedComponents) {
    std::string text = WriteGoldenProblem("deleted.tvf", 0);
    EXPECT_EQ(text.find("NaCl"), std::string::npos);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesDeleted], 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesAqueous], 3);
    EXPECT_EQ(gSpeciesTable.records[gSpeciesTable.lastIndex]->id, 3399u);
}

TEST_F(ProblemFileRecords, PhFixedEntityClearsTheElectroneutralitySwitch) {
    SelectWithTotals({{2, 1.0}, {3, 1e-7}});
    AddSpecies(3, 330, "pH              (+1)", 7.0, 0.0, {{3, 1.0}});
    gRunConfiguration.phByElectroneutrality = 1;
    const std::string path = File("ph.tvf");
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 0), 1);
    EXPECT_EQ(gRunConfiguration.phByElectroneutrality, 0);
    std::string text = ReadWholeFile(path);
    std::string options = text.substr(text.find('\n', text.find('\n') + 1) + 1);
    options = options.substr(0, options.find('\n'));
    EXPECT_EQ(options.substr(options.size() - 3), "  0");

    FreshRecords(dir_);
    SelectWithTotals({{2, 1.0}, {3, 1e-7}});
    AddSpecies(3, 331, Pad20("H2"), 7.0, 0.0, {{3, 2.0}});
    gRunConfiguration.phByElectroneutrality = 1;
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 0), 1);
    EXPECT_EQ(gRunConfiguration.phByElectroneutrality, 1);
}

TEST_F(ProblemFileRecords, EngineInputOfTheFeOHSurfaceModel) {
    SelectWithTotals({{2, 0.0}, {3, 1e-7}, {33, 1e-3}, {139, 0.0}, {140, 9.0}, {141, 9.0}});
    gRunConfiguration.surfaceModel = kSurface2LayerFeOH;
    const std::string path = File("TVX.0X0");
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 1), 1);
    const std::string text = ReadWholeFile(path);
    const char* expectedLines[] = {
        "      2-20.00  0 1.000E-18 H2O          0    18.02     0.00\n",
        "      3 -7.00  0 1.000E-07 H(+)         1     1.01     0.00\n",
        "     33 -5.00  0 1.000E-03 Fe(3+)       3    55.85     0.00\n",
        "    139 -3.00  0 1.000E-02 Coul.        0     0.00     0.00\n",
        "    140 -7.30  0 5.000E-06 Fe(st)OH     0     0.00     0.00\n",
        "    141 -5.70  0 2.000E-04 Fe(wk)OH     0     0.00     0.00\n",
    };
    for (const char* line : expectedLines) EXPECT_NE(text.find(line), std::string::npos) << line;
    // Solids concentration = Fe(3+) total x 89 on the options line; the stored one stays 0.
    EXPECT_NE(text.find(" 2 0  600.0 0  0.089 0"), std::string::npos) << text;
    EXPECT_EQ(gRunConfiguration.surfaceParameters[1][kSolidsConcentration], 0.0);
}

TEST_F(ProblemFileRecords, CoulombicTermWithATotalKeepsItAsGuess) {
    SelectWithTotals({{2, 1.0}, {3, 1e-7}, {139, 0.01}});
    gRunConfiguration.surfaceModel = kSurface2Layer;
    const std::string path = File("TVX.0X0");
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 1), 1);
    EXPECT_NE(ReadWholeFile(path).find("    139 -2.00  0 1.000E-02 Coul."), std::string::npos);
}

TEST_F(ProblemFileRecords, FieldDataEngineInputNamesThePointsFile) {
    SelectWithTotals({{2, 1.0}, {3, 1e-7}, {14, 1e-3}});
    gMultiRunSettings.kind = kFieldData;
    gMultiRunSettings.variableCount = 1;
    const std::string samples = File("my samples.txt");
    WriteWholeFile(samples, "7.5 0 1e-6\n\nHeading line\n1 2");
    std::strcpy(gMultiRunSettings.fieldDataFile, samples.c_str());
    const std::string input = File("TVX.0X0");
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, input.c_str(), 1), 1);
    const std::string text = ReadWholeFile(input);
    EXPECT_EQ(text.substr(2, text.find('\n', 2) - 2).substr(0, 25), " 3 1 ab^cdefg.xxx        ");
    EXPECT_EQ(text.find("samples"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(File(kPointsName)),
              "7.500E+00   1.000E-18   1.000E-06   \n\n\n1.000E+00   2.000E+00   \n");

    const std::string saved = File("saved.tvf");
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, saved.c_str(), 0), 1);
    const std::string problem = ReadWholeFile(saved);
    std::string token = samples;
    for (char& c : token)
        if (c == ' ') c = '%';
    EXPECT_NE(problem.find(" 3 1 " + token + " "), std::string::npos) << problem;
}

TEST_F(ProblemFileRecords, WriterRefusalsCreateNoFile) {
    struct Case {
        const char* name;
        int kind;
        const char* fieldData;
        const char* fileName;
        int expected;
    };
    const std::string plain = File("plain.tvf");
    const std::string engineInput = File("TVX.0X0");
    const Case cases[] = {
        {"reserved name", kSingleRun, "", "TAVRIX.ERR", MSG_RESERVED_FILE_NAME},
        {"field data without a path", kFieldData, "", plain.c_str(), MSG_BAD_FIELD_DATA_FILE},
        {"field data path led by a blank", kFieldData, " x.txt", plain.c_str(),
         MSG_BAD_FIELD_DATA_FILE},
        {"field data file missing for the engine", kFieldData, "/nonexistent/x.txt",
         engineInput.c_str(), MSG_BAD_FIELD_DATA_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRecords(dir_);
        SelectWithTotals({{2, 1.0}, {3, 1e-7}});
        gMultiRunSettings.kind = c.kind;
        std::strcpy(gMultiRunSettings.fieldDataFile, c.fieldData);
        const int engine = std::string(c.fileName).ends_with("TVX.0X0") ? 1 : 0;
        EXPECT_EQ(WriteProblemFile(gRunConfiguration, c.fileName, engine), c.expected);
        EXPECT_FALSE(std::filesystem::exists(c.fileName));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              0);
}

// A write that fails half-way (here: the file-size limit of the process) must leave the problem
// file that was there before, and no temporary beside it.
TEST_F(ProblemFileRecords, FailedSaveKeepsThePreviousFile) {
    const std::string path = File("keep.tvf");
    const std::string before = WriteGoldenProblem("keep.tvf", 0);
    ASSERT_GT(before.size(), 512u);
    AddSpecies(2, 3302, Pad20("CaHCO3"), 11.4, -0.87, {{14, 1.0}, {23, 1.0}, {3, 1.0}});

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = WriteProblemFile(gRunConfiguration, path.c_str(), 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, MSG_DEVICE_ERROR);
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ProblemFileRecords, FieldDataFilePresence) {
    EXPECT_EQ(IsFieldDataFilePresent(), 1);
    gMultiRunSettings.kind = kFieldData;
    std::strcpy(gMultiRunSettings.fieldDataFile, File("absent.txt").c_str());
    EXPECT_EQ(IsFieldDataFilePresent(), 0);
    WriteWholeFile(File("absent.txt"), "1\n");
    EXPECT_EQ(IsFieldDataFilePresent(), 1);
}

}  // namespace
