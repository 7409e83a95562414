#pragma once

#include "engine/Problem.h"

namespace engine {

/// How the solver converges; the defaults are the run options' defaults.
struct SolverOptions {
    double massBalanceEpsilon = 1e-4;    ///< residual relative to the sum of the absolute terms
    double ionicStrengthEpsilon = 5e-4;  ///< relative change of I between passes
    int maxIterations = 100;  ///< Newton iterations per solve, and passes of each outer loop
    IonicStrengthMode ionicStrengthMode = IonicStrengthMode::kOff;
    double fixedIonicStrength = 0.0;  ///< mol/L
    bool electroneutrality = false;   ///< the charge balance replaces the H(+) balance
    double maxLogStep = 2.0;          ///< largest change of a log concentration in one iteration
};

/// The solver options of a problem's run options.
SolverOptions SolverOptionsOf(const RunOptions& options);

}  // namespace engine
