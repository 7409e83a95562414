#pragma once

#include <string>
#include <vector>

class OutputPathLock;

/// Settles what runs that ended with their program (killed, or the machine down) left in the
/// held Output Path: the tables of an import cut short are removed, then a former object set
/// aside is put back or removed (`RecoverSetAsideObjects`), and the temporaries of descriptor
/// saves whose program is gone are removed, as are the temporaries ".<name>.<16 hex digits>.tmp"
/// of the program's own files (regular files of one link), which only a run ended with its
/// program leaves. Returns what was found there that is not this
/// program's to settle and was left alone, a sentence each naming the file.
std::vector<std::string> RecoverOutputPath(const OutputPathLock& held);

/// The clean-up at start-up and before the Output Manager lists its folder: when no run holds
/// directory, `RecoverOutputPath` and, with removeIncomplete, the descriptors that hold only the
/// engine's start (runs that never got imported) deleted. False, having touched nothing, while a
/// run holds the folder (or it cannot be locked). What was left alone goes to notes when given, or
/// the message of a lock file that this user may neither read nor write.
bool SettleOutputPath(const std::string& directory, bool removeIncomplete,
                      std::vector<std::string>* notes = nullptr);
