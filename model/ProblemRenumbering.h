#pragma once

/// Renumbers the problem's columns to the selection after the component selection closed
/// without a scan: the selected ids in ascending order take the columns 1, 2, ...; each keeps
/// the total and MultiRun range its old column (of the first countAtOpening) held; the species
/// go out in the old columns and come back in the new ones through the carry-over file in the
/// Storage Path (or its text in memory when that cannot be written), their ranges kept; and the
/// MultiRun variable numbers close up. Returns 0, or the `gMessageTable` entry of a failed
/// read-back, for the caller to show.
int RenumberProblemColumns(int countAtOpening);
