#pragma once

#include <string>

/// Engine input and exchange file names that the exit clean-up removes from the Output Path.
inline constexpr const char* kEngineInputFileName = "tvx.0x0";
inline constexpr const char* kExchangeFileName = "tvx.1x1";

/// Makes the Output Path current and deletes the engine input "tvx.0x0", the exchange file
/// "tvx.1x1" (both matched without regard to case) and every "*.xxx" file whose name has the
/// temporary form; other files stay. The Output Path stays the current directory; returns the
/// number of files deleted.
int DeleteExchangeFiles(const std::string& outputPath);
