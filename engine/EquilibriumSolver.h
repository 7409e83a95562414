#pragma once

#include <string>
#include <vector>

#include "engine/ChemicalSystem.h"
#include "engine/EngineStatus.h"
#include "engine/EquilibriumState.h"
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
/// precipitated solids, inside passes that update the activity coefficients from the ionic
/// strength, inside the loop that precipitates supersaturated solids and dissolves solids of
/// negative amount.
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
    /// in it.
    SolveOutcome Solve(EquilibriumState& state) const;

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
    /// The same three sums from the concentrations of the species already at hand (read for the
    /// dissolved species: Concentration(SpeciesLogC(i))).
    double ComputeIonicStrength(const EquilibriumState& state,
                                const std::vector<double>& concentration) const;
    double ChargeInSolution(const EquilibriumState& state,
                            const std::vector<double>& concentration) const;
    double SurfaceCharge(const EquilibriumState& state,
                         const std::vector<double>& concentration) const;
    /// 10^logC, with log C held below the range limit of double precision numbers.
    static double Concentration(double logC);
    /// Sets the activity coefficients of the state for an ionic strength.
    void SetActivityCoefficients(double ionicStrength, EquilibriumState& state) const;

  private:
    struct Evaluation;

    SolveOutcome SolveAssemblage(EquilibriumState& state, int& budget) const;
    /// Newton steps until the criteria hold; with polish, further steps (at most a few) until
    /// they no longer move the solution.
    SolveOutcome Newton(EquilibriumState& state, int& budget, bool polish) const;
    int NewtonStep(Evaluation& e, std::vector<double>& step) const;
    /// Adds the step to the state, shortened so that no log concentration moves more than the
    /// largest step of the options; answers the largest log step before it was shortened.
    double ApplyStep(const std::vector<double>& step, const std::vector<int>& phases,
                     EquilibriumState& state) const;
    /// Further ionic-strength passes after the criteria held, from the ionic strength next the
    /// last pass gave; a pass that fails leaves the state as it was.
    void PolishIonicStrength(double next, EquilibriumState& state, int& budget) const;
    void Evaluate(const EquilibriumState& state, const std::vector<int>& phases,
                  Evaluation& e) const;
    void EvaluateSolution(const EquilibriumState& state, Evaluation& e) const;
    void EvaluatePhases(const EquilibriumState& state, const std::vector<int>& phases,
                        Evaluation& e) const;
    void EvaluatePlanes(const EquilibriumState& state, Evaluation& e) const;
    bool Converged(const Evaluation& e) const;
    std::vector<std::string> DescribeResiduals(const Evaluation& e,
                                               const std::vector<int>& phases) const;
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
};

}  // namespace engine
