#pragma once

#include <map>
#include <string>
#include <vector>

namespace thermtest {

/// One row of data/therm/components.txt.
struct ComponentRow {
    int id = 0;
    std::string name;
    int charge = 0;
    double weight = 0.0;  ///< formula weight in g/mol
    std::string formula;  ///< "-" when the component has no formula
    std::string label;    ///< source master label, "-" when none
};

/// One row of data/therm/species.txt.
struct SpeciesRow {
    unsigned id = 0;
    int type = 0;
    std::string name;
    double logK = 0.0;
    double deltaH = 0.0;                  ///< in kJ/mol
    std::string formula;                  ///< "-" for a redox couple
    std::map<int, double> stoichiometry;  ///< component id -> coefficient
    std::string key;                      ///< source key ("aq:CaCO3", "ph:Calcite", ...)
};

/// The two generated tables, read from the repository's data/therm.
struct ThermTables {
    std::vector<ComponentRow> components;
    std::vector<SpeciesRow> species;
    std::string error;  ///< empty when both tables were read; names the file and line otherwise

    /// The component of that id, null when there is none.
    const ComponentRow* component(int id) const;
    /// The species of that id, null when there is none.
    const SpeciesRow* speciesById(unsigned id) const;
    /// The species of that source key, null when there is none.
    const SpeciesRow* speciesByKey(const std::string& key) const;
};

/// Reads components.txt and species.txt of the folder (tab-separated, '#' comment lines).
ThermTables readThermTables(const std::string& folder);

/// Path of the repository's data/therm folder.
std::string thermTableFolder();

}  // namespace thermtest
