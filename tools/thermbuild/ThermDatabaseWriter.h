#pragma once

#include <string>
#include <vector>

#include "tools/thermbuild/SpeciesSource.h"

namespace thermbuild {

/// Name of the database's index tag over the component ids and the species id.
inline constexpr const char* kComponentTagName = "I6_TAG";

/// Key expression of the tag: the six component ids as 7-character integers, then the species id.
inline constexpr const char* kComponentTagExpression =
    "str(COMP1,7,0)+str(COMP2,7,0)+str(COMP3,7,0)+str(COMP4,7,0)+str(COMP5,7,0)+str(COMP6,7,0)"
    "+str(SPECIESID,11,0)";

/// Writes the thermodynamic database (the table and its production index <name>.cdx), replacing
/// old files; the records are stored in key order. On failure both files are removed and false
/// is returned with a message naming the file.
bool writeThermDatabase(std::vector<SpeciesEntry> entries, const std::string& dbfPath,
                        std::string& error);

}  // namespace thermbuild
