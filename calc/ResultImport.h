#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/RunNames.h"
#include "model/TvdDescriptor.h"

/// Everything the import of one run needs, taken from the problem when the run starts.
struct ImportRequest {
    RunNames names;                           ///< the run's names (directory, base, tables)
    std::vector<int> componentIds;            ///< the selected components (one result file each)
    std::vector<std::string> componentNames;  ///< their names, in the same order
    int multiRunKind = 0;  ///< 0 single run, 1 titration, 2 two-way, 3 field data
    std::vector<std::string> multiRunFields;  ///< MultiRun table field names, variable order
    std::string pointsFile;                   ///< path of the points file (MultiRun kinds 1 to 3)
    int leadingWord = 0;                      ///< the word before the species counts (not read)
};

/// What an import ended with.
enum class ImportStatus {
    kImported,          ///< the data object is complete and read-only
    kNoDescriptor,      ///< the engine's descriptor is missing
    kBadDescriptor,     ///< the descriptor's start cannot be read, or it is complete already
    kMissingResults,    ///< a selected component has no result file, or the header or log is gone
    kDamagedResults,    ///< a result file is cut short, damaged or does not fit the run
    kNoTableName,       ///< all 36 letters of the table names are taken
    kNameTaken,         ///< a table's name was taken by a file of another object meanwhile
    kTableFailed,       ///< a table could not be written
    kDescriptorFailed,  ///< the completed descriptor could not be written
};

/// The import's outcome: its status, the message of a failure, the notices of a success (a cut
/// variables table) and the descriptor written.
struct ImportOutcome {
    ImportStatus status = ImportStatus::kNoDescriptor;
    std::string message;
    std::vector<std::string> notices;
    TvdDescriptor descriptor;
    bool ok() const { return status == ImportStatus::kImported; }
};

/// Receives the progress of an import, 0 to 100.
using ImportProgress = std::function<void(int percent)>;

/// The text's leading decimal integer (conversion stops at the first character that is not a
/// digit); 0 when it starts with none or the number passes the int range.
int StrToInt(std::string_view text);

/// Turns the engine's result files into the data object: both tables of every component, the
/// MultiRun table, the completed descriptor (written last, naming only files that are there),
/// the files made read-only (index files stay writable) and the result files deleted. On a
/// failure every table it made is removed and the engine's files are left as they were. Nothing
/// outside the run's directory is touched; the caller holds its Output Path (`OutputPathLock`).
ImportOutcome ImportRunResults(const ImportRequest& request, const ImportProgress& progress = {});

/// The request of the current problem under the run's names (component table, MultiRun
/// settings).
ImportRequest ImportRequestFromProblem(const RunNames& names);
