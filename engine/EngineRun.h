#pragma once

#include <string>

#include "engine/EngineStatus.h"

namespace engine {

/// Name of the engine input in the Output Path.
inline constexpr const char* kEngineInputName = "TVX.0X0";
/// Run log written when the exchange file names no data object.
inline constexpr const char* kFallbackLogName = "csolver.log";
/// Most observations a run may have (four digits of the result line).
constexpr std::size_t kMaxObservations = 9999;

/// One whole engine call in the current directory: reads the exchange file, the engine input and
/// the points file, solves every observation and leaves the data object's files; returns the
/// status. The run log is written on every status.
EngineStatus RunEngine(const std::string& exchangeFile);

}  // namespace engine
