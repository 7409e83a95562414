#include "calc/OutputPathRecovery.h"

#include "calc/OutputPathLock.h"
#include "calc/ResultImport.h"
#include "calc/SetAsideObject.h"
#include "model/RunConfiguration.h"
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
        TvdDescriptor d;
        if (ReadTvdDescriptor(d, path) == TvdStatus::kIncomplete) platform::RemoveFile(path);
    }
    return true;
}
