#pragma once

#include <string>

#include "engine/EngineStatus.h"

namespace engine {

/// One whole engine call in the current directory, worked through one handle of it: reads the
/// exchange file, the engine input and the points file, solves every observation and leaves the
/// data object's files; returns the status. The run log is written on every status. What stands
/// at one of its names in a file's place (a link, a second name of a file, a FIFO, a folder) is
/// never read or written through: the run fails and its log names it.
EngineStatus RunEngine(const std::string& exchangeFile);

}  // namespace engine
