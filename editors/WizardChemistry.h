#pragma once

#include <optional>

/// The chemistry of the Calculation Wizard's pages, free of windows: the carbonate estimate of the
/// CO2 page and the oxygen relations of the Redox page.
namespace wizard {

/// log K of CO2 (g) (2 H(+) + CO3 - H2O) at a partial pressure of 1 atm.
inline constexpr double kCo2LogKAtOneAtm = 18.147;
/// log K of O2 (g) (2 H2O - 4 H(+) - 4 e(-)) at a partial pressure of 1 atm.
inline constexpr double kO2LogKAtOneAtm = -83.12;
/// Log PCO2 of a closed system (the field's value after "Closed to the Atmosphere").
inline constexpr double kClosedLogPco2 = -3.5;
/// The carbonate constants of the estimate: log10 K1, K2 and Kw at 25 C.
inline constexpr double kLogK1 = -6.35;
inline constexpr double kLogK2 = -10.33;
inline constexpr double kLogKw = -14.0;
/// eq/L of alkalinity in 1 mg CaCO3/L.
inline constexpr double kEqPerMgCaCO3 = 0.00002;
/// log10 of Henry's constant of O2 in the DO relation, and mg of O2 in a mole.
inline constexpr double kLogHenryO2 = -2.8988;
inline constexpr double kO2MilligramsPerMole = 32000.0;
/// Dissolved oxygen in water under air, mg/L, and its Log PO2: the shown defaults.
inline constexpr double kAirDo = 8.4986;
inline constexpr double kAirLogPo2 = -0.6778;
/// Log PO2 shown after a radio button switches the oxygen fields off.
inline constexpr double kResetLogPo2 = -0.677;
/// The highest Log PO2 the Log PO2 field takes (1 atm), and the DO that goes with it, mg/L.
inline constexpr double kMaxLogPo2 = 0.0;
double MaxDo();

/// Units of the alkalinity field, by the value of their list item.
enum class AlkalinityUnits { kEquivalentsPerLiter = 0, kMgCaCO3PerLiter = 1 };

/// The alkalinity in eq/L.
double AlkalinityInEquivalents(double alkalinity, AlkalinityUnits units);

/// Total carbonate (mol/L) of a water of that pH and carbonate alkalinity (eq/L), from the ideal
/// carbonate speciation; none when the alkalinity is below [OH-] - [H+] (the estimate would be
/// negative) or the numbers are not finite.
std::optional<double> EstimateTotalCarbonate(double ph, double alkalinityEq);

/// CO2 (g) log K for a fixed Log PCO2 and the Log PCO2 a log K carries.
double Co2LogK(double logPco2);
double LogPco2(double co2LogK);

/// O2 (g) log K for a fixed Log PO2 and the Log PO2 a log K carries.
double O2LogK(double logPo2);
double LogPo2(double o2LogK);

/// Log PO2 of a dissolved oxygen in mg/L (none unless DO is positive and finite), and the DO of a
/// Log PO2.
std::optional<double> LogPo2FromDo(double dissolvedOxygen);
double DoFromLogPo2(double logPo2);

}  // namespace wizard
