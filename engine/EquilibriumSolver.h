#pragma once

#include <string>
#include <vector>

#include "engine/ChemicalSystem.h"
#include "engine/EngineStatus.h"
#include "engine/EquilibriumState.h"
#include "engine/NewtonSystem.h"
#include "engine/SolverOptions.h"

namespace engine {

/// What one equilibrium solve did: its status, the run-log lines of a failure, the phase changes
/// and the iterations spent.
struct SolveOutcome {
    EngineStatus status = EngineStatus::kSuccess;
    std::vector<std::string> failure;
    std::vector<std::string> events;
    int iterations = 0;
    int passes = 0;

    /// True for success.
    bool ok() const { return status == EngineStatus::kSuccess; }
};

/// Newton-Raphson on the log free concentrations and the amounts of the fixed entities and
/// precipitated solids, inside the loop that precipitates supersaturated solids and dissolves
/// solids of negative amount. With the ionic strength computed, a state that holds a solution (the
/// previous observation's) takes log10 I as one more unknown; from the starting guesses, and
/// whenever that fails, passes update the activity coefficients from the ionic strength between
/// Newton solves. Once the run's criteria hold, further steps settle the solution as close as
/// double numbers allow, so that it does not depend on where the iteration started.
class EquilibriumSolver {
  public:
    /// The solver keeps references to both; they must outlive it.
    EquilibriumSolver(const ChemicalSystem& system, const SolverOptions& options);

    /// The options it solves with.
    const SolverOptions& Options() const { return options_; }

    /// Starts a state from the guesses (log10 free concentrations); single-component fixed entities
    /// set their component at once.
    void Initialise(const std::vector<double>& guesses, EquilibriumState& state) const;

    /// Solves from the state (a fresh one, or the previous observation's) and leaves the solution
    /// in it. The solver keeps its working memory from one solve to the next.
    SolveOutcome Solve(EquilibriumState& state);

    /// log K + sum of coefficient x log activity: log activity of a species, its saturation index
    /// for a solid.
    double LogActivityProduct(std::size_t species, const EquilibriumState& state) const;
    /// log10 concentration of a dissolved species (activity product less its log gamma).
    double SpeciesLogC(std::size_t species, const EquilibriumState& state) const;
    /// Ionic strength in mol/L of the dissolved species of the state.
    double ComputeIonicStrength(const EquilibriumState& state) const;
    /// Sum of charge x concentration over the dissolved species, in eq/L.
    double ChargeInSolution(const EquilibriumState& state) const;
    /// Charge of the surface species on the electrostatic planes, in eq/L (0 without a surface
    /// model).
    double SurfaceCharge(const EquilibriumState& state) const;
    /// The same three sums from the concentrations already at hand: the free concentration of
    /// each component (Concentration(logFree[j])) and of each dissolved species
    /// (Concentration(SpeciesLogC(i))).
    double ComputeIonicStrength(const EquilibriumState& state, const std::vector<double>& free,
                                const std::vector<double>& concentration) const;
    double ChargeInSolution(const EquilibriumState& state, const std::vector<double>& free,
                            const std::vector<double>& concentration) const;
    double SurfaceCharge(const EquilibriumState& state,
                         const std::vector<double>& concentration) const;
    /// 10^logC, with log C held below the range limit of double precision numbers.
    static double Concentration(double logC);
    /// Sets the activity coefficients of the state for an ionic strength.
    void SetActivityCoefficients(double ionicStrength, EquilibriumState& state) const;

  private:
    // The assemblage of the state's solids, solved.
    SolveOutcome SolveAssemblage(EquilibriumState& state, int& budget);
    /// Newton on the log concentrations, the amounts and log10 I, from a state that holds a
    /// solution; false (the state as it was) when that does not converge.
    bool SolveWithIonicStrength(EquilibriumState& state, SolveOutcome& out);
    /// Passes of Newton solves at a fixed ionic strength until it settles, then settled further.
    SolveOutcome SolveByPasses(EquilibriumState& state, int& budget);
    /// After the passes met the criteria (next: the ionic strength of the last pass's solution):
    /// settles the solution and its ionic strength together, or with further passes.
    void SettleIonicStrength(double next, EquilibriumState& state, int& budget, SolveOutcome& out);
    /// Newton steps until the criteria hold; with settle, further steps until one is at most
    /// kSettledStep (a step that breaks the criteria again is taken back).
    SolveOutcome Newton(EquilibriumState& state, int& budget, bool settle);
    void Settle(EquilibriumState& state, SolveOutcome& out);
    SolveOutcome NewtonFailure(EngineStatus status, int iteration, int budget, int column) const;
    std::vector<std::string> DescribeResiduals() const;
    /// Ends a solved assemblage: the activity coefficients of its ionic strength.
    void Solved(EquilibriumState& state) const;
    bool CanSolveWithIonicStrength(const EquilibriumState& state) const;

    // The solids and fixed entities (SolidPhases.cpp).
    SolveOutcome CheckPhaseRule(const EquilibriumState& state);
    std::vector<double> Row(std::size_t species) const;
    std::vector<std::vector<double>> PhaseRows(const std::vector<int>& phases) const;
    int MostNegativeSolid(const EquilibriumState& state) const;
    int MostSupersaturatedSolid(const EquilibriumState& state, double& index) const;
    bool Precipitate(std::size_t species, double index, EquilibriumState& state,
                     SolveOutcome& out) const;
    std::vector<int> Phases(const EquilibriumState& state) const;
    std::string SpeciesLabel(std::size_t species) const;

    const ChemicalSystem& system_;
    const SolverOptions& options_;
    int solidRounds_ = 0;
    int trialBudget_ = 0;  // iterations left to the observation's solves with log10 I
    NewtonSystem newton_;
    EquilibriumState saved_;           // a solution to go back to
    std::vector<double> settledFree_;  // the unknowns where the criteria last held
    std::vector<double> settledAmount_;
    double settledIonicStrength_ = 0.0;
    std::vector<int> checkedPhases_;  // the phases last found independent
};

}  // namespace engine
