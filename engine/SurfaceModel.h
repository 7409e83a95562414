#pragma once

#include "engine/ChemicalSystem.h"

namespace engine {

/// The charge that the electrostatic planes must carry for their potentials, in mol/L of charge
/// (sigma x area x solids / F), with its derivatives by the planes' log10 activities
/// (activity = exp(-F psi / RT)).
struct PlaneCharges {
    int count = 0;  ///< 1 for models 2 to 4, 2 for the triple layer
    double charge[2] = {0.0, 0.0};
    double derivative[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    double potential[3] = {0.0, 0.0, 0.0};  ///< V: plane 0, plane beta, diffuse layer
    double sigma[3] = {0.0, 0.0, 0.0};      ///< C/m2 of the same planes
};

/// Evaluates the charge relations of the system's surface model at the planes' log activities.
PlaneCharges EvaluatePlanes(const ChemicalSystem& system, const double* logActivity,
                            double ionicStrength);

/// Potential in V of a plane whose log10 activity is given, at a temperature in degrees C.
double PlanePotential(double logActivity, double temperatureCelsius);

}  // namespace engine
