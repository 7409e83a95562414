// The reference results of ../shared/reference (another speciation program, same constants,
// Davies with 0.3 I): free concentrations and saturation indices within 0.01 log units.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/SolveHelper.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;
constexpr int kCO3 = 23;
constexpr double kLogTolerance = 0.01;

double L(double x) {
    return std::log10(x);
}

ProblemBuilder Solution() {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0).Component(kProtonId, "H(+)", 1, 0.0);
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-6;
    b.Options().ionicStrengthEpsilon = 1e-6;
    return b;
}

TEST(ReferenceCases, ClosedCarbonateByElectroneutrality) {
    ProblemBuilder b = Solution();
    b.Component(kCO3, "CO3", -2, 2e-3).Component(kNa, "Na(+)", 1, 2e-3);
    AddWater(b);
    AddCarbonate(b);
    AddSodiumCarbonate(b);
    b.Options().electroneutrality = 1;
    Solved s(b.Problem());
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
    EXPECT_NEAR(s.PH(), 8.2708, 0.01);
    EXPECT_NEAR(s.IonicStrength(), 2.01727e-3, 0.02 * 2.01727e-3);
    EXPECT_NEAR(s.LogFree(kCO3), L(1.9853e-05), kLogTolerance);
    EXPECT_NEAR(s.LogC(31800), L(1.9551e-03), kLogTolerance);
    EXPECT_NEAR(s.LogC(31801), L(2.2426e-05), kLogTolerance);
    EXPECT_NEAR(s.LogC(50140), L(6.0510e-07), kLogTolerance);
    EXPECT_NEAR(s.LogC(50141), L(1.9880e-06), kLogTolerance);
    EXPECT_NEAR(s.LogC(3800), L(1.9742e-06), kLogTolerance);
    EXPECT_NEAR(s.LogFree(kNa), L(1.9974e-03), kLogTolerance);
}

engine::Problem CalciteProblem(int solidType) {
    ProblemBuilder b = Solution();
    b.Component(kCa, "Ca(2+)", 2, 5e-3)
        .Component(kCl, "Cl(-)", -1, 1e-2)
        .Component(kCO3, "CO3", -2, 5e-3)
        .Component(kNa, "Na(+)", 1, 1e-2);
    AddWater(b);
    AddCarbonate(b);
    AddSodiumCarbonate(b);
    AddCalciumCarbonate(b, solidType);
    b.Options().electroneutrality = 1;
    return b.Problem();
}

TEST(ReferenceCases, CalciteBeforePrecipitation) {
    Solved s(CalciteProblem(6));
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
    EXPECT_NEAR(s.PH(), 10.674, 0.01);
    EXPECT_NEAR(s.IonicStrength(), 1.92369e-2, 0.02 * 1.92369e-2);
    EXPECT_NEAR(s.LogFree(kCa), L(2.5303e-03), kLogTolerance);
    EXPECT_NEAR(s.LogFree(kCO3), L(1.8091e-03), kLogTolerance);
    EXPECT_NEAR(s.LogC(31800), L(5.4321e-04), kLogTolerance);
    EXPECT_NEAR(s.LogC(15015), L(2.4390e-03), kLogTolerance);
    EXPECT_NEAR(s.LogC(15014), L(1.4839e-05), kLogTolerance);
    EXPECT_NEAR(s.LogC(50140), L(1.9154e-04), kLogTolerance);
    EXPECT_NEAR(s.LogC(180001), 2.6672, kLogTolerance);
    EXPECT_NEAR(s.LogC(180002), 2.4872, kLogTolerance);
}

TEST(ReferenceCases, CalcitePrecipitatesToSaturation) {
    Solved s(CalciteProblem(5));
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
    EXPECT_EQ(s.Type(180001), 4);
    EXPECT_EQ(s.Type(180002), 5);
    EXPECT_NEAR(s.PH(), 9.92591, 0.01);
    EXPECT_NEAR(s.IonicStrength(), 1.04982e-2, 0.02 * 1.04982e-2);
    EXPECT_NEAR(L(s.Dissolved(kCa)), L(1.5683e-04), kLogTolerance);
    EXPECT_NEAR(L(s.Dissolved(kCO3)), L(1.5683e-04), kLogTolerance);
    EXPECT_NEAR(L(s.Amount(180001)), L(4.8432e-03), kLogTolerance);
    EXPECT_NEAR(s.LogFree(kCa), L(1.5123e-04), kLogTolerance);
    EXPECT_NEAR(s.LogFree(kCO3), L(5.0901e-05), kLogTolerance);
    EXPECT_NEAR(s.LogC(31800), L(9.3850e-05), kLogTolerance);
    EXPECT_NEAR(s.LogC(15015), L(5.2481e-06), kLogTolerance);
    EXPECT_NEAR(s.LogC(15014), L(1.7333e-07), kLogTolerance);
    EXPECT_NEAR(s.LogC(50140), L(6.2124e-06), kLogTolerance);
    EXPECT_NEAR(s.LogC(180001), 0.0, kLogTolerance);
    EXPECT_NEAR(s.LogC(180002), -0.18, kLogTolerance);
}

TEST(ReferenceCases, GibbsiteAtFixedPh) {
    ProblemBuilder b = Solution();
    b.Component(kAl, "Al(3+)", 3, 1e-4)
        .Component(kCl, "Cl(-)", -1, 3.9388e-4)
        .Component(kNa, "Na(+)", 1, 3.9392e-4);
    AddWater(b);
    b.Species(2, 3300, "AlOH", -4.997, 47.81, {{kAl, 1.0}, {kWaterId, 1.0}, {kProtonId, -1.0}});
    b.Species(2, 3301, "Al(OH)2", -10.094, 0.0, {{kAl, 1.0}, {kWaterId, 2.0}, {kProtonId, -2.0}});
    b.Species(2, 3302, "Al(OH)3", -16.791, 0.0, {{kAl, 1.0}, {kWaterId, 3.0}, {kProtonId, -3.0}});
    b.Species(2, 3303, "Al(OH)4", -22.688, 173.24,
              {{kAl, 1.0}, {kWaterId, 4.0}, {kProtonId, -4.0}});
    b.Species(5, 180100, "GIBBSITE", -8.291, 95.3952,
              {{kAl, 1.0}, {kWaterId, 3.0}, {kProtonId, -3.0}});
    b.Species(3, 500002, "pH", 7.0, 0.0, {{kProtonId, 1.0}});
    Solved s(b.Problem());
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
    EXPECT_EQ(s.Type(180100), 4);
    EXPECT_NEAR(s.IonicStrength(), 3.94027e-4, 0.02 * 3.94027e-4);
    EXPECT_NEAR(L(s.Dissolved(kAl)), L(4.5802e-08), kLogTolerance);
    EXPECT_NEAR(L(s.Amount(180100)), L(9.9954e-05), kLogTolerance);
    EXPECT_NEAR(s.LogFree(kAl), L(2.3978e-13), kLogTolerance);
    EXPECT_NEAR(s.LogC(3300), L(2.1552e-11), kLogTolerance);
    EXPECT_NEAR(s.LogC(3301), L(1.6102e-09), kLogTolerance);
    EXPECT_NEAR(s.LogC(3302), L(3.1623e-09), kLogTolerance);
    EXPECT_NEAR(s.LogC(3303), L(4.1007e-08), kLogTolerance);
    EXPECT_NEAR(s.LogC(180100), 0.0, kLogTolerance);
}

}  // namespace
}  // namespace enginetest
