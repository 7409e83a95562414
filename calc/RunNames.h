#pragma once

#include <cstddef>
#include <string>

#include "model/ResultTableLayout.h"

/// Longest data object name: "<name>.hdr" must fit a descriptor's 254-character name lines.
constexpr std::size_t kMaxBaseNameLength = 250;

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
    /// The name of a result table: the prefix, the letter, the kind mark ("1", "2" or "t") and
    /// the rest ("023", "rtn"), then ".dbf".
    std::string TableName(char letter, char mark, const std::string& rest) const;
};

/// The names of a run of outputName into directory. False, with the message to show, for a name
/// that cannot name a data object there: no piece between dots, only blanks, "/", "\", "|" or a
/// control character (`MSG_BAD_OUTPUT_NAME`), or a base whose files' names would not fit (the
/// message says the longest name allowed).
bool MakeRunNames(const std::string& outputName, const std::string& directory, RunNames& names,
                  std::string& refusal);

/// The check of an output data name before a run into the Output Path of gRunConfiguration:
/// empty when it can name a data object there, else the message to show.
std::string OutputNameRefusal(const std::string& outputName);
