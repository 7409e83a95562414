#include "model/OutputPathRecovery.h"

#include "model/DataObject.h"
#include "model/ImportJournal.h"
#include "model/OutputPathLock.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "platform/FileSystem.h"

void RecoverOutputPath(const OutputPathLock& held) {
    // The tables of the cut import go first: a former object set aside may own the same names.
    RecoverKilledImport(held);
    RecoverSetAsideObjects(held);
}

bool SettleOutputPath(const std::string& directory, bool removeIncomplete) {
    OutputPathLock lock;
    if (directory.empty() || lock.Take(directory, 0) != OutputPathLock::Result::kHeld) return false;
    RecoverOutputPath(lock);
    if (!removeIncomplete) return true;
    for (const std::string& name : platform::FindFiles(directory, "*.tvd")) {
        const std::string path = JoinDirectoryAndName(directory, name);
        if (DataObject(directory, name).Status() == TvdStatus::kIncomplete)
            platform::RemoveFile(path);
    }
    return true;
}
