#pragma once

#include <string>
#include <vector>

#include "base/Folder.h"

struct RunNames;

/// The notice shown while the engine runs.
inline constexpr const char* kCalculatingNotice = "Calculating Chemical Equilibrium Problem";

/// The Output Path of one run, opened once and worked through its handle: the engine input, the
/// points file and the exchange file are made there and the engine runs in it. The exchange files
/// are the run's own: made new by it and removed when it ends, whatever its outcome, so that none
/// is left to stop another user's run in a shared folder.
class RunFolder {
  public:
    RunFolder() = default;
    ~RunFolder() { RemoveExchangeFiles(); }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    /// Opens the Output Path of names; false with the message to show when it cannot be opened.
    bool Open(const RunNames& names, std::string& message);
    const base::Folder& Handle() const { return folder_; }
    /// Notes an exchange file the run made, to be removed when it ends.
    void Made(const std::string& name);
    /// Removes the exchange files made, those still regular files (anything put at a name since
    /// is left).
    void RemoveExchangeFiles();

  private:
    base::Folder folder_;
    std::vector<std::string> made_;
};

/// Writes the engine input into the run's Output Path and, for titrations and two-way analyses when
/// pointsOk is 1 on entry, the points file, both never through a link. 1 when the engine input was
/// written, else 0 (message says why, naming what stands at a name in the file's place); pointsOk
/// leaves 1, or 0 when the points file was not written (message says why).
int WriteEngineInput(RunFolder& folder, const RunNames& names, int& pointsOk, std::string& message);

/// What handing the problem to the engine gave.
struct EngineCallOutcome {
    /// The engine status 0 to 9 (a status above 9 counts as 0), a negative one as it came, or 1
    /// when the engine was not called.
    int status = 1;
    std::string message;  ///< what to show for a status other than 0
    std::string runLog;   ///< the run log to show after a failed status (path), else empty
};

/// What keeps the run from writing its files in folder: the first entry at a name the run or its
/// import writes (the data object's descriptor, header and log, a result file "1dex.<id>", the
/// fallback log, a result table or index of the object's prefix) that is a symbolic link, a FIFO,
/// a folder or (but for a table, whose name the import passes by) a file with another name
/// elsewhere. The message names the entry and what it is; empty when nothing stands in the way.
std::string RunFilesRefusal(const base::Folder& folder, const RunNames& names);

/// Hands the written engine input to the engine under the run's names: the names checked
/// (`RunFilesRefusal`, the engine not called when something stands in the way), the result
/// files of an earlier run deleted, the exchange file "<base>|" made, the engine called in the
/// Output Path's folder (by its handle) with the notice shown. After a status other than 0 the
/// run's descriptor is deleted, and after a failed one (1 to 9, or negative) the outcome names
/// its log. Asks nothing and replaces nothing.
EngineCallOutcome CallEngine(RunFolder& folder, const RunNames& names);
