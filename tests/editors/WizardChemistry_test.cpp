// The wizard's chemistry without windows: the carbonate estimate and the oxygen relations,
// against values worked out by hand from the ideal carbonate speciation and the DO relation.
#include "editors/WizardChemistry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using wizard::AlkalinityUnits;

// Each case first converts the alkalinity to equivalents per liter, so the 100 mg/L as CaCO3 case
// tests that unit conversion along with the speciation.
TEST(WizardCarbonateEstimate, GivesTheTotalOfTheIdealSpeciation) {
    struct Case {
        double ph, alkalinity;
        AlkalinityUnits units;
        double total;
    };
    const Case cases[] = {
        {8.3, 100.0, AlkalinityUnits::kMgCaCO3PerLiter, 2.001712e-3},
        {7.0, 0.001, AlkalinityUnits::kEquivalentsPerLiter, 1.223196e-3},
        {6.35, 0.001, AlkalinityUnits::kEquivalentsPerLiter, 2.000534e-3},
        {10.33, 0.001, AlkalinityUnits::kEquivalentsPerLiter, 5.241633e-4},
        {7.0, 0.0, AlkalinityUnits::kEquivalentsPerLiter, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ph);
        const auto total = wizard::EstimateTotalCarbonate(
            c.ph, wizard::AlkalinityInEquivalents(c.alkalinity, c.units));
        ASSERT_TRUE(total.has_value());
        // The tolerance is one part per million of the expected total, and the added 1e-15 keeps
        // the zero-alkalinity case from requiring an exact zero.
        EXPECT_NEAR(*total, c.total, 1e-6 * c.total + 1e-15);
    }
}

TEST(WizardCarbonateEstimate, RefusesAnAlkalinityBelowTheWaterTerms) {
    // At pH 8 without alkalinity the formula gives -1.00737e-6 M.
    EXPECT_FALSE(wizard::EstimateTotalCarbonate(8.0, 0.0).has_value());
    // A negative alkalinity and a pH that is not a number also give no total.
    EXPECT_FALSE(wizard::EstimateTotalCarbonate(7.0, -1e-4).has_value());
    EXPECT_FALSE(wizard::EstimateTotalCarbonate(NAN, 1e-3).has_value());
}

TEST(WizardOxygen, DoAndLogPo2GoBothWays) {
    struct Case {
        double dissolvedOxygen, logPo2;
    };
    const Case cases[] = {
        {8.0, -0.703260},
        {40.39708, 0.0},
        {8.4986, -0.677003},
        {8.4830, -0.6778},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dissolvedOxygen);
        const auto logPo2 = wizard::LogPo2FromDo(c.dissolvedOxygen);
        ASSERT_TRUE(logPo2.has_value());
        EXPECT_NEAR(*logPo2, c.logPo2, 2e-6);
        // Only LogPo2FromDo returns an optional, so the reverse direction is checked as a plain
        // value. Log PO2 0 maps to DO 40.39708, the same value MaxDo returns.
        EXPECT_NEAR(wizard::DoFromLogPo2(c.logPo2), c.dissolvedOxygen, 1e-4);
    }
    EXPECT_NEAR(wizard::MaxDo(), 40.39708, 1e-4);
}

TEST(WizardOxygen, RefusesADoThatIsNotPositive) {
    // Negative zero, infinity and NaN are refused as well as zero and negatives.
    for (double value : {0.0, -1.0, -0.0, double(INFINITY), double(NAN)}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(wizard::LogPo2FromDo(value).has_value());
    }
}

TEST(WizardGasConstants, CarryThePartialPressure) {
    // Each gas log K moves by minus the log partial pressure from its 1 atm value: 18.147 - (-3.5)
    // = 21.647 and -83.12 - (-0.6778) = -82.4422. The inverse functions give log P 0 at the 1 atm
    // constants.
    EXPECT_NEAR(wizard::Co2LogK(-3.5), 21.647, 1e-12);
    EXPECT_NEAR(wizard::LogPco2(18.147), 0.0, 1e-12);
    EXPECT_NEAR(wizard::O2LogK(-0.6778), -82.4422, 1e-12);
    EXPECT_NEAR(wizard::O2LogK(-0.677), -82.443, 1e-12);
    EXPECT_NEAR(wizard::LogPo2(-83.12), 0.0, 1e-12);
}

}  // namespace
