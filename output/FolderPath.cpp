/*
 * Turns absolute paths into what the directory browser shows: folder buttons split from a path,
 * the path rebuilt from a chosen button, and a shortened form that fits a prompt width. It also
 * builds the place row from the root, the home folder and the mounted volumes. PlaceOfMount
 * filters each mount and classifies it as fixed, removable or remote, and PlaceImage maps each
 * kind to its picture name.
 */
#include "output/FolderPath.h"

#include <algorithm>
#include <array>

#include "base/Utf8Text.h"
#include "platform/FileSystem.h"
#include "platform/Places.h"

namespace {

constexpr int kShortenedPrefixRoom = 5;
constexpr const char* kShortenedPrefix = "/..";

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Matches the folder itself or anything below it; the added slash keeps "/mnt" from matching
// "/mntdata".
bool Under(const std::string& path, const std::string& folder) {
    return path == folder || StartsWith(path, folder + "/");
}

}  // namespace

std::vector<std::string> PathComponents(const std::string& absolutePath) {
    std::vector<std::string> parts = {"/"};
    std::size_t start = 0;
    while (start < absolutePath.size()) {
        const std::size_t slash = absolutePath.find('/', start);
        const std::size_t end = slash == std::string::npos ? absolutePath.size() : slash;
        // Empty pieces from repeated or trailing slashes are skipped, so "/a//b/" gives "/", "a",
        // "b".
        if (end > start) parts.push_back(absolutePath.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string ChosenFolderPath(const std::vector<std::string>& names, int currentIndex, int chosen) {
    if (names.empty() || chosen < 0 || chosen >= static_cast<int>(names.size())) return {};
    std::string path = names[0];
    // Ancestors up to the chosen one are joined in order. A sub-directory past currentIndex takes
    // the whole current path and then only its own name, skipping the other sub-directories listed
    // before it.
    const int last = std::min(chosen, currentIndex);
    for (int i = 1; i <= last; ++i) path = platform::WithTrailingSeparator(path) + names[i];
    if (chosen > currentIndex) path = platform::WithTrailingSeparator(path) + names[chosen];
    return path;
}

std::string ShortenedPath(const std::string& path, int widthLimit) {
    // The limit counts the characters the prompt shows, not the bytes of the names.
    if (base::Utf8CharacterCount(path) <= static_cast<std::size_t>(std::max(0, widthLimit)))
        return path;
    // The tail must leave kShortenedPrefixRoom characters of the limit for the prefix.
    const std::size_t room =
        static_cast<std::size_t>(std::max(0, widthLimit - kShortenedPrefixRoom));
    std::string tail;
    // Tails are tried from the longest, each starting at a later slash, and the first that fits is
    // kept. For example, "/home/user/projects/data" with a limit of 15 has room 10:
    // "/user/projects/data" (19) and "/projects/data" (14) fail, and "/data" gives "/../data".
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        tail = path.substr(at);
        if (base::Utf8CharacterCount(tail) <= room) break;
    }
    // A path with no slash after its first character has no tail, so the whole path follows the
    // prefix.
    if (tail.empty()) tail = path;
    return kShortenedPrefix + tail;
}

bool PlaceOfMount(const std::string& rootPath, const std::string& fileSystemType,
                  BrowserPlace& place) {
    static const std::array<const char*, 10> kSystemFolders = {
        "/proc", "/sys", "/dev", "/run", "/boot", "/etc", "/usr", "/var", "/snap", "/efi"};
    static const std::array<const char*, 7> kRemoteTypes = {"nfs",   "nfs4",  "cifs",      "smb3",
                                                            "smbfs", "sshfs", "fuse.sshfs"};
    if (rootPath.empty() || rootPath == "/" || !platform::DirectoryExists(rootPath)) return false;
    // Removable prefixes are tested first so that mounts under /run/media survive the /run
    // exclusion below.
    const bool removable =
        Under(rootPath, "/media") || Under(rootPath, "/run/media") || Under(rootPath, "/mnt");
    if (!removable) {
        for (const char* folder : kSystemFolders)
            if (Under(rootPath, folder)) return false;
    }
    place.path = rootPath;
    place.kind = removable ? PlaceKind::kRemovable : PlaceKind::kFixed;
    // A network file system type overrides both the fixed and the removable kind.
    for (const char* type : kRemoteTypes)
        if (fileSystemType == type) place.kind = PlaceKind::kRemote;
    return true;
}

std::vector<BrowserPlace> BrowserPlaces() {
    std::vector<BrowserPlace> places = {{"/", PlaceKind::kFixed}};
    const std::string home = platform::HomeDirectory();
    if (!home.empty() && home != "/" && platform::DirectoryExists(home))
        places.push_back({home, PlaceKind::kFixed});
    for (const platform::MountedVolume& volume : platform::MountedVolumes()) {
        // The cap is checked before each volume, so the root and home are never cut and the row
        // holds at most kMaxPlaces entries.
        if (static_cast<int>(places.size()) >= kMaxPlaces) break;
        BrowserPlace place;
        if (!PlaceOfMount(volume.rootPath, volume.fileSystemType, place)) continue;
        // A mount whose path is already listed, such as a home folder on its own file system, is
        // added only once.
        const bool known = std::any_of(places.begin(), places.end(),
                                       [&](const BrowserPlace& p) { return p.path == place.path; });
        if (!known) places.push_back(place);
    }
    return places;
}

const char* PlaceImage(PlaceKind kind) {
    switch (kind) {
        case PlaceKind::kRemovable:
            return "FLOPPY_DISK";
        case PlaceKind::kRemote:
            return "REMOTE_DISK";
        case PlaceKind::kFixed:
        default:
            return "FIXED_DISK";
    }
}
