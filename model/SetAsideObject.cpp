#include "model/SetAsideObject.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "base/Folder.h"
#include "model/OutputPathLock.h"
#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// Far more than a marker's one name of at most 255 bytes and its line end: a larger file was
// not written by this program, and is refused before it is read whole.
constexpr std::uintmax_t kMarkerLimit = 4096;

// The files of the object of a descriptor, the descriptor last: as it names them when it reads,
// else the engine's names for the base (all that a run that never got imported has).
std::vector<std::string> ObjectFiles(const std::string& directory, const std::string& descriptor) {
    TvdDescriptor d;
    if (ReadTvdDescriptor(d, JoinDirectoryAndName(directory, descriptor)) == TvdStatus::kRead)
        return TvdObjectFiles(d, directory, descriptor);
    const std::string stem = DescriptorBaseName(descriptor);
    return {stem + engine::kHeaderExtension, stem + engine::kLogExtension, descriptor};
}

bool IsRegular(const base::EntryStatus& status) {
    return status.exists && S_ISREG(status.mode);
}

// The names of the folder's entries but its marker.
std::vector<std::string> EntryNames(const base::Folder& folder) {
    std::vector<std::string> names = folder.Names();
    names.erase(std::remove(names.begin(), names.end(), kSetAsideMarker), names.end());
    return names;
}

// What the folder's marker says.
enum class Marker {
    kNames,       // a descriptor's name
    kUnfinished,  // none, empty or cut short: the run ended while it named the object
    kForeign,     // a link, FIFO, folder, or a file this program does not write
};

Marker ReadMarker(const base::Folder& folder, std::string& descriptor) {
    descriptor.clear();
    base::EntryStatus found;
    const base::FileHandle file = folder.OpenOwnFile(kSetAsideMarker, O_RDONLY, &found);
    if (!found.exists) return Marker::kUnfinished;
    std::string text;
    if (!file || !base::ReadAll(file.Get(), text, kMarkerLimit)) return Marker::kForeign;
    const std::size_t end = text.find('\n');
    if (end == std::string::npos) return text.empty() ? Marker::kUnfinished : Marker::kForeign;
    descriptor = text.substr(0, end);
    if (end + 1 != text.size() || !IsDescriptorName(descriptor)) {
        descriptor.clear();
        return Marker::kForeign;
    }
    return Marker::kNames;
}

// The folder is one this program made for the object of descriptor when every entry besides its
// marker is a regular file of that object's form; stranger is the first one that is not.
bool HoldsOnlyFilesOf(const base::Folder& folder, const std::string& descriptor,
                      const std::vector<std::string>& names, std::string& stranger) {
    for (const std::string& name : names) {
        if (!IsRegular(folder.Status(name)) || !IsFileOfObjectForm(name, descriptor)) {
            stranger = name;
            return false;
        }
    }
    return true;
}

// Removes the set-aside folder name of out when it is empty and still the folder that was opened
// (a folder put in its place since is not this one).
void RemoveEmptyFolder(const base::Folder& out, const base::Folder& folder,
                       const std::string& name) {
    struct stat opened {};
    struct stat there {};
    if (!folder.Names().empty() || ::fstat(folder.Fd(), &opened) != 0 ||
        ::fstatat(out.Fd(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        opened.st_dev != there.st_dev || opened.st_ino != there.st_ino)
        return;
    out.RemoveFolder(name);
}

// Removes the object's files (regular files only) through the folder's handle, then the marker,
// which came first: a folder that holds files always names their object. A folder something
// else is left in stays.
void RemoveFolder(const base::Folder& out, const base::Folder& folder, const std::string& name,
                  const std::vector<std::string>& names) {
    for (const std::string& file : names)
        if (IsRegular(folder.Status(file))) folder.RemoveFile(file);
    if (IsRegular(folder.Status(kSetAsideMarker))) folder.RemoveFile(kSetAsideMarker);
    RemoveEmptyFolder(out, folder, name);
}

// Puts the object's files of the folder back into out, over what stands under their names
// there; only regular files move, entry by entry through the two handles.
bool PutBack(const base::Folder& out, const base::Folder& folder, const std::string& name,
             const std::vector<std::string>& names) {
    bool ok = true;
    for (const std::string& file : names)
        if (!IsRegular(folder.Status(file)) || !folder.MoveTo(file, out, file)) ok = false;
    if (ok) RemoveFolder(out, folder, name, {});
    return ok;
}

// The Output Path and one of its set-aside folders, both opened by their handles (the folder
// never through a link); false when either cannot be opened.
bool OpenSetAside(const std::string& directory, const std::string& name, base::Folder& out,
                  base::Folder& folder) {
    return out.Open(directory) && folder.OpenIn(out, name);
}

std::string FolderName(const std::string& folder) {
    return fs::path(folder).filename().string();
}

void Note(std::vector<std::string>* notes, const std::string& text) {
    if (notes != nullptr) notes->push_back(text);
}

std::function<void(const std::string&)>& CheckedHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// The set-aside folders of out, by name, each opened through out's handle and never through a
// link; what else stands under their names is named in notes and left alone.
std::vector<std::pair<std::string, base::Folder>> SetAsideFolders(const base::Folder& out,
                                                                  std::vector<std::string>* notes) {
    std::vector<std::pair<std::string, base::Folder>> folders;
    for (const std::string& name : out.Names()) {
        if (name.rfind(kSetAsidePrefix, 0) != 0) continue;
        base::Folder folder;
        if (folder.OpenIn(out, name)) {
            folders.emplace_back(name, std::move(folder));
            continue;
        }
        const base::EntryStatus status = out.Status(name);
        Note(notes, name + " in the Output Path " + out.Path() + " is " +
                        (status.IsFolder() ? std::string("a folder that cannot be opened")
                                           : std::string(base::EntryWords(status))) +
                        ", not a folder of this program's: it was left alone.");
    }
    return folders;
}

}  // namespace

bool SetAsideObject::SetAside(const std::string& directory, const std::string& descriptor,
                              std::string& why) {
    directory_ = directory;
    files_.clear();
    std::string pattern = JoinDirectoryAndName(directory, std::string(kSetAsidePrefix) + "XXXXXX");
    base::Folder out;
    base::Folder folder;
    if (::mkdtemp(pattern.data()) == nullptr) {
        why = "no folder can be made beside it";
        return false;
    }
    if (!OpenSetAside(directory, FolderName(pattern), out, folder)) {
        ::rmdir(pattern.c_str());
        why = "no folder can be made beside it";
        return false;
    }
    folder_ = pattern;
    base::FileHandle marker = folder.CreateNew(kSetAsideMarker);
    if (!marker || !base::WriteAll(marker.Get(), descriptor + "\n") || !marker.Close()) {
        RemoveFolder(out, folder, FolderName(folder_), {});
        folder_.clear();
        why = "its place in the Output Path cannot be recorded";
        return false;
    }
    for (const std::string& name : ObjectFiles(directory_, descriptor)) {
        // Only the object's own regular files go aside: a link in the place of one is no file
        // of the object's, and stays where it is.
        if (!IsRegular(out.Status(name))) continue;
        if (!out.MoveTo(name, folder, name)) {
            why = name + " cannot be moved";
            Restore();
            return false;
        }
        files_.push_back(name);
    }
    return true;
}

bool SetAsideObject::Restore() {
    if (folder_.empty()) return true;
    base::Folder out;
    base::Folder folder;
    const bool ok = OpenSetAside(directory_, FolderName(folder_), out, folder) &&
                    PutBack(out, folder, FolderName(folder_), files_);
    files_.clear();
    folder_.clear();
    return ok;
}

void SetAsideObject::Discard() {
    if (folder_.empty()) return;
    base::Folder out;
    base::Folder folder;
    if (OpenSetAside(directory_, FolderName(folder_), out, folder))
        RemoveFolder(out, folder, FolderName(folder_), files_);
    files_.clear();
    folder_.clear();
}

bool IsCompleteObject(const std::string& directory, const std::string& descriptorName) {
    TvdDescriptor d;
    if (ReadTvdDescriptor(d, JoinDirectoryAndName(directory, descriptorName)) != TvdStatus::kRead)
        return false;
    for (const std::string& name : TvdObjectFiles(d, directory, descriptorName))
        if (!IsPlainFile(JoinDirectoryAndName(directory, name))) return false;
    return true;
}

int RecoverSetAsideObjects(const OutputPathLock& held, std::vector<std::string>* notes) {
    if (!held.Held()) return 0;
    const std::string& directory = held.Directory();
    base::Folder out;
    if (!out.Open(directory)) return 0;
    int settled = 0;
    for (const auto& [name, folder] : SetAsideFolders(out, notes)) {
        const std::vector<std::string> names = EntryNames(folder);
        std::string descriptor;
        const Marker marker = ReadMarker(folder, descriptor);
        if (marker == Marker::kForeign) {
            Note(notes, "The folder " + name + " of the Output Path " + directory +
                            " has a marker " + kSetAsideMarker +
                            " this program did not write: it was left alone.");
            continue;
        }
        if (marker == Marker::kUnfinished) {
            // The run ended before it had named the object, so before it moved anything; a
            // folder that holds files all the same is not ours to judge, and stays.
            if (names.empty()) {
                if (CheckedHook()) CheckedHook()(name);
                RemoveFolder(out, folder, name, {});
            } else {
                Note(notes, "The folder " + name + " of the Output Path " + directory + " holds " +
                                names.front() + " but names no data object: it was left alone.");
            }
            continue;
        }
        std::string stranger;
        if (!HoldsOnlyFilesOf(folder, descriptor, names, stranger)) {
            Note(notes, "The folder " + name + " of the Output Path " + directory + " holds " +
                            stranger + ", " + base::EntryWords(folder.Status(stranger)) +
                            " that is no file of the data object " + descriptor +
                            " that it names: it was left alone.");
            continue;
        }
        // Where the run ended while moving the object aside, its descriptor (moved last) is
        // still in place and the object is incomplete: putting back the rest makes it whole.
        const bool complete = IsCompleteObject(directory, descriptor);
        if (CheckedHook()) CheckedHook()(name);
        if (complete) {
            RemoveFolder(out, folder, name, names);
        } else if (!PutBack(out, folder, name, names)) {
            continue;
        }
        ++settled;
    }
    return settled;
}

std::vector<std::string> ObjectsBeingReplaced(const std::string& directory) {
    std::vector<std::string> objects;
    base::Folder out;
    if (!out.Open(directory)) return objects;
    for (const auto& [name, folder] : SetAsideFolders(out, nullptr)) {
        const std::vector<std::string> names = EntryNames(folder);
        std::string descriptor;
        std::string stranger;
        if (ReadMarker(folder, descriptor) != Marker::kNames ||
            !HoldsOnlyFilesOf(folder, descriptor, names, stranger))
            continue;
        for (const std::string& file : names)
            if (file == descriptor) objects.push_back(descriptor);
    }
    return objects;
}

bool IsBeingReplaced(const std::string& directory, const std::string& descriptorName) {
    const std::vector<std::string> objects = ObjectsBeingReplaced(directory);
    return std::find(objects.begin(), objects.end(), descriptorName) != objects.end();
}

void SetSetAsideCheckedHook(std::function<void(const std::string&)> hook) {
    CheckedHook() = std::move(hook);
}

std::string BeingReplacedText(const std::string& descriptorName) {
    return "The data object " + descriptorName +
           " is being replaced by a run in progress: it can be viewed, copied or deleted once "
           "that run has ended.";
}
