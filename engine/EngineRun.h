#pragma once

#include <string>

#include "engine/EngineStatus.h"

namespace engine {

/// One whole engine call in the current directory: reads the exchange file, the engine input and
/// the points file, solves every observation and leaves the data object's files; returns the
/// status. The run log is written on every status.
EngineStatus RunEngine(const std::string& exchangeFile);

}  // namespace engine
