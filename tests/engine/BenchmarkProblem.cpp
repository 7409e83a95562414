/*
 * Builds synthetic engine problems from two tables of metals and ligands, whose constants generate
 * protonated ligands, hydrolysed metals, metal-ligand complexes and solids through ProblemBuilder.
 * WaterBase lays down the components and simple species, then AddComplex and AddSolids add the
 * rest. The complex id counter is passed by reference so ids run on across calls, while solids
 * take their own ids from 180000. BenchmarkProblem adds every complex and then trims the list to
 * 150 species; LimitsProblem adds solids first, then complexes only while under the engine's
 * species limit.
 */
#include "tests/engine/BenchmarkProblem.h"

#include <string>
#include <vector>

#include "engine/csolver.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;

// One metal ion; strength times a ligand's affinity is the base log K of their complexes and
// solids, and a zero hydrolysis entry adds no species for that n.
struct Metal {
    int id;
    const char* name;
    int charge;
    double total;
    double strength;       // log K of its 1:1 complexes per unit of ligand affinity
    double hydrolysis[4];  // log K of M(OH)n, n = 1 to 4 (0: none)
};

// One ligand; a zero protonation entry adds no protonated species, and in LimitsProblem a zero
// first entry also drops its MHL complex.
struct Ligand {
    int id;
    const char* name;
    int charge;
    double total;
    double affinity;        // scales the metals' strengths (the charge of an anion)
    double protonation[3];  // cumulative log K of HL, H2L, H3L (0: none)
};

const std::vector<Metal> kMetals = {
    {51, "Na(+)", 1, 5e-3, 0.4, {-14.2, 0, 0, 0}},
    {60, "K(+)", 1, 1e-3, 0.3, {-14.5, 0, 0, 0}},
    {16, "Ca(2+)", 2, 2e-3, 1.1, {-12.7, -25.0, 0, 0}},
    {40, "Mg(2+)", 2, 1e-3, 1.0, {-11.4, -23.0, 0, 0}},
    {8, "Al(3+)", 3, 1e-5, 1.6, {-5.0, -10.1, -16.8, -22.7}},
    {33, "Fe(3+)", 3, 1e-6, 2.2, {-2.2, -5.7, -13.6, -21.6}},
};

const std::vector<Ligand> kLigands = {
    {23, "CO3", -2, 3e-3, 2.0, {10.33, 16.68, 0}},
    {70, "SO4", -2, 1e-3, 2.0, {1.99, 0, 0}},
    {18, "Cl(-)", -1, 6e-3, 1.0, {0, 0, 0}},
    {54, "PO4", -3, 1e-5, 3.0, {12.35, 19.55, 21.70}},
};

const std::vector<Metal> kLimitMetals = {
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

const std::vector<Ligand> kLimitLigands = {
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

// Keeps at most the first 20 characters of a generated name; shorter names pass unchanged.
std::string Name(const std::string& text) {
    return text.substr(0, 20);
}

// The components (water, H(+), the metals, the ligands), the water species, the protonated
// ligands and the hydrolysed metals; id counts the species ids on.
ProblemBuilder WaterBase(const std::vector<Metal>& metals, const std::vector<Ligand>& ligands,
                         unsigned& id) {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0).Component(kProtonId, "H(+)", 1, 1e-3);
    for (const Metal& m : metals) b.Component(m.id, m.name, m.charge, m.total);
    for (const Ligand& l : ligands) b.Component(l.id, l.name, l.charge, l.total);
    AddWater(b);
    for (const Ligand& l : ligands) {
        for (int h = 1; h <= 3; ++h) {
            // Only zero entries are skipped, so CO3 with {10.33, 16.68, 0} gets 1HCO3 at 10.33 and
            // 2HCO3 at 16.68, and Cl(-) gets none.
            if (l.protonation[h - 1] == 0.0) continue;
            b.Species(2, id++, Name(std::to_string(h) + "H" + l.name), l.protonation[h - 1], -10.0,
                      {{kProtonId, double(h)}, {l.id, 1.0}});
        }
    }
    for (const Metal& m : metals) {
        for (int n = 1; n <= 4; ++n) {
            if (m.hydrolysis[n - 1] == 0.0) continue;
            // Step n is M + n H2O - n H(+); Fe(3+) gets Fe(3+)OH1 to Fe(3+)OH4 at -2.2, -5.7,
            // -13.6 and -21.6.
            b.Species(2, id++, Name(std::string(m.name) + "OH" + std::to_string(n)),
                      m.hydrolysis[n - 1], 40.0,
                      {{m.id, 1.0}, {kWaterId, double(n)}, {kProtonId, -double(n)}});
        }
    }
    return b;
}

// Each metal's dissolved solids with the first two ligands and its hydroxide.
void AddSolids(ProblemBuilder& b, const std::vector<Metal>& metals,
               const std::vector<Ligand>& ligands) {
    // Solid ids use their own counter; each metal takes three, so kMetals fills 180000 to 180017.
    unsigned solid = 180000;
    for (const Metal& m : metals) {
        // Only ligands[0] and ligands[1] form solids, so the ligand list needs at least two
        // entries; Ca(2+) with CO3 gives log K 2 * 1.1 * 2.0 + 3 = 7.4.
        for (const Ligand& l : {ligands[0], ligands[1]}) {
            b.Species(5, solid++, Name(std::string(m.name) + l.name + "(s)"),
                      2.0 * m.strength * l.affinity + 3.0, -10.0, {{m.id, 1.0}, {l.id, 1.0}});
        }
        // The hydroxide takes as many waters and released protons as the metal's charge; for
        // Ca(2+) log K is -2 * 3 - 2 = -8.
        b.Species(5, solid++, Name(std::string(m.name) + "(OH)(s)"), -m.charge * 3.0 - 2.0, 60.0,
                  {{m.id, 1.0}, {kWaterId, double(m.charge)}, {kProtonId, -double(m.charge)}});
    }
}

// One complex of a metal and a ligand: kind 0 ML, 1 MHL, 2 ML2, 3 M(OH)L.
void AddComplex(ProblemBuilder& b, const Metal& m, const Ligand& l, int kind, unsigned& id) {
    // With Ca(2+) and CO3, k = 2.2, giving log K 2.2 for ML, 2.2 + 0.8 * 10.33 + 0.5 = 10.964 for
    // MHL, 3.52 for ML2 and 2.2 - 12.7 + 1 = -9.5 for M(OH)L.
    const double k = m.strength * l.affinity;
    const std::string ml = std::string(m.name) + l.name;
    switch (kind) {
        case 0:
            b.Species(2, id++, Name(ml), k, 5.0, {{m.id, 1.0}, {l.id, 1.0}});
            break;
        case 1:
            b.Species(2, id++, Name(std::string(m.name) + "H" + l.name),
                      k + 0.8 * l.protonation[0] + 0.5, 5.0,
                      {{m.id, 1.0}, {kProtonId, 1.0}, {l.id, 1.0}});
            break;
        case 2:
            b.Species(2, id++, Name(ml + "2"), 1.6 * k, 8.0, {{m.id, 1.0}, {l.id, 2.0}});
            break;
        default:
            b.Species(2, id++, Name(std::string(m.name) + "OH" + l.name), k + m.hydrolysis[0] + 1.0,
                      8.0, {{m.id, 1.0}, {kWaterId, 1.0}, {kProtonId, -1.0}, {l.id, 1.0}});
            break;
    }
}

}  // namespace

engine::Problem BenchmarkProblem() {
    unsigned id = 10000;
    ProblemBuilder b = WaterBase(kMetals, kLigands, id);
    for (const Metal& m : kMetals) {
        for (const Ligand& l : kLigands) {
            // All four kinds for every pair, including MHL for ligands without protonation, where
            // its log K is k + 0.5.
            for (int kind = 0; kind < 4; ++kind) AddComplex(b, m, l, kind, id);
        }
        // The dimer's log K is twice the first hydrolysis constant plus 2, e.g. -23.4 for Ca(2+).
        b.Species(2, id++, Name(std::string(m.name) + "2(OH)2"), 2 * m.hydrolysis[0] + 2.0, 30.0,
                  {{m.id, 2.0}, {kWaterId, 2.0}, {kProtonId, -2.0}});
    }
    // The solids come last, so the trim that follows pops them before any complex, taking species
    // off the end until at most 150 remain.
    AddSolids(b, kMetals, kLigands);
    while (b.Problem().species.size() > 150) b.Problem().species.pop_back();
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    return b.Problem();
}

engine::Problem LimitsProblem() {
    unsigned id = 10000;
    ProblemBuilder b = WaterBase(kLimitMetals, kLimitLigands, id);
    // Solids go in before the complexes so the limit check below can never leave them out.
    AddSolids(b, kLimitMetals, kLimitLigands);
    // The complexes fill the species up to the limit, the weaker kinds last; a ligand without a
    // proton has no MHL.
    for (int kind = 0; kind < 4; ++kind) {
        for (const Metal& m : kLimitMetals) {
            for (const Ligand& l : kLimitLigands) {
                // Once the list reaches kMaxSpecies the break ends only the ligand loop, but every
                // later pass breaks at its first check, so nothing more is added.
                if (b.Problem().species.size() >= static_cast<std::size_t>(engine::kMaxSpecies))
                    break;
                // Cl(-), Br(-) and NO3(-) have no first protonation constant and so get no MHL.
                if (kind == 1 && l.protonation[0] == 0.0) continue;
                AddComplex(b, m, l, kind, id);
            }
        }
    }
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    return b.Problem();
}

}  // namespace enginetest
