#pragma once

#include <string>
#include <vector>

#include "model/ProblemLimits.h"

namespace thermbuild {

/// Most components a species of the database may have.
constexpr int kMaxSpeciesComponents = ::kMaxSpeciesComponents;

/// One species of the text table data/therm/species.txt, ready for a database record.
struct SpeciesEntry {
    unsigned id = 0;
    int type = 0;         ///< 2, 5 or 6
    std::string name;     ///< at most 20 characters; "NULL": built by the system
    double logK = 0.0;    ///< formation from the components, 25 C
    double deltaH = 0.0;  ///< kJ/mol
    int componentIds[kMaxSpeciesComponents] = {};     ///< ascending, 0 where unused
    double coefficients[kMaxSpeciesComponents] = {};  ///< of the component at the same position
};

/// Result of reading the text table: the entries, or a message naming file and line.
struct SpeciesSource {
    std::vector<SpeciesEntry> entries;
    std::string error;  ///< empty on success
};

/// Reads the tab-separated species table; '#' lines are comments, "\r\n" is accepted.
SpeciesSource readSpeciesSource(const std::string& path);

/// Orders the entries by the database key: the six component ids, then the species id.
void sortByDatabaseKey(std::vector<SpeciesEntry>& entries);

}  // namespace thermbuild
