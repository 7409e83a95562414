#pragma once

#include <string>

#include "model/ProblemFileFormat.h"

struct RunConfiguration;

/// The one name `WriteProblemFile` refuses (result 2).
constexpr const char* kRefusedProblemFileName = "TAVRIX.ERR";

/// Writes the current problem (gComponentTable, gSpeciesTable, gMultiRunSettings and the
/// configuration) as a version-3 problem file, or with engineFlag 1 as the engine input, which
/// names the points file `gPointsFileName` (for field data converted beside it first).
/// Species with no coefficient among the selected columns are deleted, not written; a pH fixed
/// entity clears the configuration's electroneutrality switch. The text goes to a temporary file
/// beside the target, which then replaces the target, so a failed write leaves the old file.
/// Returns 1, or a `gMessageTable` entry: 2 for the name "TAVRIX.ERR", 27 for field data with
/// an empty or blank-led path (or a field-data file that cannot be converted), 5 when the file
/// cannot be written; or `kProblemValueDoesNotFit` when a value would not read back as written
/// (nothing is written then).
int WriteProblemFile(RunConfiguration& configuration, const char* fileName, int engineFlag);

/// Result of `WriteProblemFile` when a value does not fit its field; not a `gMessageTable` entry.
constexpr int kProblemValueDoesNotFit = 1000;

/// The message for a result of `WriteProblemFile` other than 1: the table's text, or for
/// `kProblemValueDoesNotFit` which value of which line did not fit.
std::string ProblemWriteFailureText(int result);

/// What `WriteProblemFile` writes, with its deletions and substitutions applied to the records;
/// `pointsFileName` is the name token of the MultiRun line for everything but a saved field-data
/// problem.
ProblemImage BuildProblemImage(RunConfiguration& configuration, ProblemTarget target,
                               const std::string& pointsFileName);
