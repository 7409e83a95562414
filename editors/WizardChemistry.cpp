/*
 * Pure numeric helpers for the wizard's pages, built on the constants declared with them. They
 * convert alkalinity units, estimate total carbonate, switch between log K of a gas and its log
 * partial pressure, and convert between dissolved oxygen and Log PO2.
 */
#include "editors/WizardChemistry.h"

#include <cmath>

namespace wizard {

double MaxDo() {
    return DoFromLogPo2(kMaxLogPo2);
}

double AlkalinityInEquivalents(double alkalinity, AlkalinityUnits units) {
    return units == AlkalinityUnits::kMgCaCO3PerLiter ? alkalinity * kEqPerMgCaCO3 : alkalinity;
}

// Uses the fractions of carbonic acid, bicarbonate and carbonate at that pH; carbonate alkalinity
// is [HCO3-] + 2[CO3--] + [OH-] - [H+], which is solved for the total.
std::optional<double> EstimateTotalCarbonate(double ph, double alkalinityEq) {
    if (!std::isfinite(ph) || !std::isfinite(alkalinityEq)) return std::nullopt;
    const double k1 = std::pow(10.0, kLogK1);
    const double k2 = std::pow(10.0, kLogK2);
    const double h = std::pow(10.0, -ph);
    const double oh = std::pow(10.0, kLogKw + ph);
    const double alpha0 = 1.0 / (k1 / h + 1.0 + k1 * k2 / h / h);
    const double alpha1 = k1 / h * alpha0;
    const double alpha2 = k2 / h * alpha1;
    // At pH 7 [OH-] and [H+] are both 1e-7 and cancel, leaving alkalinity / (alpha1 + 2 alpha2).
    const double total = (alkalinityEq - oh + h) / (alpha1 + 2.0 * alpha2);
    if (!std::isfinite(total) || total < 0.0) return std::nullopt;
    return total;
}

// The two functions invert each other: a Log PCO2 of -3.5 gives 21.647, and 21.647 gives back
// -3.5.
double Co2LogK(double logPco2) {
    return kCo2LogKAtOneAtm - logPco2;
}
double LogPco2(double co2LogK) {
    return kCo2LogKAtOneAtm - co2LogK;
}

double O2LogK(double logPo2) {
    return kO2LogKAtOneAtm - logPo2;
}
// Written so that the constant at 1 atm gives 0, not minus 0, which a field shows as "-0.00".
double LogPo2(double o2LogK) {
    return kO2LogKAtOneAtm - o2LogK;
}

// mg/L is divided by 32000 mg per mole to get mol/L, then the Henry term is removed in log form;
// DoFromLogPo2 reverses the steps.
std::optional<double> LogPo2FromDo(double dissolvedOxygen) {
    if (!std::isfinite(dissolvedOxygen) || dissolvedOxygen <= 0.0) return std::nullopt;
    return std::log10(dissolvedOxygen / kO2MilligramsPerMole) - kLogHenryO2;
}

double DoFromLogPo2(double logPo2) {
    return kO2MilligramsPerMole * std::pow(10.0, logPo2 + kLogHenryO2);
}

}  // namespace wizard
