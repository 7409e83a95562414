// Problems set with the Calculation Wizard, written as the engine's input and solved by the
// engine: the results give back what the pages set. Every problem carries H2O as a fixed entity,
// as the pre-run checks require of a problem before it reaches the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "calc/PreRunChecks.h"
#include "engine/InputParser.h"
#include "model/SpeciesType.h"
#include "tests/editors/WizardTestSupport.h"
#include "tests/engine/SolveHelper.h"

namespace {

using namespace wizard_test;

constexpr std::uint32_t kH2co3Id = 50300;
constexpr std::uint32_t kO2AqueousId = 100;

// Log K of the database's H2CO3 (aq) and of CO2 (g) at 1 atm: their difference is the Henry
// constant by which the results' dissolved CO2 gives the partial pressure back.
constexpr double kH2co3LogK = 16.681;
constexpr double kCo2GasLogK = 18.147;
// O2 (g) at 1 atm, the Henry constant of oxygen and the mass of a mole of O2 in mg as the
// redox page's DO relation takes them; DO 8 mg/L is log PO2 -0.70326 by that relation.
constexpr double kO2GasLogK = -83.12;
constexpr double kO2HenryLogK = -2.8988;
constexpr double kO2MilligramsPerMole = 32000.0;
constexpr double kLogPo2OfDo8 = -0.70326;

class WizardEngine : public wizard_test::WizardTest {
  protected:
    /// Scans the components and adds H2O as a fixed entity, as a user does in the tableau with
    /// "Insert a Component as a Species" and a move to Type III.
    void ScanWithWater(std::initializer_list<int> ids) {
        Scan(ids);
        const int row =
            gSpeciesTable.GroupStart(kSpeciesFixed) + gSpeciesTable.counts[kSpeciesFixed];
        const std::uint32_t id = ++gSpeciesTable.idCounter;
        ASSERT_EQ(gSpeciesTable.InsertSpecies(row, kSpeciesFixed, id,
                                              gComponentTable.position[kWaterId] - 1),
                  1);
    }
    engine::Problem EngineProblem() {
        engine::Problem problem;
        const engine::ParseOutcome parsed = engine::ParseEngineInput(Saved(1), problem);
        EXPECT_TRUE(parsed.ok()) << parsed.message;
        return problem;
    }
    /// The problem as the engine reads it, solved; fails the test unless it passes the pre-run
    /// checks and solves.
    std::unique_ptr<enginetest::Solved> Solve() {
        const PreRunOutcome checked = CheckProblemBeforeRun();
        EXPECT_TRUE(checked.passed) << checked.message;
        auto solved = std::make_unique<enginetest::Solved>(EngineProblem());
        EXPECT_EQ(solved->Status(), engine::EngineStatus::kSuccess) << solved->Failure();
        return solved;
    }
    static const engine::Species* Find(const engine::Problem& problem, std::uint32_t id) {
        for (const engine::Species& s : problem.species)
            if (s.id == id) return &s;
        return nullptr;
    }
};

struct OpenCo2Case {
    const char* name;
    const char* sodium;  ///< mol/L, typed on the Totals page
    const char* ph;      ///< typed pH, null for a pH by electroneutrality
    double expectedPh;
    double phTolerance;
};

class WizardOpenCo2 : public WizardEngine, public ::testing::WithParamInterface<OpenCo2Case> {};

// Log PCO2 -3.5 on the CO2 page comes back from the dissolved H2CO3 of the results.
TEST_P(WizardOpenCo2, GivesBackTheSetPartialPressureAndPh) {
    const OpenCo2Case& c = GetParam();
    ScanWithWater({kWaterId, kProtonId, kCarbonateId, kSodium});
    CalculationWizardWindow* wizard = Open();
    Type(wizard->TotalsPage()->RowField(0), c.sodium);
    Click(wizard->Co2Page()->OpenButton());
    Type(wizard->Co2Page()->LogPco2Field(), "-3.5");
    if (c.ph != nullptr) {
        Click(wizard->PhPage()->SuppliedButton());
        Type(wizard->PhPage()->PhField(), c.ph);
    } else {
        Click(wizard->PhPage()->CalculatedButton());
        if (!wizard->PhPage()->Electroneutrality()) Click(wizard->PhPage()->ElectroneutralityBox());
    }
    Press(wizard, "&OK");
    EXPECT_EQ(gRunConfiguration.phByElectroneutrality, c.ph == nullptr ? 1 : 0);

    const engine::Problem problem = EngineProblem();
    const engine::Species* gas = Find(problem, kCo2GasId);
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(gas->type, engine::SpeciesType::kFixed);
    EXPECT_NEAR(gas->logK, kCo2GasLogK + 3.5, 1e-3);
    const engine::Species* h2co3 = Find(problem, kH2co3Id);
    ASSERT_NE(h2co3, nullptr);
    ASSERT_NEAR(h2co3->logK, kH2co3LogK, 1e-3);

    const auto solved = Solve();
    ASSERT_EQ(solved->Status(), engine::EngineStatus::kSuccess);
    // log PCO2 = log [H2CO3] - log KH, with log KH = log K(H2CO3) - log K(CO2 (g)).
    EXPECT_NEAR(solved->LogC(kH2co3Id) - (kH2co3LogK - kCo2GasLogK), -3.5, 0.005);
    EXPECT_NEAR(solved->PH(), c.expectedPh, c.phTolerance);
    const double sodium = std::stod(c.sodium);
    EXPECT_NEAR(solved->Dissolved(kSodium), sodium, 1e-4 * sodium + 1e-15);
    if (c.ph == nullptr) {
        // Neutral within the balances' relative tolerance of the charge carried.
        const double carried = sodium + 2.0 * std::pow(10.0, -solved->PH());
        EXPECT_NEAR(solved->ChargeInSolution(), 0.0, 1e-4 * carried);
    }
}

// pH by electroneutrality under 10^-3.5 atm CO2 from the carbonate equilibria alone: 5.66 for
// pure water, 8.31 with 1 mM Na(+) balanced by bicarbonate (Na complexes shift it a little).
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardOpenCo2,
    ::testing::Values(OpenCo2Case{"PureWaterByElectroneutrality", "0", nullptr, 5.659, 0.01},
                      OpenCo2Case{"SodiumByElectroneutrality", "1e-3", nullptr, 8.309, 0.03},
                      OpenCo2Case{"SodiumAtASuppliedPh", "1e-3", "8.3", 8.3, 0.001}),
    [](const ::testing::TestParamInfo<OpenCo2Case>& info) { return info.param.name; });

TEST_F(WizardEngine, ClosedCarbonateWithPhByElectroneutrality) {
    ScanWithWater({kWaterId, kProtonId, kCarbonateId, kSodium});
    SetTotal(kSodium, 2e-3);
    CalculationWizardWindow* wizard = Open();
    Type(wizard->Co2Page()->TotalCo3Field(), "2e-3");
    Click(wizard->PhPage()->CalculatedButton());
    if (!wizard->PhPage()->Electroneutrality()) Click(wizard->PhPage()->ElectroneutralityBox());
    Press(wizard, "&OK");
    ASSERT_EQ(gRunConfiguration.phByElectroneutrality, 1);
    const auto solved = Solve();
    ASSERT_EQ(solved->Status(), engine::EngineStatus::kSuccess);
    // 2 mM NaHCO3 by electroneutrality: near pH 8.3, the solution neutral, the carbonate kept.
    EXPECT_NEAR(solved->PH(), 8.3, 0.1);
    EXPECT_NEAR(solved->ChargeInSolution(), 0.0, 1e-7);
    EXPECT_NEAR(solved->Dissolved(kCarbonateId), 2e-3, 2e-7);
}

TEST_F(WizardEngine, FixedPeAtAGivenPh) {
    ScanWithWater({kElectronId, kWaterId, kProtonId, kFerrousIron, kFerricIron});
    SetTotal(kFerrousIron, 1e-5);
    SetTotal(kFerricIron, 1e-5);
    CalculationWizardWindow* wizard = Open();
    Type(wizard->PhPage()->PhField(), "3");
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kFixedPe));
    Type(wizard->RedoxPage()->PeField(), "12");
    Press(wizard, "&OK");
    const auto solved = Solve();
    ASSERT_EQ(solved->Status(), engine::EngineStatus::kSuccess);
    EXPECT_NEAR(solved->PH(), 3.0, 0.01);
    EXPECT_NEAR(-solved->LogFree(kElectronId), 12.0, 0.01);
    // The Fe(III)/Fe(II) couple (log K 13.032), a fixed entity with the pe, holds the ferric to
    // ferrous ratio at 10^(pe - 13.032).
    EXPECT_NEAR(solved->LogFree(kFerricIron) - solved->LogFree(kFerrousIron), 12.0 - 13.032, 0.01);
}

// DO 8 mg/L on the redox page fixes O2 (g) at log PO2 -0.70326; the results hold 8 mg/L of
// dissolved O2 and the pe of water in equilibrium with that gas.
TEST_F(WizardEngine, FixedO2FromDissolvedOxygen) {
    ScanWithWater({kElectronId, kWaterId, kProtonId});
    CalculationWizardWindow* wizard = Open();
    Type(wizard->PhPage()->PhField(), "7");
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kFixedO2));
    Type(wizard->RedoxPage()->DoField(), "8");
    Press(wizard, "&OK");
    const engine::Problem problem = EngineProblem();
    const engine::Species* gas = Find(problem, kO2GasId);
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(gas->type, engine::SpeciesType::kFixed);
    EXPECT_NEAR(gas->logK, kO2GasLogK - kLogPo2OfDo8, 1e-3);
    // The database's O2 (aq) agrees with the wizard's Henry constant.
    const engine::Species* dissolved = Find(problem, kO2AqueousId);
    ASSERT_NE(dissolved, nullptr);
    EXPECT_NEAR(dissolved->logK, kO2GasLogK + kO2HenryLogK, 1e-3);

    const auto solved = Solve();
    ASSERT_EQ(solved->Status(), engine::EngineStatus::kSuccess);
    EXPECT_NEAR(solved->PH(), 7.0, 0.01);
    const double dissolvedMgPerL =
        std::pow(10.0, solved->LogC(kO2AqueousId)) * kO2MilligramsPerMole;
    EXPECT_NEAR(dissolvedMgPerL, 8.0, 0.08);
    // 2 H2O = O2 (g) + 4 H(+) + 4 e(-): pe = (83.12 + log PO2) / 4 - pH.
    EXPECT_NEAR(-solved->LogFree(kElectronId), (-kO2GasLogK + kLogPo2OfDo8) / 4.0 - 7.0, 0.01);
}

// Without H2O as a fixed entity the water balance holds only the 1e-18 M written as its total, so
// no equation holds the free water under a fixed O2 (g) that the engine could solve: the pre-run
// checks refuse such a problem before the engine sees it.
TEST_F(WizardEngine, WithoutWaterAsAFixedEntityTheRunIsRefusedBeforeTheEngine) {
    Scan({kElectronId, kWaterId, kProtonId});
    CalculationWizardWindow* wizard = Open();
    Click(wizard->RedoxPage()->ChoiceButton(RedoxWizardWindow::kFixedO2));
    Type(wizard->RedoxPage()->DoField(), "8");
    Press(wizard, "&OK");
    const PreRunOutcome checked = CheckProblemBeforeRun();
    EXPECT_FALSE(checked.passed);
    EXPECT_EQ(checked.message, gPreRunMessages[14]);
}

}  // namespace
