#include "engine/EquilibriumSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/ActivityModel.h"
#include "engine/PowerOfTen.h"
#include "engine/SurfaceModel.h"

namespace engine {
namespace {

constexpr double kMaxLog = 300.0;  // keeps 10^x inside double precision
constexpr double kMinLogFree = -300.0;
constexpr double kMaxLogFree = 10.0;
constexpr double kMaxPlaneGuess = 5.0;
// All Newton iterations of one observation, over every pass and change of solids, stay within
// this many times the iteration limit, so that no input keeps the engine busy for long.
constexpr int kBudgetFactor = 20;
constexpr int kMinSolidRounds = 20;

double Pow10(double x) {
    return PowerOfTen(std::min(x, kMaxLog));
}

}  // namespace

EquilibriumSolver::EquilibriumSolver(const ChemicalSystem& system, const SolverOptions& options)
    : system_(system), options_(options) {
    int solids = 0;
    for (const SystemSpecies& s : system_.species) {
        if (s.inputType == SpeciesType::kPrecipitated ||
            s.inputType == SpeciesType::kDissolvedSolid)
            ++solids;
    }
    solidRounds_ = kMinSolidRounds + 2 * solids;
}

void EquilibriumSolver::SetActivityCoefficients(double ionicStrength,
                                                EquilibriumState& state) const {
    const double factor = -DebyeHueckelA(system_.temperature) * DaviesTerm(ionicStrength);
    const std::size_t n = system_.totals.size();
    state.logGammaComponent.resize(n);
    state.logGammaSpecies.resize(system_.species.size());
    for (std::size_t j = 0; j < n; ++j) {
        const double z = system_.charges[j];
        state.logGammaComponent[j] = system_.inSolution[j] ? factor * z * z : 0.0;
    }
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        const SystemSpecies& s = system_.species[i];
        state.logGammaSpecies[i] = s.surface ? 0.0 : factor * s.charge * s.charge;
    }
}

void EquilibriumSolver::Initialise(const std::vector<double>& guesses,
                                   EquilibriumState& state) const {
    std::size_t n = system_.totals.size();
    state.logFree = guesses;
    state.logFree.resize(n, -10.0);
    // The problem-file writer gives PSI0 and PSIB the guess of a zero total (-20, a potential of
    // over 1 V); a plane starts neutral unless its guess is a plausible potential (below 0.3 V).
    for (int j : system_.planes) {
        double& y = state.logFree[static_cast<std::size_t>(j)];
        if (std::fabs(y) > kMaxPlaneGuess) y = 0.0;
    }
    state.amount.assign(system_.species.size(), 0.0);
    state.type.clear();
    for (const SystemSpecies& s : system_.species) state.type.push_back(s.inputType);
    state.ionicStrength =
        options_.ionicStrengthMode == IonicStrengthMode::kFixed ? options_.fixedIonicStrength : 0.0;
    if (options_.ionicStrengthMode == IonicStrengthMode::kComputed) {
        // A first estimate from the totals; the passes correct it.
        double sum = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            if (system_.inSolution[j])
                sum += system_.charges[j] * system_.charges[j] * std::fabs(system_.totals[j]);
        }
        state.ionicStrength = std::min(0.5 * sum, 1.0);
    }
    SetActivityCoefficients(
        options_.ionicStrengthMode == IonicStrengthMode::kOff ? 0.0 : state.ionicStrength, state);
    // A fixed entity of one component (H2O, a fixed pH or pe) fixes that component exactly.
    for (const SystemSpecies& s : system_.species) {
        if (s.inputType == SpeciesType::kFixed && s.coefficients.size() == 1) {
            const Coefficient& a = s.coefficients[0];
            std::size_t j = static_cast<std::size_t>(a.component);
            state.logFree[j] = std::clamp(-s.logK / a.value - state.logGammaComponent[j],
                                          kMinLogFree, kMaxLogFree);
        }
    }
    state.initialised = true;
    state.solved = false;
}

double EquilibriumSolver::LogActivityProduct(std::size_t i, const EquilibriumState& state) const {
    const SystemSpecies& s = system_.species[i];
    double sum = s.logK;
    for (const Coefficient& a : s.coefficients) {
        std::size_t j = static_cast<std::size_t>(a.component);
        sum += a.value * (state.logFree[j] + state.logGammaComponent[j]);
    }
    return sum;
}

double EquilibriumSolver::SpeciesLogC(std::size_t i, const EquilibriumState& state) const {
    return LogActivityProduct(i, state) - state.logGammaSpecies[i];
}

namespace {

// Sum of charge (or its square) x concentration over the dissolved species and the components in
// solution; concentration(i) gives the concentration of dissolved species i.
template <class Free, class Concentration>
double SolutionSum(const ChemicalSystem& system, const EquilibriumState& state, bool squared,
                   Free free, Concentration concentration) {
    double sum = 0.0;
    for (std::size_t j = 0; j < system.totals.size(); ++j) {
        if (!system.inSolution[j] || system.charges[j] == 0.0) continue;
        double weight = squared ? system.charges[j] * system.charges[j] : system.charges[j];
        sum += weight * free(j);
    }
    for (std::size_t i = 0; i < system.species.size(); ++i) {
        const SystemSpecies& s = system.species[i];
        if (state.type[i] != SpeciesType::kComplex || s.surface) continue;
        double weight = squared ? s.charge * s.charge : s.charge;
        sum += weight * concentration(i);
    }
    return sum;
}

template <class Concentration>
double PlaneSum(const ChemicalSystem& system, const EquilibriumState& state,
                Concentration concentration) {
    double sum = 0.0;
    for (int j : system.planes) {
        for (std::size_t i = 0; i < system.species.size(); ++i) {
            if (state.type[i] != SpeciesType::kComplex) continue;
            for (const Coefficient& a : system.species[i].coefficients) {
                if (a.component == j) sum += a.value * concentration(i);
            }
        }
    }
    return sum;
}

}  // namespace

double EquilibriumSolver::ComputeIonicStrength(const EquilibriumState& state) const {
    return 0.5 * SolutionSum(
                     system_, state, true, [&](std::size_t j) { return Pow10(state.logFree[j]); },
                     [&](std::size_t i) { return Pow10(SpeciesLogC(i, state)); });
}

double EquilibriumSolver::ComputeIonicStrength(const EquilibriumState& state,
                                               const std::vector<double>& free,
                                               const std::vector<double>& concentration) const {
    return 0.5 * SolutionSum(
                     system_, state, true, [&](std::size_t j) { return free[j]; },
                     [&](std::size_t i) { return concentration[i]; });
}

double EquilibriumSolver::ChargeInSolution(const EquilibriumState& state) const {
    return SolutionSum(
        system_, state, false, [&](std::size_t j) { return Pow10(state.logFree[j]); },
        [&](std::size_t i) { return Pow10(SpeciesLogC(i, state)); });
}

double EquilibriumSolver::ChargeInSolution(const EquilibriumState& state,
                                           const std::vector<double>& free,
                                           const std::vector<double>& concentration) const {
    return SolutionSum(
        system_, state, false, [&](std::size_t j) { return free[j]; },
        [&](std::size_t i) { return concentration[i]; });
}

double EquilibriumSolver::SurfaceCharge(const EquilibriumState& state) const {
    return PlaneSum(system_, state, [&](std::size_t i) { return Pow10(SpeciesLogC(i, state)); });
}

double EquilibriumSolver::SurfaceCharge(const EquilibriumState& state,
                                        const std::vector<double>& concentration) const {
    return PlaneSum(system_, state, [&](std::size_t i) { return concentration[i]; });
}

double EquilibriumSolver::Concentration(double logC) {
    return Pow10(logC);
}

SolveOutcome EquilibriumSolver::Solve(EquilibriumState& state) {
    SolveOutcome total;
    if (SolveOutcome check = CheckPhaseRule(state); !check.ok()) return check;
    const int rounds = solidRounds_;
    int budget = kBudgetFactor * options_.maxIterations;
    trialBudget_ = budget;
    for (int round = 0; round <= rounds; ++round) {
        SolveOutcome out = SolveAssemblage(state, budget);
        total.iterations += out.iterations;
        total.passes += out.passes;
        if (!out.ok()) {
            total.status = out.status;
            total.failure = out.failure;
            return total;
        }
        if (int dissolving = MostNegativeSolid(state); dissolving >= 0) {
            std::size_t i = static_cast<std::size_t>(dissolving);
            total.events.push_back(SpeciesLabel(i) + " dissolved");
            state.type[i] = SpeciesType::kDissolvedSolid;
            state.amount[i] = 0.0;
            continue;
        }
        double index = 0.0;
        int candidate = MostSupersaturatedSolid(state, index);
        if (candidate < 0) return total;
        if (!Precipitate(static_cast<std::size_t>(candidate), index, state, total)) return total;
    }
    total.status = EngineStatus::kIterationLimit;
    total.failure.push_back("   the precipitated solids did not settle after " +
                            std::to_string(rounds) + " changes");
    return total;
}

}  // namespace engine
