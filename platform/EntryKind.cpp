#include "platform/EntryKind.h"

#include <sys/stat.h>

namespace platform {

const char* EntryKindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

std::string EntryKind(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return "an entry that cannot be looked at";
    return EntryKindOfMode(status.st_mode);
}

}  // namespace platform
