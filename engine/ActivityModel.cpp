#include "engine/ActivityModel.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kKelvinOffset = 273.15;
constexpr double kReferenceKelvin = 298.15;
constexpr double kGasConstant = 8.314462618;  // J/(mol K)
constexpr double kDaviesFactor = 0.3;
constexpr double kReferenceA = 0.5085;  // at 25 C, the usual tabulated value

// Relative permittivity of water, Malmberg and Maryott (0 to 100 C).
double Permittivity(double t) {
    return 87.740 - 0.40008 * t + 9.398e-4 * t * t - 1.410e-6 * t * t * t;
}

// Density of water in g/cm3 (Kell's fit, 0 to 100 C).
double Density(double t) {
    double numerator = 999.83952 + 16.945176 * t - 7.9870401e-3 * t * t - 46.170461e-6 * t * t * t +
                       105.56302e-9 * t * t * t * t - 280.54253e-12 * t * t * t * t * t;
    return numerator / (1.0 + 16.879850e-3 * t) / 1000.0;
}

}  // namespace

double DebyeHueckelA(double t) {
    // A is proportional to sqrt(density) / (permittivity * T)^(3/2); scaled to the tabulated 25 C
    // value.
    double ratio =
        (Permittivity(25.0) * kReferenceKelvin) / (Permittivity(t) * (t + kKelvinOffset));
    return kReferenceA * std::pow(ratio, 1.5) * std::sqrt(Density(t) / Density(25.0));
}

double DaviesLogGamma(double a, double charge, double ionicStrength) {
    if (charge == 0.0 || ionicStrength <= 0.0) return 0.0;
    return -a * charge * charge * DaviesTerm(ionicStrength);
}

double DaviesTerm(double ionicStrength) {
    if (ionicStrength <= 0.0) return 0.0;
    double root = std::sqrt(ionicStrength);
    return root / (1.0 + root) - kDaviesFactor * ionicStrength;
}

double DaviesTermSlope(double ionicStrength) {
    if (ionicStrength <= 0.0) return 0.0;
    double root = std::sqrt(ionicStrength);
    return 0.5 / (root * (1.0 + root) * (1.0 + root)) - kDaviesFactor;
}

double VantHoffLogK(double logK25, double deltaHkJ, double t) {
    double kelvin = t + kKelvinOffset;
    return logK25 - deltaHkJ * 1000.0 / (kGasConstant * std::log(10.0)) *
                        (1.0 / kelvin - 1.0 / kReferenceKelvin);
}

}  // namespace engine
