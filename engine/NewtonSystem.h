#pragma once

#include <cstddef>
#include <vector>

#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumState.h"
#include "engine/SolverOptions.h"

namespace engine {

/// The Newton system of one assemblage (the species types of a state): the balances of the
/// components (the charge balance in place of the H(+) balance when asked), the log activity
/// products of the phases (fixed entities and precipitated solids) and, when it is an unknown too,
/// the ionic strength. Its unknowns are the log10 free concentrations, the phases' amounts in mol/L
/// and log10 of the ionic strength. Flat tables of every term are built once for the assemblage,
/// so that an evaluation is a few passes over arrays, and its memory is kept from one solve to the
/// next.
class NewtonSystem {
  public:
    /// Builds the tables for the types of the state; with withIonicStrength, log10 I is the last
    /// unknown and the last equation sets I to the ionic strength of the solution. Nothing is
    /// rebuilt when the assemblage and the mode are those of the last build.
    void Prepare(const ChemicalSystem& system, const SolverOptions& options,
                 const std::vector<SpeciesType>& types, bool withIonicStrength);

    /// Number of unknowns (and equations).
    std::size_t Size() const { return size_; }
    /// Species indexes of the phases, in the order of their unknowns after the components'.
    const std::vector<int>& Phases() const { return phases_; }
    /// True when log10 I is the last unknown.
    bool HasIonicStrength() const { return withIonicStrength_; }

    /// Evaluates residuals, their scales and, with jacobian, the Jacobian at the state, using its
    /// ionic strength for the activity coefficients; false when a value is not finite.
    bool Evaluate(const ChemicalSystem& system, const EquilibriumState& state, bool jacobian);
    /// True when every balance holds within its criterion relative to the sum of its terms (the
    /// ionic strength within the ionic-strength criterion).
    bool Converged(const SolverOptions& options) const;
    /// The Newton step of the last evaluation, which must hold the Jacobian: it is factorized and
    /// the factors kept. -1, or the unknown no equation determines.
    int ComputeStep();
    /// The step from the residuals of the last evaluation and the factors of the last Jacobian (a
    /// chord step: near the solution, where the Jacobian hardly changes, it converges almost as
    /// fast as a Newton step for a fraction of the work).
    void ComputeChordStep();
    /// Adds the step to the state, shortened so that no log unknown moves more than maxLogStep;
    /// answers the largest log step before it was shortened.
    double ApplyStep(double maxLogStep, EquilibriumState& state) const;

    /// Residual and scale of equation r of the last evaluation.
    double Residual(std::size_t r) const { return residual_[r]; }
    double Scale(std::size_t r) const { return scale_[r]; }

  private:
    // One source of terms: a dissolved species, or the free form of a component.
    struct Source {
        int species = -1;  ///< -1 for a component's free form
        double fixedLog = 0.0;
        double gammaWeight = 0.0;  ///< d log C / d(-A h(I)): sum a z^2 of its components - z^2
        std::size_t terms = 0, rows = 0, entries = 0;  ///< ends of its ranges in the tables
    };

    /// The phases of the types with the weights of their activity coefficients.
    void BuildPhases(const ChemicalSystem& system, const std::vector<SpeciesType>& types);
    /// The tables of the free forms and the dissolved species of the types.
    void BuildSources(const ChemicalSystem& system, const std::vector<SpeciesType>& types);
    void AddSource(int species, double charge, double gammaWeight, bool surface,
                   const std::vector<Coefficient>& terms);
    void AddRow(std::size_t row, double weight, const std::vector<Coefficient>& terms);
    template <bool kJacobian>
    void EvaluateSources(double ionicFactor, double ionicSlope, const EquilibriumState& state);
    void EvaluatePhases(const ChemicalSystem& system, double ionicFactor, double ionicSlope,
                        const EquilibriumState& state, bool jacobian);
    void EvaluatePlanes(const ChemicalSystem& system, const EquilibriumState& state, bool jacobian);
    /// Solves with the kept factors for the right-hand side in step_.
    void SolveFactored();

    double& At(std::size_t r, std::size_t c) { return jacobian_[r * size_ + c]; }

    // What the tables were built for.
    std::vector<SpeciesType> types_;
    bool built_ = false;
    bool withIonicStrength_ = false;
    bool electroneutrality_ = false;
    std::size_t components_ = 0;
    std::size_t size_ = 0;
    std::size_t ionicRow_ = 0;  ///< the row and column of log10 I
    int chargeRow_ = -1;        ///< the H(+) row when the charge balance takes its place
    int surfaceModel_ = 0;
    double debyeHueckelA_ = 0.0;
    double temperature_ = 25.0;
    std::vector<int> phases_;
    std::vector<double> phaseGammaWeight_;  ///< sum a z^2 over the phase's components in solution
    std::vector<int> massRows_;             ///< the components whose balances subtract a total

    std::vector<Source> sources_;
    std::vector<int> termColumn_;
    std::vector<double> termCoefficient_;
    std::vector<int> rowIndex_;
    std::vector<double> rowWeight_;
    std::vector<double> rowAbsWeight_;
    std::vector<double> rowIonicWeight_;  ///< weight x ln 10 x gammaWeight: d/d log I, per I factor
    std::vector<std::size_t> entryOffset_;
    std::vector<double> entryFactor_;

    // The evaluation.
    std::vector<double> residual_;
    std::vector<double> scale_;
    std::vector<double> jacobian_;
    std::vector<double> step_;
    std::vector<double> columnLargest_;
    // The factors of the last Jacobian: its rows scaled by rowFactor_, L below the diagonal, U on
    // and above it, the row exchanged at each column in pivot_.
    std::vector<double> rowFactor_;
    std::vector<std::size_t> pivot_;
};

}  // namespace engine
