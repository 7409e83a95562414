#pragma once

#include <string>

#include "engine/Problem.h"

namespace engine {

/// The header text of a data object: its run options and components, then one section per species
/// type ("TYPE I - COMPONENTS" to "TYPE VI - SPECIES NOT CONSIDERED"), each a title line followed
/// by one line per species (id in characters 0 to 6, name in 8 to 27) and ended by an empty line.
std::string HeaderText(const Problem& problem, const std::string& baseName,
                       std::size_t observations);

}  // namespace engine
