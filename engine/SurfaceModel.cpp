#include "engine/SurfaceModel.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kFaraday = 96485.33212;                  // C/mol
constexpr double kGasConstant = 8.314462618;              // J/(mol K)
constexpr double kVacuumPermittivity = 8.8541878128e-12;  // F/m
const double kLn10 = std::log(10.0);

double Permittivity(double t) {
    return 87.740 - 0.40008 * t + 9.398e-4 * t * t - 1.410e-6 * t * t * t;
}

// Gouy-Chapman: sigma = (8000 R T eps eps0 I)^(1/2) sinh(F psi / 2RT), 0.1174 I^(1/2) at 25 C.
double GouyChapmanFactor(double t, double ionicStrength) {
    double kelvin = t + 273.15;
    return std::sqrt(8000.0 * kGasConstant * kelvin * Permittivity(t) * kVacuumPermittivity *
                     std::max(ionicStrength, 0.0));
}

// The diffuse-layer potential behind the beta plane: C2 (psiB - psiD) = K sinh(f psiD / 2).
double DiffusePotential(double psiB, double c2, double k, double f) {
    double lo = -std::fabs(psiB) - 1.0;
    double hi = std::fabs(psiB) + 1.0;
    for (int i = 0; i < 200; ++i) {
        double mid = 0.5 * (lo + hi);
        double excess = k * std::sinh(0.5 * f * mid) - c2 * (psiB - mid);
        (excess > 0.0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

double PlanePotential(double logActivity, double t) {
    return -kGasConstant * (t + 273.15) / kFaraday * kLn10 * logActivity;
}

PlaneCharges EvaluatePlanes(const ChemicalSystem& system, const double* y, double ionicStrength) {
    PlaneCharges out;
    const double t = system.temperature;
    const double f = kFaraday / (kGasConstant * (t + 273.15));  // F/RT in 1/V
    const double dPsi = -kLn10 / f;                             // dpsi / dlog10 activity
    const double m = system.area * system.solids / kFaraday;    // (mol/L) per (C/m2)
    const double k = GouyChapmanFactor(t, ionicStrength);
    switch (system.surfaceModel) {
        case 2:
        case 3: {
            double psi = PlanePotential(y[0], t);
            out.count = 1;
            out.potential[0] = psi;
            out.sigma[0] = k * std::sinh(0.5 * f * psi);
            out.charge[0] = m * out.sigma[0];
            out.derivative[0][0] = m * k * std::cosh(0.5 * f * psi) * 0.5 * f * dPsi;
            break;
        }
        case 4: {
            double psi = PlanePotential(y[0], t);
            out.count = 1;
            out.potential[0] = psi;
            out.sigma[0] = system.c1 * psi;
            out.charge[0] = m * out.sigma[0];
            out.derivative[0][0] = m * system.c1 * dPsi;
            break;
        }
        case 1: {
            double psi0 = PlanePotential(y[0], t);
            double psiB = PlanePotential(y[1], t);
            double psiD = DiffusePotential(psiB, system.c2, k, f);
            double d = system.c2 / (system.c2 + k * 0.5 * f * std::cosh(0.5 * f * psiD));
            out.count = 2;
            out.potential[0] = psi0;
            out.potential[1] = psiB;
            out.potential[2] = psiD;
            out.sigma[0] = system.c1 * (psi0 - psiB);
            out.sigma[1] = system.c1 * (psiB - psi0) + system.c2 * (psiB - psiD);
            out.sigma[2] = -(out.sigma[0] + out.sigma[1]);
            out.charge[0] = m * out.sigma[0];
            out.charge[1] = m * out.sigma[1];
            out.derivative[0][0] = m * system.c1 * dPsi;
            out.derivative[0][1] = -m * system.c1 * dPsi;
            out.derivative[1][0] = -m * system.c1 * dPsi;
            out.derivative[1][1] = m * (system.c1 + system.c2 * (1.0 - d)) * dPsi;
            break;
        }
        default:
            break;
    }
    return out;
}

}  // namespace engine
