#pragma once

#include "engine/csolver.h"

namespace engine {

/// One-line description of a status, as the run log names it.
const char* StatusDescription(EngineStatus status);

}  // namespace engine
