#include "engine/ResultFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ProblemCheck.h"

namespace engine {
namespace {

constexpr int kNameWidth = 20;
constexpr double kLogOfZero = -99.999;  // log C written for a total of exactly 0
constexpr double kLargestPercent = 9998.0;
constexpr double kLargestLogC = 300.0;

std::string Fit(double value, int width, int decimals) {
    char text[64];
    for (int d = decimals; d >= 0; --d) {
        std::snprintf(text, sizeof text, "%*.*f", width, d, value);
        if (static_cast<int>(std::string(text).size()) <= width) return text;
    }
    std::snprintf(text, sizeof text, "%*.*f", width, 0, kMissingValue);
    return text;
}

// Concentrations stay printable: a log C beyond double precision is written as 1E+300.
double Concentration(double logC) {
    return std::pow(10.0, std::min(logC, kLargestLogC));
}

double SafeLog(double value) {
    return value == 0.0 ? kLogOfZero : std::log10(std::fabs(value));
}

std::string Pad(const std::string& name) {
    std::string out = name.substr(0, kNameWidth);
    out.resize(kNameWidth, ' ');
    return out;
}

double Percent(double part, double denominator, double threshold) {
    if (denominator == 0.0) return kMissingValue;
    double p = 100.0 * part / denominator;
    if (!std::isfinite(p) || std::fabs(p) > kLargestPercent) return kMissingValue;
    return std::fabs(p) < threshold ? 0.0 : p;
}

}  // namespace

std::string FormatResultLine(const ResultLine& line) {
    char head[64];
    std::snprintf(head, sizeof head, "%4d%8u %s %1d %12.4E", line.observation,
                  static_cast<unsigned>(line.id), Pad(line.name).c_str(), line.type,
                  line.concentration);
    std::string out = head;
    out += Fit(line.logC, 11, 4);
    out += Fit(line.logK, 8, 3);
    out += Fit(line.percent, 8, 2);
    out += Fit(line.coefficient, 8, 2);
    out += '\n';
    return out;
}

std::vector<ResultLine> ComponentBlock(const ChemicalSystem& system,
                                       const EquilibriumSolver& solver,
                                       const EquilibriumState& state, std::size_t j,
                                       int observation, double threshold) {
    std::vector<ResultLine> lines;
    const int id = system.componentIds[j];
    const bool surfaceComponent = !system.inSolution[j] && id != kElectronId;
    double denominator = system.totals[j];
    for (std::size_t i = 0; i < system.species.size(); ++i) {
        if (state.type[i] != 3) continue;
        for (const Coefficient& a : system.species[i].coefficients) {
            if (static_cast<std::size_t>(a.component) == j)
                denominator -= a.value * state.amount[i];
        }
    }
    const bool plane = IsPlaneComponent(id);
    double freeConc = Concentration(state.logFree[j]);
    // A plane's free form is its electrostatic activity, not an amount of anything.
    double dissolved = plane ? 0.0 : freeConc;
    double onSurface = surfaceComponent && !plane ? freeConc : 0.0;

    ResultLine component;
    component.observation = observation;
    component.id = static_cast<std::uint32_t>(id);
    component.name = system.componentNames[j];
    component.type = 1;
    component.concentration = freeConc;
    component.logC = state.logFree[j];
    component.logK = 0.0;
    component.percent = plane ? kMissingValue : Percent(freeConc, denominator, threshold);
    component.coefficient = 1.0;
    lines.push_back(component);

    for (std::size_t i = 0; i < system.species.size(); ++i) {
        const SystemSpecies& s = system.species[i];
        double a = 0.0;
        for (const Coefficient& c : s.coefficients) {
            if (static_cast<std::size_t>(c.component) == j) a = c.value;
        }
        if (a == 0.0) continue;
        ResultLine line;
        line.observation = observation;
        line.id = s.id;
        line.name = s.name;
        line.type = state.type[i];
        line.logK = s.logK;
        line.coefficient = a;
        switch (state.type[i]) {
            case 2: {
                line.logC = solver.SpeciesLogC(i, state);
                line.concentration = Concentration(line.logC);
                line.percent =
                    plane ? kMissingValue : Percent(a * line.concentration, denominator, threshold);
                dissolved += a * line.concentration;
                if (s.surface) onSurface += a * line.concentration;
                break;
            }
            case 3:
                line.concentration = state.amount[i];
                line.logC = SafeLog(state.amount[i]);
                break;
            case 4:
                line.concentration = state.amount[i];
                line.logC = 0.0;
                line.percent = Percent(a * state.amount[i], denominator, threshold);
                break;
            case 5:
                line.logC = solver.LogActivityProduct(i, state);
                line.percent = 0.0;
                break;
            default:
                if (s.solidLike) {
                    line.logC = solver.LogActivityProduct(i, state);
                } else {
                    line.logC = solver.SpeciesLogC(i, state);
                    line.concentration = Concentration(line.logC);
                }
                break;
        }
        lines.push_back(line);
    }

    auto pseudo = [&](int pseudoId, const std::string& name, double value, double logValue) {
        ResultLine line;
        line.observation = observation;
        line.id = static_cast<std::uint32_t>(pseudoId);
        line.name = name;
        line.type = 7;
        line.concentration = value;
        line.logC = logValue;
        lines.push_back(line);
    };
    if (id == kProtonId) {
        double logActivity = state.logFree[j] + state.logGammaComponent[j];
        pseudo(kProtonActivityId, "Activity of H+", Concentration(logActivity), logActivity);
    }
    const std::string& name = system.componentNames[j];
    pseudo(kTotalDissolvedBase + id, "Total " + name, dissolved, SafeLog(dissolved));
    pseudo(kTotalSurfaceBase + id, "Sorbed " + name, onSurface, SafeLog(onSurface));
    pseudo(kTotalMinusSurfaceBase + id, "Dissolved " + name, dissolved - onSurface,
           SafeLog(dissolved - onSurface));
    return lines;
}

std::string ResultFileName(int componentId) {
    return "1dex." + std::to_string(componentId);
}

bool ResultFileSet::Create(const ChemicalSystem& system, std::string& failedName) {
    for (std::size_t j = 0; j < system.componentIds.size(); ++j) {
        std::string name = ResultFileName(system.componentIds[j]);
        FilePtr file(std::fopen(name.c_str(), "w"));
        if (!file) {
            failedName = name;
            Discard();
            return false;
        }
        names_.push_back(name);
        std::size_t count = 1 + 3 + (system.componentIds[j] == kProtonId ? 1 : 0);
        for (const SystemSpecies& s : system.species) {
            for (const Coefficient& c : s.coefficients) {
                if (static_cast<std::size_t>(c.component) == j) ++count;
            }
        }
        // The count line is exactly 6 bytes, so that the first result line starts at byte 6.
        std::fprintf(file.get(), "%5zu\n", count);
        files_.push_back(std::move(file));
    }
    return true;
}

bool ResultFileSet::Append(const ChemicalSystem& system, const EquilibriumSolver& solver,
                           const EquilibriumState& state, int observation, double threshold) {
    for (std::size_t j = 0; j < files_.size(); ++j) {
        for (const ResultLine& line :
             ComponentBlock(system, solver, state, j, observation, threshold)) {
            std::string text = FormatResultLine(line);
            if (std::fputs(text.c_str(), files_[j].get()) < 0) return false;
        }
    }
    return true;
}

bool ResultFileSet::Close() {
    bool ok = true;
    for (FilePtr& file : files_) {
        if (file && std::fclose(file.release()) != 0) ok = false;
    }
    files_.clear();
    return ok;
}

void ResultFileSet::Discard() {
    for (FilePtr& file : files_) file.reset();
    files_.clear();
    for (const std::string& name : names_) std::remove(name.c_str());
    names_.clear();
}

}  // namespace engine
