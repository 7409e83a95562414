#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/csolver.h"

namespace engine {

/// The type of a species: the section of the engine input it comes from (2 to 6) and, in the
/// result files, also the component itself (1) and the pseudo lines of the totals (7). Solids move
/// between kPrecipitated and kDissolvedSolid as they precipitate and dissolve.
enum class SpeciesType : int {
    kComponent = 1,
    kComplex = 2,
    kFixed = 3,
    kPrecipitated = 4,
    kDissolvedSolid = 5,
    kExcluded = 6,
    kTotal = 7,
};

/// How the activity coefficients follow the ionic strength.
enum class IonicStrengthMode : int {
    kFixed = -1,    ///< a given value
    kOff = 0,       ///< activity coefficients of one
    kComputed = 1,  ///< from the solution, in passes
};

/// One line of the component section of the engine input.
struct Component {
    int id = 0;
    double guess = 0.0;  ///< starting log10 of the free concentration
    int variable = 0;    ///< MultiRun variable number of the total, 0 when none
    double total = 0.0;  ///< total concentration in mol/L
    std::string name;
    int charge = 0;
    double value4 = 0.0;  ///< formula weight in g/mol, passed through
    double value5 = 0.0;
};

/// One coefficient of a species: the index of the component in the problem and its stoichiometry.
struct Coefficient {
    int component = 0;
    double value = 0.0;
};

/// One species line of the engine input with the type of its section.
struct Species {
    std::uint32_t id = 0;
    std::string name;  ///< 20 characters, a leading "~" already turned back into a blank
    SpeciesType type = SpeciesType::kComplex;
    int logKVariable = 0;
    double logK = 0.0;  ///< formation constant from the components at 25 degrees C
    std::vector<Coefficient> coefficients;
    int deltaHVariable = 0;
    double deltaH = 0.0;  ///< reaction enthalpy in kJ/mol
    int state = 0;
};

/// The options line of the engine input.
struct RunOptions {
    int temperatureVariable = 0;
    double temperature = 25.0;       ///< degrees C
    int temperatureCorrections = 0;  ///< 1: move log K to the temperature by van 't Hoff
    int surfaceModel = 0;            ///< 0 none, 1 to 4 the surface adsorption models
    int areaVariable = 0;
    double area = 0.0;  ///< m2/g
    int solidsVariable = 0;
    double solids = 0.0;  ///< g/L
    double c1 = 0.0;
    double c2 = 0.0;
    IonicStrengthMode ionicStrengthMode = IonicStrengthMode::kOff;
    double massBalanceEpsilon = 1e-4;
    double reportThreshold = 0.01;  ///< percentages below it (in per cent) are reported as 0
    int maxIterations = 100;
    double ionicStrengthEpsilon = 5e-4;
    double fixedIonicStrength = 0.0;  ///< mol/L, used when the mode is -1
    int electroneutrality = 0;        ///< 1: the charge balance replaces the H(+) balance
};

/// The MultiRun line of the engine input.
struct MultiRunLine {
    int kind = kSingleRun;  ///< 0 single run, 1 titration, 2 two-way analysis, 3 field data
    int variableCount = 0;
    std::string pointsFile;
};

/// The name of a MultiRun kind as the header and the run log give it.
inline const char* MultiRunKindName(int kind) {
    static const char* const kNames[] = {"single run", "titration", "two-way analysis",
                                         "field data"};
    static_assert(sizeof kNames / sizeof kNames[0] == kFieldData + 1, "one name for each kind");
    return kind >= kSingleRun && kind <= kFieldData ? kNames[kind] : "unknown";
}

/// A whole engine input.
struct Problem {
    int version = 3;
    MultiRunLine multiRun;
    RunOptions options;
    std::vector<Component> components;
    std::vector<Species> species;
};

/// The values of the MultiRun variables for one observation (index 0 holds variable 1).
using ObservationValues = std::vector<double>;

}  // namespace engine
