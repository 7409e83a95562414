#pragma once

#include <vector>

#include "engine/Problem.h"

namespace engine {

/// The unknowns of an equilibrium and what follows from them; kept from one observation to the
/// next.
struct EquilibriumState {
    std::vector<double> logFree;    ///< log10 free concentration of each component
    std::vector<double> amount;     ///< mol/L of each fixed entity and precipitated solid, else 0
    std::vector<SpeciesType> type;  ///< current type of each species (solids switch 4 and 5)
    std::vector<double> logGammaComponent;
    std::vector<double> logGammaSpecies;
    double ionicStrength = 0.0;  ///< mol/L, as used for the activity coefficients
    bool initialised = false;
    /// True when the state holds a solution (a whole one, or an estimate near one, such as a
    /// solved observation continued to the next), so that its ionic strength is a good start.
    bool solved = false;
};

}  // namespace engine
