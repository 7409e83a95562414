// The lock file: only a regular file is locked, a link in its place is never followed (nor a file
// made where it points), and a program waiting for the lock sleeps on it until the holder lets go
// or the wait is over.
#include "platform/FileLock.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/support/AnotherUser.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using platform::FileLock;
using platform::LockResult;

TEST(FileLock, ARegularFileIsMadeAndLocked) {
    tavrix_test::ScratchDirectory dir;
    const std::string path = dir / "run.lock";
    FileLock lock;
    std::string reason;
    ASSERT_EQ(lock.Lock(path, 0, reason), LockResult::kLocked) << reason;
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    lock.Unlock();
    EXPECT_FALSE(lock.Held());
    ASSERT_EQ(lock.Lock(path, 0, reason), LockResult::kLocked) << "an existing lock file";
}

TEST(FileLock, NothingButARegularFileIsTakenForTheLockFile) {
    tavrix_test::ScratchDirectory dir;
    const std::string outside = dir / "outside";
    fs::create_directory(outside);
    tavrix_test::WriteWholeFile(outside + "/thesis.doc", "chapter 1\n");
    struct Case {
        const char* label;
        void (*make)(const std::string& path, const std::string& outside);
        const char* reason;
    };
    const Case cases[] = {
        {"a dangling link",
         [](const std::string& path, const std::string& out) {
             fs::create_symlink(out + "/made-by-the-lock", path);
         },
         "a symbolic link"},
        {"a link to a user's file",
         [](const std::string& path, const std::string& out) {
             fs::create_symlink(out + "/thesis.doc", path);
         },
         "a symbolic link"},
        {"a link to a folder",
         [](const std::string& path, const std::string& out) { fs::create_symlink(out, path); },
         "a symbolic link"},
        {"a folder",
         [](const std::string& path, const std::string&) { fs::create_directory(path); },
         "a folder"},
        {"a FIFO",
         [](const std::string& path, const std::string&) {
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir / "run.lock";
        fs::remove_all(path);  // a link itself, never what it points at
        c.make(path, outside);
        FileLock lock;
        std::string reason;
        EXPECT_EQ(lock.Lock(path, 200, reason), LockResult::kNotRegular);
        EXPECT_EQ(reason, c.reason);
        EXPECT_FALSE(lock.Held());
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "/made-by-the-lock")));
        EXPECT_EQ(tavrix_test::ReadWholeFile(outside + "/thesis.doc"), "chapter 1\n");
    }
}

TEST(FileLock, TwoHoldersOfOneProcessExcludeEachOtherForTheWholeWait) {
    tavrix_test::ScratchDirectory dir;
    const std::string path = dir / "run.lock";
    FileLock first;
    FileLock second;
    std::string reason;
    ASSERT_EQ(first.Lock(path, 0, reason), LockResult::kLocked);
    EXPECT_EQ(second.Lock(path, 0, reason), LockResult::kBusy);
    EXPECT_EQ(second.Lock(path, 150, reason), LockResult::kBusy);
    EXPECT_FALSE(second.Held());
    first.Unlock();
    EXPECT_EQ(second.Lock(path, 150, reason), LockResult::kLocked);
}

// The waiter is woken by the holder's letting go, well before its wait ends; the signal that ends
// a wait leaves no trace: its former handling is back and none arrives later.
TEST(FileLock, AWaiterGetsTheLockWhenTheHolderLetsGo) {
    tavrix_test::ScratchDirectory dir;
    const std::string path = dir / "run.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FileLock lock;
        std::string reason;
        const bool held = lock.Lock(path, 0, reason) == LockResult::kLocked;
        (void)!::write(ready[1], held ? "h" : "f", 1);
        ::usleep(300'000);
        ::_exit(held ? 0 : 1);
    }
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ASSERT_EQ(said, 'h');
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGALRM, nullptr, &before), 0);
    FileLock lock;
    std::string reason;
    EXPECT_EQ(lock.Lock(path, 150, reason), LockResult::kBusy) << "the holder still has it";
    EXPECT_EQ(lock.Lock(path, 60'000, reason), LockResult::kLocked) << reason;
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct sigaction after = {};
    ASSERT_EQ(::sigaction(SIGALRM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // A stray timer signal would end this process (SIGALRM's default) during the sleep.
    ::usleep(100'000);
    ::close(ready[0]);
    ::close(ready[1]);
}

// The lock file of a shared folder is made by the first user (0666 less the umask), so a second
// user may not write it; flock needs no write access, so the second user opens it for reading and
// locks it all the same, excluded by the first user's lock and excluding it. Where even reading is
// barred, the reason names the lock file's owner.
TEST(FileLock, AnotherUsersLockFileIsLockedThroughAReadOnlyOpen) {
    tavrix_test::ScratchDirectory dir;
    const std::string shared = dir / "shared";
    ASSERT_TRUE(tavrix_test::MakeSharedFolder(dir.path(), shared));
    const std::string path = shared + "/run.lock";
    const mode_t before = ::umask(027);
    FileLock first;
    std::string reason;
    ASSERT_EQ(first.Lock(path, 0, reason), LockResult::kLocked) << reason;
    ::umask(before);
    struct stat made = {};
    ASSERT_EQ(::stat(path.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0640u) << "not 0666 less the umask";
    ::chmod(path.c_str(), 0644);
    const struct passwd* owner = ::getpwuid(::getuid());
    ASSERT_NE(owner, nullptr);
    const struct Case {
        const char* what;
        mode_t mode;
        bool firstHolds;
        LockResult expected;
        std::string reason;
    } cases[] = {
        {"the first user's lock file (0644) while the first user holds it", 0644, true,
         LockResult::kBusy, ""},
        {"the first user's lock file (0644)", 0644, false, LockResult::kLocked, ""},
        {"a read-only lock file (0444)", 0444, false, LockResult::kLocked, ""},
        {"a lock file only its owner may read (0600)", 0600, false, LockResult::kNoAccess,
         owner->pw_name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (!c.firstHolds) first.Unlock();
        const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
            if (!tavrix_test::BecomeAnotherUser()) {
                text = "no other user can be become here";
                return tavrix_test::kChildCannotRun;
            }
            FileLock second;
            const LockResult result = second.Lock(path, 0, text);
            return static_cast<int>(result);
        });
        if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
        EXPECT_EQ(answer.exitCode, static_cast<int>(c.expected)) << answer.text;
        EXPECT_EQ(answer.text, c.reason);
    }
    // The second user's lock, taken through a read-only open, keeps the first one out.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t second = ::fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        FileLock lock;
        std::string why;
        const bool taken =
            tavrix_test::BecomeAnotherUser() && lock.Lock(path, 0, why) == LockResult::kLocked;
        (void)!::write(held[1], taken ? "h" : "f", 1);
        char go = 0;
        (void)!::read(release[0], &go, 1);
        ::_exit(0);
    }
    char said = 0;
    ASSERT_EQ(::read(held[0], &said, 1), 1);
    EXPECT_EQ(said, 'h');
    EXPECT_EQ(first.Lock(path, 0, reason), LockResult::kBusy);
    ASSERT_EQ(::write(release[1], "g", 1), 1);
    ASSERT_EQ(::waitpid(second, nullptr, 0), second);
    EXPECT_EQ(first.Lock(path, 0, reason), LockResult::kLocked) << reason;
    for (int fd : {held[0], held[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
