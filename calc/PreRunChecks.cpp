/*
 * Checks a problem before a run and returns the first failed check with its message, changing
 * nothing. CheckProblemBeforeRun walks a fixed sequence: the chosen surface model's row of
 * gSurfaceCheckTable, surface components that belong to another model, water and proton, water as
 * a fixed entity, the phase rule over the fixed entities, species, ionic strength, field data and
 * MultiRun set-up. It then runs EngineRefusal, which catches values the engine would accept but
 * fail on without saying why. Every predicate reads the global component, species, run and
 * MultiRun tables. gSurfaceCheckMessages pairs each table slot with its text and is filled once,
 * from kSurfaceCheckMessageIndex, while this file's statics are initialised.
 */
#include "calc/PreRunChecks.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "calc/MultiRunPoints.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFile.h"
#include "model/ProblemFileFormat.h"
#include "model/ProblemLimits.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"

// Positions matter: kSurfaceCheckMessageIndex and CheckProblemBeforeRun refer to these texts by
// index, so an entry inserted or moved in the middle shifts every later reference.
const char* const gPreRunMessages[kPreRunMessageCount] = {
    "Error: Surface Model Specified, but Surface Area = 0",
    "Error: Surface Model Specified, but Surface Concentration = 0",
    "Error: You Must Select H2O & H(+) from the Component List",
    "Error: You Must Select PSIO & PSIB with the Triple Layer Model",
    "Error: You Must Select SOH with the Triple Layer Model",
    "Error: You Must Select \"Coul.\" with this Surface Model",
    "Error: You Must Select Fe(st)OH and/or Fe(wk)OH in the Component List\nif you want to use "
    "the Two Layer FeOH Surface Model",
    "Error: You Must Select Fe(3+) from the Component List if you want to\nuse the Two Layer FeOH "
    "Surface Model",
    "Error: Ionic Strength Corrections should be turned ON to use\nany of the surface "
    "complexation models",
    "Error: You Must Select S(st)OH and/or S(wk)OH in the Component List\nif you want to use the "
    "Two Layer Surface Model",
    "Error: You Must Select SC(st)OH and/or SC(wk)OH in the Component List\nif you want to use "
    "the Constant Capacitance Surface Model",
    "Error: Surface Parameters have been selected, but you haven't specified the appropriate "
    "surface model.",
    "Error: The reactions you have specified under FIXED ENTITIES\nwill, as a group, violate "
    "Gibbs Phase Rule. Move or delete 1 or more\n of these reactions and try again.",
    "Error: Although you have selected a set of components for this problem, there aren't any "
    "species specified.\n\nSearch the Thermodynamic Database or input new Species Data.",
    "Error: TAVRIX+ assumes an aqueous system. You need to include H2O as a fixed entity",
};

// Row m-1 holds the checks of surface model m, run left to right until one fails; a null slot is
// skipped, so the rows with six checks pad the seventh slot with nullptr.
const SurfaceCheck gSurfaceCheckTable[4][kSurfaceCheckSlots] = {
    {HasSurfaceArea, HasSolidsConcentration, HasWaterAndProton, HasPsi0AndPsiB, HasSoh,
     IsIonicStrengthCorrectionOn, nullptr},
    {HasSurfaceArea, HasSolidsConcentration, HasWaterAndProton, HasCoulombicTerm, HasFeSurfaceSites,
     HasIron3, IsIonicStrengthCorrectionOn},
    {HasSurfaceArea, HasSolidsConcentration, HasWaterAndProton, HasCoulombicTerm, HasSSurfaceSites,
     IsIonicStrengthCorrectionOn, nullptr},
    {HasSurfaceArea, HasSolidsConcentration, HasWaterAndProton, HasCoulombicTerm, HasScSurfaceSites,
     IsIonicStrengthCorrectionOn, nullptr},
};

// Zero-initialised, so every slot is null until InitSurfaceCheckMessages has run.
const char* gSurfaceCheckMessages[4][kSurfaceCheckSlots] = {};

namespace {

// Message index of each slot of gSurfaceCheckTable (-1: empty slot).
constexpr int kSurfaceCheckMessageIndex[4][kSurfaceCheckSlots] = {
    {0, 1, 2, 3, 4, 8, -1},
    {0, 1, 2, 5, 6, 7, 8},
    {0, 1, 2, 5, 9, 8, -1},
    {0, 1, 2, 5, 10, 8, -1},
};

// Calls InitSurfaceCheckMessages while this file's statics are initialised; the comma expression
// only gives the call a value to initialise with. gPreRunMessages is filled by then, being a
// constant array of string literals.
const bool kSurfaceMessagesFilled = (InitSurfaceCheckMessages(), true);

// A fixed ionic strength must exceed this to count as set, so a tiny value such as 1e-16 is
// refused just as 0 is.
constexpr double kMinFixedIonicStrength = 1e-15;
// Coefficients whose magnitude is at most this count as zero when FixedEntitiesViolatePhaseRule
// looks for a pivot.
constexpr double kPivotThreshold = 0.001;

const char* const kFixedIonicStrengthMessage =
    "Error: Ionic strength corrections are set to FIXED, but the value for ionic strength is set "
    "at zero.";
const char* const kFieldDataMissingMessage =
    "Error: The file you have specified for your field data is not present. Re-check the file "
    "name.";
const char* const kMultiRunPointsMessage =
    "Error: A multirun analysis needs to have more than 1 point.  Either increase the number or "
    "points, or choose a single run analysis.";
const char* const kTooManyObservationsMessage =
    "Error: A multirun analysis can have at most 9999 observations.  Reduce the number of points "
    "or the samples of your field data.";
const char* const kFieldDataNoVariableMessage =
    "Error: Your field data has no variable.  Choose the columns of your field data in the "
    "MultiRun Manager.";
const char* const kCapacitanceMessage =
    "Error: This surface model needs a capacitance above 0.  Enter it under Surface Parameters.";
const char* const kTemperatureMessage =
    "Error: The temperature must lie between 0 and 100 degrees C, in every observation.";
const char* const kSpecialVariableMessage =
    "Error: Temperature, Surface Area and Solids Conc. must be among the first 9 columns of your "
    "field data.";
static_assert(kLargestSpecialVariable == 9, "kSpecialVariableMessage names the largest number");

// A component is selected exactly when its stored position is not -1.
bool Selected(int id) {
    return gComponentTable.position[id] != -1;
}

// Turns a selected component's position into the 0-based column of the coefficient and total
// arrays; it is only meaningful when Selected holds, since an unselected component would give -2.
int Column(int id) {
    return gComponentTable.position[id] - 1;
}

// Surface models 1 to 4 index parameter rows 0 to 3; model 0 or any other value gives null, which
// the area, solids and capacitance checks treat as missing.
const double* CurrentSurfaceParameters() {
    const int m = gRunConfiguration.surfaceModel;
    return m >= 1 && m <= 4 ? gRunConfiguration.surfaceParameters[m - 1] : nullptr;
}

// Counts the lines of the field data file that start, after optional whitespace, with a number
// strtod can read, so header and blank lines are left out. A missing or unreadable file gives 0.
long FieldDataSamples() {
    std::ifstream in(gMultiRunSettings.fieldDataFile, std::ios::binary);
    long samples = 0;
    for (std::string line; std::getline(in, line);) {
        char* end = nullptr;
        std::strtod(line.c_str(), &end);
        if (end != line.c_str()) ++samples;
    }
    return samples;
}

// A MultiRun variable's range, for the temperature check: the special record of index k.
bool TemperatureOutOfRange() {
    auto outside = [](double t) { return t < kLowestTemperature || t > kHighestTemperature; };
    // The configured temperature is checked in every kind of run.
    if (outside(gRunConfiguration.temperature)) return true;
    const MultiRunVariable& v = gMultiRunSettings.specialVariables[kSpecialTemperature];
    // Only titration and two-way runs sweep the temperature from start to end; a variable of 0
    // means it is not swept, so start and end are not looked at.
    const int kind = gMultiRunSettings.kind;
    return (kind == kTitration || kind == kTwoWayAnalysis) && v.variable != 0 &&
           (outside(v.start) || outside(v.end));
}

// A total below 0 where only an amount of matter can stand: the engine takes it and fails to
// converge, naming nothing. A total that a MultiRun variable replaces is the points file's.
std::string NegativeTotalRefusal() {
    const bool multiRun = gMultiRunSettings.kind != kSingleRun;
    // Bounded by both the selected count and the array size, so a count above
    // kMaxProblemComponents cannot index past the totals.
    for (int c = 0; c < gComponentTable.selectedCount && c < kMaxProblemComponents; ++c) {
        if (gComponentTable.totals[c] >= 0.0 || TotalMayBeNegative(gComponentTable.componentIds[c]))
            continue;
        if (multiRun && gMultiRunSettings.componentVariables[c].variable != 0) continue;
        return "Error: The Total Concentration of " +
               std::string(gComponentTable.GetProblemComponentName(c).Text()) +
               " is below 0.  Only the totals of H(+) and e(-) can be negative.";
    }
    return {};
}

// What the engine would refuse with a status that does not say why.
PreRunOutcome EngineRefusal() {
    auto fail = [](const char* text) { return PreRunOutcome{false, text}; };
    // Tested first; the refusal names the component, so the built string is moved into the outcome
    // rather than going through fail, which takes constant text.
    if (std::string refusal = NegativeTotalRefusal(); !refusal.empty())
        return {false, std::move(refusal)};
    if (gMultiRunSettings.kind == kFieldData && gMultiRunSettings.variableCount <= 0)
        return fail(kFieldDataNoVariableMessage);
    // Field-data runs count the lines of the file, so a long file can exceed kMaxRunObservations
    // even with few variables.
    if (CountRunObservations() > kMaxRunObservations) return fail(kTooManyObservationsMessage);
    const int m = gRunConfiguration.surfaceModel;
    const double* p = CurrentSurfaceParameters();
    // The triple layer needs both capacitances, constant capacitance only the first. The test is
    // written as !(x > 0.0), so a NaN fails as well as zero or a negative value.
    const bool needsC1 = m == kSurfaceTripleLayer || m == kSurfaceConstCapacitance;
    const bool needsC2 = m == kSurfaceTripleLayer;
    if (p != nullptr &&
        ((needsC1 && !(p[kCapacitance1] > 0.0)) || (needsC2 && !(p[kCapacitance2] > 0.0))))
        return fail(kCapacitanceMessage);
    if (TemperatureOutOfRange()) return fail(kTemperatureMessage);
    // In a field-data run each special variable holds a column number, and none may lie past
    // kLargestSpecialVariable.
    if (gMultiRunSettings.kind == kFieldData) {
        for (const MultiRunVariable& v : gMultiRunSettings.specialVariables)
            if (v.variable > kLargestSpecialVariable) return fail(kSpecialVariableMessage);
    }
    // A default outcome has passed set to true, so reaching here lets the run go ahead.
    return {};
}

}  // namespace

// A -1 entry gives a null message, matching the null check in the same slot of gSurfaceCheckTable.
void InitSurfaceCheckMessages() {
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < kSurfaceCheckSlots; ++s) {
            const int index = kSurfaceCheckMessageIndex[m][s];
            gSurfaceCheckMessages[m][s] = index >= 0 ? gPreRunMessages[index] : nullptr;
        }
}

int HasWaterAndProton() {
    return Selected(kWaterId) && Selected(kProtonId);
}
int HasIron3() {
    return Selected(kFerricIronId);
}
int HasPsi0AndPsiB() {
    return Selected(kPsi0Id) && Selected(kPsiBId);
}
int HasPsi0OrPsiB() {
    return Selected(kPsi0Id) || Selected(kPsiBId);
}
int HasSoh() {
    return Selected(kSohId);
}
int HasCoulombicTerm() {
    return Selected(kCoulombicId);
}
int HasFeSurfaceSites() {
    return Selected(kFeStrongSiteId) || Selected(kFeWeakSiteId);
}
int HasSSurfaceSites() {
    return Selected(kSStrongSiteId) || Selected(kSWeakSiteId);
}
int HasScSurfaceSites() {
    return Selected(kScStrongSiteId) || Selected(kScWeakSiteId);
}
int IsIonicStrengthCorrectionOn() {
    return gRunConfiguration.ionicStrengthMode != kIonicStrengthOff;
}
// Only the fixed mode needs a value; with corrections off or in any other mode, whatever is stored
// passes.
int IsFixedIonicStrengthValid() {
    return gRunConfiguration.ionicStrengthMode != kIonicStrengthFixed ||
           gRunConfiguration.fixedIonicStrength > kMinFixedIonicStrength;
}
int HasSurfaceArea() {
    const double* p = CurrentSurfaceParameters();
    return p != nullptr && p[kSurfaceArea] != 0.0;
}
int HasSolidsConcentration() {
    // Model 2's solids follow the Fe(3+) total; the run stores them only once it goes ahead.
    if (gRunConfiguration.surfaceModel == kSurface2LayerFeOH) return ComputeHfoSolidsConc() != 0.0;
    const double* p = CurrentSurfaceParameters();
    return p != nullptr && p[kSolidsConcentration] != 0.0;
}

// Null rows are skipped; a row counts once it has a coefficient in any selected column, so a
// species over unselected components only is left out.
int CountActiveSpecies() {
    int count = 0;
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row)
        if (gSpeciesTable.records[row] && gSpeciesTable.CountSpeciesComponents(row) > 0) ++count;
    return count;
}

int HasWaterFixedEntity() {
    // Water must be selected first, so Column(kWaterId) below is a valid column.
    if (!Selected(kWaterId)) return 0;
    const auto [start, end] = FixedEntityRows();
    for (int row = start; row < end; ++row) {
        const SpeciesRecord* r = gSpeciesTable.records[row].get();
        // A fixed-entity row is H2O itself when its only non-zero coefficient is 1.0 in water's
        // column; rows such as 2 H2O, or H2O combined with H(+), do not count.
        if (r != nullptr && CountNonZeroCoefficients(*r) == 1 &&
            r->coefficients[Column(kWaterId)] == 1.0)
            return 1;
    }
    return 0;
}

// Only titration and two-way runs list points; single and field-data runs pass. Each summary line
// needs at least 2 points. A line of unknown kind, with an index out of range, or naming a missing
// species record reads as 0 points and fails.
int HasEnoughMultiRunPoints() {
    const int kind = gMultiRunSettings.kind;
    if (kind != kTitration && kind != kTwoWayAnalysis) return 1;
    for (int line = 0; line < gMultiRunSettings.variableCount && line < kMaxFieldDataVariables;
         ++line) {
        const MultiRunSummaryRow& row = gMultiRunSettings.summaryRows[line];
        int points = 0;
        const SpeciesRecord* r = row.index >= 0 && row.index <= gSpeciesTable.lastIndex
                                     ? gSpeciesTable.records[row.index].get()
                                     : nullptr;
        switch (row.kind) {
            case kRowComponentTotal:
                if (row.index >= 0 && row.index < kMaxProblemComponents)
                    points = gMultiRunSettings.componentVariables[row.index].points;
                break;
            case kRowLogK:
                points = r != nullptr ? r->logKPoints : 0;
                break;
            case kRowEnthalpy:
                points = r != nullptr ? r->deltaHPoints : 0;
                break;
            case kRowSpecial:
                if (row.index >= 0 && row.index < 3)
                    points = gMultiRunSettings.specialVariables[row.index].points;
                break;
            default:  // a summary line without its variable
                break;
        }
        if (points < 2) return 0;
    }
    return 1;
}

// Eliminates on a copy of the fixed-entity coefficients, from the last row upward, each pass
// placing a pivot in the last free column. It returns 1 when a row has no coefficient above
// kPivotThreshold among the free columns, which is also what happens once the rows outnumber the
// components and c drops below 0. Example over columns [H2O, H(+)] with rows [1,0] and [2,0]: pass
// 0 pivots row 1 on column 0 and swaps it into column 1; pass 1 then finds row 0 all zero and
// returns 1.
int FixedEntitiesViolatePhaseRule() {
    const auto [start, end] = FixedEntityRows();
    const int f = end - start;
    const int n = gComponentTable.selectedCount;
    std::vector<std::vector<double>> a(static_cast<std::size_t>(f),
                                       std::vector<double>(static_cast<std::size_t>(n), 0.0));
    for (int i = 0; i < f; ++i) {
        const SpeciesRecord* r = gSpeciesTable.records[start + i].get();
        // A null record leaves its row all zero, which the elimination reports as a violation.
        for (int j = 0; j < n && r != nullptr; ++j) a[i][j] = r->coefficients[j];
    }
    int r = f - 1;
    int c = n - 1;
    for (int pass = 0; pass < f; ++pass, --r, --c) {
        int pivot = -1;
        for (int j = c; j >= 0; --j) {
            if (std::fabs(a[r][j]) > kPivotThreshold) {
                pivot = j;
                break;
            }
        }
        if (pivot < 0) return 1;
        // Moves the pivot into column c for rows 0..r, so later passes only search columns 0..c-1.
        for (int i = 0; i <= r; ++i) std::swap(a[i][pivot], a[i][c]);
        // Subtracts from each row above the multiple of row r that clears column c; column c is
        // not read again afterwards.
        for (int i = 0; i < r; ++i)
            for (int j = 0; j < c; ++j) a[i][j] -= a[r][j] * a[i][c] / a[r][c];
    }
    return 0;
}

// The fixed entities are one contiguous group of species rows, so its start plus its count bounds
// it.
std::pair<int, int> FixedEntityRows() {
    const int start = gSpeciesTable.GroupStart(kSpeciesFixed);
    return {start, start + gSpeciesTable.counts[kSpeciesFixed]};
}

int CountNonZeroCoefficients(const SpeciesRecord& record) {
    int count = 0;
    for (int c = 0; c < gComponentTable.selectedCount; ++c)
        if (record.coefficients[c] != 0.0) ++count;
    return count;
}

// Zero unless model 2 is chosen and Fe(3+) is selected; an Fe(3+) total of 0 also gives 0, which
// HasSolidsConcentration reports as missing solids.
double ComputeHfoSolidsConc() {
    if (gRunConfiguration.surfaceModel != kSurface2LayerFeOH || !Selected(kFerricIronId))
        return 0.0;
    return kHfoSolidsPerFe * gComponentTable.totals[Column(kFerricIronId)];
}

// Titration multiplies the points of the first summary line only; two-way multiplies those of up
// to kMaxTwoWayVariables lines. A line without points counts as 1, so it never zeroes the product.
// For example, a two-way run with lines of 10 and 25 points gives 250.
long CountRunObservations() {
    switch (gMultiRunSettings.kind) {
        case kFieldData:
            return FieldDataSamples();
        case kTitration:
        case kTwoWayAnalysis: {
            long observations = 1;
            const int used = gMultiRunSettings.kind == kTitration
                                 ? 1
                                 : std::min(gMultiRunSettings.variableCount, kMaxTwoWayVariables);
            for (int line = 0; line < used; ++line) {
                const MultiRunSummaryRow& row = gMultiRunSettings.summaryRows[line];
                long points = 0;
                if (row.kind == kRowComponentTotal && row.index >= 0 &&
                    row.index < kMaxProblemComponents)
                    points = gMultiRunSettings.componentVariables[row.index].points;
                if (row.kind == kRowSpecial && row.index >= 0 && row.index < kSpecialVariableCount)
                    points = gMultiRunSettings.specialVariables[row.index].points;
                if ((row.kind == kRowLogK || row.kind == kRowEnthalpy) && row.index >= 0 &&
                    row.index <= gSpeciesTable.lastIndex && gSpeciesTable.records[row.index]) {
                    const SpeciesRecord& r = *gSpeciesTable.records[row.index];
                    points = row.kind == kRowLogK ? r.logKPoints : r.deltaHPoints;
                }
                observations *= std::max(points, 1L);
            }
            return observations;
        }
        default:
            return 1;
    }
}

// Each check returns at once, so the message is that of the first failure in this order; passing
// them all yields EngineRefusal's result.
PreRunOutcome CheckProblemBeforeRun() {
    auto fail = [](const char* text) { return PreRunOutcome{false, text}; };
    // Stops a problem without components before any check reads component columns.
    if (gComponentTable.selectedCount == 0) return fail(gMessageTable[MSG_NEEDS_COMPONENT]);
    const int m = gRunConfiguration.surfaceModel;
    // Only surface models 1 to 4 have a row of checks; model 0 skips them.
    if (m >= 1 && m <= 4) {
        for (int s = 0; s < kSurfaceCheckSlots; ++s) {
            const SurfaceCheck check = gSurfaceCheckTable[m - 1][s];
            if (check != nullptr && check() == 0) return fail(gSurfaceCheckMessages[m - 1][s]);
        }
    }
    // Refuses surface components of another model: Fe sites go only with model 2, S sites with 3,
    // SC sites with 4, SOH and PSIO/PSIB with 1, and the Coulombic term with any model except 0
    // and 1.
    const bool misplaced = (HasFeSurfaceSites() && m != 2) || (HasSSurfaceSites() && m != 3) ||
                           (HasSoh() && m != 1) || (HasScSurfaceSites() && m != 4) ||
                           (HasCoulombicTerm() && (m == 0 || m == 1)) ||
                           (HasPsi0OrPsiB() && m != 1);
    if (misplaced) return fail(gPreRunMessages[11]);
    if (!HasWaterAndProton()) return fail(gPreRunMessages[2]);
    if (!HasWaterFixedEntity()) return fail(gPreRunMessages[14]);
    // Runs after the water check, so H2O is already known to be among the fixed entities being
    // tested.
    if (FixedEntitiesViolatePhaseRule()) return fail(gPreRunMessages[12]);
    if (CountActiveSpecies() == 0) return fail(gPreRunMessages[13]);
    if (!IsFixedIonicStrengthValid()) return fail(kFixedIonicStrengthMessage);
    if (!IsFieldDataFilePresent()) return fail(kFieldDataMissingMessage);
    if (const std::string refusal = MultiRunSetUpRefusal(); !refusal.empty())
        return {false, refusal};
    if (!HasEnoughMultiRunPoints()) return fail(kMultiRunPointsMessage);
    return EngineRefusal();
}
