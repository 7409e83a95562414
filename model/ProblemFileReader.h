#pragma once

#include <cstdio>
#include <string>

struct RunConfiguration;

/// Outcome of loading a problem file into the records.
struct ProblemLoadResult {
    bool ok = false;
    int message = -1;  ///< `gMessageTable` entry to show when not ok: 17, 9 (401st species) or 0
};

/// Reads a problem file of version 1 to 3 into the records the caller has emptied (see
/// `OpenProblemFile`): the MultiRun settings, the options of the configuration, the selected
/// components with their totals and the species. The whole file is checked before any record
/// changes. On failure the problem is left empty: configuration defaults (no problem path),
/// MultiRun settings reset with kind 0, no species, all totals 0.
ProblemLoadResult LoadProblemFile(RunConfiguration& configuration, const char* fileName);

/// `LoadProblemFile`, answering the text of its failure message for the caller to show; empty
/// when the file was read.
std::string ReadProblemFile(RunConfiguration& configuration, const char* fileName);

/// Gives every MultiRun point count of a titration the same number of points: the three
/// special variables, every column's variable, both counts of every species, and the
/// settings' titration points.
void CopyMultiRunPointCounts(RunConfiguration& configuration, int points);

/// 1 when an empty line follows the file position (two line ends, "\n" or "\r\n" each),
/// else 255; the position is left where it was. depth 2 looks two characters further without
/// changing the result.
int PeekBlankLine(std::FILE* file, int depth);
