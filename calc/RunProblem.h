#pragma once

#include <string>
#include <vector>

/// The question before an existing data object is replaced, and its caption.
inline constexpr const char* kDuplicateObjectQuestion =
    "The Data Object: %s is already present.\nDelete this Object and Continue?";
inline constexpr const char* kDuplicateObjectCaption = "Duplicate Data Object";

/// What one run ended with, for the RunTime Manager to show.
struct RunOutcome {
    /// 0 when the engine ran with status 0 and the results were imported; 1 for a failed check,
    /// a refused name, an Output Path held by another run, a declined replacement, a file that
    /// could not be written or a failed import (also after an engine status above 9, which
    /// leaves nothing to import); the engine status 1 to 9 (or a negative one) when it failed.
    int result = 1;
    std::string message;               ///< shown first (empty after a declined replacement)
    std::string runLog;                ///< the run log to open after the message (path), or empty
    std::string runLogTitle;           ///< the title of its window: the run log's name
    std::vector<std::string> notices;  ///< shown after a successful import
    bool ok() const { return result == 0; }
};

/// One whole run of the current problem: the run's names (made once from the output data name
/// and the Output Path of gRunConfiguration, a refused name before anything else, and handed to
/// every step), the checks, the Duplicate Data Object question (asked again should the object
/// appear while it was open), the Output Path held against other runs from then on, engine input
/// and points file, the engine call and the import. An object that the run replaces waits set
/// aside until the run and its import succeeded, and is put back whole otherwise. On success the
/// output data name becomes "<base>.TVD". The run's exchange files (engine input, points file,
/// exchange file) go when it ends, whatever its outcome (`RunFolder`). Asks the question through
/// the shell and shows nothing else.
RunOutcome RunProblem();

/// Shows an outcome through the shell: its message, then its run log, then its notices; returns
/// its result.
int ShowRunOutcome(const RunOutcome& outcome);
