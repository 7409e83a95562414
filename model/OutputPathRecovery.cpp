#include "model/OutputPathRecovery.h"

#include <set>

#include "model/DataObject.h"
#include "model/ImportJournal.h"
#include "model/OutputPathLock.h"
#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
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

}  // namespace

std::vector<std::string> RecoverOutputPath(const OutputPathLock& held) {
    std::vector<std::string> notes;
    if (!held.Held()) return notes;
    // The tables of the cut import go first: a former object set aside may own the same names.
    RecoverKilledImport(held, &notes);
    RecoverSetAsideObjects(held, &notes);
    RemoveDescriptorSaveLeftovers(held.Directory());
    return notes;
}

bool SettleOutputPath(const std::string& directory, bool removeIncomplete,
                      std::vector<std::string>* notes) {
    OutputPathLock lock;
    if (directory.empty() || lock.Take(directory, 0) != OutputPathLock::Result::kHeld) return false;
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
