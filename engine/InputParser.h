#pragma once

#include <string>
#include <vector>

#include "engine/EngineStatus.h"
#include "engine/Problem.h"

namespace engine {

/// What a reading or checking step found: a status and, when it is not success, the run-log line.
struct ParseOutcome {
    EngineStatus status = EngineStatus::kSuccess;
    std::string message;

    /// True for success.
    bool ok() const { return status == EngineStatus::kSuccess; }
};

/// Reads the base name from the exchange file's text (one line "<base>|"); kBadInput on a missing
/// bar, an empty name or a name holding a path separator.
ParseOutcome ParseExchangeText(const std::string& text, std::string& baseName);

/// Reads an engine input (the problem-file format, versions 1 to 3) from its whole text.
ParseOutcome ParseEngineInput(const std::string& text, Problem& problem);

/// Reads a MultiRun points file: one observation per line that holds numbers (empty lines are
/// skipped), at least variableCount values each; kBadInput, with a message naming the file and
/// the line, for an empty file, a short line or a text that is not a finite number ("nan", "inf",
/// 1e999). More than maxObservations lines are refused.
ParseOutcome ParsePointsText(const std::string& text, const std::string& fileName,
                             int variableCount, std::size_t maxObservations,
                             std::vector<ObservationValues>& observations);

}  // namespace engine
