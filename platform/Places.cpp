#include "platform/Places.h"

#include "platform/TextQt.h"

#include <QDir>
#include <QStorageInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"

namespace platform {

bool NameLessIgnoringCase(const std::string& a, const std::string& b) {
    const std::string fa = FoldCase(a);
    const std::string fb = FoldCase(b);
    return fa != fb ? fa < fb : a < b;
}

std::vector<MountedVolume> MountedVolumes() {
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || !info.isReady()) continue;
        MountedVolume volume;
        volume.rootPath = FromQString(info.rootPath());
        volume.fileSystemType = FromQString(info.fileSystemType());
        volume.ready = true;
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::string HomeDirectory() {
    return FromQString(QDir::homePath());
}

std::vector<std::string> ListSubdirectories(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) return names;
    for (const std::filesystem::directory_entry& entry : it) {
        std::error_code typeError;
        if (!entry.is_directory(typeError)) continue;
        std::string name = entry.path().filename().string();
        // A dot-folder is hidden: the user's settings, caches, and the folders a run sets aside.
        if (name.empty() || name.front() == '.') continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), NameLessIgnoringCase);
    return names;
}

}  // namespace platform
