#pragma once

#include <functional>

#include "model/ProblemFileReader.h"
#include "model/ProblemFileWriter.h"

struct RunConfiguration;

/// 1 unless the run is field data and no file of the field-data path exists (then 0).
int IsFieldDataFilePresent();

/// Empties the problem as File > Open does before reading: MultiRun settings reset with kind 0,
/// configuration defaults, no species, all totals 0, and of the components only H2O and H(+)
/// selected.
void ResetProblemForOpening(RunConfiguration& configuration);

/// File > Open: the open dialog on the Input Path, then the problem read from the chosen file,
/// the AutoPilot progress set and the AutoPilot told.
void OpenProblemFile(RunConfiguration& configuration);

/// File > Save As: the save dialog on the Input Path until a name that is not reserved is
/// chosen, then the problem written there and the Save progress shown; a write that fails
/// shows its message instead.
void SaveProblemAs(RunConfiguration& configuration);

/// The Save progress display of the main frame, which Save As shows after a successful write.
using SaveProgressDisplay = std::function<void()>;

/// Installs the Save progress display (the main frame does, when it is built); none by default.
void SetSaveProgressDisplay(SaveProgressDisplay display);
