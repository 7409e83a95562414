#pragma once

/// The process entry: checks the user configuration (on failure writes the configuration error
/// report and returns 1 before any window exists), then builds the GUI kit's application object
/// and runs `ApplicationMain`; returns the process exit code. The command line is not read.
int WinMain(int argc, char** argv);
