#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumSolver.h"
#include "engine/EquilibriumState.h"
#include "engine/Problem.h"
#include "engine/SurfaceModel.h"

namespace enginetest {

/// A problem written as engine input, read back and solved in memory, with accessors by id.
class Solved {
  public:
    /// Writes, parses, checks and solves the problem (single observation).
    explicit Solved(const engine::Problem& problem);

    /// Status of the parse, check or solve.
    engine::EngineStatus Status() const { return status_; }
    /// The run-log lines of a failure, joined.
    const std::string& Failure() const { return failure_; }
    /// The phase changes, joined.
    const std::string& Events() const { return events_; }
    /// log10 free concentration of a component.
    double LogFree(int componentId) const;
    /// log10 concentration of a dissolved species (its saturation index for solids).
    double LogC(std::uint32_t speciesId) const;
    /// Amount in mol/L of a fixed entity or precipitated solid.
    double Amount(std::uint32_t speciesId) const;
    /// Current type of a species.
    int Type(std::uint32_t speciesId) const;
    /// -log10 activity of H+.
    double PH() const;
    /// Ionic strength of the solution in mol/L.
    double IonicStrength() const;
    /// Total dissolved concentration of a component (types 1 and 2).
    double Dissolved(int componentId) const;
    /// The same without the surface species: what is truly in solution.
    double InSolution(int componentId) const;
    /// Charge of the dissolved species in eq/L.
    double ChargeInSolution() const { return solver_->ChargeInSolution(state_); }
    /// Charge of the surface species in eq/L.
    double SurfaceCharge() const { return solver_->SurfaceCharge(state_); }
    /// Potentials and charges of the electrostatic planes.
    engine::PlaneCharges Planes() const;
    /// The system as the solver used it.
    const engine::ChemicalSystem& System() const { return system_; }

  private:
    std::size_t ComponentIndex(int id) const;
    std::size_t SpeciesIndex(std::uint32_t id) const;

    engine::EngineStatus status_ = engine::EngineStatus::kSuccess;
    std::string failure_;
    std::string events_;
    engine::Problem problem_;
    engine::ChemicalSystem system_;
    engine::SolverOptions options_;
    std::unique_ptr<engine::EquilibriumSolver> solver_;
    engine::EquilibriumState state_;
};

}  // namespace enginetest
