#pragma once

#include <string>

/// Makes the Output Path current and, while it holds the Output Path's run lock (one attempt,
/// never a wait), deletes the engine input "tvx.0x0", the exchange file "tvx.1x1" (both matched
/// without regard to case) and every "*.xxx" file whose name has the temporary form, regular files
/// only; other files stay. While a run of another program holds the folder, nothing is deleted:
/// those files are that run's. The Output Path stays the current directory; returns the number of
/// files deleted.
int DeleteExchangeFiles(const std::string& outputPath);
