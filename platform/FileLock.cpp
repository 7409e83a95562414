#include "platform/FileLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/EntryKind.h"

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace platform {
namespace {

// The signal that ends a wait for the lock: it only has to interrupt the blocked call.
constexpr int kWakeSignal = SIGALRM;
// Once the wait is over the timer fires again at this interval: a signal that came just before
// the call began to wait woke nothing, and the next one ends the wait.
constexpr long kWakeRepeatNanoseconds = 20'000'000;

extern "C" void IgnoreWake(int) {}

// A timer that interrupts this thread's blocking calls with kWakeSignal from a given time on,
// over and over until it goes; the signal's former handling comes back with it, and a signal
// still pending then is taken away first.
class WakeTimer {
  public:
    explicit WakeTimer(int milliseconds) {
        struct sigaction action = {};
        action.sa_handler = IgnoreWake;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: the interrupted call returns EINTR rather than waiting on.
        if (::sigaction(kWakeSignal, &action, &previousAction_) != 0) return;
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, kWakeSignal);
        ::pthread_sigmask(SIG_UNBLOCK, &wake, &previousMask_);
        struct sigevent event = {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = kWakeSignal;
        event.sigev_notify_thread_id = ::gettid();
        if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
            RestoreSignal();
            return;
        }
        struct itimerspec when = {};
        when.it_value.tv_sec = milliseconds / 1000;
        when.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000L;
        if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
        when.it_interval.tv_nsec = kWakeRepeatNanoseconds;
        if (::timer_settime(timer_, 0, &when, nullptr) != 0) {
            ::timer_delete(timer_);
            RestoreSignal();
            return;
        }
        armed_ = true;
    }
    ~WakeTimer() {
        if (!armed_) return;
        ::timer_delete(timer_);
        RestoreSignal();
    }
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    /// True when the timer runs.
    bool Armed() const { return armed_; }

  private:
    void RestoreSignal() {
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, kWakeSignal);
        ::pthread_sigmask(SIG_BLOCK, &wake, nullptr);
        const struct timespec now = {};
        while (::sigtimedwait(&wake, nullptr, &now) == kWakeSignal) {
        }
        ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
        ::sigaction(kWakeSignal, &previousAction_, nullptr);
    }

    bool armed_ = false;
    timer_t timer_ = {};
    struct sigaction previousAction_ = {};
    sigset_t previousMask_ = {};
};

// The user name of uid, or its number where it has none.
std::string UserName(uid_t uid) {
    struct passwd entry = {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return found->pw_name;
    return "the user of number " + std::to_string(uid);
}

// Opens path with flags, never through a link and never waiting on a FIFO.
int OpenNoFollow(const std::string& path, int flags) {
    return ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
}

// The lock file opened without following a link: for writing where it may be (over a network file
// system an exclusive lock needs a writable file), else for reading, which flock needs no more
// than; -1 with the result and reason when it cannot be opened at all or is no regular file.
int OpenLockFile(const std::string& path, LockResult& result, std::string& reason) {
    int fd = OpenNoFollow(path, O_RDWR | O_CREAT);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        const int writeError = errno;
        fd = OpenNoFollow(path, O_RDONLY);
        if (fd < 0 && errno == ENOENT) errno = writeError;
    }
    if (fd < 0) {
        const int error = errno;
        struct stat there = {};
        const bool stands = ::lstat(path.c_str(), &there) == 0;
        if ((error == ELOOP || error == EISDIR || error == ENXIO) && stands &&
            !S_ISREG(there.st_mode)) {
            result = LockResult::kNotRegular;
            reason = EntryKindOfMode(there.st_mode);
        } else if ((error == EACCES || error == EPERM) && stands && S_ISREG(there.st_mode)) {
            result = LockResult::kNoAccess;
            reason = UserName(there.st_uid);
        } else {
            result = LockResult::kFailed;
            reason = WriteErrorText(error);
        }
        return -1;
    }
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        result = LockResult::kNotRegular;
        reason = EntryKindOfMode(opened.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileLock::~FileLock() {
    Unlock();
}

LockResult FileLock::Lock(const std::string& path, int waitMilliseconds, std::string& reason) {
    Unlock();
    reason.clear();
    LockResult result = LockResult::kFailed;
    const int fd = OpenLockFile(path, result, reason);
    if (fd < 0) return result;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return LockResult::kLocked;
    }
    int error = errno;
    if (error == EWOULDBLOCK && waitMilliseconds > 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
        const WakeTimer timer(waitMilliseconds);
        // Asleep on the lock itself: the holder's letting go wakes this call at once, and the
        // timer ends it at the deadline.
        while (timer.Armed()) {
            if (::flock(fd, LOCK_EX) == 0) {
                fd_ = fd;
                return LockResult::kLocked;
            }
            error = errno;
            if (error != EINTR) break;
            if (std::chrono::steady_clock::now() >= deadline) {
                error = EWOULDBLOCK;
                break;
            }
        }
        if (!timer.Armed()) error = EWOULDBLOCK;
    }
    ::close(fd);
    if (error == EWOULDBLOCK) return LockResult::kBusy;
    reason = WriteErrorText(error);
    return LockResult::kFailed;
}

void FileLock::Unlock() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
