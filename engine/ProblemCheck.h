#pragma once

#include "engine/InputParser.h"
#include "engine/Problem.h"

namespace engine {

/// Pseudo species ids of the result files: the activity of H+ and the bases of the three totals.
constexpr int kProtonActivityId = 900003;
constexpr int kTotalDissolvedBase = 600000;
constexpr int kTotalSurfaceBase = 700000;
constexpr int kTotalMinusSurfaceBase = 800000;

/// Checks a parsed engine input for values outside what the engine can solve: ranges of the
/// options, constants and totals, MultiRun variable numbers, species ids that clash with the
/// pseudo ids, and the surface model (not solved yet). Returns the first failure.
ParseOutcome CheckProblem(const Problem& problem);

/// Checks the values of one observation against the quantities its variables replace, working in
/// a copy of the problem (reused from one observation to the next).
ParseOutcome CheckObservation(const Problem& problem, const ObservationValues& values,
                              std::size_t observation, Problem& scratch);

/// Writes the variable values of one observation into a copy of the problem.
void ApplyObservation(const ObservationValues& values, Problem& problem);
/// Gives a copy of the problem the values of one observation: every quantity a variable can
/// replace is first set back to the problem's own, so the copy may hold an earlier observation.
void ApplyObservation(const Problem& problem, const ObservationValues& values, Problem& current);

}  // namespace engine
