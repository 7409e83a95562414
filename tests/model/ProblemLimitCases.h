#pragma once

#include <string>
#include <vector>

#include "ProblemFileTestSupport.h"

namespace problem_test {

/// A problem at the limits of the fields: one component besides water and the proton, and one
/// species of each type, each with the same log K, delta H and proton coefficient.
struct ProblemLimitCase {
    const char* name;  ///< of component 75
    int charge;
    double total;
    double logK;
    double deltaH;
    double coefficient;  ///< of the proton in every species
};

/// Cases that every writer must write and read back: 12-character names with every charge,
/// extreme totals, log K and delta H values and coefficients.
inline std::vector<ProblemLimitCase> ProblemLimitCases() {
    std::vector<ProblemLimitCase> cases;
    for (int charge = -9; charge <= 9; ++charge)
        cases.push_back({"PhAcetate(-)", charge, 1e-3, -13.997, 55.81, -1.0});
    cases.push_back({"Ab", 99, 1e-3, 1.0, 0.0, 1.0});
    cases.push_back({"Twelve_chars", 0, 1e-99, 9999.999, -9999.999, 99.99});
    cases.push_back({"Twelve_chars", -3, 9.999e99, -9999.999, 9999.999, -999.99});
    cases.push_back({"Twelve_chars", 2, 4.2e-18, -123456.789, 0.001, -100.0});
    return cases;
}

/// Builds the problem of a case in the records (after FreshRecords).
inline void MakeLimitProblem(const ProblemLimitCase& c) {
    records_test::DefineComponent(75, c.name, c.charge);
    gComponentTable.value4[75] = 135.14;
    SelectWithTotals({{kWaterId, 0.0}, {kProtonId, 1e-7}, {75, c.total}});
    for (int type = kSpeciesAqueous; type <= kSpeciesNotConsidered; ++type)
        AddSpecies(type, 400000 + type, Pad20("X" + std::to_string(type)), c.logK, c.deltaH,
                   {{kProtonId, c.coefficient}, {75, 1.0}});
}

/// What a case is, for a trace.
inline std::string Describe(const ProblemLimitCase& c) {
    return std::string(c.name) + " charge " + std::to_string(c.charge) + " total " +
           std::to_string(c.total) + " log K " + std::to_string(c.logK);
}

}  // namespace problem_test
