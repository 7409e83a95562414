#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tests/support/ChildProcess.h"

// A real full disk for a test: a small tmpfs mounted in a child's private mount namespace, and a
// filler file that leaves it an exact number of free blocks (tmpfs counts only the blocks of the
// files' contents, so that a file of n bytes takes n / block size blocks, rounded up).

namespace tavrix_test {

/// In a child: gives it a private mount namespace and mounts a tmpfs of size ("160k") at path.
/// kChildCannotRun-worthy false, with the reason in text, where that cannot be made.
inline bool MountSmallDisk(const std::string& path, const std::string& size, std::string& text) {
    if (!EnterPrivateMountNamespace(text, true)) return false;
    const std::string options = "size=" + size + ",nr_inodes=256";
    if (::mount("tavrix-disk", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        CannotRun(text, "no tmpfs can be mounted");
        return false;
    }
    return true;
}

/// The size of a block of the disk that holds folder, in bytes; 0 when unknown.
inline std::uintmax_t BlockSize(const std::string& folder) {
    struct statvfs disk {};
    return ::statvfs(folder.c_str(), &disk) == 0 ? disk.f_bsize : 0;
}

/// The blocks a file of size bytes takes on a disk of blocks of blockSize bytes.
inline std::uintmax_t BlocksOf(std::uintmax_t size, std::uintmax_t blockSize) {
    return (size + blockSize - 1) / blockSize;
}

/// Fills the disk that holds folder with the file "filler" in it until blocks free blocks are
/// left; false when fewer are free already or the filler cannot be written.
inline bool LeaveFreeBlocks(const std::string& folder, std::uintmax_t blocks) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0 || disk.f_bavail < blocks) return false;
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    const std::string block(disk.f_bsize, 'x');
    bool written = true;
    for (std::uintmax_t k = blocks; k < disk.f_bavail && written; ++k)
        written = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    ::close(fd);
    return written && ::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == blocks;
}

}  // namespace tavrix_test
