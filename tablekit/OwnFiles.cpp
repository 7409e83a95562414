/*
 * Deals with what stands at a table or index path while changing only regular files of one link.
 * openFailure turns a failed open's errno into words, naming a link or folder found there.
 * removeOwnFile checks the entry through its folder's handle before removing it.
 */
#include "tablekit/OwnFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tablekit {

std::string leftInPlace(const base::EntryStatus& standing) {
    return std::string(base::EntryWords(standing)) + " stands in its place (it is left as it is)";
}

std::string openFailure(const std::string& path) {
    // errno is saved first because the lstat call below may overwrite it.
    const int cause = errno;
    struct stat st {};
    if ((cause == ELOOP || cause == EISDIR) && ::lstat(path.c_str(), &st) == 0 &&
        !S_ISREG(st.st_mode)) {
        const base::EntryStatus standing{true, st.st_mode, st.st_nlink, st.st_uid,
                                         static_cast<std::uintmax_t>(st.st_size)};
        return "it is " + std::string(base::EntryWords(standing)) + " (it is left as it is)";
    }
    return std::strerror(cause);
}

bool removeOwnFile(const std::string& path) {
    base::Folder folder;
    std::string name;
    if (!folder.OpenFolderOf(path, name)) return false;
    const base::EntryStatus standing = folder.Status(name);
    if (!standing.exists) return true;
    if (!standing.IsOwnFile()) return false;
    // A removal that fails because the name is already gone still counts as done.
    return folder.RemoveFile(name) || errno == ENOENT;
}

}  // namespace tablekit
