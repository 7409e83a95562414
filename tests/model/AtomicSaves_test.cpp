// Every save of the system (problem file, comp.dat, prefer.cfg, personal.dat) over the files a
// careful user keeps: read-only, private (0600), behind a symbolic link, left behind by a save
// that crashed, and on a full disk.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "model/ComponentTable.h"
#include "model/Preferences.h"
#include "model/ProblemFile.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"
#include "platform/AtomicFile.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using records_test::DefineComponent;
using records_test::ResetRecords;
using records_test::SelectColumns;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

// One of the four saves: the name of its file and how it is saved into a folder (false, with the
// reason it gives, when it is not).
struct Save {
    const char* what;
    const char* fileName;
    // The fixture checks that the save writes something other than this, so a save that writes
    // nothing cannot pass.
    const char* oldContent;
    // Fills reason when it fails; operator() drops the reason for tests that need only success.
    std::function<bool(const std::string& folder, std::string& reason)> run;
    bool operator()(const std::string& folder) const {
        std::string reason;
        return run(folder, reason);
    }
};

// The preference and personal-file saves write under storagePath, so the folder goes in with a
// trailing slash; snprintf truncates a path too long for the field.
void PointStorageAt(const std::string& folder) {
    std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                  folder.c_str());
}

// Resets the global records and builds a small problem, so every save has content: three
// components selected as columns, one total set, and one aqueous species. A failed ASSERT returns
// only from this function, and the caller carries on.
void SetUpProblem() {
    ResetRecords(fs::temp_directory_path());
    DefineComponent(2, "H2O", 0);
    DefineComponent(3, "H(+)", 1);
    DefineComponent(14, "Ca(2+)", 2);
    SelectColumns({2, 3, 14});
    gComponentTable.totals[2] = 1e-3;
    ASSERT_EQ(gSpeciesTable.InsertSpecies(0, kSpeciesAqueous, 3800, 1), 1);
    std::snprintf(gSpeciesTable.records[0]->name, sizeof gSpeciesTable.records[0]->name, "%s",
                  "OH");
}

const Save kSaves[] = {
    {"problem file", "problem.tvf", "old problem\n",
     [](const std::string& folder, std::string& reason) {
         const std::string path = folder + "/problem.tvf";
         return WriteProblemFile(gRunConfiguration, path.c_str(), 0, reason) == 1;
     }},
    {"comp.dat", "comp.dat", "old list\n",
     [](const std::string& folder, std::string& reason) {
         // comp.dat goes to listPath, so the lambda aims it at the folder before saving.
         std::snprintf(gComponentTable.listPath, sizeof gComponentTable.listPath, "%s/comp.dat",
                       folder.c_str());
         return gComponentTable.Save(&reason);
     }},
    {"prefer.cfg", "prefer.cfg", "old prefs",
     [](const std::string& folder, std::string& reason) {
         PointStorageAt(folder);
         return WritePreferences(gPreferences, &reason);
     }},
    {"personal.dat", "personal.dat", "400010\n",
     [](const std::string& folder, std::string& reason) {
         PointStorageAt(folder);
         SpeciesDatabase database;
         // Written by file name under the storage path set just above.
         return database.WritePersonalFile(SpeciesTable::kPersonalFileName, 0, 0, &reason);
     }},
};

// Names in a folder, so that a temporary file left behind shows.
std::set<std::string> Names(const std::string& folder) {
    // A set, so tests compare the whole listing at once and any extra name fails the comparison.
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    // Keeps only the permission and special bits (07777), so the file-type bits do not spoil
    // comparisons with 0444 or 0600. Returns 0 when stat fails.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class AtomicSaves : public ::testing::TestWithParam<Save> {
  protected:
    void SetUp() override {
        SetUpProblem();
        // What the save writes into a plain file holding the same old content.
        const std::string reference = scratch_.str() + "/reference";
        fs::create_directory(reference);
        WriteWholeFile(reference + "/" + GetParam().fileName, GetParam().oldContent);
        ASSERT_TRUE(GetParam()(reference));
        expected_ = ReadWholeFile(reference + "/" + GetParam().fileName);
        // If the save left the old content, every later comparison with expected_ would pass
        // without proving a write.
        ASSERT_NE(expected_, GetParam().oldContent);
        // Rebuilds the records, so the target save starts from the same state the reference save
        // had.
        SetUpProblem();
        folder_ = scratch_.str() + "/target";
        fs::create_directory(folder_);
        target_ = folder_ + "/" + GetParam().fileName;
        WriteWholeFile(target_, GetParam().oldContent);
    }
    // The species table is global, so each test empties it.
    void TearDown() override { gSpeciesTable.Clear(); }

    ScratchDirectory scratch_;
    std::string folder_;
    std::string target_;
    std::string expected_;
};

// The save must refuse with exactly this reason and leave the content, the 0444 mode and the
// folder's listing as they were, with no temporary file left behind.
TEST_P(AtomicSaves, RefuseAReadOnlyFileAndLeaveIt) {
    ::chmod(target_.c_str(), 0444);
    std::string reason;
    EXPECT_FALSE(GetParam().run(folder_, reason));
    EXPECT_EQ(reason, "the file is read-only");
    EXPECT_EQ(ReadWholeFile(target_), GetParam().oldContent);
    EXPECT_EQ(ModeOf(target_), 0444u);
    EXPECT_EQ(Names(folder_), std::set<std::string>{GetParam().fileName});
}

// The rewritten file must keep 0600 rather than take the mode of a freshly made file.
TEST_P(AtomicSaves, KeepThePrivateModeOfTheFile) {
    ::chmod(target_.c_str(), 0600);
    ASSERT_TRUE(GetParam()(folder_));
    EXPECT_EQ(ReadWholeFile(target_), expected_);
    EXPECT_EQ(ModeOf(target_), 0600u);
    EXPECT_EQ(Names(folder_), std::set<std::string>{GetParam().fileName});
}

// A relative link points into a sibling folder at a file with mode 0640. The save must write that
// file in place, keep its mode, leave the link itself untouched, and add no file to either folder.
TEST_P(AtomicSaves, WriteThroughASymbolicLinkToItsTarget) {
    const std::string elsewhere = scratch_.str() + "/elsewhere";
    fs::create_directory(elsewhere);
    const std::string real = elsewhere + "/real";
    fs::rename(target_, real);
    ::chmod(real.c_str(), 0640);
    fs::create_symlink("../elsewhere/real", target_);
    ASSERT_TRUE(GetParam()(folder_));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target_)));
    EXPECT_EQ(fs::read_symlink(target_), "../elsewhere/real");
    EXPECT_EQ(ReadWholeFile(real), expected_);
    EXPECT_EQ(ModeOf(real), 0640u);
    EXPECT_EQ(Names(folder_), std::set<std::string>{GetParam().fileName});
    EXPECT_EQ(Names(elsewhere), std::set<std::string>{"real"});
}

TEST_P(AtomicSaves, ASecondSaveAfterACrashReplacesTheFileAndItsLeftover) {
    // The process dies between the written temporary file and the rename.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Only the child installs the killing hook. _exit ends the child without running the copied
    // test state's exit code if the hook never fires.
    if (child == 0) {
        platform::SetSaveInterruptionHook([] { ::raise(SIGKILL); });
        GetParam()(folder_);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died of SIGKILL; a normal exit would mean the hook never ran.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(ReadWholeFile(target_), GetParam().oldContent);
    EXPECT_EQ(Names(folder_).size(), 2u) << "the crash leaves its temporary file";

    // This save runs in the parent, where no hook is set. It must succeed despite the leftover and
    // clear it away, leaving only the file.
    ASSERT_TRUE(GetParam()(folder_));
    EXPECT_EQ(ReadWholeFile(target_), expected_);
    EXPECT_EQ(Names(folder_), std::set<std::string>{GetParam().fileName});
}

TEST_P(AtomicSaves, FailOnAFullDiskAndLeaveTheOldFile) {
    // A private mount namespace holds a small tmpfs over the folder; a child process does the
    // save there and answers in its exit status.
    enum Answer { kAsExpected = 0, kSaved, kChanged, kLeftover, kNoReason };
    // The child returns one Answer code. The checks run in this order, so the first fault found is
    // the one reported, and the text carries the save's reason back.
    const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
        if (!tavrix_test::EnterPrivateMountNamespace(text, true))
            return tavrix_test::kChildCannotRun;
        // 64 KiB and 64 inodes keep the filling loop short.
        if (::mount("tavrix-full", folder_.c_str(), "tmpfs", 0, "size=64k,nr_inodes=64") != 0)
            return tavrix_test::CannotRun(text, "no tmpfs can be mounted");
        // The old file is written before the filler, so it exists with its content when the disk
        // is full.
        WriteWholeFile(target_, GetParam().oldContent);
        {
            const std::string filler = folder_ + "/filler";
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
            const std::string block(4096, 'x');
            // Writes 4096-byte blocks until a write fails, so the save's own write finds no room.
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            ::close(fd);
        }
        std::string reason;
        if (GetParam().run(folder_, reason)) return static_cast<int>(kSaved);
        text = reason;
        if (reason != "the disk is full") return static_cast<int>(kNoReason);
        if (ReadWholeFile(target_) != GetParam().oldContent) return static_cast<int>(kChanged);
        // Only the old file and the filler may remain; a temporary file from the failed save would
        // show here.
        if (Names(folder_) != std::set<std::string>{GetParam().fileName, "filler"})
            return static_cast<int>(kLeftover);
        return static_cast<int>(kAsExpected);
    });
    // Skips rather than fails when the system allows no private mount namespace or tmpfs.
    if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
    EXPECT_NE(answer.exitCode, kSaved) << "a save on a full disk counted as done";
    EXPECT_NE(answer.exitCode, kChanged) << "the old file was changed";
    EXPECT_NE(answer.exitCode, kLeftover) << "a temporary file was left";
    EXPECT_NE(answer.exitCode, kNoReason) << "the reason given: " << answer.text;
    EXPECT_EQ(answer.exitCode, kAsExpected);
}

// Names each instance from the letters and digits of its file name, so "comp.dat" becomes compdat;
// gtest accepts only letters, digits and underscores in these names.
INSTANTIATE_TEST_SUITE_P(FourSaves, AtomicSaves, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<Save>& info) {
                             std::string name;
                             for (const char* p = info.param.fileName; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
