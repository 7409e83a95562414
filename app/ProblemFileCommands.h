#pragma once

#include <functional>

struct RunConfiguration;

/// What the problem-file commands need of the main frame, installed by the frame when it is
/// built; a call left empty does nothing.
struct ProblemCommandShell {
    /// Applies or takes back a menu mask (the frame's ToggleMenuItems).
    std::function<void(int mask)> toggleMenuItems;
    /// The Save progress display, shown after a successful save.
    std::function<void()> showSaveProgress;
};

/// Installs the shell; an empty one disconnects the frame.
void SetProblemCommandShell(ProblemCommandShell shell);

/// File > Open: the open dialog on the Input Path, then the problem emptied (`ResetProblem`) and
/// read from the chosen file, the AutoPilot progress set and the AutoPilot told.
void OpenProblemFile(RunConfiguration& configuration);

/// File > Save: the problem written to its problem path and the Save progress shown; a write
/// that fails shows a message naming the file and the reason, and no progress.
void SaveProblem(RunConfiguration& configuration);

/// File > Save As: the save dialog on the Input Path until a name that is not reserved is
/// chosen, then the problem written there and the Save progress shown; a write that fails shows
/// a message naming the file and the reason, and the problem keeps its former path.
void SaveProblemAs(RunConfiguration& configuration);
