#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/TvdDescriptor.h"

/// Everything the import of one run needs, taken from the problem when the run starts.
struct ImportRequest {
    std::string directory;                    ///< the Output Path, where the engine left its files
    std::string descriptorName;               ///< "<base>.TVD"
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
    kMissingResults,    ///< a selected component has no result file
    kDamagedResults,    ///< a result file is cut short, damaged or does not fit the run
    kNoTableName,       ///< all 36 letters of the table names are taken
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

/// The table-name prefix of a base name: blanks, separators and wildcards made "_", then made
/// three characters ("00" or "0" appended, or cut).
std::string TablePrefix(const std::string& baseName);

/// Turns the engine's result files into the data object: both tables of every component, the
/// MultiRun table, the completed descriptor, the files made read-only (index files stay
/// writable) and the result files deleted. On a failure every table it made is removed and the
/// engine's files are left as they were. Nothing outside the request's directory is touched.
ImportOutcome ImportRunResults(const ImportRequest& request, const ImportProgress& progress = {});

/// The request of the current problem (run configuration, component table, MultiRun settings).
ImportRequest ImportRequestFromProblem();

/// The import after a run of the current problem, with the progress window "Extracting Data
/// Please Wait." and its messages shown through the shell; returns the status.
ImportStatus ImportResults();
