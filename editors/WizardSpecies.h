#pragma once

#include <cstdint>
#include <initializer_list>

#include "model/SpeciesType.h"

class ComponentTable;
class SpeciesTable;
struct RunConfiguration;

/// The problem records the Calculation Wizard reads and changes.
struct WizardProblem {
    ComponentTable& components;
    SpeciesTable& species;
    RunConfiguration& run;
};

/// The wizard's own species, recognised by their stoichiometry, and the species moves of its OK;
/// free of windows. Rows are 0-based table rows; -1 stands for none.
namespace wizard {

/// The species a page fixes or leaves out.
enum class WizardSpecies { kCo2Gas, kPh, kPe, kO2Gas };

/// Lowest and highest id of the database's redox couples that the Redox page moves: they end
/// just below the solids.
inline constexpr std::uint32_t kFirstRedoxId = 174700;
inline constexpr std::uint32_t kLastRedoxId = kFirstSolidId - 1;

/// True when every component id of the list is selected.
bool AllSelected(const ComponentTable& components, std::initializer_list<int> ids);

/// The 0-based column of a selected component id, -1 when it is not selected.
int ColumnOf(const ComponentTable& components, int id);

/// Row of the first species of that type with the species' stoichiometry, -1 when none.
int FindSpecies(const WizardProblem& problem, WizardSpecies which, int type);

/// Inserts the species as Type VI (CO2 (g), pH and pe at the first place of Type VI, O2 (g)
/// after the last) with its coefficients, 1-atm or neutral log K and name; its row, or -1 when
/// the table is full (400 species) or a component it needs is not selected (nothing changes).
int InsertSpecies(const WizardProblem& problem, WizardSpecies which);

/// The species' row in type, inserted into Type VI first when it is missing and type is VI;
/// -1 when it is missing from Type III or cannot be inserted.
int FindOrInsertSpecies(const WizardProblem& problem, WizardSpecies which, int type);

/// Row of the first redox couple of that type (a non-zero e(-) coefficient, an id from
/// kFirstRedoxId to kLastRedoxId, not O2 (g)); -1 when none.
int FindRedoxSpecies(const WizardProblem& problem, int type);

/// Moves every redox couple of type from to type to; each couple moves once. The number moved.
int MoveRedoxSpecies(const WizardProblem& problem, int from, int to);

/// The name, log K at 1 atm (or neutral) of the species the pages insert.
const char* SpeciesName(WizardSpecies which);
double NeutralLogK(WizardSpecies which);

}  // namespace wizard
