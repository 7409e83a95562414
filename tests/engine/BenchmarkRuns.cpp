#include "tests/engine/BenchmarkRuns.h"

#include <cstdio>
#include <string>

#include "engine/csolver.h"
#include "tests/engine/BenchmarkProblem.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;

constexpr int kMg = 35;
constexpr int kK = 32;
constexpr int kCO3 = 23;
constexpr int kSO4 = 48;

struct Metal {
    int id;
    const char* name;
    int charge;
    double total;
    double strength;       // log K of its 1:1 complexes per unit of ligand affinity
    double hydrolysis[4];  // log K of M(OH)n, n = 1 to 4 (0: none)
};

struct Ligand {
    int id;
    const char* name;
    int charge;
    double total;
    double affinity;        // scales the metals' strengths (the charge of an anion)
    double protonation[3];  // cumulative log K of HL, H2L, H3L (0: none)
};

const Metal kLimitMetals[] = {
    {44, "Na(+)", 1, 5e-3, 0.4, {-14.2, 0, 0, 0}},
    {32, "K(+)", 1, 1e-3, 0.3, {-14.5, 0, 0, 0}},
    {14, "Ca(2+)", 2, 2e-3, 1.1, {-12.7, -25.0, 0, 0}},
    {35, "Mg(2+)", 2, 1e-3, 1.0, {-11.4, -23.0, 0, 0}},
    {8, "Al(3+)", 3, 1e-5, 1.6, {-5.0, -10.1, -16.8, -22.7}},
    {33, "Fe(3+)", 3, 1e-6, 2.2, {-2.2, -5.7, -13.6, -21.6}},
    {36, "Mn(2+)", 2, 1e-5, 1.2, {-10.6, -22.2, 0, 0}},
    {69, "Zn(2+)", 2, 1e-6, 1.5, {-9.0, -16.9, -28.4, -41.2}},
    {25, "Cu(2+)", 2, 1e-6, 1.8, {-8.0, -13.7, -26.9, -39.6}},
    {58, "Sr(2+)", 2, 1e-5, 0.9, {-13.3, 0, 0, 0}},
    {11, "Ba(2+)", 2, 1e-6, 0.8, {-13.4, 0, 0, 0}},
};

const Ligand kLimitLigands[] = {
    {23, "CO3", -2, 3e-3, 2.0, {10.33, 16.68, 0}},
    {48, "SO4(2-)", -2, 1e-3, 2.0, {1.99, 0, 0}},
    {17, "Cl(-)", -1, 6e-3, 1.0, {0, 0, 0}},
    {54, "PO4(3-)", -3, 1e-5, 3.0, {12.35, 19.55, 21.70}},
    {26, "F(-)", -1, 5e-5, 1.0, {3.17, 0, 0}},
    {13, "Br(-)", -1, 1e-5, 0.5, {0, 0, 0}},
    {43, "NO3(-)", -1, 1e-4, 0.3, {0, 0, 0}},
    {98, "Acetate(-)", -1, 1e-5, 1.0, {4.76, 0, 0}},
    {99, "Tartrate(2-)", -2, 1e-6, 2.0, {4.37, 7.41, 0}},
    {86, "Citrate(3-)", -3, 1e-6, 3.0, {6.40, 11.16, 14.29}},
    {95, "Formate(-)", -1, 1e-5, 0.8, {3.75, 0, 0}},
    {100, "Glycine(-)", -1, 1e-6, 1.5, {9.78, 12.13, 0}},
};

std::string Name(const std::string& text) {
    return text.substr(0, 20);
}

engine::Problem BuildLimits() {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0).Component(kProtonId, "H(+)", 1, 1e-3);
    for (const Metal& m : kLimitMetals) b.Component(m.id, m.name, m.charge, m.total);
    for (const Ligand& l : kLimitLigands) b.Component(l.id, l.name, l.charge, l.total);
    AddWater(b);
    unsigned id = 10000;
    for (const Ligand& l : kLimitLigands) {
        for (int h = 1; h <= 3; ++h) {
            if (l.protonation[h - 1] == 0.0) continue;
            b.Species(2, id++, Name(std::to_string(h) + "H" + l.name), l.protonation[h - 1], -10.0,
                      {{kProtonId, double(h)}, {l.id, 1.0}});
        }
    }
    for (const Metal& m : kLimitMetals) {
        for (int n = 1; n <= 4; ++n) {
            if (m.hydrolysis[n - 1] == 0.0) continue;
            b.Species(2, id++, Name(std::string(m.name) + "OH" + std::to_string(n)),
                      m.hydrolysis[n - 1], 40.0,
                      {{m.id, 1.0}, {kWaterId, double(n)}, {kProtonId, -double(n)}});
        }
    }
    unsigned solid = 180000;
    for (const Metal& m : kLimitMetals) {
        for (const Ligand& l : {kLimitLigands[0], kLimitLigands[1]}) {
            b.Species(5, solid++, Name(std::string(m.name) + l.name + "(s)"),
                      2.0 * m.strength * l.affinity + 3.0, -10.0, {{m.id, 1.0}, {l.id, 1.0}});
        }
        b.Species(5, solid++, Name(std::string(m.name) + "(OH)(s)"), -m.charge * 3.0 - 2.0, 60.0,
                  {{m.id, 1.0}, {kWaterId, double(m.charge)}, {kProtonId, -double(m.charge)}});
    }
    // The complexes fill the species up to the limit, the weaker kinds last.
    for (int kind = 0; kind < 4; ++kind) {
        for (const Metal& m : kLimitMetals) {
            for (const Ligand& l : kLimitLigands) {
                if (b.Problem().species.size() >= static_cast<std::size_t>(engine::kMaxSpecies))
                    break;
                const double k = m.strength * l.affinity;
                const std::string ml = std::string(m.name) + l.name;
                if (kind == 0) {
                    b.Species(2, id++, Name(ml), k, 5.0, {{m.id, 1.0}, {l.id, 1.0}});
                } else if (kind == 1 && l.protonation[0] != 0.0) {
                    b.Species(2, id++, Name(std::string(m.name) + "H" + l.name),
                              k + 0.8 * l.protonation[0] + 0.5, 5.0,
                              {{m.id, 1.0}, {kProtonId, 1.0}, {l.id, 1.0}});
                } else if (kind == 2) {
                    b.Species(2, id++, Name(ml + "2"), 1.6 * k, 8.0, {{m.id, 1.0}, {l.id, 2.0}});
                } else if (kind == 3) {
                    b.Species(2, id++, Name(std::string(m.name) + "OH" + l.name),
                              k + m.hydrolysis[0] + 1.0, 8.0,
                              {{m.id, 1.0}, {kWaterId, 1.0}, {kProtonId, -1.0}, {l.id, 1.0}});
                }
            }
        }
    }
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    return b.Problem();
}

}  // namespace

engine::Problem NaturalWaterProblem() {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(kCa, "Ca(2+)", 2, 2e-3)
        .Component(kMg, "Mg(2+)", 2, 1e-3)
        .Component(kNa, "Na(+)", 1, 2e-3)
        .Component(kK, "K(+)", 1, 1e-4)
        .Component(kCO3, "CO3", -2, 4e-3)
        .Component(kSO4, "SO4(2-)", -2, 1e-3)
        .Component(kCl, "Cl(-)", -1, 2e-3);
    AddWater(b);
    AddCarbonate(b);
    b.Species(2, 7320, "HSO4", 1.99, 16.11, {{kProtonId, 1.0}, {kSO4, 1.0}});
    AddCalciumCarbonate(b, 5);
    b.Species(2, 15016, "CaSO4", 2.3, 6.9, {{kCa, 1.0}, {kSO4, 1.0}});
    b.Species(2, 46033, "MgOH", -11.44, 67.81, {{kMg, 1.0}, {kWaterId, 1.0}, {kProtonId, -1.0}});
    b.Species(2, 46014, "MgHCO3", 11.35, -10.6, {{kMg, 1.0}, {kProtonId, 1.0}, {kCO3, 1.0}});
    b.Species(2, 46015, "MgCO3", 2.98, 11.35, {{kMg, 1.0}, {kCO3, 1.0}});
    b.Species(2, 46016, "MgSO4", 2.37, 19.0, {{kMg, 1.0}, {kSO4, 1.0}});
    AddSodiumCarbonate(b);
    b.Species(2, 50016, "NaSO4", 0.7, 4.68, {{kNa, 1.0}, {kSO4, 1.0}});
    b.Species(2, 41016, "KSO4", 0.85, 9.4, {{kK, 1.0}, {kSO4, 1.0}});
    b.Species(5, 180003, "MAGNESITE", 7.46, 25.8, {{kMg, 1.0}, {kCO3, 1.0}});
    b.Species(5, 180004, "DOLOMITE", 17.09, 39.5, {{kCa, 1.0}, {kMg, 1.0}, {kCO3, 2.0}});
    b.Species(5, 180005, "GYPSUM", 4.58, 1.1, {{kCa, 1.0}, {kSO4, 1.0}, {kWaterId, 2.0}});
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    return b.Problem();
}

engine::Problem LimitsProblem() {
    static const engine::Problem problem = BuildLimits();
    return problem;
}

const std::vector<BenchmarkRun>& BenchmarkRuns() {
    static const std::vector<BenchmarkRun> runs = {
        {"water", &NaturalWaterProblem, 0.0, 1e-2},
        {"benchmark", &BenchmarkProblem, -4e-3, 4e-3},
        {"limits", &LimitsProblem, -4e-3, 4e-3},
    };
    return runs;
}

const BenchmarkRun* FindBenchmarkRun(const std::string& name) {
    for (const BenchmarkRun& run : BenchmarkRuns()) {
        if (name == run.name) return &run;
    }
    return nullptr;
}

double TitrationTotal(const BenchmarkRun& run, int k, int points) {
    return points <= 1 ? run.from : run.from + (run.to - run.from) * k / (points - 1);
}

void WriteBenchmarkRun(const BenchmarkRun& run, int points) {
    engine::Problem problem = run.problem();
    problem.components[1].total = run.from;
    if (points > 1) {
        const std::string pointsFile = "ab^cdefg.xxx";
        problem.components[1].variable = 1;
        problem.multiRun = {1, 1, pointsFile};
        std::string text;
        for (int k = 0; k < points; ++k) {
            char line[32];
            std::snprintf(line, sizeof line, "%-#12.3lE\n", TitrationTotal(run, k, points));
            text += line;
        }
        WriteWholeFile(pointsFile, text);
    }
    WriteWholeFile(engine::kEngineInputName, WriteEngineInput(problem));
    WriteWholeFile(engine::kExchangeFileName, "bench|\n");
}

}  // namespace enginetest
