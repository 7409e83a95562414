#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Problem.h"

namespace engine {

/// One species prepared for the solver: its constant at the run temperature and its charge.
struct SystemSpecies {
    std::uint32_t id = 0;
    std::string name;
    SpeciesType inputType = SpeciesType::kComplex;  ///< the type of its input section
    double logK = 0.0;                              ///< at the run temperature
    std::vector<Coefficient> coefficients;
    double charge = 0.0;     ///< sum of coefficient x component charge
    bool solidLike = false;  ///< a solid or gas: its log C is reported as a saturation index
    bool surface = false;    ///< holds a surface or electrostatic component
};

/// The problem of one observation in the form the solver works on.
struct ChemicalSystem {
    std::vector<int> componentIds;
    std::vector<std::string> componentNames;
    std::vector<double> totals;  ///< mol/L
    std::vector<double> charges;
    std::vector<bool> inSolution;  ///< the free form counts in the charge and ionic strength
    int protonIndex = -1;          ///< index of H(+), -1 when absent
    std::vector<SystemSpecies> species;
    double temperature = 25.0;  ///< degrees C
    int surfaceModel =
        0;                ///< 0 none, 1 triple layer, 2 and 3 diffuse layer, 4 constant capacitance
    double area = 0.0;    ///< m2/g
    double solids = 0.0;  ///< g/L
    double c1 = 0.0;      ///< inner capacitance in F/m2 (model 1 unscaled)
    double c2 = 0.0;      ///< outer capacitance in F/m2
    std::vector<int> planes;  ///< component indexes of the electrostatic planes (0, then beta)
};

/// True for an electrostatic plane component (PSI0, PSIB, "Coul."): no free form in any balance.
bool IsPlaneComponent(int id);

/// Builds the solver's form of a problem (log K moved to the temperature when corrections are on).
/// Model 1 keeps its capacitances scaled by the area x solids (m2/L) they were entered with; when
/// a MultiRun varies those, scaledWith gives the product of the engine input (0: the problem's
/// own).
ChemicalSystem BuildChemicalSystem(const Problem& problem, double scaledWith = 0.0);

/// Brings a system built from a problem of the same components and species up to that problem's
/// temperature, totals, constants and surface options (one observation of a MultiRun).
void UpdateChemicalSystem(const Problem& problem, double scaledWith, ChemicalSystem& system);

}  // namespace engine
