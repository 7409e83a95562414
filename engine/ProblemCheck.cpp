/*
 * Checks a parsed engine input, and then each MultiRun observation, against the ranges the engine
 * accepts, and writes observation values into a working copy of the problem. CheckProblem runs the
 * checks in a fixed order: the surface model number, the surface setup, the options, the MultiRun
 * line (which yields the variable count), then the components and species, which need that count.
 * It returns the first failure as a status and a message. CheckObservation applies the observation
 * to a scratch copy and repeats only the checks on quantities a variable can replace.
 */
#include "engine/ProblemCheck.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace engine {
namespace {

// Bounds on magnitude: each check compares the absolute value, so a total of -150 mol/L fails just
// as 150 does.
constexpr double kMaxAbsTotal = 100.0;  // mol/L
constexpr double kMaxAbsLogK = 1000.0;
constexpr double kMaxAbsDeltaH = 10000.0;  // kJ/mol
constexpr double kMaxAbsCoefficient = 100.0;
constexpr double kMaxAbsGuess = 100.0;
constexpr double kMaxIonicStrength = 100.0;
constexpr int kMaxIterationLimit = 10000;
constexpr std::uint32_t kMaxSpeciesId = 99999999;  // eight digits of the result line

// Wraps a message as a general bad-input outcome; a clashing or too long species id is reported
// with kBadSpeciesId instead.
ParseOutcome Bad(const std::string& message) {
    return {EngineStatus::kBadInput, message};
}

// Formats a number for messages with %g, so 0.0001 shows as 0.0001 and 0.00001 as 1e-05; 40 bytes
// hold any double in that form.
std::string Num(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// True when the id equals the H+ activity id, or a total base plus the id of any component of this
// problem. For component 3 that bars 600003, 700003 and 800003. The same offsets of a component
// that is not in the input stay free.
bool IsPseudoId(std::uint32_t id, const Problem& problem) {
    if (id == static_cast<std::uint32_t>(kProtonActivityId)) return true;
    for (const Component& c : problem.components) {
        for (int base : {kTotalDissolvedBase, kTotalSurfaceBase, kTotalMinusSurfaceBase}) {
            if (id == static_cast<std::uint32_t>(base + c.id)) return true;
        }
    }
    return false;
}

// The range is inclusive at both ends; used for the options and again for each observation's
// temperature.
ParseOutcome CheckTemperature(double t) {
    if (t < kLowestTemperature || t > kHighestTemperature) {
        return Bad("the temperature " + Num(t) + " C is outside " + Num(kLowestTemperature) +
                   " to " + Num(kHighestTemperature) + " C");
    }
    return {};
}

// Used for the input totals and again for each observation's totals after the variables have
// replaced them.
ParseOutcome CheckTotal(const Component& c, double total) {
    if (std::fabs(total) > kMaxAbsTotal) {
        return Bad("the total " + Num(total) + " mol/L of component " + c.name +
                   " is beyond +-100 mol/L");
    }
    return {};
}

// Variable 0 means not varied, and 1 to count selects a column of the observation values. With
// count 3, the numbers 0 to 3 pass while 4 and -1 fail.
ParseOutcome CheckVariable(int variable, int count, const std::string& what) {
    if (variable < 0 || variable > count) {
        return Bad("the MultiRun variable number " + std::to_string(variable) + " of " + what +
                   " is not between 0 and " + std::to_string(count));
    }
    return {};
}

// Linear search by id over all components, used to test for the electrostatic plane components.
bool HasComponent(const Problem& problem, int id) {
    for (const Component& c : problem.components) {
        if (c.id == id) return true;
    }
    return false;
}

// Indexed by surface model number 0 to 4. Index 0 never reaches a message, because model 0 returns
// before the name is built.
const char* const kModelNames[] = {"", "triple-layer", "diffuse-layer (hydrous ferric oxide)",
                                   "diffuse-layer", "constant-capacitance"};

// Precondition: the model is 0 to 4, since it indexes kModelNames. Without a model, no component
// may be an electrostatic plane. With one, area and solids must be above 0, the capacitances the
// model uses must be above 0, and ionic-strength corrections must be on. The plane components must
// match the model: model 1 takes the two potential planes and not the coulombic one, and the
// others take the coulombic one and not the two planes. CheckObservation passes its copy's area
// and solids.
ParseOutcome CheckSurface(const Problem& problem, double area, double solids) {
    const RunOptions& o = problem.options;
    const int model = o.surfaceModel;
    if (model == 0) {
        for (int id : {kPsi0Id, kPsiBId, kCoulombicId}) {
            if (HasComponent(problem, id)) {
                return Bad("component " + std::to_string(id) +
                           " is an electrostatic plane, but no surface model is chosen");
            }
        }
        return {};
    }
    std::string name = std::string("the ") + kModelNames[model] + " model (surface model " +
                       std::to_string(model) + ")";
    // Written as "not above" rather than "at most" so that a NaN also fails; the same form recurs
    // in the checks below.
    if (!(area > 0.0))
        return Bad("the surface area " + Num(area) + " m2/g of " + name + " is not above 0");
    if (!(solids > 0.0))
        return Bad("the solids concentration " + Num(solids) + " g/L of " + name +
                   " is not above 0");
    // Models 1 and 4 use C1; only model 1 also uses C2.
    if ((model == 1 || model == 4) && !(o.c1 > 0.0))
        return Bad("the capacitance C1 of " + name + " is not above 0");
    if (model == 1 && !(o.c2 > 0.0))
        return Bad("the capacitance C2 of " + name + " is not above 0");
    if (o.ionicStrengthMode == IonicStrengthMode::kOff)
        return Bad(name + " needs ionic-strength corrections on (computed or fixed)");
    if (model == 1) {
        if (!HasComponent(problem, kPsi0Id) || !HasComponent(problem, kPsiBId)) {
            return Bad(name + " needs the components PSI0 (4) and PSIB (5)");
        }
        if (HasComponent(problem, kCoulombicId))
            return Bad(name + " has no use for the component \"Coul.\" (139)");
    } else {
        if (!HasComponent(problem, kCoulombicId))
            return Bad(name + " needs the component \"Coul.\" (139)");
        if (HasComponent(problem, kPsi0Id) || HasComponent(problem, kPsiBId)) {
            return Bad(name + " has no use for the components PSI0 (4) and PSIB (5)");
        }
    }
    return {};
}

}  // namespace

namespace {

// Each range is a negated test, so a NaN value fails it. The ionic-strength mode is compared with
// each enumerator because an IonicStrengthMode can hold any int value.
ParseOutcome CheckOptions(const RunOptions& o) {
    if (ParseOutcome r = CheckTemperature(o.temperature); !r.ok()) return r;
    if (o.temperatureCorrections != 0 && o.temperatureCorrections != 1) {
        return Bad("the temperature-corrections switch is neither 0 nor 1");
    }
    if (o.ionicStrengthMode != IonicStrengthMode::kFixed &&
        o.ionicStrengthMode != IonicStrengthMode::kOff &&
        o.ionicStrengthMode != IonicStrengthMode::kComputed) {
        return Bad("the ionic-strength mode " +
                   std::to_string(static_cast<int>(o.ionicStrengthMode)) + " is not -1, 0 or 1");
    }
    // The fixed value is checked only in mode -1; in the other modes a value of 0 there is
    // accepted.
    if (o.ionicStrengthMode == IonicStrengthMode::kFixed &&
        !(o.fixedIonicStrength > 0.0 && o.fixedIonicStrength <= kMaxIonicStrength)) {
        return Bad("the fixed ionic strength " + Num(o.fixedIonicStrength) +
                   " is not above 0 and at most 100");
    }
    if (!(o.massBalanceEpsilon > 0.0 && o.massBalanceEpsilon < 1.0)) {
        return Bad("the mass-balance epsilon " + Num(o.massBalanceEpsilon) +
                   " is not between 0 and 1");
    }
    if (!(o.ionicStrengthEpsilon > 0.0 && o.ionicStrengthEpsilon < 1.0)) {
        return Bad("the ionic-strength epsilon " + Num(o.ionicStrengthEpsilon) +
                   " is not between 0 and 1");
    }
    // The threshold is in per cent, 0 to 100 inclusive. A threshold of 0 zeroes no percentage.
    if (!(o.reportThreshold >= 0.0 && o.reportThreshold <= 100.0)) {
        return Bad("the reporting threshold " + Num(o.reportThreshold) + " is not 0 to 100");
    }
    if (o.maxIterations < 1 || o.maxIterations > kMaxIterationLimit) {
        return Bad("the maximum number of iterations " + std::to_string(o.maxIterations) +
                   " is not 1 to 10000");
    }
    if (o.electroneutrality != 0 && o.electroneutrality != 1) {
        return Bad("the electroneutrality switch is neither 0 nor 1");
    }
    return {};
}

// The MultiRun line and the variable numbers of the options; count receives the number of
// variables (0 for a single run).
ParseOutcome CheckMultiRun(const Problem& problem, int& count) {
    const RunOptions& o = problem.options;
    const MultiRunLine& m = problem.multiRun;
    // Set first, so a failing line or a single run leaves the caller a count of 0.
    count = 0;
    if (m.kind < kSingleRun || m.kind > kFieldData) {
        return Bad("the MultiRun kind " + std::to_string(m.kind) + " is not " +
                   std::to_string(kSingleRun) + " to " + std::to_string(kFieldData));
    }
    if (m.kind == kSingleRun) return {};
    // Field data allows up to kMaxFieldDataVariables variables; the other MultiRun kinds allow up
    // to kMaxRangeVariables.
    const int most = m.kind == kFieldData ? kMaxFieldDataVariables : kMaxRangeVariables;
    if (m.variableCount < 1 || m.variableCount > most) {
        return Bad("MultiRun kind " + std::to_string(m.kind) + " has " +
                   std::to_string(m.variableCount) + " variables; 1 to " + std::to_string(most) +
                   " are possible");
    }
    if (m.pointsFile.empty()) return Bad("the MultiRun line names no points file");
    // Set only once the line has passed. The option variable numbers below are checked against it;
    // for a single run they are not checked at all.
    count = m.variableCount;
    if (ParseOutcome r = CheckVariable(o.temperatureVariable, count, "the temperature"); !r.ok())
        return r;
    if (ParseOutcome r = CheckVariable(o.areaVariable, count, "the surface area"); !r.ok())
        return r;
    return CheckVariable(o.solidsVariable, count, "the solids concentration");
}

// count: the number of MultiRun variables, 0 for a single run.
ParseOutcome CheckComponents(const Problem& problem, int count) {
    // Fails on the first component whose id is outside 1 to kMaxComponentId, or whose total or
    // guess is beyond its bound, or, in a MultiRun, whose variable number exceeds the count. After
    // the loop it requires H+ when electroneutrality is on.
    bool hasProton = false;
    for (const Component& c : problem.components) {
        if (c.id < 1 || c.id > kMaxComponentId) {
            return Bad("component id " + std::to_string(c.id) + " is not 1 to " +
                       std::to_string(kMaxComponentId));
        }
        if (c.id == kProtonId) hasProton = true;
        if (ParseOutcome r = CheckTotal(c, c.total); !r.ok()) return r;
        if (std::fabs(c.guess) > kMaxAbsGuess) {
            return Bad("the starting guess " + Num(c.guess) + " of component " + c.name +
                       " is beyond +-100");
        }
        // For a single run the count is 0, and the variable number goes unchecked.
        if (count > 0) {
            if (ParseOutcome r = CheckVariable(c.variable, count, "component " + c.name); !r.ok())
                return r;
        }
    }
    if (problem.options.electroneutrality == 1 && !hasProton) {
        return Bad(
            "the pH is to follow from electroneutrality, but H(+) (component 3) is not in the "
            "input");
    }
    return {};
}

// For each species: the id must have at most eight digits and must not be a pseudo id (both
// reported as kBadSpeciesId). Log K, delta H and every coefficient must lie within their bounds.
// In a MultiRun, both variable numbers must lie within the count.
ParseOutcome CheckSpecies(const Problem& problem, int count) {
    for (const Species& s : problem.species) {
        std::string who = "species " + std::to_string(s.id);
        if (s.id > kMaxSpeciesId) {
            return {EngineStatus::kBadSpeciesId, who + " has more than eight digits"};
        }
        if (IsPseudoId(s.id, problem)) {
            return {EngineStatus::kBadSpeciesId,
                    who + " takes an id that the result files keep for a total"};
        }
        if (std::fabs(s.logK) > kMaxAbsLogK)
            return Bad(who + " has the log K " + Num(s.logK) + ", beyond +-1000");
        if (std::fabs(s.deltaH) > kMaxAbsDeltaH) {
            return Bad(who + " has the delta H " + Num(s.deltaH) + " kJ/mol, beyond +-10000");
        }
        for (const Coefficient& a : s.coefficients) {
            if (std::fabs(a.value) > kMaxAbsCoefficient) {
                return Bad(who + " has the coefficient " + Num(a.value) + ", beyond +-100");
            }
        }
        if (count > 0) {
            if (ParseOutcome r = CheckVariable(s.logKVariable, count, who + "'s log K"); !r.ok())
                return r;
            if (ParseOutcome r = CheckVariable(s.deltaHVariable, count, who + "'s delta H");
                !r.ok())
                return r;
        }
    }
    return {};
}

}  // namespace

// The surface model range is tested first because CheckSurface indexes the model name table with
// it. CheckMultiRun comes before the component and species checks because it supplies the count
// they compare variable numbers with.
ParseOutcome CheckProblem(const Problem& problem) {
    const RunOptions& o = problem.options;
    if (o.surfaceModel < 0 || o.surfaceModel > 4) {
        return Bad("the surface model " + std::to_string(o.surfaceModel) + " is not 0 to 4");
    }
    if (ParseOutcome r = CheckSurface(problem, o.area, o.solids); !r.ok()) return r;
    if (ParseOutcome r = CheckOptions(o); !r.ok()) return r;
    int count = 0;
    if (ParseOutcome r = CheckMultiRun(problem, count); !r.ok()) return r;
    if (ParseOutcome r = CheckComponents(problem, count); !r.ok()) return r;
    return CheckSpecies(problem, count);
}

// Precondition: scratch already holds as many components and species as problem, in the same
// order, since ApplyObservation writes into them by index. Failures get the observation number
// appended to their message.
ParseOutcome CheckObservation(const Problem& problem, const ObservationValues& values,
                              std::size_t observation, Problem& scratch) {
    ApplyObservation(problem, values, scratch);
    const Problem& copy = scratch;
    // Built only when a check fails; the observation number is shown as the caller gives it.
    auto where = [&] {
        return " (observation " + std::to_string(observation) + " of the points file)";
    };
    if (ParseOutcome r = CheckTemperature(copy.options.temperature); !r.ok())
        return Bad(r.message + where());
    if (ParseOutcome r = CheckSurface(copy, copy.options.area, copy.options.solids); !r.ok()) {
        return Bad(r.message + where());
    }
    for (const Component& c : copy.components) {
        if (ParseOutcome r = CheckTotal(c, c.total); !r.ok()) return Bad(r.message + where());
    }
    for (const Species& s : copy.species) {
        // One combined test, so the message does not say which of the two is out of range.
        if (std::fabs(s.logK) > kMaxAbsLogK || std::fabs(s.deltaH) > kMaxAbsDeltaH) {
            return Bad("species " + std::to_string(s.id) +
                       " gets a log K or delta H beyond its range" + where());
        }
    }
    return {};
}

// Restores every replaceable quantity from problem before applying values. That covers all options
// (which also undoes a solids value derived for the hydrous ferric oxide), each total (including
// the derived site totals), and each log K and delta H. Without this reset, an empty observation
// would keep the previous observation's derived values, because the ferric oxide step is skipped
// when values is empty.
void ApplyObservation(const Problem& problem, const ObservationValues& values, Problem& current) {
    current.options = problem.options;
    for (std::size_t j = 0; j < problem.components.size(); ++j)
        current.components[j].total = problem.components[j].total;
    for (std::size_t i = 0; i < problem.species.size(); ++i) {
        current.species[i].logK = problem.species[i].logK;
        current.species[i].deltaH = problem.species[i].deltaH;
    }
    ApplyObservation(values, current);
}

// Sets each quantity whose variable number is 1 to values.size() to values[variable - 1]. Variable
// 0, or a number past the end, leaves the quantity as it is. Example: with values {20, 0.5}, a
// component of variable 2 gets the total 0.5 and one of variable 3 keeps its own.
void ApplyObservation(const ObservationValues& values, Problem& problem) {
    auto valueOf = [&](int variable, double& target) {
        if (variable >= 1 && static_cast<std::size_t>(variable) <= values.size()) {
            target = values[static_cast<std::size_t>(variable) - 1];
        }
    };
    valueOf(problem.options.temperatureVariable, problem.options.temperature);
    valueOf(problem.options.areaVariable, problem.options.area);
    valueOf(problem.options.solidsVariable, problem.options.solids);
    // Totals are written before the ferric oxide step, so iron.total there already holds this
    // observation's value.
    for (Component& c : problem.components) valueOf(c.variable, c.total);
    // The hydrous ferric oxide follows a varied Fe(3+) total as the engine input derived it.
    if (problem.options.surfaceModel == 2 && !values.empty()) {
        // Only an iron component with its own variable drives the derivation. Solids follow it
        // unless solids have a variable of their own, and the two site components follow it unless
        // they have their own variable.
        for (const Component& iron : problem.components) {
            if (iron.id != kIronId || iron.variable == 0) continue;
            if (problem.options.solidsVariable == 0)
                problem.options.solids = kHfoSolidsPerFe * iron.total;
            for (Component& site : problem.components) {
                if (site.variable != 0) continue;
                if (site.id == kFirstSiteId) site.total = kHfoStrongSitesPerFe * iron.total;
                if (site.id == kIronWeakSiteId) site.total = kHfoWeakSitesPerFe * iron.total;
            }
        }
    }
    // Species constants come last; none of the steps above reads them.
    for (Species& s : problem.species) {
        valueOf(s.logKVariable, s.logK);
        valueOf(s.deltaHVariable, s.deltaH);
    }
}

}  // namespace engine
