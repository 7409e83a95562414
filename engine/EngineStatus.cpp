#include "engine/EngineStatus.h"

#include <cerrno>

namespace engine {

const char* StatusDescription(EngineStatus status) {
    switch (status) {
        case EngineStatus::kSuccess:
            return "Success";
        case EngineStatus::kTooManyComponents:
            return "Number of Components > 25";
        case EngineStatus::kTooManySpecies:
            return "Number of Species > 400";
        case EngineStatus::kBadInput:
            return "ID Not Found for Input Data";
        case EngineStatus::kBadSpeciesId:
            return "ID Not Found for Species";
        case EngineStatus::kUnknownComponent:
            return "ID Not Found for Component";
        case EngineStatus::kPhaseRule:
            return "Gibbs Phase Rule Violation";
        case EngineStatus::kIterationLimit:
            return "The Number of Iterations has exceeded its Maximum";
        case EngineStatus::kSingularMatrix:
            return "Singular Z Matrix";
        case EngineStatus::kWriteFailure:
            return "A file cannot be written";
    }
    return "Unknown status";
}

const char* WriteFailureDescription(int error) {
    if (error == ENOSPC || error == EDQUOT) return "The disk is full";
    if (error == EACCES || error == EPERM || error == EROFS) return "The folder cannot be written";
    return "A file cannot be written";
}

}  // namespace engine
