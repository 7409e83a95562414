#pragma once

/// Installs the shell through which the run's data path reaches the frame: its messages go to the
/// error reporter (OK, no caption), its progress to a centred progress window.
void InstallFrameCalcShell();

/// Removes it again (the frame is going).
void RemoveFrameCalcShell();
