#include "engine/EquilibriumSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/ActivityModel.h"
#include "engine/DenseLinearSystem.h"
#include "engine/SurfaceModel.h"
#include "engine/TextFormat.h"

namespace engine {
namespace {

const double kLn10 = std::log(10.0);
constexpr double kMaxLog = 300.0;  // keeps 10^x inside double precision
constexpr double kMinLogFree = -300.0;
constexpr double kMaxLogFree = 10.0;
constexpr double kPivotThreshold = 1e-13;  // rows are scaled to terms of order one
constexpr double kSpanTolerance = 1e-9;
constexpr double kMaxPlaneGuess = 5.0;
constexpr double kSmallestScale = 1e-300;
// All Newton iterations of one observation, over every pass and change of solids, stay within
// this many times the iteration limit, so that no input keeps the engine busy for long.
constexpr int kBudgetFactor = 20;
constexpr int kMaxIonicStrengthPasses = 100;
constexpr int kMinSolidRounds = 20;
// Once the run's criteria hold, a few more Newton steps and ionic-strength passes take the
// solution as close as double numbers allow, so that it no longer depends on where the iteration
// started: an observation of a MultiRun run, which starts from the one before it, then equals a
// single run at its values, and a loose criterion does not show in the digits of the results.
constexpr int kPolishSteps = 3;
constexpr int kPolishPasses = 8;
constexpr double kPolishedStep = 1e-10;           // largest log step left once settled
constexpr double kPolishedIonicStrength = 1e-10;  // relative change left once settled

double Pow10(double x) {
    return std::pow(10.0, std::min(x, kMaxLog));
}

std::string Trimmed(const std::string& name) {
    std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    std::size_t last = name.find_last_not_of(' ');
    return name.substr(first, last - first + 1);
}

}  // namespace

struct EquilibriumSolver::Evaluation {
    std::size_t size = 0;
    std::vector<double> free;
    std::vector<double> concentration;
    std::vector<double> residual;
    std::vector<double> scale;
    std::vector<double> jacobian;
    std::vector<double> chargeRow;  // derivatives of the charge balance by the log concentrations
    double chargeSum = 0.0;
    double chargeScale = 0.0;
    bool finite = true;

    double& at(std::size_t r, std::size_t c) { return jacobian[r * size + c]; }
};

EquilibriumSolver::EquilibriumSolver(const ChemicalSystem& system, const SolverOptions& options)
    : system_(system), options_(options) {}

std::string EquilibriumSolver::SpeciesLabel(std::size_t i) const {
    return Trimmed(system_.species[i].name) + " (" + std::to_string(system_.species[i].id) + ")";
}

void EquilibriumSolver::SetActivityCoefficients(double ionicStrength,
                                                EquilibriumState& state) const {
    double a = DebyeHueckelA(system_.temperature);
    std::size_t n = system_.totals.size();
    state.logGammaComponent.assign(n, 0.0);
    state.logGammaSpecies.assign(system_.species.size(), 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        if (system_.inSolution[j])
            state.logGammaComponent[j] = DaviesLogGamma(a, system_.charges[j], ionicStrength);
    }
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        if (!system_.species[i].surface) {
            state.logGammaSpecies[i] = DaviesLogGamma(a, system_.species[i].charge, ionicStrength);
        }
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
template <class Concentration>
double SolutionSum(const ChemicalSystem& system, const EquilibriumState& state, bool squared,
                   Concentration concentration) {
    double sum = 0.0;
    for (std::size_t j = 0; j < system.totals.size(); ++j) {
        if (!system.inSolution[j]) continue;
        double weight = squared ? system.charges[j] * system.charges[j] : system.charges[j];
        sum += weight * Pow10(state.logFree[j]);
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
    return 0.5 * SolutionSum(system_, state, true,
                             [&](std::size_t i) { return Pow10(SpeciesLogC(i, state)); });
}

double EquilibriumSolver::ComputeIonicStrength(const EquilibriumState& state,
                                               const std::vector<double>& concentration) const {
    return 0.5 * SolutionSum(system_, state, true, [&](std::size_t i) { return concentration[i]; });
}

double EquilibriumSolver::ChargeInSolution(const EquilibriumState& state) const {
    return SolutionSum(system_, state, false,
                       [&](std::size_t i) { return Pow10(SpeciesLogC(i, state)); });
}

double EquilibriumSolver::ChargeInSolution(const EquilibriumState& state,
                                           const std::vector<double>& concentration) const {
    return SolutionSum(system_, state, false, [&](std::size_t i) { return concentration[i]; });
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

std::vector<int> EquilibriumSolver::Phases(const EquilibriumState& state) const {
    std::vector<int> phases;
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        if (state.type[i] == SpeciesType::kFixed || state.type[i] == SpeciesType::kPrecipitated)
            phases.push_back(static_cast<int>(i));
    }
    return phases;
}

std::vector<double> EquilibriumSolver::Row(std::size_t i) const {
    std::vector<double> row(system_.totals.size(), 0.0);
    for (const Coefficient& a : system_.species[i].coefficients)
        row[static_cast<std::size_t>(a.component)] = a.value;
    // With the charge balance in place of the H(+) balance, the amounts of the phases are held by
    // the other balances alone, so their H(+) coefficients do not make them independent.
    if (options_.electroneutrality && system_.protonIndex >= 0)
        row[static_cast<std::size_t>(system_.protonIndex)] = 0.0;
    return row;
}

void EquilibriumSolver::EvaluateSolution(const EquilibriumState& state, Evaluation& e) const {
    const std::size_t n = system_.totals.size();
    std::vector<bool> plane(n, false);
    for (int j : system_.planes) plane[static_cast<std::size_t>(j)] = true;
    for (std::size_t j = 0; j < n; ++j) {
        double c = Pow10(state.logFree[j]);
        e.free[j] = c;
        if (plane[j]) continue;
        e.residual[j] = c - system_.totals[j];
        e.scale[j] = c + std::fabs(system_.totals[j]);
        e.at(j, j) = kLn10 * c;
        if (system_.inSolution[j] && system_.charges[j] != 0.0) {
            e.chargeSum += system_.charges[j] * c;
            e.chargeScale += std::fabs(system_.charges[j]) * c;
            e.chargeRow[j] += kLn10 * system_.charges[j] * c;
        }
    }
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        if (state.type[i] != SpeciesType::kComplex) continue;
        const SystemSpecies& s = system_.species[i];
        double c = Pow10(SpeciesLogC(i, state));
        e.concentration[i] = c;
        for (const Coefficient& a : s.coefficients) {
            std::size_t j = static_cast<std::size_t>(a.component);
            e.residual[j] += a.value * c;
            e.scale[j] += std::fabs(a.value) * c;
            for (const Coefficient& b : s.coefficients)
                e.at(j, static_cast<std::size_t>(b.component)) += kLn10 * a.value * b.value * c;
        }
        // The charge balance holds for the suspension as a whole: the solution carries the charge
        // that balances the surface species'.
        if (s.charge != 0.0) {
            e.chargeSum += s.charge * c;
            e.chargeScale += std::fabs(s.charge) * c;
            for (const Coefficient& b : s.coefficients)
                e.chargeRow[static_cast<std::size_t>(b.component)] +=
                    kLn10 * s.charge * b.value * c;
        }
    }
}

void EquilibriumSolver::EvaluatePhases(const EquilibriumState& state,
                                       const std::vector<int>& phases, Evaluation& e) const {
    const std::size_t n = system_.totals.size();
    for (std::size_t p = 0; p < phases.size(); ++p) {
        std::size_t i = static_cast<std::size_t>(phases[p]);
        double amount = state.amount[i];
        for (const Coefficient& a : system_.species[i].coefficients) {
            std::size_t j = static_cast<std::size_t>(a.component);
            e.residual[j] += a.value * amount;
            e.scale[j] += std::fabs(a.value * amount);
            e.at(j, n + p) = a.value;
            e.at(n + p, j) = a.value;
        }
        e.residual[n + p] = LogActivityProduct(i, state);
        e.scale[n + p] = 1.0 / kLn10;
    }
}

void EquilibriumSolver::EvaluatePlanes(const EquilibriumState& state, Evaluation& e) const {
    if (system_.planes.empty()) return;
    double y[2] = {0.0, 0.0};
    for (std::size_t p = 0; p < system_.planes.size(); ++p)
        y[p] = state.logFree[static_cast<std::size_t>(system_.planes[p])];
    PlaneCharges planes = engine::EvaluatePlanes(system_, y, state.ionicStrength);
    for (std::size_t p = 0; p < system_.planes.size(); ++p) {
        std::size_t j = static_cast<std::size_t>(system_.planes[p]);
        e.residual[j] -= planes.charge[p];
        e.scale[j] += std::fabs(planes.charge[p]);
        for (std::size_t q = 0; q < system_.planes.size(); ++q)
            e.at(j, static_cast<std::size_t>(system_.planes[q])) -= planes.derivative[p][q];
    }
}

void EquilibriumSolver::Evaluate(const EquilibriumState& state, const std::vector<int>& phases,
                                 Evaluation& e) const {
    const std::size_t n = system_.totals.size();
    e.size = n + phases.size();
    e.free.assign(n, 0.0);
    e.concentration.assign(system_.species.size(), 0.0);
    e.residual.assign(e.size, 0.0);
    e.scale.assign(e.size, 0.0);
    e.jacobian.assign(e.size * e.size, 0.0);
    e.chargeRow.assign(n, 0.0);
    e.chargeSum = 0.0;
    e.chargeScale = 0.0;
    EvaluateSolution(state, e);
    EvaluatePhases(state, phases, e);
    EvaluatePlanes(state, e);
    if (options_.electroneutrality && system_.protonIndex >= 0) {
        std::size_t r = static_cast<std::size_t>(system_.protonIndex);
        e.residual[r] = e.chargeSum;
        e.scale[r] = e.chargeScale;
        for (std::size_t c = 0; c < e.size; ++c) e.at(r, c) = c < n ? e.chargeRow[c] : 0.0;
    }
    e.finite = true;
    for (double v : e.residual) e.finite = e.finite && std::isfinite(v);
    for (double v : e.jacobian) e.finite = e.finite && std::isfinite(v);
}

bool EquilibriumSolver::Converged(const Evaluation& e) const {
    for (std::size_t r = 0; r < e.residual.size(); ++r) {
        if (std::fabs(e.residual[r]) > options_.massBalanceEpsilon * e.scale[r]) return false;
    }
    return true;
}

std::vector<std::string> EquilibriumSolver::DescribeResiduals(
    const Evaluation& e, const std::vector<int>& phases) const {
    std::vector<std::string> lines;
    const std::size_t n = system_.totals.size();
    for (std::size_t r = 0; r < e.residual.size(); ++r) {
        double relative = e.scale[r] > 0.0 ? std::fabs(e.residual[r]) / e.scale[r] : 0.0;
        if (std::fabs(e.residual[r]) <= options_.massBalanceEpsilon * e.scale[r]) continue;
        if (r >= n) {
            lines.push_back("   fixed entity or solid " +
                            SpeciesLabel(static_cast<std::size_t>(phases[r - n])) +
                            ": log activity off by " + Scientific(e.residual[r], 4));
        } else if (options_.electroneutrality && static_cast<int>(r) == system_.protonIndex) {
            lines.push_back("   charge balance: residual " + Scientific(e.residual[r], 4) +
                            " eq/L (relative " + Scientific(relative, 3) + ")");
        } else {
            lines.push_back("   component " + system_.componentNames[r] + " (" +
                            std::to_string(system_.componentIds[r]) + "): residual " +
                            Scientific(e.residual[r], 4) + " mol/L (relative " +
                            Scientific(relative, 3) + ")");
        }
    }
    return lines;
}

int EquilibriumSolver::NewtonStep(Evaluation& e, std::vector<double>& step) const {
    const std::size_t size = e.size;
    for (std::size_t r = 0; r < size; ++r) {
        double s = std::max(e.scale[r], kSmallestScale);
        step[r] = -e.residual[r] / s;
        for (std::size_t c = 0; c < size; ++c) e.at(r, c) /= s;
    }
    // Columns are scaled to a largest entry of one, so that the pivot test is relative: a free
    // concentration far below its total is no singularity, an unknown no equation holds is one.
    std::vector<double> columnScale(size, 1.0);
    for (std::size_t c = 0; c < size; ++c) {
        double largest = 0.0;
        for (std::size_t r = 0; r < size; ++r) largest = std::max(largest, std::fabs(e.at(r, c)));
        if (!(largest > 0.0)) return static_cast<int>(c);
        columnScale[c] = largest;
        for (std::size_t r = 0; r < size; ++r) e.at(r, c) /= largest;
    }
    int column = SolveLinearSystem(e.jacobian, step, static_cast<int>(size), kPivotThreshold);
    if (column >= 0) return column;
    for (std::size_t c = 0; c < size; ++c) step[c] /= columnScale[c];
    return -1;
}

double EquilibriumSolver::ApplyStep(const std::vector<double>& step, const std::vector<int>& phases,
                                    EquilibriumState& state) const {
    const std::size_t n = system_.totals.size();
    double largest = 0.0;
    for (std::size_t j = 0; j < n; ++j) largest = std::max(largest, std::fabs(step[j]));
    double factor = largest > options_.maxLogStep ? options_.maxLogStep / largest : 1.0;
    for (std::size_t j = 0; j < n; ++j) {
        state.logFree[j] =
            std::clamp(state.logFree[j] + factor * step[j], kMinLogFree, kMaxLogFree);
    }
    for (std::size_t p = 0; p < phases.size(); ++p)
        state.amount[static_cast<std::size_t>(phases[p])] += factor * step[n + p];
    return largest;
}

SolveOutcome EquilibriumSolver::Newton(EquilibriumState& state, int& budget, bool polish) const {
    SolveOutcome out;
    const std::vector<int> phases = Phases(state);
    const std::size_t n = system_.totals.size();
    const std::size_t size = n + phases.size();
    Evaluation e;
    std::vector<double> step(size);
    // The solution that met the criteria, kept while further steps polish it.
    EquilibriumState converged;
    int polished = -1;
    for (int iteration = 0;; ++iteration) {
        Evaluate(state, phases, e);
        if (polished >= 0) {
            if (!e.finite || !Converged(e)) {
                state = std::move(converged);
                return out;
            }
            if (polished >= kPolishSteps) return out;
        } else if (e.finite && Converged(e)) {
            if (!polish) return out;
            converged = state;
            polished = 0;
        }
        if (polished >= 0) {
            if (NewtonStep(e, step) >= 0) {
                state = std::move(converged);
                return out;
            }
            if (ApplyStep(step, phases, state) <= kPolishedStep) return out;
            ++polished;
            continue;
        }
        if (!e.finite) {
            out.status = EngineStatus::kSingularMatrix;
            out.failure.push_back("   the iteration left the range of double precision numbers");
            return out;
        }
        if (Converged(e)) return out;
        if (iteration >= options_.maxIterations || budget <= 0) {
            out.status = EngineStatus::kIterationLimit;
            out.failure.push_back(
                "   balances not converged after " + std::to_string(iteration) + " iterations" +
                (budget <= 0 ? " (iterations of the observation exhausted):" : ":"));
            std::vector<std::string> lines = DescribeResiduals(e, phases);
            out.failure.insert(out.failure.end(), lines.begin(), lines.end());
            return out;
        }
        int column = NewtonStep(e, step);
        if (column >= 0) {
            out.status = EngineStatus::kSingularMatrix;
            std::size_t c = static_cast<std::size_t>(column);
            out.failure.push_back(
                c < n ? "   no equation determines the free concentration of component " +
                            system_.componentNames[c] + " (" +
                            std::to_string(system_.componentIds[c]) + ")"
                      : "   no equation determines the amount of " +
                            SpeciesLabel(static_cast<std::size_t>(phases[c - n])));
            return out;
        }
        ApplyStep(step, phases, state);
        ++out.iterations;
        --budget;
    }
}

SolveOutcome EquilibriumSolver::SolveAssemblage(EquilibriumState& state, int& budget) const {
    if (options_.ionicStrengthMode != IonicStrengthMode::kComputed) {
        state.ionicStrength = options_.ionicStrengthMode == IonicStrengthMode::kFixed
                                  ? options_.fixedIonicStrength
                                  : 0.0;
        SetActivityCoefficients(state.ionicStrength, state);
        SolveOutcome out = Newton(state, budget, true);
        out.passes = 1;
        return out;
    }
    SolveOutcome total;
    double ionicStrength = state.ionicStrength;
    const int passes = std::min(options_.maxIterations, kMaxIonicStrengthPasses);
    for (int pass = 1; pass <= passes; ++pass) {
        state.ionicStrength = ionicStrength;
        SetActivityCoefficients(ionicStrength, state);
        SolveOutcome out = Newton(state, budget, false);
        total.iterations += out.iterations;
        total.passes = pass;
        if (!out.ok()) {
            out.iterations = total.iterations;
            out.passes = pass;
            return out;
        }
        double next = ComputeIonicStrength(state);
        if (std::fabs(next - ionicStrength) <= options_.ionicStrengthEpsilon * next) {
            PolishIonicStrength(next, state, budget);
            return total;
        }
        ionicStrength = next;
    }
    total.status = EngineStatus::kIterationLimit;
    total.failure.push_back("   the ionic strength did not settle within " +
                            std::to_string(passes) + " passes (last " +
                            Scientific(ionicStrength, 4) + " mol/L)");
    return total;
}

void EquilibriumSolver::PolishIonicStrength(double next, EquilibriumState& state,
                                            int& budget) const {
    const EquilibriumState converged = state;
    for (int pass = 0; pass < kPolishPasses; ++pass) {
        const double ionicStrength = next;
        state.ionicStrength = ionicStrength;
        SetActivityCoefficients(ionicStrength, state);
        if (!Newton(state, budget, true).ok()) {
            state = converged;
            return;
        }
        next = ComputeIonicStrength(state);
        if (std::fabs(next - ionicStrength) <= kPolishedIonicStrength * next) return;
    }
}

std::vector<std::vector<double>> EquilibriumSolver::PhaseRows(
    const std::vector<int>& phases) const {
    std::vector<std::vector<double>> rows;
    for (int i : phases) rows.push_back(Row(static_cast<std::size_t>(i)));
    return rows;
}

int EquilibriumSolver::MostNegativeSolid(const EquilibriumState& state) const {
    int found = -1;
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        if (state.type[i] == SpeciesType::kPrecipitated && state.amount[i] < 0.0 &&
            (found < 0 || state.amount[i] < state.amount[static_cast<std::size_t>(found)])) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

int EquilibriumSolver::MostSupersaturatedSolid(const EquilibriumState& state, double& index) const {
    int found = -1;
    index = options_.massBalanceEpsilon;
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        if (state.type[i] != SpeciesType::kDissolvedSolid) continue;
        double si = LogActivityProduct(i, state);
        if (si > index) {
            index = si;
            found = static_cast<int>(i);
        }
    }
    return found;
}

bool EquilibriumSolver::Precipitate(std::size_t s, double index, EquilibriumState& state,
                                    SolveOutcome& out) const {
    std::vector<int> phases = Phases(state);
    std::vector<double> lambda;
    if (!InSpan(PhaseRows(phases), Row(s), lambda, kSpanTolerance)) {
        out.events.push_back(SpeciesLabel(s) + " precipitated (saturation index " +
                             Fixed(index, 4) + ")");
        state.type[s] = SpeciesType::kPrecipitated;
        state.amount[s] = 0.0;
        return true;
    }
    // Its reaction combines phases already present: it can only take the place of one of the solids
    // among them, never of a fixed entity.
    int replaced = -1;
    double weight = kSpanTolerance;
    for (std::size_t k = 0; k < phases.size(); ++k) {
        std::size_t i = static_cast<std::size_t>(phases[k]);
        if (state.type[i] == SpeciesType::kPrecipitated && std::fabs(lambda[k]) > weight) {
            weight = std::fabs(lambda[k]);
            replaced = phases[k];
        }
    }
    if (replaced < 0) {
        out.status = EngineStatus::kPhaseRule;
        out.failure.push_back(
            "   " + SpeciesLabel(s) + " is supersaturated (saturation index " + Fixed(index, 4) +
            ") but its reaction is a combination of the fixed entities, so it cannot precipitate");
        return false;
    }
    std::size_t q = static_cast<std::size_t>(replaced);
    out.events.push_back(SpeciesLabel(s) + " precipitated in place of " + SpeciesLabel(q));
    state.type[q] = SpeciesType::kDissolvedSolid;
    state.amount[q] = 0.0;
    state.type[s] = SpeciesType::kPrecipitated;
    state.amount[s] = 0.0;
    return true;
}

SolveOutcome EquilibriumSolver::Solve(EquilibriumState& state) const {
    SolveOutcome total;
    std::vector<int> phases = Phases(state);
    int dependent = FirstDependentRow(PhaseRows(phases), kSpanTolerance);
    if (dependent >= 0) {
        std::size_t i = static_cast<std::size_t>(phases[static_cast<std::size_t>(dependent)]);
        std::vector<double> row = Row(i);
        if (std::all_of(row.begin(), row.end(), [](double a) { return a == 0.0; })) {
            // A fixed pH while the charge balance replaces the H(+) balance: nothing holds its
            // amount.
            total.status = EngineStatus::kSingularMatrix;
            total.failure.push_back("   no equation determines the amount of " + SpeciesLabel(i) +
                                    ": its only component is H(+), whose balance the charge "
                                    "balance replaces");
            return total;
        }
        total.status = EngineStatus::kPhaseRule;
        total.failure.push_back("   " + SpeciesLabel(i) +
                                " is a combination of the fixed entities and solids before it");
        return total;
    }
    std::size_t solids = 0;
    for (const SystemSpecies& s : system_.species)
        solids += (s.inputType == SpeciesType::kPrecipitated ||
                   s.inputType == SpeciesType::kDissolvedSolid)
                      ? 1
                      : 0;
    const int rounds = kMinSolidRounds + 2 * static_cast<int>(solids);
    int budget = kBudgetFactor * options_.maxIterations;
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
