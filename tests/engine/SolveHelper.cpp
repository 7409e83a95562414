#include "tests/engine/SolveHelper.h"

#include <cmath>
#include <stdexcept>

#include "engine/InputParser.h"
#include "engine/ProblemCheck.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {

Solved::Solved(const engine::Problem& problem) {
    engine::ParseOutcome parsed = engine::ParseEngineInput(WriteEngineInput(problem), problem_);
    if (parsed.ok()) parsed = engine::CheckProblem(problem_);
    if (!parsed.ok()) {
        status_ = parsed.status;
        failure_ = parsed.message;
        return;
    }
    system_ = engine::BuildChemicalSystem(problem_);
    options_ = engine::SolverOptionsOf(problem_.options);
    solver_ = std::make_unique<engine::EquilibriumSolver>(system_, options_);
    std::vector<double> guesses;
    for (const engine::Component& c : problem_.components) guesses.push_back(c.guess);
    solver_->Initialise(guesses, state_);
    engine::SolveOutcome outcome = solver_->Solve(state_);
    status_ = outcome.status;
    for (const std::string& line : outcome.failure) failure_ += line + "\n";
    for (const std::string& line : outcome.events) events_ += line + "\n";
}

std::size_t Solved::ComponentIndex(int id) const {
    for (std::size_t j = 0; j < system_.componentIds.size(); ++j) {
        if (system_.componentIds[j] == id) return j;
    }
    throw std::logic_error("no such component");
}

std::size_t Solved::SpeciesIndex(std::uint32_t id) const {
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        if (system_.species[i].id == id) return i;
    }
    throw std::logic_error("no such species");
}

double Solved::LogFree(int id) const {
    return state_.logFree[ComponentIndex(id)];
}

double Solved::LogC(std::uint32_t id) const {
    std::size_t i = SpeciesIndex(id);
    return system_.species[i].solidLike ? solver_->LogActivityProduct(i, state_)
                                        : solver_->SpeciesLogC(i, state_);
}

double Solved::Amount(std::uint32_t id) const {
    return state_.amount[SpeciesIndex(id)];
}

int Solved::Type(std::uint32_t id) const {
    return static_cast<int>(state_.type[SpeciesIndex(id)]);
}

double Solved::PH() const {
    std::size_t h = ComponentIndex(engine::kProtonId);
    return -(state_.logFree[h] + state_.logGammaComponent[h]);
}

double Solved::IonicStrength() const {
    return solver_->ComputeIonicStrength(state_);
}

double Solved::InSolution(int id) const {
    std::size_t j = ComponentIndex(id);
    double sum = std::pow(10.0, state_.logFree[j]);
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        if (state_.type[i] != engine::SpeciesType::kComplex || system_.species[i].surface) continue;
        for (const engine::Coefficient& a : system_.species[i].coefficients) {
            if (static_cast<std::size_t>(a.component) == j)
                sum += a.value * std::pow(10.0, solver_->SpeciesLogC(i, state_));
        }
    }
    return sum;
}

engine::PlaneCharges Solved::Planes() const {
    double y[2] = {0.0, 0.0};
    for (std::size_t p = 0; p < system_.planes.size(); ++p) {
        y[p] = state_.logFree[static_cast<std::size_t>(system_.planes[p])];
    }
    return engine::EvaluatePlanes(system_, y, state_.ionicStrength);
}

double Solved::Dissolved(int id) const {
    std::size_t j = ComponentIndex(id);
    double sum = std::pow(10.0, state_.logFree[j]);
    for (std::size_t i = 0; i < system_.species.size(); ++i) {
        if (state_.type[i] != engine::SpeciesType::kComplex) continue;
        for (const engine::Coefficient& a : system_.species[i].coefficients) {
            if (static_cast<std::size_t>(a.component) == j)
                sum += a.value * std::pow(10.0, solver_->SpeciesLogC(i, state_));
        }
    }
    return sum;
}

}  // namespace enginetest
