#pragma once

namespace engine {

/// Debye-Hueckel A of water in (L/mol)^(1/2) at a temperature in degrees C (0.5085 at 25 C).
double DebyeHueckelA(double temperatureCelsius);

/// log10 of the Davies activity coefficient (0.3 I) of a charge at ionic strength I (mol/L).
double DaviesLogGamma(double a, double charge, double ionicStrength);

/// The ionic-strength term of the Davies equation, log10 gamma = -A z^2 h(I):
/// h(I) = I^(1/2) / (1 + I^(1/2)) - 0.3 I, with I in mol/L (0 for I <= 0).
double DaviesTerm(double ionicStrength);
/// The derivative of that term by I, in L/mol (0 for I <= 0).
double DaviesTermSlope(double ionicStrength);

/// A log K at 25 C moved to the temperature (degrees C) by van 't Hoff with delta H in kJ/mol.
double VantHoffLogK(double logK25, double deltaHkJ, double temperatureCelsius);

}  // namespace engine
