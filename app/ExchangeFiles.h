#pragma once

#include <string>

/// Makes the Output Path current and deletes the engine input "tvx.0x0", the exchange file
/// "tvx.1x1" (both matched without regard to case) and every "*.xxx" file whose name has the
/// temporary form; other files stay. The Output Path stays the current directory; returns the
/// number of files deleted.
int DeleteExchangeFiles(const std::string& outputPath);
