#include "model/OutputPathRecovery.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "base/Folder.h"
#include "engine/csolver.h"
#include "model/DataObject.h"
#include "model/ImportJournal.h"
#include "model/OutputPathLock.h"
#include "model/RegularFile.h"
#include "model/ResultTableLayout.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

namespace {

// The temporaries of descriptor saves whose program ended before the save did: those of the
// descriptors there, and those of a descriptor that is gone.
void RemoveDescriptorSaveLeftovers(const std::string& directory) {
    std::set<std::string> descriptors;
    for (const std::string& name : platform::FindFiles(directory, "*"))
        if (const std::string saved = platform::SavedFileOfTemporary(name); IsDescriptorName(saved))
            descriptors.insert(saved);
    for (std::string& name : platform::FindFiles(directory, "*.tvd"))
        descriptors.insert(std::move(name));
    for (const std::string& name : descriptors)
        platform::RemoveSaveLeftovers(JoinDirectoryAndName(directory, name));
}

bool EndsWithIgnoringCase(const std::string& name, std::string_view end) {
    return name.size() > end.size() &&
           platform::SameNameIgnoringCase(std::string_view(name).substr(name.size() - end.size()),
                                          end);
}

bool IsResultFileName(const std::string& name) {
    const std::string_view prefix = engine::kResultFilePrefix;
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// True for a name of one of the program's own files in an Output Path: a descriptor, header or
// log, a result table or its index, the engine's exchange and result files, a points file, the
// record of an import.
bool IsOwnFileName(const std::string& name) {
    const std::string_view index = kResultIndexExtension;
    if (EndsWithIgnoringCase(name, index) &&
        IsResultTableName(name.substr(0, name.size() - index.size()) + kResultTableExtension))
        return true;
    for (const char* exchange :
         {engine::kEngineInputName, engine::kExchangeFileName, engine::kFallbackLogName})
        if (platform::SameNameIgnoringCase(name, exchange)) return true;
    return IsDescriptorName(name) || EndsWithIgnoringCase(name, engine::kHeaderExtension) ||
           EndsWithIgnoringCase(name, engine::kLogExtension) || IsResultTableName(name) ||
           IsResultFileName(name) || IsTemporaryName(name, ".xxx") || name == kImportJournalName;
}

// The temporaries of the program's own files that a run ended with its program left: no run is
// writing while the Output Path is held, so none of them is still being written. Only regular
// files of one link go.
void RemoveTemporariesOfKilledRuns(const std::string& directory) {
    base::Folder folder;
    if (!folder.Open(directory)) return;
    for (const std::string& name : folder.Names()) {
        const std::string stem = base::Folder::StemOfTemporary(name);
        if (!stem.empty() && IsOwnFileName(stem) && folder.Status(name).IsOwnFile())
            folder.RemoveFile(name);
    }
}

}  // namespace

std::vector<std::string> RecoverOutputPath(const OutputPathLock& held) {
    std::vector<std::string> notes;
    if (!held.Held()) return notes;
    // The tables of the cut import go first: a former object set aside may own the same names.
    RecoverKilledImport(held, &notes);
    RecoverSetAsideObjects(held, &notes);
    RemoveDescriptorSaveLeftovers(held.Directory());
    RemoveTemporariesOfKilledRuns(held.Directory());
    return notes;
}

bool SettleOutputPath(const std::string& directory, bool removeIncomplete,
                      std::vector<std::string>* notes) {
    OutputPathLock lock;
    if (directory.empty()) return false;
    if (lock.Take(directory, 0) != OutputPathLock::Result::kHeld) {
        // A lock file this user can never take bars every settling and run here: say so.
        if (lock.LockFileBarred() && notes != nullptr) *notes = {lock.Message()};
        return false;
    }
    std::vector<std::string> found = RecoverOutputPath(lock);
    if (notes != nullptr) *notes = std::move(found);
    if (!removeIncomplete) return true;
    for (const std::string& name : platform::FindFiles(directory, "*.tvd")) {
        const std::string path = JoinDirectoryAndName(directory, name);
        if (IsPlainFile(path) && DataObject(directory, name).Status() == TvdStatus::kIncomplete)
            platform::RemoveFile(path);
    }
    return true;
}
