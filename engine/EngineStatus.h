#pragma once

#include "engine/csolver.h"

namespace engine {

/// One-line description of a status, as the run log names it.
const char* StatusDescription(EngineStatus status);

/// One-line description of a run that ended because a file could not be written, by the system's
/// error number: "The disk is full" for a full disk or an exhausted quota, "The folder cannot be
/// written" for a folder without write permission or on a read-only disk.
const char* WriteFailureDescription(int error);

}  // namespace engine
