#include "model/TvdStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/Folder.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr double kRoomMargin = 1.05;
constexpr const char* kIndexExtension = ".cdx";
// Far more than the descriptor of the largest object (51 table names): a larger file in a
// descriptor's place was not written by this program, and is refused before it is read whole.
constexpr std::uintmax_t kDescriptorLimit = 1 << 20;
constexpr std::size_t kCopyChunk = 1 << 20;

std::function<void()>& CopyCheckedHook() {
    static std::function<void()> hook;
    return hook;
}

void Report(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

void AddToList(std::string& list, const std::string& item) {
    list += (list.empty() ? "" : ", ") + item;
}

// A descriptor of folder read through the handle it was opened by, when it is a regular file of
// one link (a link in its place may name any object's files); its bytes and status go to bytes
// and found when given, and why names the fault otherwise.
bool ReadOwnDescriptor(const base::Folder& folder, const std::string& name, TvdDescriptor& d,
                       std::string& why, std::string* bytes = nullptr,
                       base::EntryStatus* found = nullptr) {
    const std::string path = folder.PathOf(name);
    base::EntryStatus status;
    const base::FileHandle file = folder.OpenOwnFile(name, O_RDONLY, &status);
    if (found != nullptr) *found = status;
    if (!file && status.exists) {
        why = "The descriptor " + path + " is " + base::EntryWords(status) +
              ", not a data object's file.";
        return false;
    }
    std::string text;
    TvdStatus read = TvdStatus::kMissing;
    if (!file || !base::ReadAll(file.Get(), text, kDescriptorLimit)) {
        why = "The descriptor " + path + " cannot be read.";
    } else {
        read = ParseTvdDescriptor(d, text, name, path, &why);
    }
    if ((read == TvdStatus::kMissing || read == TvdStatus::kIncomplete) &&
        IsBeingReplaced(folder.Path(), name))
        why = BeingReplacedText(name);
    if (bytes != nullptr) *bytes = std::move(text);
    return read == TvdStatus::kRead;
}

// Opens the folder of the descriptor at path and reads the descriptor through it, as
// ReadOwnDescriptor does; name is set to the descriptor's name and why names a fault.
bool OpenOwnDescriptor(const std::string& path, base::Folder& folder, std::string& name,
                       TvdDescriptor& d, std::string& why, std::string* bytes = nullptr,
                       base::EntryStatus* found = nullptr) {
    if (!folder.OpenFolderOf(path, name)) {
        why = "The folder " + folder.Path() + " cannot be opened (" + std::strerror(errno) + ").";
        return false;
    }
    return ReadOwnDescriptor(folder, name, d, why, bytes, found);
}

// The index files of the tables as they stand in folder: the table's stem exactly, the extension
// in any case, whatever kind of entry stands there (so that Delete and Copy see a link or a FIFO
// in an index's place). The names are compared, never matched as patterns.
std::vector<std::vector<std::string>> IndexFiles(const std::vector<std::string>& tables,
                                                 const base::Folder& folder) {
    std::vector<std::vector<std::string>> found(tables.size());
    const std::size_t extension = std::char_traits<char>::length(kIndexExtension);
    for (const std::string& name : folder.Names()) {
        if (name.size() <= extension) continue;
        const std::size_t dot = name.size() - extension;
        if (!platform::SameNameIgnoringCase(name.substr(dot), kIndexExtension)) continue;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            if (fs::path(tables[t]).stem().string() == name.substr(0, dot))
                found[t].push_back(name);
        }
    }
    return found;
}

// The free bytes of the file system that holds the open folder; 0 when it cannot be asked.
std::uintmax_t FreeBytes(const base::Folder& folder) {
    struct statvfs info {};
    if (::fstatvfs(folder.Fd(), &info) != 0) return 0;
    return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

// Copies the bytes of from into to, to its end; false with errno set.
bool CopyBytes(int from, int to) {
    std::string chunk(kCopyChunk, '\0');
    for (;;) {
        const ssize_t got = ::read(from, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!base::WriteAll(to, std::string_view(chunk.data(), static_cast<std::size_t>(got))))
            return false;
    }
}

// How one file's copy ended.
enum class FileCopy { kCopied, kFailed, kTargetAppeared };

// Copies name of source into target: opened without following a link and checked on its
// handle (a regular file of one link), written into a new file of a temporary name with the
// source's mode, and put in place only where nothing stands. The descriptor's bytes come from
// descriptorBytes (those that were read and checked). why names a failure.
FileCopy CopyOneFile(const base::Folder& source, const base::Folder& target,
                     const std::string& name, const std::string* descriptorBytes,
                     mode_t descriptorMode, std::string& why) {
    base::FileHandle from;
    mode_t mode = descriptorMode;
    if (descriptorBytes == nullptr) {
        base::EntryStatus found;
        from = source.OpenOwnFile(name, O_RDONLY, &found);
        if (!from) {
            why = found.exists
                      ? "The file " + name + " of the data object is " + base::EntryWords(found) +
                            ", not a file of the object's own."
                      : "The file " + name + " could not be copied (" + std::strerror(errno) + ").";
            return FileCopy::kFailed;
        }
        mode = found.mode;
    }
    std::string temporary;
    base::FileHandle to = target.CreateTemporary(name, temporary, S_IRUSR | S_IWUSR);
    if (!to) {
        why = "The file " + name + " could not be copied (" + std::strerror(errno) + ").";
        return FileCopy::kFailed;
    }
    const bool written = (descriptorBytes != nullptr ? base::WriteAll(to.Get(), *descriptorBytes)
                                                     : CopyBytes(from.Get(), to.Get())) &&
                         ::fchmod(to.Get(), mode & 07777) == 0 && ::fsync(to.Get()) == 0;
    const int error = errno;
    if (!to.Close() || !written) {
        ::unlinkat(target.Fd(), temporary.c_str(), 0);
        why = "The file " + name + " could not be copied (" +
              std::strerror(written ? errno : error) + ").";
        return FileCopy::kFailed;
    }
    if (target.RenameNew(temporary, name)) return FileCopy::kCopied;
    const int placeError = errno;
    ::unlinkat(target.Fd(), temporary.c_str(), 0);
    if (placeError == EEXIST) {
        why = "While the object was copied, " + std::string(base::EntryWords(target.Status(name))) +
              " named " + name + " appeared at the destination; it was left as it is.";
        return FileCopy::kTargetAppeared;
    }
    why = "The file " + name + " could not be copied (" + std::strerror(placeError) + ").";
    return FileCopy::kFailed;
}

}  // namespace

std::vector<std::string> TvdObjectFiles(const TvdDescriptor& d, const std::string& directory,
                                        const std::string& descriptorName) {
    base::Folder folder;
    folder.Open(directory);
    return TvdObjectFiles(d, folder, descriptorName);
}

std::vector<std::string> TvdObjectFiles(const TvdDescriptor& d, const base::Folder& folder,
                                        const std::string& descriptorName) {
    std::vector<std::string> files = {d.headerName, d.logName};
    if (d.multiRunName != kNoMultiRunTable) files.push_back(d.multiRunName);
    const std::vector<std::vector<std::string>> indexes = IndexFiles(d.tableNames, folder);
    for (std::size_t t = 0; t < d.tableNames.size(); ++t) {
        files.push_back(d.tableNames[t]);
        files.insert(files.end(), indexes[t].begin(), indexes[t].end());
    }
    files.push_back(descriptorName);
    return files;
}

std::set<std::string> FilesOfOtherObjects(const base::Folder& folder,
                                          const std::string& descriptorName) {
    std::set<std::string> files;
    for (const std::string& name : folder.Names()) {
        if (name == descriptorName || !IsDescriptorName(name)) continue;
        // Any regular file is read here, a hard-linked one too: sparing more never loses a file.
        const base::FileHandle file(
            ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        std::string text;
        TvdDescriptor d;
        if (!file || !S_ISREG(base::StatusOfHandle(file.Get()).mode) ||
            !base::ReadAll(file.Get(), text, kDescriptorLimit) ||
            ParseTvdDescriptor(d, text, name, folder.PathOf(name)) != TvdStatus::kRead)
            continue;
        const std::vector<std::string> named = TvdObjectFiles(d, folder, name);
        files.insert(named.begin(), named.end());
    }
    return files;
}

int DeleteTvdObject(const std::string& path, std::string* error) {
    std::string name;
    base::Folder folder;
    TvdDescriptor d;
    std::string why;
    if (!OpenOwnDescriptor(path, folder, name, d, why)) {
        Report(error, why + " Nothing was deleted.");
        return kTvdBadDescriptor;
    }
    const std::set<std::string> others = FilesOfOtherObjects(folder, name);
    std::string failed;
    std::string left;
    for (const std::string& file : TvdObjectFiles(d, folder, name)) {
        if (others.count(file) != 0) continue;
        const base::EntryStatus status = folder.Status(file);
        if (!status.exists) continue;
        if (!status.IsOwnFile()) {
            AddToList(left, file + " (" + base::EntryWords(status) + ")");
        } else if (!folder.RemoveFile(file) && errno != ENOENT) {
            AddToList(failed, file);
        }
    }
    if (!failed.empty()) {
        Report(error, "These files of the data object could not be deleted: " + failed + ".");
        return kTvdFileFailed;
    }
    if (!left.empty()) {
        Report(error, "The data object " + name +
                          " was deleted, but these entries under the names of its files are no "
                          "files of its own and were left as they are: " +
                          left + ".");
        return kTvdEntriesLeft;
    }
    return kTvdDone;
}

std::uintmax_t RoomForCopy(std::uintmax_t bytes) {
    return static_cast<std::uintmax_t>(static_cast<double>(bytes) * kRoomMargin);
}

int CopyTvdObject(const std::string& path, const std::string& destination, std::string* error) {
    std::string name;
    base::Folder source;
    base::Folder target;
    TvdDescriptor d;
    std::string descriptorBytes;
    base::EntryStatus descriptorStatus;
    std::string why;
    if (!OpenOwnDescriptor(path, source, name, d, why, &descriptorBytes, &descriptorStatus)) {
        Report(error, why + " Nothing was copied.");
        return kTvdBadDescriptor;
    }
    if (!target.Open(destination)) {
        Report(error, "The destination " + destination + " cannot be opened (" +
                          std::strerror(errno) + "). Nothing was copied.");
        return kTvdFileFailed;
    }
    const std::vector<std::string> files = TvdObjectFiles(d, source, name);
    std::uintmax_t bytes = 0;
    for (const std::string& file : files) {
        // The bytes of a file the object names, never those of what a link in its place points
        // at, which may be any file of the system.
        const base::EntryStatus from = source.Status(file);
        if (from.exists && !from.IsOwnFile()) {
            Report(error, "The file " + file + " of the data object is " + base::EntryWords(from) +
                              ", not a file of the object's own. Nothing was copied.");
            return kTvdFileFailed;
        }
        if (target.Status(file).exists) {
            Report(error, "The destination already holds " + file +
                              ", a file of this or another data object. Nothing was copied.");
            return kTvdTargetExists;
        }
        bytes += from.size;
    }
    if (FreeBytes(target) < RoomForCopy(bytes)) {
        Report(error, "There isn't enough room on the destination drive to copy this object.");
        return kTvdNoRoom;
    }
    if (CopyCheckedHook()) CopyCheckedHook()();
    std::vector<std::string> copied;
    for (const std::string& file : files) {
        const bool descriptor = file == name;
        const FileCopy result =
            CopyOneFile(source, target, file, descriptor ? &descriptorBytes : nullptr,
                        descriptorStatus.mode, why);
        if (result != FileCopy::kCopied) {
            for (const std::string& done : copied) target.RemoveFile(done);
            Report(error, why + " Nothing of the object was left at the destination.");
            return result == FileCopy::kTargetAppeared ? kTvdTargetExists : kTvdFileFailed;
        }
        copied.push_back(file);
    }
    target.Sync();
    return kTvdDone;
}

void SetTvdCopyCheckedHook(std::function<void()> hook) {
    CopyCheckedHook() = std::move(hook);
}
