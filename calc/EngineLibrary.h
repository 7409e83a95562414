#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The engine's entry: exchange file name, status out.
using EngineSolveFunction = void (*)(const char* exchangeFile, std::int32_t* status);

/// The folders the engine library is looked for in, by absolute path: the Application Path's
/// lib/, then the lib/ beside the program's own folder (the build tree).
std::vector<std::string> EngineLibraryCandidates();

/// The engine's entry, from the library loaded once (dlopen by absolute path, never from the
/// Output Path or the current directory); null, with the reason, when it cannot be loaded.
EngineSolveFunction LoadEngine(std::string& error);
