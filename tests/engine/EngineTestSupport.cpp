/*
 * Builds engine::Problem values for tests and turns them into the engine's fixed-column input
 * text. ProblemBuilder takes components first and species after, since each species coefficient
 * names a component id that is looked up in the components already added. WriteEngineInput writes
 * a header, the run options, one line per component, and then the species grouped by type, with a
 * blank line after each group. The Add* helpers add fixed sets of species, so the components they
 * name must already be in the builder. ScratchDirectory makes the working directory a temporary
 * one for as long as it lives.
 */
#include "tests/engine/EngineTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace enginetest {

ProblemBuilder& ProblemBuilder::Component(int id, const std::string& name, int charge,
                                          double total) {
    engine::Component c;
    c.id = id;
    c.name = name;
    c.charge = charge;
    c.total = total;
    // For the proton the starting log guess is -7. For any other component it is log10 of 1% of
    // |total|, with a zero total treated as 1e-18; for example, a total of 0.001 gives log10(1e-5)
    // = -5.
    c.guess = id == engine::kProtonId
                  ? -7.0
                  : std::log10(std::fabs(0.01 * (total == 0.0 ? 1e-18 : total)));
    if (id == engine::kCoulombicId) {
        // The Coulombic term's total is only a start: the writer gives it 0.01 and -3 when it is 0.
        if (total > 1e-15) {
            c.guess = std::log10(std::fabs(total));
        } else {
            c.total = 0.01;
            c.guess = -3.0;
        }
    }
    problem_.components.push_back(c);
    return *this;
}

ProblemBuilder& ProblemBuilder::Species(
    int type, unsigned id, const std::string& name, double logK, double deltaH,
    std::initializer_list<std::pair<int, double>> coefficients) {
    engine::Species s;
    s.id = id;
    s.name = name;
    // Pads or cuts the name to 20 characters, the width of the writer's species name field.
    s.name.resize(20, ' ');
    s.type = static_cast<engine::SpeciesType>(type);
    s.logK = logK;
    s.deltaH = deltaH;
    // Each component id maps to the last index that has that id. An id that was never added
    // throws, so Species calls must come after the Component calls they depend on.
    for (const auto& [componentId, value] : coefficients) {
        int index = -1;
        for (std::size_t c = 0; c < problem_.components.size(); ++c) {
            if (problem_.components[c].id == componentId) index = static_cast<int>(c);
        }
        if (index < 0) throw std::logic_error("species names a component that was not added");
        // Stores the component's index rather than its id; WriteEngineInput maps it back through
        // p.components[index].id.
        s.coefficients.push_back({index, value});
    }
    problem_.species.push_back(s);
    return *this;
}

std::string WriteEngineInput(const engine::Problem& p) {
    std::string out;
    char buf[512];
    auto put = [&](const char* text) { out += text; };
    std::snprintf(buf, sizeof buf, "%d\n", 3);
    put(buf);
    std::snprintf(buf, sizeof buf, "%2d%2d", p.multiRun.kind, p.multiRun.variableCount);
    put(buf);
    std::snprintf(buf, sizeof buf, " %-20s", p.multiRun.pointsFile.c_str());
    put(buf);
    // Three slots are always written as zeros.
    for (int r = 0; r < 3; ++r) {
        std::snprintf(buf, sizeof buf, " %9.3lg %9.3lg %5d", 0.0, 0.0, 0);
        put(buf);
    }
    put("\n");
    const engine::RunOptions& o = p.options;
    std::snprintf(buf, sizeof buf, "%1d%#5.3lg%2d%2d% 1d%7.1lf% 1d", o.temperatureVariable,
                  o.temperature, o.temperatureCorrections, o.surfaceModel, o.areaVariable, o.area,
                  o.solidsVariable);
    put(buf);
    // Three decimals below 1000 and two above keep the field seven columns wide, e.g. 999.999 and
    // 1000.00.
    std::snprintf(buf, sizeof buf, o.solids < 1000.0 ? "%7.3lf" : "%7.2lf", o.solids);
    put(buf);
    std::snprintf(buf, sizeof buf, "% 1d%9.2lE% 1d%9.2lE%2d", 0, o.c1, 0, o.c2,
                  static_cast<int>(o.ionicStrengthMode));
    put(buf);
    std::snprintf(buf, sizeof buf, "%18s%-#6.0lE%4s%5.2lf%3s%4d%16s%-#6.0lE %-#8.2lE %2d\n", "",
                  o.massBalanceEpsilon, "", o.reportThreshold, "", o.maxIterations, "",
                  o.ionicStrengthEpsilon, o.fixedIonicStrength, o.electroneutrality);
    put(buf);
    for (const engine::Component& c : p.components) {
        std::snprintf(buf, sizeof buf, "%7d%6.2lf %2d%10.3lE %-12s%2d%9.2lf%9.2lf\n", c.id, c.guess,
                      c.variable, c.total == 0.0 ? 1e-18 : c.total, c.name.c_str(), c.charge,
                      c.value4, c.value5);
        put(buf);
    }
    put("\n");
    // Types are written in order from 2 to 6, and a type with no species writes neither its header
    // nor its blank line.
    for (int type = 2; type <= 6; ++type) {
        bool any = false;
        for (const engine::Species& s : p.species) any = any || static_cast<int>(s.type) == type;
        if (!any) continue;
        std::snprintf(buf, sizeof buf, "%7d\n", type);
        put(buf);
        for (const engine::Species& s : p.species) {
            if (static_cast<int>(s.type) != type) continue;
            std::string name = s.name;
            // A leading blank becomes '~', so the name field never starts with a space.
            if (!name.empty() && name[0] == ' ') name[0] = '~';
            std::snprintf(buf, sizeof buf, "%7lu %-20s%2d%9.3lf", static_cast<unsigned long>(s.id),
                          name.c_str(), s.logKVariable, s.logK);
            put(buf);
            // Exactly six slots of 4+6 columns are written; unused slots get id 0 and 0.00, and
            // any coefficient past the sixth is not written.
            for (int k = 0; k < 6; ++k) {
                if (static_cast<std::size_t>(k) < s.coefficients.size()) {
                    const engine::Coefficient& a = s.coefficients[static_cast<std::size_t>(k)];
                    std::snprintf(buf, sizeof buf, "%4d%6.2lf",
                                  p.components[static_cast<std::size_t>(a.component)].id, a.value);
                } else {
                    std::snprintf(buf, sizeof buf, "%4d%6.2lf", 0, 0.0);
                }
                put(buf);
            }
            std::snprintf(buf, sizeof buf, "% 2d%9.3lf% 1d\n", s.deltaHVariable, s.deltaH, s.state);
            put(buf);
        }
        put("\n");
    }
    // Two more blank lines end the input.
    put("\n\n");
    return out;
}

// These helpers need the components they name to be added first, or Species throws: water and
// proton here, component 23 in the carbonate sets, and kNa or kCa where used.
void AddWater(ProblemBuilder& b) {
    b.Species(3, 500001, "H2O", 0.0, 0.0, {{engine::kWaterId, 1.0}});
    b.Species(2, 3800, "OH", -13.997, 55.81, {{engine::kWaterId, 1.0}, {engine::kProtonId, -1.0}});
}

void AddCarbonate(ProblemBuilder& b) {
    b.Species(2, 31800, "HCO3", 10.329, -14.6, {{engine::kProtonId, 1.0}, {23, 1.0}});
    b.Species(2, 31801, "H2CO3", 16.681, -23.76, {{engine::kProtonId, 2.0}, {23, 1.0}});
}

void AddSodiumCarbonate(ProblemBuilder& b) {
    b.Species(2, 50140, "NaCO3", 1.27, -20.35, {{kNa, 1.0}, {23, 1.0}});
    b.Species(2, 50141, "NaHCO3", 10.079, -28.3301,
              {{kNa, 1.0}, {engine::kProtonId, 1.0}, {23, 1.0}});
}

void AddCalciumCarbonate(ProblemBuilder& b, int solidType) {
    b.Species(2, 15033, "CaOH", -12.697, 64.11,
              {{kCa, 1.0}, {engine::kWaterId, 1.0}, {engine::kProtonId, -1.0}});
    b.Species(2, 15014, "CaHCO3", 11.599, 5.4, {{kCa, 1.0}, {engine::kProtonId, 1.0}, {23, 1.0}});
    b.Species(2, 15015, "CaCO3", 3.2, 16.0, {{kCa, 1.0}, {23, 1.0}});
    // solidType sets the species type of both calcite and aragonite.
    b.Species(solidType, 180001, "CALCITE", 8.48, 8.0, {{kCa, 1.0}, {23, 1.0}});
    b.Species(solidType, 180002, "ARAGONITE", 8.3, 12.0, {{kCa, 1.0}, {23, 1.0}});
}

ScratchDirectory::ScratchDirectory() : path_(directory_.str()) {
    // Throws when no temporary directory was made; otherwise it records the current directory and
    // then moves into the new one.
    if (path_.empty()) throw std::runtime_error("cannot make a temporary directory");
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the old directory is gone.
    std::filesystem::current_path(previous_, ignored);
}

bool FileExists(const std::string& name) {
    // A relative name is resolved against the current directory, which is the scratch directory
    // while a ScratchDirectory is alive.
    return std::filesystem::exists(name);
}

}  // namespace enginetest
