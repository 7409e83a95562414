#pragma once

#include <string>

#include "model/ProblemFileFormat.h"

struct RunConfiguration;
namespace base {
class Folder;
}

/// The one name `WriteProblemFile` refuses (result 2).
constexpr const char* kRefusedProblemFileName = "TAVRIX.ERR";

/// Writes the current problem (gComponentTable, gSpeciesTable, gMultiRunSettings and the
/// configuration) as a version-3 problem file, or with engineFlag 1 as the engine input, which
/// names the points file `gPointsFileName` (for field data converted beside it first).
/// `PrepareProblemForWriting` is applied to the records first. The text replaces the target
/// atomically, so a failed write leaves the old file: a problem file, the user's own, through
/// `platform::SaveFileAtomically` (a link to it followed); the engine input, a file of the
/// program's own, through `platform::SaveOwnFile` (a link at its name refused and left alone).
/// Returns 1, or a `gMessageTable` entry: that of `PrepareProblemForWriting`, 2 for the name
/// "TAVRIX.ERR", 27 for field data with an empty or blank-led path (or a field-data file that
/// cannot be converted), 5 when the file cannot be written; or `kProblemValueDoesNotFit` when a
/// value would not read back as written (nothing is written then).
int WriteProblemFile(RunConfiguration& configuration, const char* fileName, int engineFlag);

/// As above; when the file cannot be written (result 5) or the field data cannot be converted
/// (result 27) failure holds the reason.
int WriteProblemFile(RunConfiguration& configuration, const char* fileName, int engineFlag,
                     std::string& failure);

/// As `WriteProblemFile` with engineFlag 1, the engine input made as name in folder (a field-data
/// run's points file beside it), never through a link (`platform::SaveOwnFile`).
int WriteEngineInputFile(RunConfiguration& configuration, const base::Folder& folder,
                         const std::string& name, std::string& failure);

/// Result of `WriteProblemFile` when a value does not fit its field; not a `gMessageTable` entry.
constexpr int kProblemValueDoesNotFit = 1000;

/// The message for a result of `WriteProblemFile` other than 1: the table's text, or for
/// `kProblemValueDoesNotFit` which value of which line did not fit.
std::string ProblemWriteFailureText(int result);

/// The changes to the records that every write of the problem makes first: columns that do not
/// follow the selection (it is being changed in the component selection) are renumbered to it,
/// species with no coefficient among the selected columns are deleted, and a pH fixed entity
/// clears the configuration's electroneutrality switch. Returns 0, or the `gMessageTable` entry
/// of a renumbering that could not read its species back (nothing is written then).
int PrepareProblemForWriting(RunConfiguration& configuration);

/// What `WriteProblemFile` writes for the records as they stand (no record changes; call
/// `PrepareProblemForWriting` first); `pointsFileName` is the name token of the MultiRun line
/// for everything but a saved field-data problem.
ProblemImage BuildProblemImage(const RunConfiguration& configuration, ProblemTarget target,
                               const std::string& pointsFileName);
