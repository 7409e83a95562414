#pragma once

#include <string>

#include "platform/FileLock.h"

/// The lock file of an Output Path (hidden; it stays there between runs).
inline constexpr const char* kOutputPathLockName = ".tavrix-run.lock";
/// How long a run waits for a run of another program to end before it says one is in progress.
constexpr int kRunLockWaitMilliseconds = 3000;

/// An Output Path held by one run and its import, against the runs of other programs (or of
/// other users of a shared folder) and against the clean-up of an Output Manager, which leave
/// the folder's objects alone while another holds it.
class OutputPathLock {
  public:
    /// How taking the lock ended.
    enum class Result {
        kHeld,           ///< this object holds the Output Path
        kRunInProgress,  ///< another run held it for the whole wait
        kFailed,  ///< the folder cannot be written, or its lock file is no file (the message says)
    };

    /// Takes the lock of directory, waiting up to waitMilliseconds (0: one attempt).
    Result Take(const std::string& directory, int waitMilliseconds);
    /// The message of a lock not taken: a run in progress, or a folder that cannot be written.
    const std::string& Message() const { return message_; }
    /// True when the last Take found a lock file that this user may neither read nor write.
    bool LockFileBarred() const { return barred_; }
    /// The Output Path held (empty when none is).
    const std::string& Directory() const { return directory_; }
    /// True while the Output Path is held.
    bool Held() const { return lock_.Held(); }
    /// Lets the Output Path go (nothing when none is held).
    void Release() {
        lock_.Unlock();
        directory_.clear();
    }

  private:
    platform::FileLock lock_;
    std::string directory_;
    std::string message_;
    bool barred_ = false;
};
