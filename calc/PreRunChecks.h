#pragma once

#include <string>
#include <utility>

struct SpeciesRecord;

/// Texts of the pre-run checks, by index.
constexpr int kPreRunMessageCount = 15;
extern const char* const gPreRunMessages[kPreRunMessageCount];

/// A check of the surface-check table: 1 when it holds, else 0.
using SurfaceCheck = int (*)();
/// Slots of a row of the surface-check table.
constexpr int kSurfaceCheckSlots = 7;
/// Surface models 1 to 4 by their checks in slot order (an empty slot is no check).
extern const SurfaceCheck gSurfaceCheckTable[4][kSurfaceCheckSlots];
/// The message of each slot of gSurfaceCheckTable (null for an empty slot).
extern const char* gSurfaceCheckMessages[4][kSurfaceCheckSlots];
/// Fills gSurfaceCheckMessages from gPreRunMessages (done once during static initialisation).
void InitSurfaceCheckMessages();

/// The predicates of the checks, over the problem's records (1 true, 0 false).
int HasWaterAndProton();
int HasIron3();
int HasPsi0AndPsiB();
int HasPsi0OrPsiB();
int HasSoh();
int HasCoulombicTerm();
int HasFeSurfaceSites();
int HasSSurfaceSites();
int HasScSurfaceSites();
int IsIonicStrengthCorrectionOn();
int IsFixedIonicStrengthValid();
int HasSurfaceArea();
int HasSolidsConcentration();
/// Species records (deleted ones included) with a coefficient among the selected columns.
int CountActiveSpecies();
int HasWaterFixedEntity();
int HasEnoughMultiRunPoints();

/// 1 when the fixed entities are linearly dependent or more than the components support.
int FixedEntitiesViolatePhaseRule();
/// Solids of the 2-layer FeOH model in g/L: kHfoSolidsPerFe times the Fe(3+) total; 0 without
/// Fe(3+) or model 2.
double ComputeHfoSolidsConc();

/// Rows of the fixed-entity group of gSpeciesTable: first, and one past the last.
std::pair<int, int> FixedEntityRows();
/// Coefficients of a species record that are not 0 among the selected columns.
int CountNonZeroCoefficients(const SpeciesRecord& record);

/// Observations a run of the current MultiRun settings makes (a field-data file's lines with
/// numbers); 1 for a single run.
long CountRunObservations();

/// The first failing check of the fixed sequence and what it shows.
struct PreRunOutcome {
    bool passed = true;
    std::string message;  ///< the message of the failed check
};

/// The checks in their fixed order, then the checks of what the engine would refuse with a
/// misleading status (model 2's solids taken as `ComputeHfoSolidsConc` gives them). Shows and
/// changes nothing.
PreRunOutcome CheckProblemBeforeRun();
