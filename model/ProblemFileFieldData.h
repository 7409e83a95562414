#pragma once

#include <cstddef>
#include <string>

#include "engine/csolver.h"

namespace base {
class Folder;
}

/// Most observations (lines that hold numbers) a field-data run takes: the engine's limit.
constexpr std::size_t kMaxFieldDataObservations = engine::kMaxObservations;

/// The format of every value of the points file.
inline constexpr const char* kPointsValueFormat = "%-#12.3lE";

/// True when value, written with `kPointsValueFormat`, reads back as a finite number: not a NaN
/// or an infinity, and not so near the largest double that its rounding to 4 digits passes it
/// (1.7976931348623157e308 is written 1.798E+308, which reads as infinity).
bool PointsFileCarries(double value);

/// Converts a field-data file (one sample a line, up to 25 numbers each, blanks between them)
/// into the MultiRun points file: every number written with "%-#12.3lE", an exact 0.0 as 1e-18,
/// a line that starts with no number as an empty line. A last line without a line end is
/// converted too; a line of any length is read whole. False, with no points file left behind and
/// why in reason when given, when the field-data file is not a regular file (a device or a
/// FIFO), holds more than `kMaxFieldDataObservations` observations or a number the points file
/// cannot carry (`PointsFileCarries`), or either file cannot be opened or written.
bool ConvertFieldDataFile(const std::string& fieldDataPath, const std::string& pointsPath,
                          std::string* reason = nullptr);
/// As above, the points file made as pointsName in folder, never through a link
/// (`platform::SaveOwnFile`).
bool ConvertFieldDataFile(const std::string& fieldDataPath, const base::Folder& folder,
                          const std::string& pointsName, std::string* reason = nullptr);
