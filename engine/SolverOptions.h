#pragma once

namespace engine {

/// How the solver converges; the defaults are the run options' defaults.
struct SolverOptions {
    double massBalanceEpsilon = 1e-4;    ///< residual relative to the sum of the absolute terms
    double ionicStrengthEpsilon = 5e-4;  ///< relative change of I between passes
    int maxIterations = 100;    ///< Newton iterations per solve, and passes of each outer loop
    int ionicStrengthMode = 0;  ///< 0 off, 1 computed, -1 fixed
    double fixedIonicStrength = 0.0;  ///< mol/L
    bool electroneutrality = false;   ///< the charge balance replaces the H(+) balance
    double maxLogStep = 2.0;          ///< largest change of a log concentration in one iteration
};

}  // namespace engine
