/*
 * Takes the lock file of an Output Path and turns each outcome of the platform lock into a Result
 * and, when the lock is not taken, a message for the user. Take clears the directory, the message
 * and the barred flag first, so after any call they describe only that call.
 */
#include "model/OutputPathLock.h"

#include "model/RunConfiguration.h"

OutputPathLock::Result OutputPathLock::Take(const std::string& directory, int waitMilliseconds) {
    directory_.clear();
    message_.clear();
    barred_ = false;
    std::string reason;
    switch (lock_.Lock(JoinDirectoryAndName(directory, kOutputPathLockName), waitMilliseconds,
                       reason)) {
        case platform::LockResult::kLocked:
            // The directory is kept only when the lock is held, so Directory() stays empty after
            // any other result.
            directory_ = directory;
            return Result::kHeld;
        case platform::LockResult::kBusy:
            message_ = "A run is in progress in the Output Path " + directory +
                       " (another copy of the program, or another user of the folder, is "
                       "calculating or importing there).\nRun again when it has ended.";
            return Result::kRunInProgress;
        case platform::LockResult::kNotRegular:
            message_ = "The Output Path " + directory + " holds " + reason + " named " +
                       kOutputPathLockName +
                       " where its lock file belongs; a run neither follows nor replaces it.\n"
                       "Remove it from the folder and run again.";
            return Result::kFailed;
        case platform::LockResult::kNoAccess:
            // Only this outcome sets barred_, and here reason is used as the name of the lock
            // file's owner.
            barred_ = true;
            message_ = "The lock file " + JoinDirectoryAndName(directory, kOutputPathLockName) +
                       " of the Output Path belongs to " + reason +
                       " and may be neither read nor written by this user, so runs here cannot "
                       "be kept apart from that user's.\nAsk " +
                       reason + " to remove it, or choose another Output Path.";
            return Result::kFailed;
        case platform::LockResult::kFailed:
            // kFailed, like any outcome not handled above, ends in the shared "cannot be written"
            // message below.
            break;
    }
    message_ = "The Output Path " + directory + " cannot be written (" + reason +
               "): a run needs a folder it may write in.\nCheck the Output Path.";
    return Result::kFailed;
}
