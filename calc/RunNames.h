#pragma once

#include <cstddef>
#include <string>

#include "model/ResultTableLayout.h"
#include "model/TvdDescriptor.h"

/// Longest data object name (250): "<name>.hdr" must fit a descriptor's name lines.
constexpr std::size_t kMaxBaseNameLength =
    kMaxDescriptorNameLength - std::char_traits<char>::length(engine::kHeaderExtension);

/// The names of one run, worked out once from the output data name and the Output Path and
/// passed along to the engine call, the import and the window.
struct RunNames {
    std::string directory;    ///< the Output Path, where every file of the run lies
    std::string base;         ///< the data object's name: the output data name's first piece
    std::string descriptor;   ///< "<base>.TVD"
    std::string header;       ///< "<base>.hdr"
    std::string log;          ///< "<base>.log"
    std::string tablePrefix;  ///< the first three characters of every result table's name
    std::string points;       ///< the MultiRun points file: this program's `gPointsFileName`
    /// Where the log of a failed run that replaced an object is kept once the former object has
    /// its own log back: a temporary name of this program's (removed at exit), empty when the
    /// program has none.
    std::string keptLog;

    /// The path of a file of the run.
    std::string Path(const std::string& name) const;
};

/// The names of a run of outputName into directory. False, with the message to show, for a name
/// that cannot name a data object there: no piece between dots, only blanks, "/", "\", "|" or a
/// control character (`MSG_BAD_OUTPUT_NAME`), or a base whose files' names would not fit (the
/// message says the longest name allowed).
bool MakeRunNames(const std::string& outputName, const std::string& directory, RunNames& names,
                  std::string& refusal);
