#pragma once

namespace engine {

/// The statuses the engine call returns; 0 is success, 1 to 8 have fixed meanings for the caller.
enum class EngineStatus : int {
    kSuccess = 0,
    kTooManyComponents = 1,
    kTooManySpecies = 2,
    kBadInput = 3,
    kBadSpeciesId = 4,
    kUnknownComponent = 5,
    kPhaseRule = 6,
    kIterationLimit = 7,
    kSingularMatrix = 8,
};

/// One-line description of a status, as the run log names it.
const char* StatusDescription(EngineStatus status);

/// Most components an engine input may hold.
constexpr int kMaxComponents = 25;
/// Most species an engine input may hold.
constexpr int kMaxSpecies = 400;

}  // namespace engine
