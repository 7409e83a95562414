#pragma once

#include <string>
#include <vector>

namespace platform {

/// One mounted file system, as the system's storage information reports it.
struct MountedVolume {
    std::string rootPath;        ///< where it is mounted ("/" for the root file system)
    std::string fileSystemType;  ///< "ext4", "nfs", "cifs", ...
    bool ready = false;          ///< mounted and readable
};

/// The mounted file systems that are ready, without the system's pseudo file systems (proc, sysfs
/// and the like), in the order the system reports them.
std::vector<MountedVolume> MountedVolumes();

/// The user's home folder; empty when unknown.
std::string HomeDirectory();

/// Order of file names without regard to case; names equal but for case in byte order.
bool NameLessIgnoringCase(const std::string& a, const std::string& b);

/// Names (without directory) of the sub-directories of a directory that are not hidden (a name
/// starting with "." is left out, "." and ".." with it), sorted without regard to case; empty
/// when the directory cannot be read.
std::vector<std::string> ListSubdirectories(const std::string& directory);

}  // namespace platform
