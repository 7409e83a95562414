// The one atomic save of the system, on the targets that are not plain files.
#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using platform::SaveFileAtomically;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

// Only the bare names directly in the directory, without recursion, so comparing the sets before
// and after a save shows any temporary left behind as an extra name.
std::set<std::string> Names(const ScratchDirectory& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFile, ANewFileTakesTheModeTheUmaskLeaves) {
    ScratchDirectory dir;
    // The umask is changed only around the save and restored before any assertion, so a failing
    // ASSERT cannot leave the process with the changed mask; 0640 is 0666 with the 027 bits
    // cleared.
    const mode_t old = ::umask(027);
    const platform::SaveOutcome outcome = SaveFileAtomically(dir / "new.txt", "text");
    ::umask(old);
    ASSERT_TRUE(outcome) << outcome.reason;
    EXPECT_EQ(ReadWholeFile(dir / "new.txt"), "text");
    struct stat status {};
    ASSERT_EQ(::stat((dir / "new.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(AtomicFile, ADanglingLinkGetsItsTargetMade) {
    ScratchDirectory dir;
    // The link is relative, so it resolves inside dir; the save has to write through it, keeping
    // link.txt a link and leaving no third name.
    fs::create_symlink("made.txt", dir / "link.txt");
    ASSERT_TRUE(SaveFileAtomically(dir / "link.txt", "text"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.txt")));
    EXPECT_EQ(ReadWholeFile(dir / "made.txt"), "text");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"link.txt", "made.txt"}));
}

TEST(AtomicFile, TargetsThatAreNoFilesAreRefusedAndLeft) {
    struct Case {
        const char* what;
        std::function<void(const ScratchDirectory&)> make;
        const char* reason;
    };
    // A null reason means only that some non-empty reason is required, without pinning its
    // wording.
    const Case cases[] = {
        {"a pipe",
         [](const ScratchDirectory& d) { ASSERT_EQ(::mkfifo((d / "t").c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a folder", [](const ScratchDirectory& d) { fs::create_directory(d / "t"); },
         "it is not a regular file"},
        {"a loop of links",
         [](const ScratchDirectory& d) {
             // t and u point at each other, so following either never reaches a file.
             fs::create_symlink("u", d / "t");
             fs::create_symlink("t", d / "u");
         },
         nullptr},
        {"a file in a folder that does not exist", [](const ScratchDirectory&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        c.make(dir);
        const std::set<std::string> before = Names(dir);
        // This case makes nothing and instead saves to no/t, whose parent folder is absent; the
        // case is picked by the text of its label.
        const std::string path = std::string(c.what).find("does not exist") != std::string::npos
                                     ? dir / "no/t"
                                     : dir / "t";
        const platform::SaveOutcome outcome = SaveFileAtomically(path, "text");
        EXPECT_FALSE(outcome);
        EXPECT_FALSE(outcome.reason.empty());
        if (c.reason != nullptr) {
            EXPECT_EQ(outcome.reason, c.reason);
        }
        // before is taken after make, so this checks that the refused save neither created a
        // temporary nor removed the prepared entry.
        EXPECT_EQ(Names(dir), before) << "nothing made, nothing left";
    }
}

TEST(AtomicFile, LeftoversOfALiveSaveStayAndThoseOfADeadOneGo) {
    ScratchDirectory dir;
    WriteWholeFile(dir / "t.txt", "old");
    // A process that has ended, reaped, stands for a save that crashed.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    // The leftovers are forged by hand from the target name, the .tvxsave. marker, a process ID
    // and a six-character suffix; the expectation at the end shows that only the leftover of t.txt
    // whose owner is dead is removed, while the one for u.txt stays although its owner is dead
    // too.
    const std::string deadLeftover = ".t.txt.tvxsave." + std::to_string(dead) + ".AbCdEf";
    // The parent of the test process is alive while the test runs, so this leftover belongs to a
    // save that may still be going on.
    const std::string liveLeftover = ".t.txt.tvxsave." + std::to_string(::getppid()) + ".AbCdEf";
    const std::string otherFile = ".u.txt.tvxsave." + std::to_string(dead) + ".AbCdEf";
    for (const std::string& name : {deadLeftover, liveLeftover, otherFile})
        WriteWholeFile(dir / name, "partial");
    ASSERT_TRUE(SaveFileAtomically(dir / "t.txt", "new"));
    EXPECT_EQ(ReadWholeFile(dir / "t.txt"), "new");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"t.txt", liveLeftover, otherFile}));
}

TEST(AtomicFile, NamesAsLongAsTheDiskTakesAreSaved) {
    std::string accented;
    // 127 two-byte sequences make a 254-byte name, so the three names are 240, 255 and 254 bytes
    // long; each must save and leave only itself in the folder.
    for (int i = 0; i < 127; ++i) accented += "\xC3\xA9";
    for (const std::string& name : {std::string(240, 'n'), std::string(255, 'n'), accented}) {
        SCOPED_TRACE(name.size());
        ScratchDirectory dir;
        WriteWholeFile(dir / name, "old");
        const platform::SaveOutcome outcome = SaveFileAtomically(dir / name, "new");
        ASSERT_TRUE(outcome) << outcome.reason;
        EXPECT_EQ(ReadWholeFile(dir / name), "new");
        EXPECT_EQ(Names(dir), std::set<std::string>{name});
    }
}

TEST(AtomicFile, TheLeftoverOfACrashedSaveOfALongNameGoesWithTheNextSave) {
    ScratchDirectory dir;
    const std::string name(255, 'n');
    WriteWholeFile(dir / name, "old");
    // The hook is set before fork so the child inherits it and ends in the middle of the save;
    // _exit(1) is reached only if the hook never runs, and the parent clears the hook before its
    // own saves.
    platform::SetSaveInterruptionHook([] { ::_exit(0); });
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SaveFileAtomically(dir / name, "lost");
        ::_exit(1);
    }
    platform::SetSaveInterruptionHook({});
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    // The target and the temporary of the interrupted save.
    ASSERT_EQ(Names(dir).size(), 2u) << "the crash leaves its temporary";
    const std::string other(255, 'o');
    ASSERT_TRUE(SaveFileAtomically(dir / other, "other"));
    // Three names: the target, the leftover and other, so a long name's leftover is matched to its
    // own target only.
    EXPECT_EQ(Names(dir).size(), 3u) << "another file's save leaves it alone";
    ASSERT_TRUE(SaveFileAtomically(dir / name, "new"));
    EXPECT_EQ(ReadWholeFile(dir / name), "new");
    // The next save of name removes the leftover of the reaped child.
    EXPECT_EQ(Names(dir), (std::set<std::string>{name, other}));
}

}  // namespace
