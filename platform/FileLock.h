#pragma once

#include <string>

namespace platform {

/// How taking a `FileLock` ended.
enum class LockResult {
    kLocked,      ///< the lock is held
    kBusy,        ///< another holder kept it for the whole wait
    kFailed,      ///< the lock file cannot be made or locked (the reason says why)
    kNotRegular,  ///< no regular file stands at the path (the reason says what does)
    kNoAccess,    ///< the lock file can be opened neither for writing nor for reading (the
                  ///< reason is the user name of its owner)
};

/// An advisory, exclusive lock on a lock file, held from a successful `Lock` until `Unlock` or
/// the object goes (and by the system until the process ends, however it ends). Every open of the
/// file is a holder of its own: two objects of one process exclude each other as two processes do.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Takes the lock on the regular file at path, made when missing (0666 less the umask) and
    /// opened for reading where it may not be written (another user's); a link at the path is
    /// never followed, and nothing but a regular file is locked. Waits up to
    /// waitMilliseconds for another holder to let go, asleep on the lock itself (0: one attempt).
    /// On kFailed and kNotRegular, reason says why in plain words; on kNoAccess it names the
    /// owner of the lock file.
    LockResult Lock(const std::string& path, int waitMilliseconds, std::string& reason);
    /// True while the lock is held.
    bool Held() const { return fd_ >= 0; }
    /// Lets the lock go (nothing when none is held).
    void Unlock();

  private:
    int fd_ = -1;
};

}  // namespace platform
