// The solids and fixed entities of the equilibrium solver: which are present, and the rules by
// which solids precipitate, dissolve and take each other's place.
#include "engine/EquilibriumSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/DenseLinearSystem.h"
#include "engine/TextFormat.h"

namespace engine {
namespace {

constexpr double kSpanTolerance = 1e-9;

std::string Trimmed(const std::string& name) {
    std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    std::size_t last = name.find_last_not_of(' ');
    return name.substr(first, last - first + 1);
}

}  // namespace

std::string EquilibriumSolver::SpeciesLabel(std::size_t i) const {
    return Trimmed(system_.species[i].name) + " (" + std::to_string(system_.species[i].id) + ")";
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

SolveOutcome EquilibriumSolver::CheckPhaseRule(const EquilibriumState& state) {
    SolveOutcome total;
    std::vector<int> phases = Phases(state);
    // The phases change seldom from one observation to the next: a set found independent once is
    // not checked again.
    if (phases == checkedPhases_) return total;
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
    checkedPhases_ = std::move(phases);
    return total;
}

}  // namespace engine
