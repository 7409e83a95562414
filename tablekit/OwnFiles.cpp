#include "tablekit/OwnFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tablekit {

bool openFolderOf(const std::string& path, base::Folder& folder, std::string& name) {
    const std::string::size_type slash = path.find_last_of('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folderPath = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : path.substr(0, slash);
    if (name.empty()) {
        errno = EISDIR;
        return false;
    }
    return folder.Open(folderPath);
}

std::string leftInPlace(const base::EntryStatus& standing) {
    return std::string(base::EntryWords(standing)) + " stands in its place (it is left as it is)";
}

std::string openFailure(const std::string& path) {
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
    if (!openFolderOf(path, folder, name)) return false;
    const base::EntryStatus standing = folder.Status(name);
    if (!standing.exists) return true;
    if (!standing.IsOwnFile()) return false;
    return folder.RemoveFile(name) || errno == ENOENT;
}

}  // namespace tablekit
