#pragma once

#include <vector>

#include "engine/EquilibriumState.h"
#include "engine/Problem.h"

namespace engine {

/// Starts each observation of a MultiRun run on the straight line through the two solutions before
/// it, when its values continue theirs along a line (the points of a titration, of a row of a
/// two-way analysis) and those two hold the same solids: the solve then starts next to its
/// solution instead of a whole step of the run away.
class SolutionPredictor {
  public:
    /// Moves the state (the previous observation's solution) along the line to the values; false,
    /// the state unchanged, when they do not continue the line.
    bool Predict(const ObservationValues& values, EquilibriumState& state) const;
    /// Takes the state back to the previous observation's solution (after a failed solve from the
    /// prediction).
    void Restore(EquilibriumState& state) const;
    /// Keeps a solved observation as the newest point of the line.
    void Record(const ObservationValues& values, const EquilibriumState& state);

  private:
    struct Point {
        ObservationValues values;
        std::vector<double> logFree;
        std::vector<double> amount;
        std::vector<SpeciesType> type;
        double ionicStrength = 0.0;
    };

    /// The position of the values on the line: 1 for a step equal to the last one; 0 when they
    /// are not on it.
    double StepRatio(const ObservationValues& values) const;

    Point last_;
    Point before_;
    int recorded_ = 0;
};

}  // namespace engine
