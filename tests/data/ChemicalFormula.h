#pragma once

#include <map>
#include <optional>
#include <string>

namespace thermtest {

/// Element counts and charge of a formula such as "Fe(OH)2+", "CaSO4:2H2O" or "Hfo_sOHCa+2".
struct ChemicalFormula {
    std::map<std::string, double> elements;  ///< element (or ligand, surface site) -> count
    double charge = 0.0;                     ///< in elementary charges
};

/// Parses a formula: an element is an upper-case letter followed by lower-case letters or
/// underscores; counts may be decimal; ':' joins hydrate parts with a leading multiplier;
/// a trailing "+", "-", "+2", "-3" is the charge; "e-" is an electron. Nullopt when unreadable.
std::optional<ChemicalFormula> parseFormula(const std::string& text);

}  // namespace thermtest
