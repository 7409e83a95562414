// Hand-checked equilibria: each expectation was worked out on paper (or with a one-unknown
// bisection) from the same constants, independently of the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/ChemicalSystem.h"
#include "engine/EquilibriumSolver.h"
#include "engine/SolutionPredictor.h"
#include "tests/engine/BenchmarkProblem.h"
#include "tests/engine/BenchmarkRuns.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/SolveHelper.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;
constexpr int kCO3 = 23;
constexpr int kMg = 40;

enum class What { kPH, kLogFree, kLogC, kAmount, kDissolved, kType };

struct Expect {
    What what;
    int id;
    double value;
    double tolerance;
};

struct Case {
    const char* name;
    std::function<engine::Problem()> build;
    std::vector<Expect> expect;
};

ProblemBuilder Base() {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0).Component(kProtonId, "H(+)", 1, 0.0);
    b.Options().massBalanceEpsilon = 1e-7;
    return b;
}

engine::Problem StrongAcid(int mode, double fixedI) {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 1e-3)
        .Component(kCl, "Cl(-)", -1, 1e-3);
    AddWater(b);
    b.Options().ionicStrengthMode = static_cast<engine::IonicStrengthMode>(mode);
    b.Options().fixedIonicStrength = fixedI;
    b.Options().massBalanceEpsilon = 1e-7;
    b.Options().ionicStrengthEpsilon = 1e-7;
    return b.Problem();
}

engine::Problem WeakAcidFixedPh() {
    ProblemBuilder b = Base();
    b.Component(kAcetate, "Acetate(-)", -1, 1e-3);
    AddWater(b);
    b.Species(2, 87200, "H(Acetate)", 4.757, 0.41, {{kProtonId, 1.0}, {kAcetate, 1.0}});
    b.Species(3, 500002, "pH", 5.0, 0.0, {{kProtonId, 1.0}});
    return b.Problem();
}

engine::Problem ClosedCarbonate() {
    ProblemBuilder b = Base();
    b.Component(kCO3, "CO3", -2, 1e-3).Component(kNa, "Na(+)", 1, 1e-3);
    AddWater(b);
    AddCarbonate(b);
    AddSodiumCarbonate(b);
    b.Options().electroneutrality = 1;
    return b.Problem();
}

engine::Problem CalcitePrecipitating() {
    ProblemBuilder b = Base();
    b.Component(kCa, "Ca(2+)", 2, 1e-3).Component(kCO3, "CO3", -2, 1e-3);
    AddWater(b);
    AddCarbonate(b);
    AddCalciumCarbonate(b, 5);
    b.Species(3, 500002, "pH", 10.0, 0.0, {{kProtonId, 1.0}});
    return b.Problem();
}

engine::Problem CalciteOpenCo2() {
    ProblemBuilder b = Base();
    b.Component(kCa, "Ca(2+)", 2, 0.0).Component(kCO3, "CO3", -2, 0.0);
    AddWater(b);
    AddCarbonate(b);
    b.Species(2, 15033, "CaOH", -12.697, 64.11, {{kCa, 1.0}, {kWaterId, 1.0}, {kProtonId, -1.0}});
    b.Species(2, 15014, "CaHCO3", 11.599, 5.4, {{kCa, 1.0}, {kProtonId, 1.0}, {kCO3, 1.0}});
    // Without the neutral complex, so that the charge balance of the paper check stays as simple.
    b.Species(3, 180001, "CALCITE", 8.48, 8.0, {{kCa, 1.0}, {kCO3, 1.0}});
    b.Species(3, 500003, "CO2 (g)", 18.147 + 3.5, 0.0,
              {{kWaterId, -1.0}, {kProtonId, 2.0}, {kCO3, 1.0}});
    b.Options().electroneutrality = 1;
    return b.Problem();
}

engine::Problem CarbonateAt50C() {
    ProblemBuilder b = Base();
    b.Component(kCO3, "CO3", -2, 1e-3);
    AddWater(b);
    AddCarbonate(b);
    b.Species(3, 500002, "pH", 10.0, 0.0, {{kProtonId, 1.0}});
    b.Options().temperature = 50.0;
    b.Options().temperatureCorrections = 1;
    return b.Problem();
}

engine::Problem CalciteDissolvingBack() {
    ProblemBuilder b = Base();
    b.Component(kCa, "Ca(2+)", 2, 1e-5).Component(kCO3, "CO3", -2, 1e-5);
    AddWater(b);
    AddCarbonate(b);
    AddCalciumCarbonate(b, 5);
    for (engine::Species& s : b.Problem().species) {
        if (s.id == 180001) s.type = engine::SpeciesType::kPrecipitated;
    }
    b.Species(3, 500002, "pH", 7.0, 0.0, {{kProtonId, 1.0}});
    return b.Problem();
}

const double kLog = 2e-4;

TEST(EquilibriumChemistry, HandCheckedCases) {
    const Case cases[] = {
        // HCl 1e-3: [H+] = 1e-3, log gamma = -0.5085 (sqrt(I)/(1+sqrt(I)) - 0.3 I) at I = 1e-3.
        {"strong acid, ionic strength computed",
         [] { return StrongAcid(1, 0.0); },
         {{What::kPH, 0, 3.01543, kLog}}},
        // The same at a fixed I of 0.1: log gamma(H+) = -0.10691.
        {"strong acid, fixed ionic strength",
         [] { return StrongAcid(-1, 0.1); },
         {{What::kPH, 0, 3.10691, kLog}}},
        // pH 5 fixed: [HA]/[A-] = 10^(4.757 - 5), the two sum to 1e-3.
        {"weak acid at fixed pH",
         WeakAcidFixedPh,
         {{What::kPH, 0, 5.0, 1e-6},
          {What::kLogFree, kAcetate, -3.19631, kLog},
          {What::kLogC, 87200, -3.43931, kLog}}},
        // NaHCO3 1e-3, closed, charge balance in [H+], activity corrections off.
        {"closed carbonate, pH by electroneutrality",
         ClosedCarbonate,
         {{What::kPH, 0, 8.29424, 1e-3},
          {What::kLogFree, kCO3, -5.04395, 1e-3},
          {What::kLogC, 31800, -3.00919, 1e-3},
          {What::kLogC, 31801, -4.95143, 1e-3}}},
        // Ca and CO3 1e-3 at pH 10: {Ca}{CO3} = 10^-8.48 and equal dissolved totals.
        {"calcite precipitating",
         CalcitePrecipitating,
         {{What::kType, 180001, 4, 0},
          {What::kType, 180002, 5, 0},
          {What::kLogFree, kCa, -3.99242, kLog},
          {What::kLogFree, kCO3, -4.48758, kLog},
          {What::kAmount, 180001, 8.92655e-4, 1e-8},
          {What::kLogC, 180002, -0.18, kLog}}},
        // Calcite and CO2 (log P = -3.5) held, charge balance in [H+], corrections off.
        {"calcite with open CO2",
         CalciteOpenCo2,
         {{What::kPH, 0, 8.26044, 1e-3}, {What::kLogFree, kCa, -3.35388, 1e-3}}},
        // log K(HCO3-) at 50 C by van 't Hoff with -14.6 kJ/mol is 10.13112; pH 10 fixed.
        {"temperature correction",
         CarbonateAt50C,
         {{What::kLogFree, kCO3, -3.37156, kLog}, {What::kLogC, 31800, -3.24044, kLog}}},
        // Calcite given as present in a solution far below saturation dissolves completely.
        {"precipitated solid dissolving back",
         CalciteDissolvingBack,
         {{What::kType, 180001, 5, 0},
          {What::kAmount, 180001, 0.0, 0.0},
          {What::kDissolved, kCa, 1e-5, 1e-11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solved solved(c.build());
        ASSERT_EQ(solved.Status(), engine::EngineStatus::kSuccess) << solved.Failure();
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.id);
            switch (e.what) {
                case What::kPH:
                    EXPECT_NEAR(solved.PH(), e.value, e.tolerance);
                    break;
                case What::kLogFree:
                    EXPECT_NEAR(solved.LogFree(e.id), e.value, e.tolerance);
                    break;
                case What::kLogC:
                    EXPECT_NEAR(solved.LogC(static_cast<unsigned>(e.id)), e.value, e.tolerance);
                    break;
                case What::kAmount:
                    EXPECT_NEAR(solved.Amount(static_cast<unsigned>(e.id)), e.value, e.tolerance);
                    break;
                case What::kDissolved:
                    EXPECT_NEAR(solved.Dissolved(e.id), e.value, e.tolerance);
                    break;
                case What::kType:
                    EXPECT_EQ(solved.Type(static_cast<unsigned>(e.id)), static_cast<int>(e.value));
                    break;
            }
        }
    }
}

TEST(EquilibriumChemistry, OpenCo2DissolvesCarbonFromTheGas) {
    // With a CO3 total of 0 all dissolved carbon comes from the gas: its amount is the negative of
    // it.
    Solved solved(CalciteOpenCo2());
    ASSERT_EQ(solved.Status(), engine::EngineStatus::kSuccess) << solved.Failure();
    double carbon = solved.Dissolved(kCO3);
    double fromCalcite = -solved.Amount(180001);
    EXPECT_GT(carbon, 0.0);
    EXPECT_NEAR(solved.Amount(500003), -(carbon - fromCalcite), 1e-9 * carbon);
    EXPECT_NEAR(fromCalcite, solved.Dissolved(kCa), 1e-9 * carbon);
}

TEST(EquilibriumChemistry, ChargeBalanceLeavesNoPhaseAmountUndetermined) {
    // With the charge balance in place of the H(+) balance only the other balances hold the solids'
    // amounts: two solids that differ in H(+) alone cannot both be present (they exchange).
    ProblemBuilder b = Base();
    b.Component(kMg, "Mg(2+)", 2, 1e-2)
        .Component(kCl, "Cl(-)", -1, 2e-2)
        .Component(kNa, "Na(+)", 1, 3e-2);
    AddWater(b);
    b.Species(5, 180201, "BRUCITE", -16.84, 0.0, {{kMg, 1.0}, {kWaterId, 2.0}, {kProtonId, -2.0}});
    b.Species(5, 180202, "MGOHX", -8.0, 0.0, {{kMg, 1.0}, {kWaterId, 2.0}, {kProtonId, -1.0}});
    b.Options().electroneutrality = 1;
    Solved solved(b.Problem());
    ASSERT_EQ(solved.Status(), engine::EngineStatus::kSuccess) << solved.Failure();
    EXPECT_NE(solved.Type(180201) == 4, solved.Type(180202) == 4) << solved.Events();
}

TEST(EquilibriumChemistry, RandomWatersWithSolidsSolveFromTheStartingGuesses) {
    // Totals drawn over five orders of magnitude; with and without the charge balance. Among these
    // draws are assemblages whose solids differ in H(+) only in combination, which once left a
    // phase amount without an equation under the charge balance.
    for (bool chargeBalance : {false, true}) {
        std::mt19937 random(7);
        for (int k = 0; k < 300; ++k) {
            engine::Problem p = BenchmarkProblem();
            for (std::size_t j = 2; j < p.components.size(); ++j) {
                p.components[j].total = std::pow(10.0, -7.0 + 5.0 * (random() % 1000) / 1000.0);
                p.components[j].guess = std::log10(0.01 * p.components[j].total);
            }
            double sign = random() % 2 ? 1.0 : -1.0;
            p.components[1].total = sign * std::pow(10.0, -6.0 + 4.0 * (random() % 1000) / 1000.0);
            engine::SolverOptions options;
            options.ionicStrengthMode = engine::IonicStrengthMode::kComputed;
            options.electroneutrality = chargeBalance;
            engine::ChemicalSystem system = engine::BuildChemicalSystem(p);
            engine::EquilibriumSolver solver(system, options);
            engine::EquilibriumState state;
            std::vector<double> guesses;
            for (const engine::Component& c : p.components) guesses.push_back(c.guess);
            solver.Initialise(guesses, state);
            engine::SolveOutcome out = solver.Solve(state);
            ASSERT_TRUE(out.ok()) << "draw " << k << (chargeBalance ? " with" : " without")
                                  << " charge balance: "
                                  << (out.failure.empty() ? "" : out.failure.back());
        }
    }
}

TEST(EquilibriumChemistry, ActivityCorrectionsOffLeaveConcentrationsEqualToActivities) {
    Solved solved(StrongAcid(0, 0.0));
    ASSERT_EQ(solved.Status(), engine::EngineStatus::kSuccess);
    EXPECT_NEAR(solved.PH(), -std::log10(1e-3 + 1e-11), 1e-6);
}

// With the run's usual criteria (1e-4 of each balance, 5e-4 of the ionic strength), a titration
// point solved from the point before it and from the starting guesses ends at one solution.
TEST(EquilibriumChemistry, TheSolutionDoesNotDependOnWhereTheIterationStarts) {
    engine::Problem problem = BenchmarkProblem();
    engine::SolverOptions options;
    options.ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    std::vector<double> guesses;
    for (const engine::Component& c : problem.components) guesses.push_back(c.guess);
    engine::EquilibriumState continued;
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(k);
        problem.components[1].total = -4e-3 + 2e-4 * k;
        engine::ChemicalSystem system = engine::BuildChemicalSystem(problem);
        engine::EquilibriumSolver solver(system, options);
        if (!continued.initialised) solver.Initialise(guesses, continued);
        ASSERT_TRUE(solver.Solve(continued).ok());
        engine::EquilibriumState fresh;
        solver.Initialise(guesses, fresh);
        ASSERT_TRUE(solver.Solve(fresh).ok());
        ASSERT_EQ(fresh.type, continued.type);
        for (std::size_t j = 0; j < fresh.logFree.size(); ++j)
            EXPECT_NEAR(fresh.logFree[j], continued.logFree[j], 1e-9) << j;
        EXPECT_NEAR(fresh.ionicStrength / continued.ionicStrength, 1.0, 1e-9);
    }
}

// A titration as the engine call solves it: each point started on the line through the two
// points before it (or from the point before when that fails), with the ionic strength among the
// unknowns. Over waters whose solids precipitate and dissolve along the way, every point ends at
// the solution a single run from the starting guesses finds: the same solids, log C within 1e-9.
TEST(EquilibriumChemistry, ATitrationStartedOnTheLineThroughItsLastPointsEndsAtTheSingleRuns) {
    for (const char* name : {"water", "benchmark", "limits"}) {
        SCOPED_TRACE(name);
        const BenchmarkRun& run = *FindBenchmarkRun(name);
        engine::Problem problem = run.problem();
        const int points = 120;
        engine::ChemicalSystem system = engine::BuildChemicalSystem(problem);
        const engine::SolverOptions options = engine::SolverOptionsOf(problem.options);
        engine::EquilibriumSolver solver(system, options);
        std::vector<double> guesses;
        for (const engine::Component& c : problem.components) guesses.push_back(c.guess);
        engine::EquilibriumState continued;
        engine::SolutionPredictor predictor;
        int changes = 0;
        for (int k = 0; k < points; ++k) {
            SCOPED_TRACE(k);
            const engine::ObservationValues values = {TitrationTotal(run, k, points)};
            problem.components[1].total = values[0];
            engine::UpdateChemicalSystem(problem, 0.0, system);
            if (!continued.initialised) solver.Initialise(guesses, continued);
            const bool predicted = predictor.Predict(values, continued);
            engine::SolveOutcome out = solver.Solve(continued);
            if (!out.ok() && predicted) {
                predictor.Restore(continued);
                out = solver.Solve(continued);
            }
            ASSERT_TRUE(out.ok()) << (out.failure.empty() ? "" : out.failure.back());
            predictor.Record(values, continued);
            changes += static_cast<int>(out.events.size());
            engine::EquilibriumState fresh;
            solver.Initialise(guesses, fresh);
            ASSERT_TRUE(solver.Solve(fresh).ok());
            ASSERT_EQ(fresh.type, continued.type);
            for (std::size_t i = 0; i < system.species.size(); ++i) {
                if (fresh.type[i] != engine::SpeciesType::kComplex) continue;
                ASSERT_NEAR(solver.SpeciesLogC(i, fresh), solver.SpeciesLogC(i, continued), 1e-9)
                    << system.species[i].name;
            }
            EXPECT_NEAR(fresh.ionicStrength / continued.ionicStrength, 1.0, 1e-9);
        }
        EXPECT_GT(changes, 0) << "solids precipitate or dissolve along the titration";
    }
}

}  // namespace
}  // namespace enginetest
