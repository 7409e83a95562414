#include "model/SetAsideObject.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "model/OutputPathLock.h"
#include "model/RunConfiguration.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// The files of the object of a descriptor, the descriptor last: as it names them when it reads,
// else the engine's names for the base (all that a run that never got imported has).
std::vector<std::string> ObjectFiles(const std::string& directory, const std::string& descriptor) {
    TvdDescriptor d;
    if (ReadTvdDescriptor(d, JoinDirectoryAndName(directory, descriptor)) == TvdStatus::kRead)
        return TvdObjectFiles(d, directory, descriptor);
    const std::string base = descriptor.substr(0, descriptor.rfind('.'));
    return {base + engine::kHeaderExtension, base + engine::kLogExtension, descriptor};
}

bool MoveFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// The marker goes last, as it came first: a folder that holds files always names their object.
void RemoveFolder(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().filename() != kSetAsideMarker) platform::RemoveFile(entry.path().string());
    platform::RemoveFile(JoinDirectoryAndName(folder, kSetAsideMarker));
    fs::remove(folder, ignored);
}

std::string ReadMarker(const std::string& folder) {
    std::ifstream in(JoinDirectoryAndName(folder, kSetAsideMarker));
    std::string name;
    std::getline(in, name);
    return IsBareFileName(name) ? name : std::string();
}

bool HoldsObjectFiles(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename() != kSetAsideMarker) return true;
    return false;
}

// Puts every file of the folder back into directory, over what stands under its name there.
bool PutBack(const std::string& folder, const std::string& directory) {
    bool ok = true;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == kSetAsideMarker) continue;
        if (!MoveFile(entry.path().string(), JoinDirectoryAndName(directory, name))) ok = false;
    }
    if (ok) RemoveFolder(folder);
    return ok && !ec;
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
            RemoveFolder(folder_);
            folder_.clear();
            why = "its place in the Output Path cannot be recorded";
            return false;
        }
    }
    for (const std::string& name : ObjectFiles(directory_, descriptor)) {
        const std::string from = JoinDirectoryAndName(directory_, name);
        if (!platform::FileExists(from)) continue;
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
    const bool ok = PutBack(folder_, directory_);
    files_.clear();
    folder_.clear();
    return ok;
}

void SetAsideObject::Discard() {
    if (folder_.empty()) return;
    RemoveFolder(folder_);
    files_.clear();
    folder_.clear();
}

bool IsCompleteObject(const std::string& directory, const std::string& descriptorName) {
    TvdDescriptor d;
    if (ReadTvdDescriptor(d, JoinDirectoryAndName(directory, descriptorName)) != TvdStatus::kRead)
        return false;
    for (const std::string& name : TvdObjectFiles(d, directory, descriptorName))
        if (!platform::FileExists(JoinDirectoryAndName(directory, name))) return false;
    return true;
}

int RecoverSetAsideObjects(const OutputPathLock& held) {
    if (!held.Held()) return 0;
    const std::string& directory = held.Directory();
    int settled = 0;
    std::error_code ec;
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kSetAsidePrefix, 0) == 0 && entry.is_directory(ec))
            folders.push_back(entry.path().string());
    }
    for (const std::string& folder : folders) {
        const std::string descriptor = ReadMarker(folder);
        if (descriptor.empty()) {
            // The run ended before it had named the object, so before it moved anything; a
            // folder that holds files all the same is not ours to judge, and stays.
            if (!HoldsObjectFiles(folder)) RemoveFolder(folder);
            continue;
        }
        // Where the run ended while moving the object aside, its descriptor (moved last) is
        // still in place and the object is incomplete: putting back the rest makes it whole.
        if (IsCompleteObject(directory, descriptor)) {
            RemoveFolder(folder);
        } else if (!PutBack(folder, directory)) {
            continue;
        }
        ++settled;
    }
    return settled;
}
