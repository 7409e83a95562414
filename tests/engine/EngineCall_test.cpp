// The engine call as the hand-over makes it: files in the current directory, a status back.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TextFormat.h"
#include "engine/csolver.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/PlantedEntries.h"
#include "tests/support/SmallDisk.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;
constexpr int kCO3 = 23;

// Status starts at -1, so a call that never writes it reads as -1 rather than as the success value
// 0. The engine is handed only the exchange file tvx.1x1, which holds the base name of the run
// followed by a bar.
int32_t Call() {
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    return status;
}

// Both files must exist before the call: the exchange file names the base, so the engine writes
// base.log, base.TVD, base.hdr and one 1dex.<id> per component into the current directory, which
// each test makes a fresh ScratchDirectory.
int32_t RunProblem(const engine::Problem& problem, const std::string& base = "run") {
    WriteWholeFile("tvx.1x1", base + "|\n");
    WriteWholeFile("TVX.0X0", WriteEngineInput(problem));
    return Call();
}

// Splits on newlines: an empty line inside the text stays as an empty string, which the header
// parsing below uses to end a section, and a trailing newline adds no empty entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// rfind with position 0 is a prefix test, so any entry whose name begins with "1dex." counts,
// whatever component id follows.
bool AnyResultFile() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename().string().rfind("1dex.", 0) == 0) return true;
    }
    return false;
}

// A closed carbonate water at a fixed pH with calcium: every species type but IV appears.
engine::Problem GoldenProblem() {
    // Components are listed water, proton, calcium, carbonate; later tests rely on this order when
    // they index components or read species[0].
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(kCa, "Ca(2+)", 2, 1e-4)
        .Component(kCO3, "CO3", -2, 2e-3);
    AddWater(b);
    AddCarbonate(b);
    b.Species(2, 15015, "CaCO3", 3.2, 16.0, {{kCa, 1.0}, {kCO3, 1.0}});
    b.Species(5, 180001, "CALCITE", 8.48, 8.0, {{kCa, 1.0}, {kCO3, 1.0}});
    // A type 3 entity with id 500002 fixes pH at 8 through the proton component alone; the result
    // file shows it as a log activity of -8 on the 900003 line.
    b.Species(3, 500002, "pH", 8.0, 0.0, {{kProtonId, 1.0}});
    b.Species(6, 180002, "ARAGONITE", 8.3, 12.0, {{kCa, 1.0}, {kCO3, 1.0}});
    // The id 500003 is above 175900, which the header test relies on to count this type VI gas
    // with the solids.
    b.Species(6, 500003, "CO2 (g)", 18.147, 0.0, {{kWaterId, -1.0}, {kProtonId, 2.0}, {kCO3, 1.0}});
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-10;
    b.Options().ionicStrengthEpsilon = 1e-10;
    return b.Problem();
}

// Iteration counts are incidental: the log line that carries them is masked before comparing.
std::string MaskIterations(const std::string& text) {
    std::string out;
    // Each line that mentions "Converged:" is replaced whole, indentation included, and every
    // output line ends with a newline, so a text without a final newline gains one.
    for (const std::string& line : Lines(text)) {
        out += line.find("Converged:") != std::string::npos ? "   Converged: (masked)" : line;
        out += "\n";
    }
    return out;
}

void CompareGolden(const std::string& produced, const std::string& goldenName) {
    // Golden files live under TAVRIX_TESTDATA_DIR/golden/, named after the engine's own file names
    // with a "golden." prefix.
    tavrix_test::ExpectMatchesGolden(produced,
                                     std::string(TAVRIX_TESTDATA_DIR) + "/golden/" + goldenName);
}

TEST(EngineCall, SingleRunLeavesTheDataObjectFilesByteForByte) {
    ScratchDirectory dir;
    // The engine input is compared first, so a mismatch in the results can be told apart from a
    // change in what WriteEngineInput produces.
    std::string input = WriteEngineInput(GoldenProblem());
    CompareGolden(input, "golden.TVX.0X0");
    // A base with a space in it must work; on failure the run log is printed, as it names the
    // reason.
    ASSERT_EQ(RunProblem(GoldenProblem(), "Lake Erie"), 0) << ReadWholeFile("Lake Erie.log");
    CompareGolden(ReadWholeFile("Lake Erie.TVD"), "golden.TVD");
    CompareGolden(ReadWholeFile("Lake Erie.hdr"), "golden.hdr");
    CompareGolden(MaskIterations(ReadWholeFile("Lake Erie.log")), "golden.log");
    // One result file per component id, named 1dex.<id>, compared for each of the four components.
    for (int id : {kWaterId, kProtonId, kCa, kCO3}) {
        SCOPED_TRACE(id);
        CompareGolden(ReadWholeFile("1dex." + std::to_string(id)),
                      "golden.1dex." + std::to_string(id));
    }
}

// Reads a result file as the import does: the count, then blocks of fixed-column lines.
struct ParsedLine {
    // Columns as the import reads them: observation 0-3, id 4-11, name 13-32, type 34, then five
    // values of widths 12, 11, 8, 8 and 8 from column 36, so a full line is 83 characters.
    int observation;
    long id;
    std::string name;
    int type;
    double values[5];
};

std::vector<ParsedLine> ParseResultFile(const std::string& text, int& count) {
    std::vector<ParsedLine> lines;
    // The count sits in the first six characters, its newline included, so "   10\n" gives 10; the
    // caller checks it, this function only returns it.
    count = std::atoi(text.substr(0, 6).c_str());
    std::istringstream in(text.substr(6));
    std::string line;
    while (std::getline(in, line)) {
        // Value-initialised, so fields of a short line that atoi or atof cannot read stay zero.
        ParsedLine p{};
        p.observation = std::atoi(line.substr(0, 4).c_str());
        p.id = std::atol(line.substr(4, 8).c_str());
        p.name = line.substr(13, 20);
        p.type = std::atoi(line.substr(34, 1).c_str());
        p.values[0] = std::atof(line.substr(36, 12).c_str());
        p.values[1] = std::atof(line.substr(48, 11).c_str());
        p.values[2] = std::atof(line.substr(59, 8).c_str());
        p.values[3] = std::atof(line.substr(67, 8).c_str());
        p.values[4] = std::atof(line.substr(75, 8).c_str());
        // The width check runs after the fields are cut; substr throws std::out_of_range when a
        // line is shorter than a field's start column.
        EXPECT_EQ(line.size(), 83u) << line;
        lines.push_back(p);
    }
    return lines;
}

TEST(EngineCall, ResultFilesCarryTheSpeciesAndPseudoLinesAtTheirColumns) {
    ScratchDirectory dir;
    ASSERT_EQ(RunProblem(GoldenProblem()), 0);
    std::string text = ReadWholeFile("1dex.3");
    EXPECT_EQ(text.substr(0, 6), "   10\n");
    int count = 0;
    std::vector<ParsedLine> lines = ParseResultFile(text, count);
    // A single run holds one block, so the count of 10 is also the number of lines in the proton
    // file.
    ASSERT_EQ(lines.size(), 10u);
    std::vector<long> ids;
    for (const ParsedLine& p : lines) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<long>{3, 3800, 31800, 31801, 500002, 500003, 900003, 600003, 700003,
                                      800003}));
    for (const ParsedLine& p : lines) {
        SCOPED_TRACE(p.id);
        if (p.id == 900003) {
            EXPECT_EQ(p.type, 7);
            EXPECT_NEAR(p.values[1], -8.0, 1e-4);  // log activity of H+ at the fixed pH
            // 9999 is the missing value, as the format tests below show for values that cannot be
            // written.
            EXPECT_EQ(p.values[2], 9999.0);
        }
        if (p.id == 500002) {
            EXPECT_EQ(p.type, 3);
        }
        if (p.id == 3800) {
            EXPECT_EQ(p.type, 2);
            EXPECT_NEAR(p.values[2], -13.997, 1e-9);
            EXPECT_EQ(p.values[4], -1.0);
        }
    }
    int caCount = 0;
    std::vector<ParsedLine> ca = ParseResultFile(ReadWholeFile("1dex.14"), caCount);
    // For a single run the count at the head of the file equals the number of lines parsed.
    ASSERT_EQ(static_cast<int>(ca.size()), caCount);
    for (const ParsedLine& p : ca) {
        SCOPED_TRACE(p.id);
        if (p.id == 180001) {
            EXPECT_EQ(p.type, 5);
            // Calcite is still reported as type 5, not precipitated, when its saturation index is
            // negative.
            EXPECT_LT(p.values[1], 0.0);  // undersaturated: log C holds the saturation index
        }
        if (p.id == 180002) {
            EXPECT_EQ(p.type, 6);
            EXPECT_LT(p.values[1], 0.0);
        }
        // The 600000 and 800000 lines of calcium both carry the input total of 1e-4 M here.
        if (p.id == 600000 + kCa) {
            EXPECT_NEAR(p.values[0], 1e-4, 1e-9);
        }
        // The 700000 line, which the surface tests read as the sorbed amount, is exactly zero with
        // no surface in the problem.
        if (p.id == 700000 + kCa) {
            EXPECT_EQ(p.values[0], 0.0);
        }
        if (p.id == 800000 + kCa) {
            EXPECT_NEAR(p.values[0], 1e-4, 1e-9);
        }
    }
}

TEST(EngineCall, HeaderSectionsReadAsTheReportsReadThem) {
    ScratchDirectory dir;
    ASSERT_EQ(RunProblem(GoldenProblem()), 0);
    std::vector<std::string> lines = Lines(ReadWholeFile("run.hdr"));
    std::vector<long> solids;
    std::vector<std::string> names;
    std::string section;
    // A line containing "TYPE " opens a section and an empty line closes it; lines outside a
    // section, such as the heading lines, are skipped.
    for (const std::string& line : lines) {
        if (line.empty()) {
            section.clear();
            continue;
        }
        if (line.find("TYPE ") != std::string::npos) {
            section = line;
            continue;
        }
        if (section.empty()) continue;
        long id = 0;
        char word[9] = {};
        // Every entry line must begin with a numeric id followed by a word; the word buffer of 9
        // bytes takes at most 8 characters and the terminator.
        ASSERT_EQ(std::sscanf(line.c_str(), "%ld%8s", &id, word), 2) << line;
        // The name is read from its fixed columns 8 to 27, blanks included, as the reports read
        // it.
        names.push_back(line.substr(8, 20));
        // "TYPE VI" contains "TYPE V", so the type V test has to exclude VI explicitly; type VI
        // entries count as solids only above id 175900.
        bool solidSection = section.find("TYPE IV") != std::string::npos ||
                            (section.find("TYPE V") != std::string::npos &&
                             section.find("TYPE VI") == std::string::npos);
        if (solidSection || (section.find("TYPE VI") != std::string::npos && id > 175900))
            solids.push_back(id);
    }
    // CO2 (g) has a system-made id above 175900, so the report counts it with the solids.
    EXPECT_EQ(solids, (std::vector<long>{180001, 180002, 500003}));
    // Names are collected over every section in file order: the four components, then the nine
    // species entries, so the fifth name is the first species, OH.
    ASSERT_EQ(names.size(), 4u + 9u);
    EXPECT_EQ(names[0], "H2O                 ");
    EXPECT_EQ(names[4], "OH                  ");
}

TEST(EngineCall, HeaderShowsTheTemperatureAsTheEngineInputCarriesIt) {
    struct Case {
        double celsius;
        const char* line;
    };
    const Case cases[] = {
        {25.0, "Temperature: 25.0 C"},   {5.25, "Temperature: 5.25 C"},
        {12.5, "Temperature: 12.5 C"},   {0.125, "Temperature: 0.125 C"},
        {100.0, "Temperature: 100.0 C"},
    };
    // Each case gets its own scratch folder, so the header found is the one this temperature
    // produced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.celsius);
        ScratchDirectory dir;
        engine::Problem problem = GoldenProblem();
        problem.options.temperature = c.celsius;
        ASSERT_EQ(RunProblem(problem), 0) << ReadWholeFile("run.log");
        const std::string header = ReadWholeFile("run.hdr");
        // The trailing comma pins the end of the number: 25.0 must not appear as 25.00, and 0.125
        // keeps its three decimals.
        EXPECT_NE(header.find(std::string(c.line) + ","), std::string::npos) << header;
    }
}

TEST(EngineCall, TitrationWritesOneBlockPerPointStartingFromTheLast) {
    ScratchDirectory dir;
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(kCl, "Cl(-)", -1, 1e-3)
        .Component(kNa, "Na(+)", 1, 0.0);
    AddWater(b);
    b.Options().electroneutrality = 1;
    // Na(+) is titration variable 1, and with electroneutrality set the charge balance fixes the
    // pH at each point.
    b.Problem().components[3].variable = 1;
    b.MultiRun().kind = 1;
    b.MultiRun().variableCount = 1;
    b.MultiRun().pointsFile = "ab^cdefg.xxx";
    std::string points;
    // Twenty-one points from 0 to 2e-3 M Na in steps of 1e-4; the first is written as 1e-18 rather
    // than 0.
    for (int k = 0; k <= 20; ++k) {
        char line[32];
        // Left-justified in 12 columns with three decimals, as the points files read: 1e-4 becomes
        // "1.000E-04   ".
        std::snprintf(line, sizeof line, "%-#12.3lE\n", k == 0 ? 1e-18 : k * 1e-4);
        points += line;
    }
    WriteWholeFile("ab^cdefg.xxx", points);
    ASSERT_EQ(RunProblem(b.Problem()), 0) << ReadWholeFile("run.log");
    // The descriptor holds the number of components and the number of observations.
    EXPECT_EQ(ReadWholeFile("run.TVD"), "3 21\n");
    int count = 0;
    std::vector<ParsedLine> lines = ParseResultFile(ReadWholeFile("1dex.3"), count);
    // Each observation writes one block of count lines, so the file holds 21 times the count.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(21 * count));
    double lastPh = 0.0;
    for (const ParsedLine& p : lines) {
        if (p.id != 900003) continue;
        // pH is the negated log activity of H+ on the 900003 line; it must rise with every added
        // base point.
        double ph = -p.values[1];
        EXPECT_GT(ph, lastPh) << "observation " << p.observation;
        lastPh = ph;
    }
    // At the last point, 20 times 1e-4 gives 2e-3 M Na against 1e-3 M Cl, leaving 1e-3 M of excess
    // base.
    EXPECT_NEAR(lastPh, 14.0 - 3.0 + 0.0155 - 0.003, 0.02);  // 1e-3 M excess base at the last point

    // The ion-balance report reads words by position: the observation, MU and IB of each block.
    int observations = 0;
    double mu = 0.0;
    for (const std::string& line : Lines(ReadWholeFile("run.log"))) {
        // Each %63s is bounded to one less than its 64-byte buffer; the words before the number
        // are read only to reach it by position.
        char a[64], c[64], d[64], e[64], f[64];
        int number = 0;
        double value = 0.0;
        if (line.find("Observation Number") != std::string::npos) {
            // Observation numbers must run 1, 2, 3 and so on without gaps.
            ASSERT_EQ(std::sscanf(line.c_str(), "%63s%63s%d", a, c, &number), 3);
            EXPECT_EQ(number, ++observations);
        } else if (line.find("IONIC STRENGTH") != std::string::npos) {
            ASSERT_EQ(std::sscanf(line.c_str(), "%63s%63s%63s%lf", a, c, d, &value), 4);
            // Ionic strength must at least reach the 1e-3 M of NaCl-like salt present at every
            // point, less a margin.
            EXPECT_GT(value, 9e-4);
            mu = value;
        } else if (line.find("TOTAL CHARGE IN SOLUTION") != std::string::npos) {
            ASSERT_EQ(std::sscanf(line.c_str(), "%63s%63s%63s%63s%63s%lf", a, c, d, e, f, &value),
                      6);
            // The charge balance is judged relative to the ionic strength of the same block, read
            // just before it in the log.
            EXPECT_LT(std::fabs(value), 1e-3 * mu);  // the charge balance holds within its epsilon
        } else if (line.find("TOTAL SURFACE CHARGE") != std::string::npos) {
            ASSERT_EQ(std::sscanf(line.c_str(), "%63s%63s%63s%63s%lf", a, c, d, e, &value), 5);
        }
    }
    EXPECT_EQ(observations, 21);
}

/// 0.01 M NaCl at pH 5 over 1e-4 M of generic strong sites (two-layer model, 1 g/L), with the
/// given surface area in m2/g and the ionic strength computed.
ProblemBuilder GenericSurfaceAtPh5(double area) {
    // Component 142 holds the sites; its protonated and deprotonated species carry one unit of the
    // Coulombic component each, plus or minus, which is how the charge reaches the surface model.
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(kNa, "Na(+)", 1, 0.01)
        .Component(kCl, "Cl(-)", -1, 0.01)
        .Component(engine::kCoulombicId, "Coul.", 0, 0.0)
        .Component(142, "S(st)OH", 0, 1e-4);
    AddWater(b);
    b.Species(2, 82001, "S(st)OH2", 7.0, 0, {{142, 1}, {kProtonId, 1}, {engine::kCoulombicId, 1}});
    b.Species(2, 82002, "S(st)O", -9.0, 0, {{142, 1}, {kProtonId, -1}, {engine::kCoulombicId, -1}});
    b.Species(3, 500002, "pH", 5.0, 0, {{kProtonId, 1}});
    // With a surface model the area and solids must be set; the status cases below show a zero
    // area or a missing Coul. component failing with status 3.
    b.Options().surfaceModel = 3;
    b.Options().area = area;
    b.Options().solids = 1.0;
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    return b;
}

TEST(EngineCall, SurfaceRunReportsTheSorbedTotalsAndTheSurfaceCharge) {
    ScratchDirectory dir;
    ProblemBuilder b = GenericSurfaceAtPh5(100.0);
    ASSERT_EQ(RunProblem(b.Problem()), 0) << ReadWholeFile("run.log");
    double surfaceCharge = 0.0;
    // Only the last TOTAL SURFACE CHARGE line is kept; a single run writes one.
    for (const std::string& line : Lines(ReadWholeFile("run.log"))) {
        char a[64], c[64], d[64], e[64];
        if (line.find("TOTAL SURFACE CHARGE") != std::string::npos) {
            ASSERT_EQ(std::sscanf(line.c_str(), "%63s%63s%63s%63s%lf", a, c, d, e, &surfaceCharge),
                      5);
        }
    }
    EXPECT_GT(surfaceCharge, 1e-6);  // below the point of zero charge the sites are protonated
    int count = 0;
    for (const ParsedLine& p : ParseResultFile(ReadWholeFile("1dex.3"), count)) {
        if (p.id == 700003) {
            // Within 0.1 percent of the surface charge, as the sites here take and give up only
            // protons.
            EXPECT_NEAR(p.values[0], surfaceCharge,
                        1e-3 * surfaceCharge);  // H+ on the surface is the charge here
        }
    }
}

TEST(EngineCall, SolidPrecipitatesAndDissolvesAgainAlongAFieldDataRun) {
    ScratchDirectory dir;
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(kCa, "Ca(2+)", 2, 1e-5)
        .Component(kCO3, "CO3", -2, 1e-3);
    AddWater(b);
    AddCarbonate(b);
    AddCalciumCarbonate(b, 5);
    b.Species(3, 500002, "pH", 10.0, 0.0, {{kProtonId, 1.0}});
    // Ca(2+) is variable 1, fed from the points file of a field data run of kind 3.
    b.Problem().components[2].variable = 1;
    // The fields are, in order, the kind, the number of variables and the name of the points file.
    b.MultiRun() = {3, 1, "ab^cdefg.xxx"};
    // Up through saturation (above about 1e-5 M Ca with 1e-3 M CO3 at pH 10) and back down.
    const double totals[] = {1e-5, 1e-4, 1e-3, 2e-3, 1e-3, 1e-4, 1e-5};
    std::string points;
    for (double t : totals) {
        char line[32];
        std::snprintf(line, sizeof line, "%-#12.3lE\n", t);
        points += line;
    }
    WriteWholeFile("ab^cdefg.xxx", points);
    ASSERT_EQ(RunProblem(b.Problem()), 0) << ReadWholeFile("run.log");
    int count = 0;
    std::vector<int> calciteType;
    std::vector<double> dissolved;
    for (const ParsedLine& p : ParseResultFile(ReadWholeFile("1dex.14"), count)) {
        if (p.id == 180001) calciteType.push_back(p.type);
        if (p.id == 600000 + kCa) dissolved.push_back(p.values[0]);
    }
    // Calcite reads type 4 at every point where it is present as a solid and type 5 where it is
    // not; the first and last points lie below saturation.
    EXPECT_EQ(calciteType, (std::vector<int>{5, 4, 4, 4, 4, 4, 5}));
    ASSERT_EQ(dissolved.size(), 7u);
    // At the last point nothing is precipitated, so the dissolved calcium equals the total of 1e-5
    // M.
    EXPECT_NEAR(dissolved[6], 1e-5, 1e-9);
    // On the way down, Ca and CO3 at 1e-3 M: the hand-checked "calcite precipitating" case.
    EXPECT_NEAR(dissolved[4], 1.07345e-4, 1e-7);
    std::string log = ReadWholeFile("run.log");
    // The log must record both the change to precipitated and the change back to dissolved.
    EXPECT_NE(log.find("CALCITE (180001) precipitated"), std::string::npos);
    EXPECT_NE(log.find("CALCITE (180001) dissolved"), std::string::npos);
}

TEST(EngineCall, SurfaceAreaAsATitrationVariableRaisesTheSorbedAmount) {
    ScratchDirectory dir;
    ProblemBuilder b = GenericSurfaceAtPh5(10.0);
    // The surface area becomes variable 1, so each observation's value replaces the area of 10
    // m2/g set above.
    b.Options().areaVariable = 1;
    b.MultiRun() = {1, 1, "ab^cdefg.xxx"};
    // Three observations: 10, 100 and 1000 m2/g.
    WriteWholeFile("ab^cdefg.xxx", "1.000E+01   \n1.000E+02   \n1.000E+03   \n");
    ASSERT_EQ(RunProblem(b.Problem()), 0) << ReadWholeFile("run.log");
    // A larger area spreads the same charge thinner: the potential falls, more sites protonate.
    int count = 0;
    std::vector<double> sorbed;
    for (const ParsedLine& p : ParseResultFile(ReadWholeFile("1dex.3"), count)) {
        if (p.id == 700003) sorbed.push_back(p.values[0]);
    }
    ASSERT_EQ(sorbed.size(), 3u);
    EXPECT_LT(sorbed[0], sorbed[1]);
    EXPECT_LT(sorbed[1], sorbed[2]);
}

TEST(EngineCall, FieldDataSkipsLinesWithoutNumbers) {
    ScratchDirectory dir;
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 1e-3)
        .Component(kCl, "Cl(-)", -1, 1e-3);
    AddWater(b);
    b.Problem().components[1].variable = 1;
    b.Problem().components[2].variable = 2;
    // A field data run with two variables: the H(+) and Cl(-) totals come from the first two
    // numbers of each line.
    b.MultiRun().kind = 3;
    b.MultiRun().variableCount = 2;
    b.MultiRun().pointsFile = "ab^cdefg.xxx";
    // The empty second line is skipped, and the third line's extra third value does not reject it,
    // so two observations remain.
    WriteWholeFile("ab^cdefg.xxx",
                   "1.000E-03   1.000E-03   \n\n1.000E-04   1.000E-04   7.000E+00   \n");
    ASSERT_EQ(RunProblem(b.Problem()), 0) << ReadWholeFile("run.log");
    // The descriptor counts two observations, not three.
    EXPECT_EQ(ReadWholeFile("run.TVD"), "3 2\n");
}

// One case of a failing run: prepare writes the inputs into a fresh scratch folder, status is the
// code expected back, and logLine is a phrase the run log must contain.
struct StatusCase {
    const char* name;
    std::function<void()> prepare;
    int32_t status;
    const char* logLine;
};

// Water with 1e-3 M HCl; its species[1], with id 3800, serves the cases below as the species to
// copy or change.
engine::Problem Simple() {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 1e-3)
        .Component(kCl, "Cl(-)", -1, 1e-3);
    AddWater(b);
    return b.Problem();
}

// As RunProblem with the base "run", but without the call, so a case can damage the files first.
void Prepare(const engine::Problem& problem) {
    WriteWholeFile("tvx.1x1", "run|\n");
    WriteWholeFile("TVX.0X0", WriteEngineInput(problem));
}

TEST(EngineCall, StatusesNameWhatWentWrongInTheRunLog) {
    const StatusCase cases[] = {
        {"no engine input", [] { WriteWholeFile("tvx.1x1", "run|\n"); }, 3,
         "the engine input TVX.0X0 cannot be read"},
        {"truncated engine input",
         [] {
             Prepare(Simple());
             std::string text = ReadWholeFile("TVX.0X0");
             // Finds the third newline, so only the first three lines survive and the component
             // section loses its ending empty line.
             std::size_t third = text.find('\n', text.find('\n', text.find('\n') + 1) + 1);
             WriteWholeFile("TVX.0X0", text.substr(0, third + 1));
         },
         3, "the component section is not ended by an empty line"},
        {"26 components",
         [] {
             ProblemBuilder b;
             // Ids 2 to 27, one over the limit of 25 components.
             for (int id = 1; id <= 26; ++id)
                 b.Component(id + 1, "C" + std::to_string(id), 0, 1e-3);
             Prepare(b.Problem());
         },
         1, "more than 25 components"},
        {"401 species",
         [] {
             engine::Problem p = Simple();
             // Four hundred copies of species 3800 under new ids, on top of the species already
             // there, exceed 400.
             for (unsigned k = 0; k < 400; ++k) {
                 engine::Species s = p.species[1];
                 s.id = 100000 + k;
                 p.species.push_back(s);
             }
             Prepare(p);
         },
         2, "more than 400 species"},
        {"duplicate species id",
         [] {
             engine::Problem p = Simple();
             p.species.push_back(p.species[1]);
             Prepare(p);
         },
         4, "species id 3800 appears twice"},
        {"species id of a pseudo line",
         [] {
             engine::Problem p = Simple();
             // 600003 is the id of a pseudo line in the result files, so a species may not take
             // it.
             p.species[1].id = 600003;
             Prepare(p);
         },
         4, "keep for a total"},
        {"coefficient of a component not in the input",
         [] {
             Prepare(Simple());
             std::string text = ReadWholeFile("TVX.0X0");
             // Finds the coefficient entry of component 3 with -1.00 and replaces its
             // four-character id field with 77, keeping the columns intact.
             std::size_t at = text.find("   3 -1.00");
             text.replace(at, 4, "  77");
             WriteWholeFile("TVX.0X0", text);
         },
         5, "names component 77, which is not in the input"},
        {"two fixed entities for one component",
         [] {
             engine::Problem p = Simple();
             ProblemBuilder b;
             b.Problem() = p;
             b.Species(3, 500002, "pH", 7.0, 0.0, {{kProtonId, 1.0}});
             // The second fixed entity is twice the first in the proton alone, so the two cannot
             // be told apart.
             b.Species(3, 500003, "pH too", 6.0, 0.0, {{kProtonId, 2.0}});
             Prepare(b.Problem());
         },
         6, "is a combination of the fixed entities"},
        {"supersaturated solid held by the fixed entities",
         [] {
             ProblemBuilder b;
             b.Problem() = Simple();
             b.Species(3, 500002, "pH", 7.0, 0.0, {{kProtonId, 1.0}});
             // A solid made of the fixed proton alone has nothing left to vary, so it cannot
             // precipitate.
             b.Species(5, 180005, "PROTONITE", 8.0, 0.0, {{kProtonId, 1.0}});
             Prepare(b.Problem());
         },
         6, "cannot precipitate"},
        {"iteration limit",
         [] {
             engine::Problem p = Simple();
             p.options.maxIterations = 1;
             Prepare(p);
         },
         7, "component H(+) (3): residual"},
        {"fixed pH with pH by electroneutrality",
         [] {
             ProblemBuilder b;
             b.Problem() = Simple();
             b.Species(3, 500002, "pH", 7.0, 0.0, {{kProtonId, 1.0}});
             // The pH is both fixed and asked of the charge balance, so no equation is left for
             // the fixed entity.
             b.Options().electroneutrality = 1;
             Prepare(b.Problem());
         },
         8, "no equation determines the amount of pH (500002)"},
        {"surface model without its electrostatic component",
         [] {
             engine::Problem p = Simple();
             p.options.surfaceModel = 3;
             p.options.area = 100.0;
             p.options.solids = 1.0;
             p.options.ionicStrengthMode = engine::IonicStrengthMode::kComputed;
             Prepare(p);
         },
         3, "needs the component \"Coul.\" (139)"},
        {"surface model with a zero area",
         [] {
             engine::Problem p = Simple();
             p.options.surfaceModel = 3;
             // The area is left at its default, which the expected log line gives as 0 m2/g.
             p.options.solids = 1.0;
             p.options.ionicStrengthMode = engine::IonicStrengthMode::kComputed;
             Prepare(p);
         },
         3, "the surface area 0 m2/g"},
        {"absurd total",
         [] {
             engine::Problem p = Simple();
             p.components[2].total = 1e30;
             Prepare(p);
         },
         3, "is beyond +-100 mol/L"},
        {"absurd log K",
         [] {
             engine::Problem p = Simple();
             p.species[1].logK = 123456.0;
             Prepare(p);
         },
         3, "beyond +-1000"},
        {"absurd temperature",
         [] {
             engine::Problem p = Simple();
             p.options.temperature = 500.0;
             Prepare(p);
         },
         3, "outside 0 to 100 C"},
        {"missing points file",
         [] {
             engine::Problem p = Simple();
             // No points file is written at all.
             p.multiRun = {1, 1, "ab^cdefg.xxx"};
             p.components[2].variable = 1;
             Prepare(p);
         },
         3, "the points file ab^cdefg.xxx cannot be read"},
        {"empty points file",
         [] {
             engine::Problem p = Simple();
             p.multiRun = {1, 1, "ab^cdefg.xxx"};
             p.components[2].variable = 1;
             Prepare(p);
             // Written after Prepare, so the points file exists but is empty.
             WriteWholeFile("ab^cdefg.xxx", "");
         },
         3, "holds no observation"},
        {"points file with fewer values than variables",
         [] {
             engine::Problem p = Simple();
             p.multiRun = {2, 2, "ab^cdefg.xxx"};
             p.components[1].variable = 1;
             p.components[2].variable = 2;
             Prepare(p);
             WriteWholeFile("ab^cdefg.xxx", "1.000E-03   \n");
         },
         3, "has 1 values on line 1 for 2 variables"},
        {"a points file value beyond double precision",
         [] {
             engine::Problem p = Simple();
             p.multiRun = {1, 1, "ab^cdefg.xxx"};
             p.components[2].variable = 1;
             Prepare(p);
             WriteWholeFile("ab^cdefg.xxx", "1.000E-03   \n\n1.798E+308  \n");
         },
         3,
         "the points file ab^cdefg.xxx holds \"1.798E+308\" on line 3, which is not a finite "
         "number"},
        {"variable number beyond the count",
         [] {
             engine::Problem p = Simple();
             p.multiRun = {1, 1, "ab^cdefg.xxx"};
             // A log K tied to variable 2 when the run declares only one variable.
             p.species[1].logKVariable = 2;
             Prepare(p);
             WriteWholeFile("ab^cdefg.xxx", "1.000E-03   \n");
         },
         3, "is not between 0 and 1"},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        // Each case builds its inputs inside its own scratch folder, then the same checks apply:
        // the status, its line in the run log, and no data object files.
        c.prepare();
        EXPECT_EQ(Call(), c.status);
        std::string log = ReadWholeFile("run.log");
        EXPECT_NE(log.find("Error: status " + std::to_string(c.status)), std::string::npos) << log;
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        EXPECT_FALSE(FileExists("run.TVD"));
        EXPECT_FALSE(FileExists("run.hdr"));
        EXPECT_FALSE(AnyResultFile());
    }
}

TEST(EngineCall, BadExchangeFilesAreStatusThreeWithAFallbackLog) {
    // With no usable base name the engine cannot name a run log, so it writes the fallback log
    // csolver.log instead; a null text means the exchange file is not written.
    const std::pair<const char*, const char*> cases[] = {{"missing", nullptr},
                                                         {"no bar", "run\n"},
                                                         {"empty name", "|\n"},
                                                         {"path in the name", "../run|\n"}};
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        ScratchDirectory dir;
        if (text != nullptr) WriteWholeFile("tvx.1x1", text);
        EXPECT_EQ(Call(), 3);
        EXPECT_NE(ReadWholeFile("csolver.log").find("Error: status 3"), std::string::npos);
    }
    int32_t status = -1;
    // A null exchange file name also gives status 3; a null status pointer must only return.
    csolver_solve(nullptr, &status);
    EXPECT_EQ(status, 3);
    csolver_solve("tvx.1x1", nullptr);
}

TEST(EngineCall, DamagedEngineInputsNeverCrashOrHang) {
    ScratchDirectory dir;
    const std::string valid = WriteEngineInput(GoldenProblem());
    // A fixed seed makes the 300 damaged inputs the same on every run.
    std::mt19937 random(20261215);
    const char alphabet[] = "0123456789 -+.eE\n~|x";
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text = valid;
        // Four kinds of damage: cut the text at a random point, overwrite three random characters,
        // insert 1 to 12 copies of one digit, or erase 1 to 40 characters, where erase stops at
        // the end of the text.
        int damage = static_cast<int>(random() % 4);
        std::size_t at = random() % text.size();
        switch (damage) {
            case 0:
                // When at is 0 the whole input is cut away.
                text.resize(at);
                break;
            case 1:
                for (int k = 0; k < 3; ++k)
                    text[random() % text.size()] = alphabet[random() % (sizeof alphabet - 1)];
                break;
            case 2:
                text.insert(at, std::string(1 + random() % 12, alphabet[random() % 10]));
                break;
            default:
                text.erase(at, 1 + random() % 40);
                break;
        }
        WriteWholeFile("tvx.1x1", "run|\n");
        WriteWholeFile("TVX.0X0", text);
        int32_t status = Call();
        ASSERT_GE(status, 0);
        // Any status between 0 and 8 is accepted; what matters is a return without a crash or a
        // hang.
        ASSERT_LE(status, 8);
        if (status != 0) {
            ++failures;
            EXPECT_FALSE(FileExists("run.TVD"));
            EXPECT_NE(ReadWholeFile("run.log").find("Error: status"), std::string::npos);
        }
        // The outputs of a run that succeeded are removed, so the next round's check that no
        // descriptor was left applies to that round alone.
        std::filesystem::remove("run.TVD");
        std::filesystem::remove("run.hdr");
    }
    // More than a third of the rounds must fail, so the damage really reaches the reader.
    EXPECT_GT(failures, 100);
}

TEST(EngineCall, AnUnwritableRunLogLeavesTheFallbackLogWithTheReason) {
    const std::string tooLong(300, 'a');
    struct Case {
        const char* label;
        std::string base;
        bool logIsAFolder;
        bool badSpeciesId;
        int32_t status;
    };
    const Case cases[] = {
        {"a name of 300 characters", tooLong, false, false, 9},
        {"a folder in the log's place", "run", true, false, 9},
        {"a failed run keeps its status", tooLong, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory dir;
        if (c.logIsAFolder) std::filesystem::create_directory(c.base + ".log");
        engine::Problem problem = GoldenProblem();
        // 600003 is the id of the H(+) total in the result files.
        if (c.badSpeciesId) problem.species[0].id = 600003;
        EXPECT_EQ(RunProblem(problem, c.base), c.status);
        const std::string log = ReadWholeFile("csolver.log");
        EXPECT_NE(log.find("Error: status " + std::to_string(c.status)), std::string::npos) << log;
        // The fallback log names the run log it stands in for and gives the reason in parentheses.
        EXPECT_NE(log.find("the run log " + c.base + ".log cannot be written ("), std::string::npos)
            << log;
        EXPECT_NE(log.find("Equilibrium run: " + c.base), std::string::npos) << log;
        EXPECT_FALSE(AnyResultFile());
        EXPECT_FALSE(FileExists("run.TVD"));
        EXPECT_FALSE(FileExists("run.hdr"));
    }
}

// A titration of points observations of Simple(), its points file written.
engine::Problem SimpleTitration(int points) {
    // The points are k times 1e-6 M Cl for k from 1 to points, the Cl(-) total being variable 1.
    engine::Problem problem = Simple();
    problem.multiRun = {1, 1, "ab^cdefg.xxx"};
    problem.components[2].variable = 1;
    std::string text;
    for (int k = 1; k <= points; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "%-#12.3lE\n", k * 1e-6);
        text += line;
    }
    WriteWholeFile("ab^cdefg.xxx", text);
    return problem;
}

// A file of the data object that cannot be written ends the run with a run log that says why and
// names the file. The disk is a real one made full: a small tmpfs whose free blocks are those the
// files written before that file take (the engine writes the result files in the order of its
// components, then the header, the descriptor and the log). Nothing of the data object is left.
TEST(EngineCall, AFullDiskIsNamedWithTheFileThatCouldNotBeWritten) {
    const std::string full = std::strerror(ENOSPC);
    // The files of the data object in the order the engine writes them, ahead of the run log.
    const std::vector<std::string> written = {"1dex.2", "1dex.3", "1dex.17", "run.hdr", "run.TVD"};
    std::map<std::string, std::uintmax_t> sizes;
    {
        // A reference run in a separate folder measures each file's size on an ordinary disk.
        ScratchDirectory reference;
        Prepare(Simple());
        ASSERT_EQ(Call(), 0);
        for (const std::string& name : written) sizes[name] = std::filesystem::file_size(name);
    }
    struct Case {
        const char* label;
        const char* target;  // the file that meets the full disk, or null
        int points;          // 0: a single run
        int freeBlocks;      // without a target: the blocks left free
        const char* log;
        std::string line;
    };
    const Case cases[] = {
        {"a result file at its end", "1dex.17", 0, 0, "run.log",
         "the result file 1dex.17 cannot be written: " + full},
        {"a result file during a long titration", nullptr, 2000, 16, "run.log",
         "the result file 1dex."},
        {"the header file", "run.hdr", 0, 0, "run.log",
         "the header file run.hdr cannot be written: " + full},
        {"the descriptor file", "run.TVD", 0, 0, "run.log",
         "the descriptor file run.TVD cannot be written: " + full},
        {"the run log", "run.log", 0, 0, "csolver.log",
         "the run log run.log cannot be written (" + full + "); this log takes its place"},
        // Room for no log but the fallback log's error lines.
        {"every log", nullptr, 2000, 1, "csolver.log",
         "the run log run.log cannot be written (" + full + "); this log takes its place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory dir;
        const std::string path = dir.Path();
        const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
            if (!tavrix_test::MountSmallDisk(path, "256k", text) || ::chdir(path.c_str()) != 0)
                return tavrix_test::kChildCannotRun;
            const std::uintmax_t block = tavrix_test::BlockSize(".");
            std::uintmax_t free = static_cast<std::uintmax_t>(c.freeBlocks);
            if (c.target != nullptr) {
                // Free blocks are the blocks of every file written before the target, so the
                // target is the first to meet the full disk: for run.hdr, the blocks of 1dex.2,
                // 1dex.3 and 1dex.17.
                free = 0;
                for (std::size_t k = 0; k < written.size() && written[k] != c.target; ++k)
                    free += tavrix_test::BlocksOf(sizes.at(written[k]), block);
            }
            Prepare(c.points > 0 ? SimpleTitration(c.points) : Simple());
            if (!tavrix_test::LeaveFreeBlocks(".", free)) {
                text = "the disk cannot be filled";
                // Exit codes 100 and 101 set setup failures and leftover files apart from the
                // engine's own statuses.
                return 100;
            }
            const int status = Call();
            // Every file of the data object must be gone after the failed call, whichever one met
            // the full disk.
            for (const std::string& name : written) {
                if (FileExists(name)) {
                    text = name + " was left";
                    return 101;
                }
            }
            text = ReadWholeFile(c.log);
            return status;
        });
        if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
        EXPECT_EQ(answer.exitCode, 9) << answer.text;
        EXPECT_NE(answer.text.find("Error: status 9 - The disk is full"), std::string::npos)
            << answer.text;
        EXPECT_NE(answer.text.find(c.line), std::string::npos) << answer.text;
        EXPECT_NE(answer.text.find("no data object was written"), std::string::npos) << answer.text;
    }
}

// What stands at a name of the engine's in a file's place (a link to a user's file, a dangling
// link, a second name of a user's file, a FIFO, a folder) is never followed, read or written
// through: the run fails, its log names the entry and what it is, and the entry and the user's
// file stay as they were.
TEST(EngineCall, WhatStandsInTheEnginesFilesPlaceIsLeftAloneAndNamed) {
    tavrix_test::ScratchDirectory outside("csolver-outside");
    // The user's file lives in its own folder outside the scratch folder, so anything the run made
    // outside shows up as a second entry there.
    const std::string thesis = outside / "thesis.doc";
    const std::string bytes = "Chapter 1\n\x01\x02 four years of work\n";
    WriteWholeFile(thesis, bytes);
    namespace fs = std::filesystem;
    const struct Name {
        const char* name;
        int status;
        const char* log;
    } names[] = {
        {"run.hdr", 9, "run.log"},     {"run.TVD", 9, "run.log"}, {"1dex.3", 9, "run.log"},
        {"run.log", 9, "csolver.log"}, {"TVX.0X0", 3, "run.log"}, {"ab^cdefg.xxx", 3, "run.log"},
        {"tvx.1x1", 3, "csolver.log"},
    };
    for (const Name& n : names) {
        for (const tavrix_test::PlantedKind& k : tavrix_test::PlantedKinds()) {
            SCOPED_TRACE(std::string(n.name) + " as " + k.words);
            // The scratch folder of a case gone, its entries got every owner's bit back (a
            // second name of the file among them).
            fs::permissions(thesis, fs::perms(0640));
            ScratchDirectory dir;
            const engine::Problem problem = SimpleTitration(5);
            Prepare(problem);
            // Removes any file Prepare wrote under the name, so the planted entry takes its place.
            fs::remove(n.name);
            // The third argument is where a dangling link points; had the run followed it, a
            // second file would appear in the outside folder.
            k.plant(n.name, thesis, outside / "made-by-the-run");
            // symlink_status reads the entry itself, not what a link leads to, so a link still
            // counts as a link afterwards.
            const fs::file_type planted = fs::symlink_status(n.name).type();
            EXPECT_EQ(Call(), n.status);
            const std::string log = ReadWholeFile(n.log);
            EXPECT_NE(log.find(n.name), std::string::npos) << log;
            EXPECT_NE(log.find(std::string("it is ") + k.words + ", left alone"), std::string::npos)
                << log;
            EXPECT_EQ(fs::symlink_status(n.name).type(), planted) << "the entry was not left alone";
            EXPECT_EQ(ReadWholeFile(thesis), bytes);
            EXPECT_EQ(fs::status(thesis).permissions(), fs::perms(0640));
            EXPECT_EQ(
                std::distance(fs::directory_iterator(outside.str()), fs::directory_iterator()), 1)
                << "a file was made outside";
            for (const char* made : {"run.TVD", "run.hdr", "1dex.2", "1dex.3", "1dex.17"}) {
                // The planted name is skipped, as the entry itself is expected to remain.
                if (made != std::string(n.name)) {
                    EXPECT_FALSE(FileExists(made)) << made;
                }
            }
        }
    }
}

// The engine's own number formatting against the C library's, over the conversions the result
// files, the header and the run log use, for values of every magnitude, ties and near-ties.
TEST(ResultFormat, NumbersAreWrittenAsTheCLibraryWritesThem) {
    // Zeros of both signs, halfway ties, near-ties just below a carry, the largest and smallest
    // doubles, and magnitudes that overflow each width.
    std::vector<double> values = {0.0,       -0.0,     0.5,      1.5,      2.5,    0.00005,
                                  0.00015,   -0.00005, 1.23445,  9.99995,  99.995, -99.995,
                                  99999.5,   9999.0,   9998.0,   1e15,     1e22,   1e23,
                                  123456789, 5e-324,   2.2e-308, 1e-300,   1e300,  9.99995e-5,
                                  -99.999,   300.0,    -300.0,   1.0 / 3.0};
    values.push_back(std::numeric_limits<double>::max());
    values.push_back(-std::numeric_limits<double>::max());
    std::mt19937_64 random(16);
    for (int k = 0; k < 40000; ++k) {
        // Magnitudes spread over 10^-320 to 10^320, subnormals included; values that overflow to
        // infinity are dropped.
        double magnitude =
            std::pow(10.0, -320.0 + 640.0 * static_cast<double>(random() % 100000) / 100000.0);
        double v = magnitude * (1.0 + static_cast<double>(random() % 1000000) / 1000000.0);
        if (std::isfinite(v)) values.push_back(random() % 2 ? v : -v);
        // Short decimals, where the ties of the rounding lie.
        double t = static_cast<double>(static_cast<long long>(random() % 20000000) - 10000000) /
                   std::pow(10.0, static_cast<double>(random() % 9));
        values.push_back(t);
    }
    auto printed = [](const char* format, auto... args) {
        char text[512];
        std::snprintf(text, sizeof text, format, args...);
        return std::string(text);
    };
    // Reference for the fitted form: drops decimals until the text fits the width, else writes
    // 9999. For 99999.5 at width 8 with 3 decimals, "99999.500" is 9 characters, so 2 decimals
    // give "99999.50"; 1e15 at width 7 never fits and becomes "   9999".
    auto fitted = [&](double v, int width, int decimals) {
        for (int d = decimals; d >= 0; --d) {
            std::string text = printed("%*.*f", width, d, v);
            if (static_cast<int>(text.size()) <= width) return text;
        }
        return printed("%*.*f", width, 0, 9999.0);
    };
    int checked = 0;
    for (double v : values) {
        SCOPED_TRACE(printed("%.17g", v));
        for (auto [width, decimals] : {std::pair{11, 4}, {8, 3}, {8, 2}, {7, 2}, {9, 3}}) {
            std::string text;
            engine::AppendFitted(text, v, width, decimals, 9999.0);
            ASSERT_EQ(text, fitted(v, width, decimals)) << width << "." << decimals;
            char field[64];
            // The buffer form returns a pointer past its last character; it must match the string
            // form character for character.
            char* end = engine::PutFitted(field, v, width, decimals, 9999.0);
            ASSERT_EQ(std::string(field, end), fitted(v, width, decimals));
        }
        for (int decimals : {1, 2, 4}) {
            // Fixed is checked only below 1e30 in magnitude.
            if (std::fabs(v) < 1e30) {
                ASSERT_EQ(engine::Fixed(v, decimals), printed("%.*f", decimals, v));
            }
        }
        for (int decimals : {2, 3, 4}) {
            ASSERT_EQ(engine::Scientific(v, decimals), printed("%.*E", decimals, v));
        }
        char field[64];
        char* end = engine::PutScientific(field, v, 12, 4);
        ASSERT_EQ(std::string(field, end), printed("%12.4E", v));
        std::string general;
        engine::AppendGeneral(general, v, 4);
        ASSERT_EQ(general, printed("%.4G", v));
        ++checked;
    }
    // printf widens a field rather than cutting it, so 123456789012 at width 1 keeps every digit,
    // and PutInteger must match that.
    for (long long n : {0LL, 7LL, 9999LL, 10000LL, 99999999LL, 900003LL, 123456789012LL, -42LL}) {
        for (int width : {1, 3, 4, 5, 7, 8}) {
            char field[64];
            char* end = engine::PutInteger(field, n, width);
            ASSERT_EQ(std::string(field, end), printed("%*lld", width, n));
        }
    }
    // Every value must have reached the end of the checks, one pass each.
    EXPECT_EQ(checked, static_cast<int>(values.size()));
}

// A value that is not finite never reaches a result file as "inf" or "nan".
TEST(ResultFormat, ValuesThatAreNotFiniteAreWrittenAsTheMissingValue) {
    for (double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        std::string text;
        engine::AppendFitted(text, v, 11, 4, 9999.0);
        // Right-aligned in 11 columns: seven blanks, then 9999.
        EXPECT_EQ(text, "       9999");
    }
}

}  // namespace
}  // namespace enginetest
