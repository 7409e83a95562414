#pragma once

#include "engine/csolver.h"

/// The limits of a problem and the defaults of its run options: the one definition every part
/// of the system outside the engine uses. Those the engine also enforces are its own, taken from
/// its contract.

/// Highest component id of the component list; ids run from 1.
constexpr int kComponentCount = engine::kMaxComponentId;
/// Most components a problem may select (columns 0 to 24).
constexpr int kMaxProblemComponents = engine::kMaxComponents;
/// Most species records a problem holds, deleted records included.
constexpr int kMaxSpecies = engine::kMaxSpecies;
/// Most variables of a titration or a two-way analysis, each with a range of its own.
constexpr int kMaxMultiRunVariables = engine::kMaxRangeVariables;
/// Most variables of a field-data run (one per column of its file); the highest variable number.
constexpr int kMaxFieldDataVariables = engine::kMaxFieldDataVariables;
/// Longest component name, in characters.
constexpr int kComponentNameLength = engine::kComponentNameLength;
/// Characters of a species name; every built display name is exactly this long.
constexpr int kSpeciesNameLength = engine::kSpeciesNameLength;
/// Most non-zero coefficients of a species: the component / coefficient pairs of its line.
constexpr int kMaxSpeciesComponents = engine::kCoefficientPairs;

/// The temperatures a problem may run at, in degrees Celsius, and the range text of their fields.
constexpr double kLowestTemperature = engine::kLowestTemperature;
constexpr double kHighestTemperature = engine::kHighestTemperature;
constexpr const char* kTemperatureRange = "0..100";
static_assert(kLowestTemperature == 0.0 && kHighestTemperature == 100.0,
              "kTemperatureRange spells the temperature limits");

/// Run-option defaults of a new problem.
constexpr double kDefaultTemperature = 25.0;             ///< in degrees Celsius
constexpr double kDefaultMassBalanceEpsilon = 0.0001;    ///< relative mass-balance tolerance
constexpr double kDefaultIonicStrengthEpsilon = 0.0005;  ///< relative ionic-strength tolerance
constexpr double kDefaultReportThreshold = 0.01;         ///< fraction below which none is reported
constexpr int kDefaultMaxIterations = 100;               ///< iterations per observation
