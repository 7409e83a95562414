#pragma once

#include <string>

struct RunNames;

/// The notice shown while the engine runs.
inline constexpr const char* kCalculatingNotice = "Calculating Chemical Equilibrium Problem";

/// Writes the engine input into the run's Output Path and, for titrations and two-way analyses when
/// pointsOk is 1 on entry, the points file. 1 when the engine input was written, else 0 (message
/// says why); pointsOk leaves 1, or 0 when the points file was not written (message says why).
int WriteEngineInput(const RunNames& names, int& pointsOk, std::string& message);

/// What handing the problem to the engine gave.
struct EngineCallOutcome {
    /// The engine status 0 to 9 (a status above 9 counts as 0), a negative one as it came, or 1
    /// when the engine was not called.
    int status = 1;
    std::string message;  ///< what to show for a status other than 0
    std::string runLog;   ///< the run log to show after a failed status (path), else empty
};

/// Hands the written engine input to the engine under the run's names: the result files of an
/// earlier run deleted, the exchange file "<base>|" written, the engine called in the Output
/// Path with the notice shown. After a status other than 0 the run's descriptor is deleted, and
/// after a failed one (1 to 9, or negative) the outcome names its log. Asks nothing and replaces
/// nothing.
EngineCallOutcome CallEngine(const RunNames& names);
