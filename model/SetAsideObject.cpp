#include "model/SetAsideObject.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "model/OutputPathLock.h"
#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "platform/EntryKind.h"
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
    const std::string base = DescriptorBaseName(descriptor);
    return {base + engine::kHeaderExtension, base + engine::kLogExtension, descriptor};
}

// Moves a regular file (never what a link points at) to its new place.
bool MoveFile(const std::string& from, const std::string& to) {
    return IsPlainFile(from) && std::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename() != kSetAsideMarker)
            names.push_back(entry.path().filename().string());
    return names;
}

// What the folder's marker says.
enum class Marker {
    kNames,       // a descriptor's name
    kUnfinished,  // none, empty or cut short: the run ended while it named the object
    kForeign,     // a link, FIFO, folder, or a file this program does not write
};

Marker ReadMarker(const std::string& folder, std::string& descriptor) {
    descriptor.clear();
    const std::string path = JoinDirectoryAndName(folder, kSetAsideMarker);
    if (!EntryExists(path)) return Marker::kUnfinished;
    std::string text;
    if (!ReadWholePlainFile(path, text, kMarkerLimit)) return Marker::kForeign;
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
bool HoldsOnlyFilesOf(const std::string& folder, const std::string& descriptor,
                      const std::vector<std::string>& names, std::string& stranger) {
    for (const std::string& name : names) {
        if (!IsPlainFile(JoinDirectoryAndName(folder, name)) ||
            !IsFileOfObjectForm(name, descriptor)) {
            stranger = name;
            return false;
        }
    }
    return true;
}

// Removes the object's files (regular files only), then the marker, which came first: a folder
// that holds files always names their object. A folder something else is left in stays.
void RemoveFolder(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string path = JoinDirectoryAndName(folder, name);
        if (IsPlainFile(path)) platform::RemoveFile(path);
    }
    const std::string marker = JoinDirectoryAndName(folder, kSetAsideMarker);
    if (IsPlainFile(marker)) platform::RemoveFile(marker);
    std::error_code ignored;
    if (IsPlainDirectory(folder) && fs::is_empty(folder, ignored)) fs::remove(folder, ignored);
}

// Puts the object's files of the folder back into directory, over what stands under their names
// there.
bool PutBack(const std::string& folder, const std::vector<std::string>& names,
             const std::string& directory) {
    bool ok = true;
    for (const std::string& name : names)
        if (!MoveFile(JoinDirectoryAndName(folder, name), JoinDirectoryAndName(directory, name)))
            ok = false;
    if (ok) RemoveFolder(folder, {});
    return ok;
}

std::string FolderName(const std::string& folder) {
    return fs::path(folder).filename().string();
}

void Note(std::vector<std::string>* notes, const std::string& text) {
    if (notes != nullptr) notes->push_back(text);
}

// The set-aside folders of directory, by path; what else stands under their names is named in
// notes and left alone.
std::vector<std::string> SetAsideFolders(const std::string& directory,
                                         std::vector<std::string>* notes) {
    std::vector<std::string> folders;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kSetAsidePrefix, 0) != 0) continue;
        const std::string path = entry.path().string();
        if (IsPlainDirectory(path)) {
            folders.push_back(path);
        } else {
            Note(notes, name + " in the Output Path " + directory + " is " +
                            platform::EntryKind(path) +
                            ", not a folder of this program's: it was left alone.");
        }
    }
    return folders;
}

}  // namespace

bool SetAsideObject::SetAside(const std::string& directory, const std::string& descriptor,
                              std::string& why) {
    directory_ = directory;
    files_.clear();
    std::string pattern = JoinDirectoryAndName(directory, std::string(kSetAsidePrefix) + "XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        why = "no folder can be made beside it";
        return false;
    }
    folder_ = pattern;
    {
        std::ofstream marker(JoinDirectoryAndName(folder_, kSetAsideMarker));
        marker << descriptor << "\n";
        marker.close();
        if (!marker) {
            RemoveFolder(folder_, {});
            folder_.clear();
            why = "its place in the Output Path cannot be recorded";
            return false;
        }
    }
    for (const std::string& name : ObjectFiles(directory_, descriptor)) {
        const std::string from = JoinDirectoryAndName(directory_, name);
        // Only the object's own regular files go aside: a link in the place of one is no file
        // of the object's, and stays where it is.
        if (!IsPlainFile(from)) continue;
        if (!MoveFile(from, JoinDirectoryAndName(folder_, name))) {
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
    const bool ok = PutBack(folder_, files_, directory_);
    files_.clear();
    folder_.clear();
    return ok;
}

void SetAsideObject::Discard() {
    if (folder_.empty()) return;
    RemoveFolder(folder_, files_);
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
    int settled = 0;
    for (const std::string& folder : SetAsideFolders(directory, notes)) {
        const std::vector<std::string> names = EntryNames(folder);
        std::string descriptor;
        const Marker marker = ReadMarker(folder, descriptor);
        if (marker == Marker::kForeign) {
            Note(notes, "The folder " + FolderName(folder) + " of the Output Path " + directory +
                            " has a marker " + kSetAsideMarker +
                            " this program did not write: it was left alone.");
            continue;
        }
        if (marker == Marker::kUnfinished) {
            // The run ended before it had named the object, so before it moved anything; a
            // folder that holds files all the same is not ours to judge, and stays.
            if (names.empty()) {
                RemoveFolder(folder, {});
            } else {
                Note(notes, "The folder " + FolderName(folder) + " of the Output Path " +
                                directory + " holds " + names.front() +
                                " but names no data object: it was left alone.");
            }
            continue;
        }
        std::string stranger;
        if (!HoldsOnlyFilesOf(folder, descriptor, names, stranger)) {
            Note(notes, "The folder " + FolderName(folder) + " of the Output Path " + directory +
                            " holds " + stranger + ", " +
                            platform::EntryKind(JoinDirectoryAndName(folder, stranger)) +
                            " that is no file of the data object " + descriptor +
                            " that it names: it was left alone.");
            continue;
        }
        // Where the run ended while moving the object aside, its descriptor (moved last) is
        // still in place and the object is incomplete: putting back the rest makes it whole.
        if (IsCompleteObject(directory, descriptor)) {
            RemoveFolder(folder, names);
        } else if (!PutBack(folder, names, directory)) {
            continue;
        }
        ++settled;
    }
    return settled;
}

std::vector<std::string> ObjectsBeingReplaced(const std::string& directory) {
    std::vector<std::string> objects;
    for (const std::string& folder : SetAsideFolders(directory, nullptr)) {
        const std::vector<std::string> names = EntryNames(folder);
        std::string descriptor;
        std::string stranger;
        if (ReadMarker(folder, descriptor) != Marker::kNames ||
            !HoldsOnlyFilesOf(folder, descriptor, names, stranger))
            continue;
        for (const std::string& name : names)
            if (name == descriptor) objects.push_back(descriptor);
    }
    return objects;
}

bool IsBeingReplaced(const std::string& directory, const std::string& descriptorName) {
    const std::vector<std::string> objects = ObjectsBeingReplaced(directory);
    return std::find(objects.begin(), objects.end(), descriptorName) != objects.end();
}

std::string BeingReplacedText(const std::string& descriptorName) {
    return "The data object " + descriptorName +
           " is being replaced by a run in progress: it can be viewed, copied or deleted once "
           "that run has ended.";
}
