#include "engine/SolverOptions.h"

namespace engine {

SolverOptions SolverOptionsOf(const RunOptions& o) {
    SolverOptions options;
    options.massBalanceEpsilon = o.massBalanceEpsilon;
    options.ionicStrengthEpsilon = o.ionicStrengthEpsilon;
    options.maxIterations = o.maxIterations;
    options.ionicStrengthMode = o.ionicStrengthMode;
    options.fixedIonicStrength = o.fixedIonicStrength;
    options.electroneutrality = o.electroneutrality == 1;
    return options;
}

}  // namespace engine
