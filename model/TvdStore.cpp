#include "model/TvdStore.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "platform/EntryKind.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRoomMargin = 1.05;
constexpr const char* kIndexExtension = ".cdx";

std::string DirectoryOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string FileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

void Report(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

// The descriptor at path read, when it is a regular file itself (a link in its place may name
// any object's files); why names the fault otherwise.
bool ReadOwnDescriptor(TvdDescriptor& d, const std::string& path, std::string& why) {
    if (EntryExists(path) && !IsPlainFile(path)) {
        why = "The descriptor " + path + " is " + platform::EntryKind(path) +
              ", not a data object's file.";
        return false;
    }
    const TvdStatus status = ReadTvdDescriptor(d, path, &why);
    if ((status == TvdStatus::kMissing || status == TvdStatus::kIncomplete) &&
        IsBeingReplaced(DirectoryOf(path), FileNameOf(path)))
        why = BeingReplacedText(FileNameOf(path));
    return status == TvdStatus::kRead;
}

// The index files of the tables as they stand in directory: the table's stem exactly, the
// extension in any case. The names are compared, never matched as patterns.
std::vector<std::vector<std::string>> IndexFiles(const std::vector<std::string>& tables,
                                                 const std::string& directory) {
    std::vector<std::vector<std::string>> found(tables.size());
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || entry.is_symlink(typeError)) continue;
        const std::string name = entry.path().filename().string();
        const std::size_t dot = name.size() - std::char_traits<char>::length(kIndexExtension);
        if (name.size() <= 4 || !platform::SameNameIgnoringCase(name.substr(dot), kIndexExtension))
            continue;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            if (fs::path(tables[t]).stem().string() == name.substr(0, dot))
                found[t].push_back(name);
        }
    }
    for (std::vector<std::string>& names : found) std::sort(names.begin(), names.end());
    return found;
}

}  // namespace

std::vector<std::string> TvdObjectFiles(const TvdDescriptor& d, const std::string& directory,
                                        const std::string& descriptorName) {
    std::vector<std::string> files = {d.headerName, d.logName};
    if (d.multiRunName != kNoMultiRunTable) files.push_back(d.multiRunName);
    const std::vector<std::vector<std::string>> indexes = IndexFiles(d.tableNames, directory);
    for (std::size_t t = 0; t < d.tableNames.size(); ++t) {
        files.push_back(d.tableNames[t]);
        files.insert(files.end(), indexes[t].begin(), indexes[t].end());
    }
    files.push_back(descriptorName);
    return files;
}

int DeleteTvdObject(const std::string& path, std::string* error) {
    TvdDescriptor d;
    std::string why;
    if (!ReadOwnDescriptor(d, path, why)) {
        Report(error, why + " Nothing was deleted.");
        return kTvdBadDescriptor;
    }
    const std::string directory = DirectoryOf(path);
    std::string failed;
    for (const std::string& name : TvdObjectFiles(d, directory, FileNameOf(path))) {
        const std::string file = JoinDirectoryAndName(directory, name);
        if (!IsPlainFile(file)) continue;
        if (!platform::RemoveFile(file)) failed += (failed.empty() ? "" : ", ") + name;
    }
    if (!failed.empty()) {
        Report(error, "These files of the data object could not be deleted: " + failed + ".");
        return kTvdFileFailed;
    }
    return kTvdDone;
}

std::uintmax_t RoomForCopy(std::uintmax_t bytes) {
    return static_cast<std::uintmax_t>(static_cast<double>(bytes) * kRoomMargin);
}

int CopyTvdObject(const std::string& path, const std::string& destination, std::string* error) {
    TvdDescriptor d;
    std::string why;
    if (!ReadOwnDescriptor(d, path, why)) {
        Report(error, why + " Nothing was copied.");
        return kTvdBadDescriptor;
    }
    const std::string source = DirectoryOf(path);
    const std::vector<std::string> files = TvdObjectFiles(d, source, FileNameOf(path));
    std::uintmax_t bytes = 0;
    for (const std::string& name : files) {
        // The bytes of a file the object names, never those of what a link in its place points
        // at, which may be any file of the system.
        const std::string from = JoinDirectoryAndName(source, name);
        if (EntryExists(from) && !IsPlainFile(from)) {
            Report(error, "The file " + name + " of the data object is " +
                              platform::EntryKind(from) +
                              ", not a file of the object's own. Nothing was copied.");
            return kTvdFileFailed;
        }
        if (EntryExists(JoinDirectoryAndName(destination, name))) {
            Report(error, "The destination already holds " + name +
                              ", a file of this or another data object. Nothing was copied.");
            return kTvdTargetExists;
        }
        bytes += platform::FileSize(JoinDirectoryAndName(source, name)).value_or(0);
    }
    const std::optional<std::uintmax_t> free = platform::FreeSpace(destination);
    if (!free || *free < RoomForCopy(bytes)) {
        Report(error, "There isn't enough room on the destination drive to copy this object.");
        return kTvdNoRoom;
    }
    std::vector<std::string> copied;
    for (const std::string& name : files) {
        const std::string from = JoinDirectoryAndName(source, name);
        const std::string to = JoinDirectoryAndName(destination, name);
        const bool readOnly = platform::IsReadOnly(from);
        if (!platform::CopyFileReplacing(from, to) ||
            (readOnly && !platform::SetReadOnly(to, true))) {
            platform::RemoveFile(to);
            for (const std::string& done : copied)
                platform::RemoveFile(JoinDirectoryAndName(destination, done));
            Report(error, "The file " + name +
                              " could not be copied; nothing of the object was "
                              "left at the destination.");
            return kTvdFileFailed;
        }
        copied.push_back(name);
    }
    return kTvdDone;
}
