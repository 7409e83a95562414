// The equilibrium of one assemblage of solids: the Newton iteration, its settling and the ways the
// ionic strength is found with it.
#include "engine/EquilibriumSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/TextFormat.h"

namespace engine {
namespace {

constexpr int kMaxIonicStrengthPasses = 100;
// Once the run's criteria hold, further Newton steps take the solution as close as double numbers
// allow: the iteration converges quadratically there, so after a step of at most kSettledStep the
// solution is off by about its square. An observation of a MultiRun run, which starts from the one
// before it, then equals a single run at its values, and a loose criterion does not show in the
// digits of the results.
constexpr double kSettledStep = 1e-6;
constexpr int kMaxSettleSteps = 8;
// A Newton step of at most kChordFrom lets the settling steps after it reuse its Jacobian (chord
// steps). Such a step shrinks the error by about the ratio of the step to the one before, so the
// solution is settled when that ratio times the step is at most kSettledError; a ratio above
// kChordRatio takes a new Jacobian.
constexpr double kChordFrom = 1e-3;
constexpr double kSettledError = 1e-12;
constexpr double kChordRatio = 0.25;
// Without the ionic strength among the unknowns, passes settle it to this relative change.
constexpr int kSettlePasses = 8;
constexpr double kSettledIonicStrength = 1e-10;

}  // namespace

std::vector<std::string> EquilibriumSolver::DescribeResiduals() const {
    std::vector<std::string> lines;
    const std::size_t n = system_.totals.size();
    const std::vector<int>& phases = newton_.Phases();
    for (std::size_t r = 0; r < n + phases.size(); ++r) {
        const double residual = newton_.Residual(r);
        const double scale = newton_.Scale(r);
        const double relative = scale > 0.0 ? std::fabs(residual) / scale : 0.0;
        if (std::fabs(residual) <= options_.massBalanceEpsilon * scale) continue;
        if (r >= n) {
            lines.push_back("   fixed entity or solid " +
                            SpeciesLabel(static_cast<std::size_t>(phases[r - n])) +
                            ": log activity off by " + Scientific(residual, 4));
        } else if (options_.electroneutrality && static_cast<int>(r) == system_.protonIndex) {
            lines.push_back("   charge balance: residual " + Scientific(residual, 4) +
                            " eq/L (relative " + Scientific(relative, 3) + ")");
        } else {
            lines.push_back("   component " + system_.componentNames[r] + " (" +
                            std::to_string(system_.componentIds[r]) + "): residual " +
                            Scientific(residual, 4) + " mol/L (relative " +
                            Scientific(relative, 3) + ")");
        }
    }
    return lines;
}

SolveOutcome EquilibriumSolver::NewtonFailure(EngineStatus status, int iteration, int budget,
                                              int column) const {
    SolveOutcome out;
    out.status = status;
    if (status == EngineStatus::kIterationLimit) {
        out.failure.push_back("   balances not converged after " + std::to_string(iteration) +
                              " iterations" +
                              (budget <= 0 ? " (iterations of the observation exhausted):" : ":"));
        std::vector<std::string> lines = DescribeResiduals();
        out.failure.insert(out.failure.end(), lines.begin(), lines.end());
    } else if (column < 0) {
        out.failure.push_back("   the iteration left the range of double precision numbers");
    } else {
        const std::size_t n = system_.totals.size();
        const std::size_t c = static_cast<std::size_t>(column);
        const std::vector<int>& phases = newton_.Phases();
        if (c < n) {
            out.failure.push_back("   no equation determines the free concentration of component " +
                                  system_.componentNames[c] + " (" +
                                  std::to_string(system_.componentIds[c]) + ")");
        } else if (c < n + phases.size()) {
            out.failure.push_back("   no equation determines the amount of " +
                                  SpeciesLabel(static_cast<std::size_t>(phases[c - n])));
        } else {
            out.failure.push_back("   no equation determines the ionic strength");
        }
    }
    out.iterations = iteration;
    return out;
}

SolveOutcome EquilibriumSolver::Newton(EquilibriumState& state, int& budget, bool settle) {
    int iterations = 0;
    for (int iteration = 0;; ++iteration) {
        if (!newton_.Evaluate(system_, state, true))
            return NewtonFailure(EngineStatus::kSingularMatrix, iterations, budget, -1);
        if (newton_.Converged(options_)) break;
        if (iteration >= options_.maxIterations || budget <= 0)
            return NewtonFailure(EngineStatus::kIterationLimit, iteration, budget, -1);
        if (int column = newton_.ComputeStep(); column >= 0)
            return NewtonFailure(EngineStatus::kSingularMatrix, iterations, budget, column);
        newton_.ApplyStep(options_.maxLogStep, state);
        ++iterations;
        --budget;
    }
    SolveOutcome out;
    out.iterations = iterations;
    if (settle) Settle(state, out);
    return out;
}

void EquilibriumSolver::Settle(EquilibriumState& state, SolveOutcome& out) {
    const std::size_t n = system_.totals.size();
    const std::vector<int>& phases = newton_.Phases();
    auto keep = [&] {
        settledFree_.assign(state.logFree.begin(), state.logFree.begin() + n);
        settledAmount_.resize(phases.size());
        for (std::size_t p = 0; p < phases.size(); ++p)
            settledAmount_[p] = state.amount[static_cast<std::size_t>(phases[p])];
        settledIonicStrength_ = state.ionicStrength;
    };
    auto restore = [&] {
        std::copy(settledFree_.begin(), settledFree_.end(), state.logFree.begin());
        for (std::size_t p = 0; p < phases.size(); ++p)
            state.amount[static_cast<std::size_t>(phases[p])] = settledAmount_[p];
        state.ionicStrength = settledIonicStrength_;
    };
    keep();
    if (newton_.ComputeStep() >= 0) return restore();
    double before = 0.0;  // the step before a chord step; 0 after a Newton step
    for (int k = 0; k < kMaxSettleSteps; ++k) {
        const double step = newton_.ApplyStep(options_.maxLogStep, state);
        ++out.iterations;
        const bool settled = before == 0.0
                                 ? step <= kSettledStep
                                 : step <= kSettledStep && step * step <= kSettledError * before;
        if (settled) return;
        const bool chord = before == 0.0 ? step <= kChordFrom : step <= kChordRatio * before;
        if (!newton_.Evaluate(system_, state, !chord) || !newton_.Converged(options_))
            return restore();
        keep();
        if (chord) {
            newton_.ComputeChordStep();
            before = step;
        } else {
            if (newton_.ComputeStep() >= 0) return restore();
            before = 0.0;
        }
    }
}

void EquilibriumSolver::Solved(EquilibriumState& state) const {
    SetActivityCoefficients(state.ionicStrength, state);
    state.solved = true;
}

bool EquilibriumSolver::CanSolveWithIonicStrength(const EquilibriumState& state) const {
    // The triple layer's diffuse potential follows the ionic strength through an equation of its
    // own, which the Newton system does not differentiate: it keeps to the passes.
    return system_.surfaceModel != 1 && state.ionicStrength > 0.0 &&
           std::isfinite(state.ionicStrength);
}

bool EquilibriumSolver::SolveWithIonicStrength(EquilibriumState& state, SolveOutcome& out) {
    saved_ = state;
    // A failure here is no failure of the run: the passes start again from the state as it was,
    // with the observation's iterations still to spend. These attempts have a budget of their own
    // for the observation, as large as the passes'.
    if (trialBudget_ <= 0) return false;
    int budget = std::min(options_.maxIterations, trialBudget_);
    const int before = budget;
    newton_.Prepare(system_, options_, state.type, true);
    SolveOutcome coupled = Newton(state, budget, true);
    trialBudget_ -= before - budget;
    out.iterations += coupled.iterations;
    if (coupled.ok()) return true;
    state = saved_;
    return false;
}

SolveOutcome EquilibriumSolver::SolveAssemblage(EquilibriumState& state, int& budget) {
    if (options_.ionicStrengthMode != IonicStrengthMode::kComputed) {
        state.ionicStrength = options_.ionicStrengthMode == IonicStrengthMode::kFixed
                                  ? options_.fixedIonicStrength
                                  : 0.0;
        newton_.Prepare(system_, options_, state.type, false);
        SolveOutcome out = Newton(state, budget, true);
        out.passes = 1;
        if (out.ok()) Solved(state);
        return out;
    }
    SolveOutcome out;
    if (state.solved && CanSolveWithIonicStrength(state) && SolveWithIonicStrength(state, out)) {
        out.passes = 1;
        Solved(state);
        return out;
    }
    SolveOutcome passes = SolveByPasses(state, budget);
    passes.iterations += out.iterations;
    return passes;
}

SolveOutcome EquilibriumSolver::SolveByPasses(EquilibriumState& state, int& budget) {
    SolveOutcome total;
    double ionicStrength = state.ionicStrength;
    const int passes = std::min(options_.maxIterations, kMaxIonicStrengthPasses);
    newton_.Prepare(system_, options_, state.type, false);
    for (int pass = 1; pass <= passes; ++pass) {
        state.ionicStrength = ionicStrength;
        SolveOutcome out = Newton(state, budget, false);
        total.iterations += out.iterations;
        total.passes = pass;
        if (!out.ok()) {
            out.iterations = total.iterations;
            out.passes = pass;
            return out;
        }
        SetActivityCoefficients(ionicStrength, state);
        const double next = ComputeIonicStrength(state);
        if (std::fabs(next - ionicStrength) <= options_.ionicStrengthEpsilon * next) {
            SettleIonicStrength(next, state, budget, total);
            Solved(state);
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

void EquilibriumSolver::SettleIonicStrength(double next, EquilibriumState& state, int& budget,
                                            SolveOutcome& out) {
    // The criteria hold with the ionic strength among the unknowns too, so that Newton starts
    // settled there.
    if (CanSolveWithIonicStrength(state) && SolveWithIonicStrength(state, out)) return;
    newton_.Prepare(system_, options_, state.type, false);
    saved_ = state;
    for (int pass = 0; pass < kSettlePasses; ++pass) {
        const double ionicStrength = next;
        state.ionicStrength = ionicStrength;
        SolveOutcome settled = Newton(state, budget, true);
        out.iterations += settled.iterations;
        if (!settled.ok()) {
            state = saved_;
            return;
        }
        SetActivityCoefficients(ionicStrength, state);
        next = ComputeIonicStrength(state);
        if (std::fabs(next - ionicStrength) <= kSettledIonicStrength * next) return;
    }
}

}  // namespace engine
