#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

/// What a file mode (the st_mode of lstat or fstat) says stands at a path, in plain words: "a
/// file", "a folder", "a symbolic link", "a FIFO", "a socket" or "a device".
const char* EntryKindOfMode(mode_t mode);

/// What stands at path in the words of EntryKindOfMode, links not followed; "an entry that
/// cannot be looked at" when lstat fails.
std::string EntryKind(const std::string& path);

}  // namespace platform
