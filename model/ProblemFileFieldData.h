#pragma once

#include <string>

/// Converts a field-data file (one sample a line, up to 25 numbers each, blanks between them)
/// into the MultiRun points file: every number written with "%-#12.3lE", an exact 0.0 as 1e-18,
/// a line that starts with no number as an empty line. A last line without a line end is
/// converted too. False, with no points file left behind, when either file cannot be opened or
/// written.
bool ConvertFieldDataFile(const std::string& fieldDataPath, const std::string& pointsPath);
