#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/AtomicFile.h"

namespace platform {
namespace {

// Between two attempts while another holder keeps the lock.
constexpr std::chrono::milliseconds kRetryInterval{2};

}  // namespace

FileLock::~FileLock() {
    Unlock();
}

LockResult FileLock::Lock(const std::string& path, int waitMilliseconds, std::string& reason) {
    Unlock();
    reason.clear();
    // Opened for writing: over a network file system an exclusive lock needs a writable file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = WriteErrorText(errno);
        return LockResult::kFailed;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return LockResult::kLocked;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            reason = WriteErrorText(errno);
            ::close(fd);
            return LockResult::kFailed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return LockResult::kBusy;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

void FileLock::Unlock() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
