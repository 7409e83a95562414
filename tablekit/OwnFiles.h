#pragma once

#include <string>

#include "base/Folder.h"

// The table kit's files by their folder's handle: a table or an index is made new and never
// through a link, and only a regular file of one link at its name is replaced or removed.

namespace tablekit {

/// "<what> stands in its place (it is left as it is)": the words for an entry that is not one of
/// the kit's own files.
std::string leftInPlace(const base::EntryStatus& standing);

/// Why an open of the table or index at path failed (errno): the system's reason, or what stands
/// there (a symbolic link, a folder) in place of a file.
std::string openFailure(const std::string& path);

/// Removes the file at path when it is a regular file of one link; anything else (a link, a
/// hard-linked file, a FIFO, a folder) is left. True when nothing of that kind stands there now.
bool removeOwnFile(const std::string& path);

}  // namespace tablekit
