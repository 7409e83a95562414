/*
 * Recognises the four wizard species in the problem's species table by their stoichiometry,
 * inserts them when a page needs them, and moves redox couples from one species type to another.
 * Each species is a static Recipe holding its name, log K, up to three component terms and where
 * it goes among kSpeciesNotConsidered rows. FindSpecies scans one type's group of rows and
 * compares each record with the recipe, using ColumnOf to turn component ids into table columns.
 * InsertSpecies writes a new kSpeciesNotConsidered row from the recipe, and FindOrInsertSpecies
 * tries FindSpecies first. MoveRedoxSpecies calls FindRedoxSpecies again and again, changing one
 * row's type each time.
 */
#include "editors/WizardSpecies.h"

#include <cstdio>

#include "editors/WizardChemistry.h"
#include "model/ComponentTable.h"
#include "model/SpeciesTable.h"

namespace wizard {

namespace {

// A component id with its stoichiometric coefficient in the species.
struct Term {
    int id;
    double coefficient;
};

// Only the first termCount entries of terms are used; the rest are zero-initialised and never
// read.
struct Recipe {
    const char* name;
    double logK;
    Term terms[3];
    int termCount;
    bool atTypeStart;  ///< inserted at the first place of Type VI, else after its last
};

// The recipes are built once, on the first call; any value not matched by the first three cases,
// kO2Gas included, yields the O2 recipe.
const Recipe& RecipeOf(WizardSpecies which) {
    static const Recipe kCo2 = {"CO2 (g)",
                                kCo2LogKAtOneAtm,
                                {{kWaterId, -1.0}, {kProtonId, 2.0}, {kCarbonateId, 1.0}},
                                3,
                                true};
    static const Recipe kPh = {"pH", 7.0, {{kProtonId, 1.0}}, 1, true};
    static const Recipe kPe = {"pe", 0.0, {{kElectronId, 1.0}}, 1, true};
    static const Recipe kO2 = {"O2 (g)",
                               kO2LogKAtOneAtm,
                               {{kWaterId, 2.0}, {kProtonId, -4.0}, {kElectronId, -4.0}},
                               3,
                               false};
    switch (which) {
        case WizardSpecies::kCo2Gas:
            return kCo2;
        case WizardSpecies::kPh:
            return kPh;
        case WizardSpecies::kPe:
            return kPe;
        case WizardSpecies::kO2Gas:
            break;
    }
    return kO2;
}

// Guards every use of type as an index into counts; it relies on the type constants running
// contiguously from kSpeciesAqueous to kSpeciesNotConsidered.
bool ValidType(int type) {
    return type >= kSpeciesAqueous && type <= kSpeciesNotConsidered;
}

// A row matches only when its component count equals termCount and each term's coefficient is
// equal in the term's column, so a species with one extra component is no match. The values
// compared (-4, -1, 1, 2) are exact in double, so == is exact here. A term whose component is
// unselected gives column -1 and rejects the row.
bool Matches(const WizardProblem& problem, const Recipe& recipe, int row) {
    const SpeciesRecord& record = *problem.species.records[row];
    if (problem.species.CountSpeciesComponents(row) != recipe.termCount) return false;
    for (int t = 0; t < recipe.termCount; ++t) {
        const int column = ColumnOf(problem.components, recipe.terms[t].id);
        if (column < 0 || record.coefficients[column] != recipe.terms[t].coefficient) return false;
    }
    return true;
}

}  // namespace

// An empty list returns true.
bool AllSelected(const ComponentTable& components, std::initializer_list<int> ids) {
    for (int id : ids) {
        if (ColumnOf(components, id) < 0) return false;
    }
    return true;
}

// position holds 1-based columns: position[id] == 3 gives column 2, and a position of 0 gives -1.
// The id range check comes before selected[id] is read.
int ColumnOf(const ComponentTable& components, int id) {
    if (id < 1 || id > kComponentCount || components.selected[id] == 0) return -1;
    const int column = components.position[id] - 1;
    return column >= 0 && column < kMaxProblemComponents ? column : -1;
}

int FindSpecies(const WizardProblem& problem, WizardSpecies which, int type) {
    if (!ValidType(type)) return -1;
    const Recipe& recipe = RecipeOf(which);
    const int first = problem.species.GroupStart(type);
    const int end = first + problem.species.counts[type];
    // The group runs from GroupStart(type) for counts[type] rows, clipped at lastIndex; empty
    // slots are skipped.
    for (int row = first; row < end && row <= problem.species.lastIndex; ++row) {
        if (!problem.species.records[row]) continue;
        // The pe species is any species of e(-) alone but the component e(-) itself.
        if (which == WizardSpecies::kPe && problem.species.records[row]->id == kElectronId)
            continue;
        if (Matches(problem, recipe, row)) return row;
    }
    return -1;
}

int InsertSpecies(const WizardProblem& problem, WizardSpecies which) {
    const Recipe& recipe = RecipeOf(which);
    // All columns are resolved before the table is touched, so a missing component returns -1 with
    // nothing inserted.
    int columns[3] = {};
    for (int t = 0; t < recipe.termCount; ++t) {
        columns[t] = ColumnOf(problem.components, recipe.terms[t].id);
        if (columns[t] < 0) return -1;
    }
    SpeciesTable& table = problem.species;
    // Recipes marked atTypeStart go at the group's first row; O2 goes just past its last row.
    const int row = recipe.atTypeStart ? table.GroupStart(kSpeciesNotConsidered)
                                       : table.GroupStart(kSpeciesNotConsidered) +
                                             table.counts[kSpeciesNotConsidered];
    // Any result other than 1 is taken as failure, and then no record is written.
    if (table.InsertSpecies(row, kSpeciesNotConsidered, 0, -1) != 1) return -1;
    SpeciesRecord& record = *table.records[row];
    for (int t = 0; t < recipe.termCount; ++t)
        record.coefficients[columns[t]] = recipe.terms[t].coefficient;
    record.logK = recipe.logK;
    // The name is cut to fit the field and is always terminated.
    std::snprintf(record.name, sizeof record.name, "%s", recipe.name);
    return row;
}

int FindOrInsertSpecies(const WizardProblem& problem, WizardSpecies which, int type) {
    const int row = FindSpecies(problem, which, type);
    // Only kSpeciesNotConsidered may receive a new row; for any other type the search result is
    // returned as it is.
    if (row >= 0 || type != kSpeciesNotConsidered) return row;
    return InsertSpecies(problem, which);
}

int FindRedoxSpecies(const WizardProblem& problem, int type) {
    if (!ValidType(type)) return -1;
    const int electron = ColumnOf(problem.components, kElectronId);
    if (electron < 0) return -1;
    // O2 (g) carries an e(-) coefficient of -4, so its row is looked up first and then excluded.
    const int o2 = FindSpecies(problem, WizardSpecies::kO2Gas, type);
    const int first = problem.species.GroupStart(type);
    const int end = first + problem.species.counts[type];
    for (int row = first; row < end && row <= problem.species.lastIndex; ++row) {
        const SpeciesRecord* record = problem.species.records[row].get();
        if (record == nullptr || row == o2) continue;
        // A row counts as a couple only when it has a non-zero e(-) coefficient and an id inside
        // the redox range.
        if (record->coefficients[electron] != 0.0 && record->id >= kFirstRedoxId &&
            record->id <= kLastRedoxId) {
            return row;
        }
    }
    return -1;
}

// Returns 0 without moving anything for an invalid type or when from equals to.
int MoveRedoxSpecies(const WizardProblem& problem, int from, int to) {
    if (!ValidType(from) || !ValidType(to) || from == to) return 0;
    // Each move takes one couple out of the group, so the group's count bounds the loop even if
    // a move should ever fail to leave it.
    const int limit = problem.species.counts[from];
    int moved = 0;
    while (moved < limit) {
        // Each search starts again at the start of the group, so it does not depend on how rows
        // shift after a type change.
        const int row = FindRedoxSpecies(problem, from);
        if (row < 0) break;
        problem.species.ChangeSpeciesType(row, from, to);
        ++moved;
    }
    return moved;
}

const char* SpeciesName(WizardSpecies which) {
    return RecipeOf(which).name;
}
double NeutralLogK(WizardSpecies which) {
    return RecipeOf(which).logK;
}

}  // namespace wizard
