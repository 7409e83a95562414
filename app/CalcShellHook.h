#pragma once

class FrameServices;

/// Installs the shell through which the run's data path reaches the frame: its questions go to
/// the error reporter, its progress and notices to centred top-level windows, the run log to the
/// frame's run-log window.
void InstallFrameCalcShell(FrameServices& frame);

/// Removes it again (the frame is going).
void RemoveFrameCalcShell();

/// Model > Calculate: opens the RunTime Manager in the frame (once; an open one comes to the
/// front), its Wizard button opening the frame's Calculation Wizard.
void OpenRunTimeManager(FrameServices& frame);
/// Opens the modal MultiRun Manager, centred.
void OpenMultiRunManager();
