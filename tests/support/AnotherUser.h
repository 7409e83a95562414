#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tavrix_test {

/// The user and group number a test child becomes to stand for a second user of a shared folder.
constexpr uid_t kAnotherUser = 65534;

/// Makes the calling process (a forked child) user kAnotherUser, with no other groups; false
/// where that cannot be done (the tests do not run as root).
inline bool BecomeAnotherUser() {
    return ::getuid() == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(kAnotherUser) == 0 &&
           ::setuid(kAnotherUser) == 0 && ::getuid() == kAnotherUser;
}

/// Makes shared a folder every user may write in, as a shared folder is (mode 1777), under a
/// root that every user may pass through; false where that cannot be done.
inline bool MakeSharedFolder(const std::filesystem::path& root, const std::string& shared) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(root,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    fs::create_directories(shared, ec);
    return !ec && ::chmod(shared.c_str(), 01777) == 0;
}

}  // namespace tavrix_test
