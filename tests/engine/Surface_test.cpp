// The four surface adsorption models.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ChemicalSystem.h"
#include "engine/ProblemCheck.h"
#include "tests/engine/CadmiumSorptionEdge.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/SolveHelper.h"

namespace enginetest {
namespace {

using engine::kProtonId;
using engine::kWaterId;
constexpr int kCd = 17;
constexpr int kNO3 = 58;
constexpr int kCoul = engine::kCoulombicId;
constexpr int kStrong = 140;
constexpr int kWeak = 141;
constexpr double kLogTolerance = 0.01;
constexpr double kFaraday = 96485.33212;
constexpr double kRT = 8.314462618 * 298.15;

double L(double x) {
    return std::log10(x);
}

// Cd on hydrous ferric oxide (diffuse-layer model), the constants of the source's surface species.
engine::Problem CadmiumOnHfo(double ph, double sodium) {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(kCd, "Cd(2+)", 2, 1e-6)
        .Component(kNa, "Na(+)", 1, sodium)
        .Component(kNO3, "NO3(-)", -1, 0.1)
        .Component(kCoul, "Coul.", 0, 0.0)
        .Component(kStrong, "Fe(st)OH", 0, 5e-6)
        .Component(kWeak, "Fe(wk)OH", 0, 2e-4);
    AddWater(b);
    b.Species(2, 16001, "CdOH", -10.097, 54.81, {{kCd, 1}, {kWaterId, 1}, {kProtonId, -1}});
    b.Species(2, 16002, "Cd(OH)2", -20.294, 0, {{kCd, 1}, {kWaterId, 2}, {kProtonId, -2}});
    b.Species(2, 16003, "Cd(OH)3", -32.505, 0, {{kCd, 1}, {kWaterId, 3}, {kProtonId, -3}});
    b.Species(2, 16004, "Cd(OH)4", -47.288, 0, {{kCd, 1}, {kWaterId, 4}, {kProtonId, -4}});
    b.Species(2, 16005, "Cd2OH", -9.397, 45.81, {{kCd, 2}, {kWaterId, 1}, {kProtonId, -1}});
    b.Species(2, 16006, "CdNO3", 0.5, -21.0, {{kCd, 1}, {kNO3, 1}});
    b.Species(2, 16007, "Cd(NO3)2", 0.2, 0, {{kCd, 1}, {kNO3, 2}});
    b.Species(2, 81001, "Fe(st)OH2", 7.29, 0, {{kStrong, 1}, {kProtonId, 1}, {kCoul, 1}});
    b.Species(2, 81002, "Fe(st)O", -8.93, 0, {{kStrong, 1}, {kProtonId, -1}, {kCoul, -1}});
    b.Species(2, 81003, "Fe(wk)OH2", 7.29, 0, {{kWeak, 1}, {kProtonId, 1}, {kCoul, 1}});
    b.Species(2, 81004, "Fe(wk)O", -8.93, 0, {{kWeak, 1}, {kProtonId, -1}, {kCoul, -1}});
    b.Species(2, 81116, "Fe(st)OCd", 0.47, 0,
              {{kStrong, 1}, {kCd, 1}, {kProtonId, -1}, {kCoul, 1}});
    b.Species(2, 81216, "Fe(wk)OCd", -2.9, 0, {{kWeak, 1}, {kCd, 1}, {kProtonId, -1}, {kCoul, 1}});
    b.Species(3, 500002, "pH", ph, 0, {{kProtonId, 1}});
    b.Options().surfaceModel = 2;
    b.Options().area = 600.0;
    b.Options().solids = 0.089;
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-7;
    b.Options().ionicStrengthEpsilon = 1e-7;
    return b.Problem();
}

TEST(SurfaceModels, CadmiumSorptionEdgeOnHfoMatchesTheReference) {
    for (const CadmiumEdgeRow& r : kCadmiumSorptionEdge) {
        SCOPED_TRACE(r.ph);
        Solved s(CadmiumOnHfo(r.ph, r.sodium));
        ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
        EXPECT_NEAR(L(s.InSolution(kCd)), L(r.dissolvedCd), kLogTolerance);
        EXPECT_NEAR(s.LogFree(kCd), L(r.freeCd), kLogTolerance);
        EXPECT_NEAR(s.LogC(81116), L(r.strongCd), kLogTolerance);
        EXPECT_NEAR(s.LogC(81216), L(r.weakCd), kLogTolerance);
        EXPECT_NEAR(s.LogFree(kStrong), L(r.strongOH), kLogTolerance);
        EXPECT_NEAR(s.LogFree(kWeak), L(r.weakOH), kLogTolerance);
        EXPECT_NEAR(s.LogC(81001), L(r.strongOH2), kLogTolerance);
        EXPECT_NEAR(s.LogC(81003), L(r.weakOH2), kLogTolerance);
        EXPECT_NEAR(s.LogC(81002), L(r.strongO), kLogTolerance);
        EXPECT_NEAR(s.LogC(81004), L(r.weakO), kLogTolerance);
        engine::PlaneCharges planes = s.Planes();
        EXPECT_NEAR(planes.sigma[0], r.sigma, 0.02 * r.sigma + 1e-4);
        EXPECT_NEAR(planes.potential[0], r.psi, 0.002);
    }
}

// Constant capacitance: sites S with SOH2+ (log K 7) and SO- (log K -9), C1 = 1 F/m2.
engine::Problem ConstantCapacitance(double ph, double area, double solids, double c1) {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(kNa, "Na(+)", 1, 0.01)
        .Component(kCl, "Cl(-)", -1, 0.01)
        .Component(kCoul, "Coul.", 0, 0.0)
        .Component(144, "SC(st)OH", 0, 1e-4);
    AddWater(b);
    b.Species(2, 82001, "SC(st)OH2", 7.0, 0, {{144, 1}, {kProtonId, 1}, {kCoul, 1}});
    b.Species(2, 82002, "SC(st)O", -9.0, 0, {{144, 1}, {kProtonId, -1}, {kCoul, -1}});
    b.Species(3, 500002, "pH", ph, 0, {{kProtonId, 1}});
    b.Options().surfaceModel = 4;
    b.Options().area = area;
    b.Options().solids = solids;
    b.Options().c1 = c1;
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kFixed;
    b.Options().fixedIonicStrength = 0.01;
    b.Options().massBalanceEpsilon = 1e-9;
    return b.Problem();
}

// The same relation solved by bisection on psi alone: F/(A S) ([SOH2+] - [SO-]) = C1 psi.
double ConstantCapacitancePotential(double ph, double area, double solids, double c1) {
    auto excess = [&](double psi) {
        double x = std::exp(-kFaraday * psi / kRT);
        double h = std::pow(10.0, -ph);
        double plus = 1e7 * h * x, minus = 1e-9 / (h * x);
        double soh = 1e-4 / (1.0 + plus + minus);
        return kFaraday / (area * solids) * soh * (plus - minus) - c1 * psi;
    };
    double lo = -0.5, hi = 0.5;
    for (int i = 0; i < 200; ++i) {
        double mid = 0.5 * (lo + hi);
        (excess(mid) > 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

TEST(SurfaceModels, ConstantCapacitanceTitrationOfTheSites) {
    for (double ph = 4.0; ph <= 12.0; ph += 1.0) {
        SCOPED_TRACE(ph);
        Solved s(ConstantCapacitance(ph, 100.0, 1.0, 1.0));
        ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
        engine::PlaneCharges planes = s.Planes();
        EXPECT_NEAR(planes.potential[0], ConstantCapacitancePotential(ph, 100.0, 1.0, 1.0), 1e-6);
        // At pH 8, halfway between the two constants, the surface is neutral.
        if (ph == 8.0) {
            EXPECT_NEAR(planes.potential[0], 0.0, 1e-9);
            EXPECT_NEAR(s.LogC(82001), s.LogC(82002), 1e-6);
        }
    }
}

// pH by electroneutrality with a surface: the solution carries the charge that balances the
// surface's, [H+] - [OH-] + [SOH2+] - [SO-] = 0 (Na and Cl cancel), solved here by bisection on the
// pH with the bisection on psi above; Davies at the fixed I = 0.01 gives log gamma = -0.044702.
TEST(SurfaceModels, ElectroneutralityBalancesTheSurfaceCharge) {
    engine::Problem problem = ConstantCapacitance(7.0, 100.0, 1.0, 1.0);
    std::erase_if(problem.species, [](const engine::Species& sp) { return sp.id == 500002; });
    problem.options.electroneutrality = 1;
    Solved s(problem);
    ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();

    const double gamma = std::pow(10.0, -0.044702);
    auto netCharge = [&](double ph) {
        double psi = ConstantCapacitancePotential(ph, 100.0, 1.0, 1.0);
        double x = std::exp(-kFaraday * psi / kRT);
        double h = std::pow(10.0, -ph);
        double plus = 1e7 * h * x, minus = 1e-9 / (h * x);
        double soh = 1e-4 / (1.0 + plus + minus);
        return h / gamma - std::pow(10.0, -13.997) / (h * gamma) + soh * (plus - minus);
    };
    double lo = 4.0, hi = 12.0;
    for (int i = 0; i < 100; ++i) {
        double mid = 0.5 * (lo + hi);
        (netCharge(mid) > 0 ? lo : hi) = mid;
    }
    EXPECT_NEAR(s.PH(), 0.5 * (lo + hi), 1e-4);
    EXPECT_NEAR(s.ChargeInSolution() + s.SurfaceCharge(), 0.0, 1e-12);
}

engine::Problem TripleLayer(double ph) {
    ProblemBuilder b;
    b.Component(kWaterId, "H2O", 0, 0.0)
        .Component(kProtonId, "H(+)", 1, 0.0)
        .Component(engine::kPsi0Id, "PSI0", 0, 0.0)
        .Component(engine::kPsiBId, "PSIB", 0, 0.0)
        .Component(engine::kSohId, "SOH", 0, 1e-4)
        .Component(kCl, "Cl(-)", -1, 0.01)
        .Component(kNa, "Na(+)", 1, 0.01);
    AddWater(b);
    b.Species(2, 83001, "SOH2", 5.0, 0,
              {{engine::kSohId, 1}, {kProtonId, 1}, {engine::kPsi0Id, 1}});
    b.Species(2, 83002, "SO", -9.0, 0,
              {{engine::kSohId, 1}, {kProtonId, -1}, {engine::kPsi0Id, -1}});
    b.Species(2, 83003, "SO-Na", -7.0, 0,
              {{engine::kSohId, 1},
               {kProtonId, -1},
               {kNa, 1},
               {engine::kPsi0Id, -1},
               {engine::kPsiBId, 1}});
    b.Species(2, 83004, "SOH2-Cl", 7.0, 0,
              {{engine::kSohId, 1},
               {kProtonId, 1},
               {kCl, 1},
               {engine::kPsi0Id, 1},
               {engine::kPsiBId, -1}});
    b.Species(3, 500002, "pH", ph, 0, {{kProtonId, 1}});
    b.Options().surfaceModel = 1;
    b.Options().area = 100.0;
    b.Options().solids = 10.0;
    b.Options().c1 = 1.0 * 1000.0 / 96500.0;  // stored scaled by area x solids / 96500
    b.Options().c2 = 0.2 * 1000.0 / 96500.0;
    b.Options().ionicStrengthMode = engine::IonicStrengthMode::kComputed;
    b.Options().massBalanceEpsilon = 1e-9;
    b.Options().ionicStrengthEpsilon = 1e-9;
    return b.Problem();
}

TEST(SurfaceModels, TripleLayerPlanesObeyTheirCapacitancesAndTheChargeBalanceCloses) {
    for (double ph : {4.0, 7.0, 10.0}) {
        SCOPED_TRACE(ph);
        Solved s(TripleLayer(ph));
        ASSERT_EQ(s.Status(), engine::EngineStatus::kSuccess) << s.Failure();
        engine::PlaneCharges p = s.Planes();
        // The capacitances as the engine input carries them ("%9.2lE"), unscaled.
        double c1 = 1.04e-02 * 96500.0 / 1000.0;
        double c2 = 2.07e-03 * 96500.0 / 1000.0;
        EXPECT_NEAR(p.sigma[0], c1 * (p.potential[0] - p.potential[1]), 1e-9);
        EXPECT_NEAR(p.sigma[0] + p.sigma[1], c2 * (p.potential[1] - p.potential[2]), 1e-9);
        EXPECT_NEAR(p.sigma[0] + p.sigma[1] + p.sigma[2], 0.0, 1e-12);
        double i = s.IonicStrength();
        double gouyChapman = -std::sqrt(8000.0 * kRT * 78.3034 * 8.8541878128e-12 * i) *
                             std::sinh(kFaraday * p.potential[2] / (2.0 * kRT));
        EXPECT_NEAR(p.sigma[2], gouyChapman, 1e-3 * std::fabs(gouyChapman) + 1e-9);
        // Plane 0 holds the charge of the species on it: SOH2+ and SOH2+Cl- minus SO- and SO-Na+.
        double onPlane0 = std::pow(10, s.LogC(83001)) + std::pow(10, s.LogC(83004)) -
                          std::pow(10, s.LogC(83002)) - std::pow(10, s.LogC(83003));
        EXPECT_NEAR(p.sigma[0] * 1000.0 / kFaraday, onPlane0, 1e-6 * std::fabs(onPlane0) + 1e-15);
        double onPlaneB = std::pow(10, s.LogC(83003)) - std::pow(10, s.LogC(83004));
        EXPECT_NEAR(p.sigma[1] * 1000.0 / kFaraday, onPlaneB, 1e-6 * std::fabs(onPlaneB) + 1e-15);
    }
}

TEST(SurfaceModels, EveryModelConvergesOverAPhTitrationFromTheDefaultGuesses) {
    for (double ph = 3.0; ph <= 11.0; ph += 0.25) {
        SCOPED_TRACE(ph);
        Solved hfo(CadmiumOnHfo(ph, 0.1));
        EXPECT_EQ(hfo.Status(), engine::EngineStatus::kSuccess) << hfo.Failure();
        engine::Problem generic = CadmiumOnHfo(ph, 0.1);
        generic.options.surfaceModel = 3;
        generic.options.area = 200.0;
        generic.options.solids = 0.5;
        Solved twoLayer(generic);
        EXPECT_EQ(twoLayer.Status(), engine::EngineStatus::kSuccess) << twoLayer.Failure();
        Solved capacitance(ConstantCapacitance(ph, 100.0, 1.0, 1.0));
        EXPECT_EQ(capacitance.Status(), engine::EngineStatus::kSuccess) << capacitance.Failure();
        Solved triple(TripleLayer(ph));
        EXPECT_EQ(triple.Status(), engine::EngineStatus::kSuccess) << triple.Failure();
    }
    // The point of zero charge of the hydrous ferric oxide sites: (7.29 + 8.93) / 2 = 8.11.
    Solved neutral(CadmiumOnHfo(8.11, 0.1));
    ASSERT_EQ(neutral.Status(), engine::EngineStatus::kSuccess) << neutral.Failure();
    EXPECT_LT(std::fabs(neutral.Planes().potential[0]), 0.002);
}

TEST(SurfaceModels, MultiRunVariablesKeepTheModelsDerivedParameters) {
    // Model 2: a varied Fe(3+) total carries the solids (89 g/mol) and the sites (0.005, 0.2
    // mol/mol).
    engine::Problem hfo = CadmiumOnHfo(7.0, 0.1);
    ProblemBuilder b;
    b.Problem() = hfo;
    b.Component(33, "Fe(3+)", 3, 1e-3);
    b.Problem().components.back().variable = 1;
    engine::Problem varied = b.Problem();
    engine::ApplyObservation({2e-3}, varied);
    EXPECT_DOUBLE_EQ(varied.options.solids, 0.178);
    EXPECT_DOUBLE_EQ(varied.components[6].total, 1e-5);
    EXPECT_DOUBLE_EQ(varied.components[7].total, 4e-4);
    // Model 1: capacitances stay those entered when the area is varied.
    engine::Problem triple = TripleLayer(7.0);
    triple.options.areaVariable = 1;
    engine::Problem wider = triple;
    engine::ApplyObservation({200.0}, wider);
    engine::ChemicalSystem base = engine::BuildChemicalSystem(triple);
    engine::ChemicalSystem run =
        engine::BuildChemicalSystem(wider, triple.options.area * triple.options.solids);
    EXPECT_DOUBLE_EQ(run.c1, base.c1);
    EXPECT_DOUBLE_EQ(run.area, 200.0);
}

TEST(SurfaceModels, BadParametersAreStatusThreeNamingTheParameter) {
    struct Case {
        const char* name;
        engine::Problem problem;
        const char* message;
    };
    engine::Problem noArea = CadmiumOnHfo(7.0, 0.1);
    noArea.options.area = 0.0;
    engine::Problem negativeSolids = CadmiumOnHfo(7.0, 0.1);
    negativeSolids.options.solids = -1.0;
    engine::Problem noCapacitance = ConstantCapacitance(7.0, 100.0, 1.0, 0.0);
    engine::Problem noOuter = TripleLayer(7.0);
    noOuter.options.c2 = 0.0;
    engine::Problem correctionsOff = CadmiumOnHfo(7.0, 0.1);
    correctionsOff.options.ionicStrengthMode = engine::IonicStrengthMode::kOff;
    const Case cases[] = {
        {"zero area", noArea, "the surface area 0 m2/g"},
        {"negative solids", negativeSolids, "the solids concentration -1 g/L"},
        {"no capacitance, model 4", noCapacitance, "the capacitance C1"},
        {"no outer capacitance, model 1", noOuter, "the capacitance C2"},
        {"ionic-strength corrections off", correctionsOff, "needs ionic-strength corrections on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solved s(c.problem);
        EXPECT_EQ(s.Status(), engine::EngineStatus::kBadInput);
        EXPECT_NE(s.Failure().find(c.message), std::string::npos) << s.Failure();
    }
}

}  // namespace
}  // namespace enginetest
