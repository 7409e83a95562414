#include "tests/engine/BenchmarkProblem.h"

#include <string>

#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;

struct Metal {
    int id;
    const char* name;
    int charge;
    double total;
    double strength;       // log K of its 1:1 complexes per unit of ligand charge
    double hydrolysis[4];  // log K of M(OH)n, n = 1 to 4
};

struct Ligand {
    int id;
    const char* name;
    int charge;
    double total;
    double protonation[3];  // cumulative log K of HL, H2L, H3L (0: none)
};

const Metal kMetals[] = {
    {51, "Na(+)", 1, 5e-3, 0.4, {-14.2, 0, 0, 0}},
    {60, "K(+)", 1, 1e-3, 0.3, {-14.5, 0, 0, 0}},
    {16, "Ca(2+)", 2, 2e-3, 1.1, {-12.7, -25.0, 0, 0}},
    {40, "Mg(2+)", 2, 1e-3, 1.0, {-11.4, -23.0, 0, 0}},
    {8, "Al(3+)", 3, 1e-5, 1.6, {-5.0, -10.1, -16.8, -22.7}},
    {33, "Fe(3+)", 3, 1e-6, 2.2, {-2.2, -5.7, -13.6, -21.6}},
};

const Ligand kLigands[] = {
    {23, "CO3", -2, 3e-3, {10.33, 16.68, 0}},
    {70, "SO4", -2, 1e-3, {1.99, 0, 0}},
    {18, "Cl(-)", -1, 6e-3, {0, 0, 0}},
    {54, "PO4", -3, 1e-5, {12.35, 19.55, 21.70}},
};

}  // namespace

engine::Problem BenchmarkProblem() {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0).Component(kProtonId, "H(+)", 1, 1e-3);
    for (const Metal& m : kMetals) b.Component(m.id, m.name, m.charge, m.total);
    for (const Ligand& l : kLigands) b.Component(l.id, l.name, l.charge, l.total);
    AddWater(b);
    unsigned id = 10000;
    auto name = [](const std::string& text) { return text.substr(0, 20); };
    for (const Ligand& l : kLigands) {
        for (int h = 1; h <= 3; ++h) {
            if (l.protonation[h - 1] == 0.0) continue;
            b.Species(2, id++, name(std::to_string(h) + "H" + l.name), l.protonation[h - 1], -10.0,
                      {{kProtonId, double(h)}, {l.id, 1.0}});
        }
    }
    for (const Metal& m : kMetals) {
        for (int n = 1; n <= 4; ++n) {
            if (m.hydrolysis[n - 1] == 0.0) continue;
            b.Species(2, id++, name(std::string(m.name) + "OH" + std::to_string(n)),
                      m.hydrolysis[n - 1], 40.0,
                      {{m.id, 1.0}, {kWaterId, double(n)}, {kProtonId, -double(n)}});
        }
    }
    for (const Metal& m : kMetals) {
        for (const Ligand& l : kLigands) {
            double k = m.strength * -l.charge;
            b.Species(2, id++, name(std::string(m.name) + l.name), k, 5.0,
                      {{m.id, 1.0}, {l.id, 1.0}});
            b.Species(2, id++, name(std::string(m.name) + "H" + l.name),
                      k + 0.8 * l.protonation[0] + 0.5, 5.0,
                      {{m.id, 1.0}, {kProtonId, 1.0}, {l.id, 1.0}});
            b.Species(2, id++, name(std::string(m.name) + l.name + "2"), 1.6 * k, 8.0,
                      {{m.id, 1.0}, {l.id, 2.0}});
            b.Species(2, id++, name(std::string(m.name) + "OH" + l.name), k + m.hydrolysis[0] + 1.0,
                      8.0, {{m.id, 1.0}, {kWaterId, 1.0}, {kProtonId, -1.0}, {l.id, 1.0}});
        }
        b.Species(2, id++, name(std::string(m.name) + "2(OH)2"), 2 * m.hydrolysis[0] + 2.0, 30.0,
                  {{m.id, 2.0}, {kWaterId, 2.0}, {kProtonId, -2.0}});
    }
    unsigned solid = 180000;
    for (const Metal& m : kMetals) {
        for (const Ligand& l : {kLigands[0], kLigands[1]}) {
            b.Species(5, solid++, name(std::string(m.name) + l.name + "(s)"),
                      2.0 * m.strength * -l.charge + 3.0, -10.0, {{m.id, 1.0}, {l.id, 1.0}});
        }
        b.Species(5, solid++, name(std::string(m.name) + "(OH)(s)"), -m.charge * 3.0 - 2.0, 60.0,
                  {{m.id, 1.0}, {kWaterId, double(m.charge)}, {kProtonId, -double(m.charge)}});
    }
    while (b.Problem().species.size() > 150) b.Problem().species.pop_back();
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    return b.Problem();
}

}  // namespace enginetest
