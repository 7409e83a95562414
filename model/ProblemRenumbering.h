#pragma once

#include <string>

/// Renumbers the problem's columns to the selection after the component selection closed
/// without a scan: the selected ids in ascending order take the columns 1, 2, ...; each keeps
/// the total and MultiRun range its old column (of the first countAtOpening) held; the species
/// go out in the old columns and come back in the new ones through the carry-over file in the
/// Storage Path (or its text in memory when that cannot be written), their ranges kept; and the
/// MultiRun variable numbers close up. The columns then count as those at the opening, so that
/// renumbering again keeps everything. Returns 0, or the `gMessageTable` entry of a failed
/// read-back, for the caller to show; notice, when given, receives the read-back's notice of
/// skipped lines (`SpeciesDatabase::Notice`), empty when none.
int RenumberProblemColumns(int countAtOpening, std::string* notice = nullptr);

/// True when the first selectedCount columns hold selected ids, each at its own position: the
/// columns follow the selection (they do not while the component selection is open and the
/// selection has changed).
bool ColumnsFollowSelection();

/// Renumbers the columns to the selection (as `RenumberProblemColumns` with the count at the
/// opening) when they do not follow it, so that a problem written while the component
/// selection is open holds the selection as it stands. Returns 0 or the message as above.
int BringColumnsToSelection();
