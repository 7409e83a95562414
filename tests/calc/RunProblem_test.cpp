// Whole runs of a problem built in the records, through the engine library loaded by path.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calc/CalcShell.h"
#include "calc/RunNames.h"
#include "calc/RunProblem.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/OutputPathLock.h"
#include "model/OutputPathRecovery.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "platform/FileSystem.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/calc/FolderListing.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WholeFile.h"
#include "widgets/ShowMessage.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;

// Each test drives RunProblem through Run and then checks what the shell was given: messages,
// questions (as "caption: text"), logs shown (as "title contents"), and whatever the engine hook
// saw.
class Runs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SetUpCarbonateRun(scratch_.str(), out_));

        CalcShell shell;
        SetMessageSink(
            [this](const std::string& text, const std::string&) { messages_.push_back(text); });
        // Returns answer_, so a test picks Cancel or OK before it starts a run.
        shell.ask = [this](const std::string& text, const std::string& caption) {
            questions_.push_back(caption + ": " + text);
            return answer_;
        };
        // The log is read at the moment it is shown, so later deletion of the file does not
        // matter; a test checks the title prefix, e.g. "Lake.log ".
        shell.showRunLog = [this](const std::string& path, const std::string& title) {
            logs_.push_back(title + " " + ReadWholeFile(path));
        };
        // The notice is shown right before the engine call, so tests use it to read, plant or fill
        // files at exactly that point.
        shell.showNotice = [this](const std::string&) {
            if (atEngineCall_) atEngineCall_();
        };
        InstallCalcShell(shell);
    }
    void TearDown() override {
        InstallCalcShell({});
        SetMessageSink({});
        gSpeciesTable.Clear();
    }
    // snprintf truncates to the buffer and always terminates it. ShowRunOutcome's value is what
    // the tests compare: 0 for a finished run, 1 for a refusal before the engine, 7 for too many
    // iterations, 9 for a file the engine could not write.
    int Run(const char* outputName) {
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                      outputName);
        return ShowRunOutcome(RunProblem());
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    std::vector<std::string> messages_;
    std::vector<std::string> questions_;
    std::vector<std::string> logs_;
    // OK by default, so a duplicate object is replaced unless a test sets Cancel.
    int answer_ = kCalcAnswerOk;
    std::function<void()> atEngineCall_;  // right before the engine is called
};

// "Lake.A.1" has base "Lake": the output name becomes "Lake.TVD" and the exchange file holds
// "Lake|\n". ".dat" becomes "dat.TVD", so an empty leading piece is passed over.
TEST_F(Runs, TheBaseNameIsTheFirstPieceBetweenDots) {
    std::string exchange;
    // tvx.1x1 is read inside the hook because the run removes its exchange files once it ends.
    atEngineCall_ = [&] { exchange = ReadWholeFile(out_ + "/tvx.1x1"); };
    ASSERT_EQ(Run("Lake.A.1"), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_TRUE(messages_.empty());
    EXPECT_STREQ(gRunConfiguration.outputName, "Lake.TVD");
    EXPECT_EQ(exchange, "Lake|\n");
    // The exchange files are the run's own and go with it.
    for (const char* name : {"tvx.1x1", "TVX.0X0"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(out_ + "/" + name))) << name;
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/Lake.TVD"), TvdStatus::kRead);
    // The carbonate problem's object describes 8 tables.
    EXPECT_EQ(d.tableCount, 8);
    EXPECT_TRUE(platform::FileExists(out_ + "/Lake.hdr"));
    EXPECT_TRUE(platform::FileExists(out_ + "/Lake.log"));
    ASSERT_EQ(Run(".dat"), 0);
    EXPECT_STREQ(gRunConfiguration.outputName, "dat.TVD");
}

// Every name is refused with the one bad-name message and status 1. The Output Path stays empty,
// the scratch folder is unchanged, and no question is asked.
TEST_F(Runs, HostileOutputNamesAreRefusedBeforeAnythingIsWritten) {
    // x.TVD sits where "../x" would lead, so a run that escaped the Output Path would show up as a
    // changed listing.
    tavrix_test::WriteWholeFile(scratch_ / "x.TVD", "3 1\n");
    const auto outside = Listing(scratch_.str());
    for (const char* name : {"../x", "a|b", "a/b", "...", "   ", "a\\b", "tab\there"}) {
        SCOPED_TRACE(name);
        messages_.clear();
        EXPECT_EQ(Run(name), 1);
        EXPECT_EQ(messages_, (std::vector<std::string>{gMessageTable[MSG_BAD_OUTPUT_NAME]}));
        EXPECT_TRUE(fs::is_empty(out_));
        EXPECT_EQ(Listing(scratch_.str()), outside);
    }
    EXPECT_TRUE(questions_.empty());
}

TEST_F(Runs, ADuplicateObjectIsReplacedOnlyWhenTheUserAgrees) {
    ASSERT_EQ(Run("Lake Erie"), 0);
    const auto before = Listing(out_);
    answer_ = 2;  // Cancel
    // The name given with its suffix still names the existing object, so the duplicate question is
    // asked; after Cancel the folder must match its earlier listing exactly.
    EXPECT_EQ(Run("Lake Erie.TVD"), 1);
    EXPECT_EQ(questions_, (std::vector<std::string>{
                              "Duplicate Data Object: The Data Object: Lake Erie.TVD is already "
                              "present.\nDelete this Object and Continue?"}));
    EXPECT_EQ(Listing(out_), before);
    answer_ = kCalcAnswerOk;
    // Changing a total makes the replacing run's tables differ, so the comparison of Lak01014.dbf
    // shows that they were really rewritten.
    gComponentTable.totals[2] = 2e-4;
    ASSERT_EQ(Run("Lake Erie.TVD"), 0) << (messages_.empty() ? "" : messages_[0]);
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/Lake Erie.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.tableNames.front(), "Lak01002.dbf");  // the old tables are gone
    EXPECT_NE(Listing(out_).at("Lak01014.dbf"), before.at("Lak01014.dbf"));
    // No entry may start with ".replaced" once a replacement has finished; the set-aside former
    // object must be gone.
    for (const auto& entry : fs::directory_iterator(out_))
        EXPECT_EQ(entry.path().filename().string().rfind(".replaced", 0), std::string::npos);
}

TEST_F(Runs, AFailedRunLeavesTheOldObjectWholeAndShowsItsLog) {
    ASSERT_EQ(Run("Lake"), 0);
    auto before = Listing(out_);
    // A single allowed iteration forces the iteration-exceeded failure, status 7, after the engine
    // has run.
    gRunConfiguration.maxIterations = 1;
    EXPECT_EQ(Run("Lake"), 7);
    EXPECT_EQ(messages_, (std::vector<std::string>{"The Number of Iterations has exceeded its "
                                                   "Maximum"}));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].substr(0, 9), "Lake.log ");
    EXPECT_NE(logs_[0].find("status 7"), std::string::npos) << "the failed run's own log is shown";
    auto after = Listing(out_);
    // The exchange files, the lock file and temporary ".xxx" names may come and go with a run, so
    // they are dropped from both listings; everything else must be identical.
    for (auto* files : {&before, &after}) {
        for (const char* exchange : {"tvx.1x1", "TVX.0X0", kOutputPathLockName})
            files->erase(exchange);
        std::erase_if(*files, [](const auto& file) { return IsTemporaryName(file.first, ".xxx"); });
    }
    EXPECT_EQ(after, before);
    TvdDescriptor d;
    EXPECT_EQ(ReadTvdDescriptor(d, out_ + "/Lake.TVD"), TvdStatus::kRead);
}

// What a folder beside the Output Path holds, by name with its bytes: a user's files that no
// run may touch.
class Canary {
  public:
    // Binary bytes in thesis.doc make any rewrite through a text path show up in the byte-for-byte
    // listing.
    explicit Canary(const std::string& folder) : folder_(folder) {
        fs::create_directories(folder);
        tavrix_test::WriteWholeFile(folder + "/thesis.doc", "Chapter 1\n\x01\x02 binary\n");
        tavrix_test::WriteWholeFile(folder + "/data.csv", "pH,Ca\n7.1,2.5e-4\n");
        before_ = Listing(folder);
    }
    /// True when the folder holds what it held, byte for byte, and nothing else.
    bool Untouched() const { return Listing(folder_) == before_; }

  private:
    std::string folder_;
    std::map<std::string, std::string> before_;
};

// An engine that cannot write says so with its own status, and the message names the file and
// says whether the disk is full. The disk is a real one made full right before the engine runs: a
// small tmpfs left with the blocks of the files the engine writes before the one named (its result
// files, then the header, the descriptor and the log).
TEST_F(Runs, AFileTheEngineCouldNotWriteIsNamedWithItsStatus) {
    // A first run, "Reference", measures how many blocks each file takes, so each case can leave
    // exactly enough free space for the files written before the one that must fail.
    const Canary canary(scratch_ / "outside");
    const std::string full = std::strerror(ENOSPC);
    const std::string status = gMessageTable[MSG_ENGINE_WRITE_FAILURE];
    // What the engine leaves of a run of Lake, by the blocks each file takes.
    std::map<std::string, std::uintmax_t> sizes;
    // sizes is emptied just before the engine runs and refilled each time the notice is hidden, so
    // it holds the folder's files as they were after the engine.
    atEngineCall_ = [&] { sizes.clear(); };
    CalcShell shell = GetCalcShell();
    shell.hideNotice = [&] {
        for (const auto& entry : fs::directory_iterator(out_))
            sizes[entry.path().filename().string()] = fs::file_size(entry.path());
    };
    InstallCalcShell(shell);
    ASSERT_EQ(Run("Reference"), 0);
    std::uintmax_t results = 0;
    std::uintmax_t header = 0;
    // Free space is counted in blocks of the folder's file system, because a disk fills by blocks
    // and not by bytes.
    const std::uintmax_t block = tavrix_test::BlockSize(out_);
    for (const auto& [name, size] : sizes) {
        // With, for example, 3 result blocks and 2 for the header and descriptor, the first case
        // leaves 3 free blocks so the header is the first file refused, and the second case leaves
        // 5 free blocks so the log is refused.
        if (name.rfind("1dex.", 0) == 0) results += tavrix_test::BlocksOf(size, block);
        if (name == "Reference.hdr" || name == "Reference.TVD")
            header += tavrix_test::BlocksOf(size, block);
    }
    // With no result blocks the first case would leave no room at all, and a file written earlier
    // might be the one that fails.
    ASSERT_GT(results, 0u);
    // Removing the Reference object lets each case start from an empty Output Path.
    fs::remove_all(out_);
    fs::create_directories(out_);
    const struct Case {
        const char* what;
        std::uintmax_t free;
        const char* log;  // the run log shown
        std::string said;
    } cases[] = {
        {"the header", results, "Lake.log",
         status +
             "\nError: status 9 - The disk is full\nthe header file Lake.hdr cannot be "
             "written: " +
             full},
        {"the run log", results + header, "csolver.log",
         status + "\nError: status 9 - The disk is full\nthe run log Lake.log cannot be written (" +
             full + "); this log takes its place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in a child process, so the 256k tmpfs mounted over out_ and the global
        // state it changes end with the child.
        const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
            if (!tavrix_test::MountSmallDisk(out_, "256k", text))
                return tavrix_test::kChildCannotRun;
            // The disk is filled only at the engine call, after the run has written its inputs; if
            // it cannot be filled, exit 100 fails the case visibly.
            atEngineCall_ = [&] {
                if (!tavrix_test::LeaveFreeBlocks(out_, c.free)) ::_exit(100);
            };
            messages_.clear();
            logs_.clear();
            const int result = Run("Lake");
            // Exactly one log must be shown, under the expected title: when Lake.log itself cannot
            // be written, csolver.log is shown in its place.
            if (logs_.size() != 1 || logs_[0].rfind(std::string(c.log) + " ", 0) != 0) {
                text = logs_.empty() ? "no run log shown" : "the log shown: " + logs_[0];
                return 101;
            }
            // A failed run must not leave a descriptor for the new object.
            if (platform::FileExists(out_ + "/Lake.TVD")) return 102;
            text = messages_.size() == 1 ? messages_[0] : "not one message";
            return result;
        });
        if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
        EXPECT_EQ(answer.exitCode, 9) << answer.text;
        EXPECT_EQ(answer.text, c.said);
        EXPECT_TRUE(canary.Untouched());
    }
}

// A link as the Output Path's lock file, dangling or pointing at a user's file, is neither
// followed nor replaced: the run and the start-up settling refuse the folder and say why.
TEST_F(Runs, ALinkAsTheLockFileIsNeverFollowed) {
    const std::string outside = scratch_ / "outside";
    const Canary canary(outside);
    // One target does not exist, so the link dangles; the other is a user's file.
    for (const std::string& target : {outside + "/made-by-the-lock", outside + "/thesis.doc"}) {
        SCOPED_TRACE(target);
        messages_.clear();
        const std::string lock = out_ + "/" + kOutputPathLockName;
        // The previous iteration's link is removed first, because create_symlink fails when the
        // name is already taken.
        fs::remove(lock);
        fs::create_symlink(target, lock);
        EXPECT_EQ(Run("Lake"), 1);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("holds a symbolic link named .tavrix-run.lock"),
                  std::string::npos)
            << messages_[0];
        // Settling the Output Path at start-up refuses the same folder, so neither path follows
        // the link.
        EXPECT_FALSE(SettleOutputPath(out_, true));
        // Following the dangling link would have created its target.
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "/made-by-the-lock")));
        EXPECT_TRUE(canary.Untouched());
        EXPECT_TRUE(fs::is_symlink(lock));
        EXPECT_FALSE(platform::FileExists(out_ + "/Lake.TVD"));
    }
}

TEST_F(Runs, AFailedTitrationRemovesItsPointsFileAndEqualEndsStopBeforeTheEngine) {
    gMultiRunSettings.kind = kTitration;
    gMultiRunSettings.variableCount = 1;
    // Component variable 2 is varied from 1e-5 to 1e-3 over 5 points, which gives the 5
    // observations checked in the import test.
    gMultiRunSettings.componentVariables[2] = {1, 1e-5, 1e-3, 5};
    gMultiRunSettings.RebuildVariableLines();
    gRunConfiguration.maxIterations = 1;
    EXPECT_EQ(Run("t"), 7);
    EXPECT_FALSE(platform::FileExists(out_ + "/" + kPointsName));
    EXPECT_FALSE(platform::FileExists(out_ + "/t.TVD"));
    EXPECT_TRUE(platform::FindFiles(out_, "1dex.*").empty());
    messages_.clear();
    // The failed run's tvx.1x1 is removed, so the absence checked at the end shows what the second
    // run alone leaves.
    fs::remove(out_ + "/tvx.1x1");
    // Equal ends give no range to vary, so the run is refused with status 1 before any engine
    // input is written.
    gMultiRunSettings.componentVariables[2] = {1, 1e-3, 1e-3, 5};
    EXPECT_EQ(Run("t"), 1);
    EXPECT_EQ(messages_, (std::vector<std::string>{gMessageTable[MSG_MULTIRUN_SAME_POINTS]}));
    EXPECT_FALSE(platform::FileExists(out_ + "/TVX.0X0"));
    EXPECT_FALSE(platform::FileExists(out_ + "/tvx.1x1"));
}

TEST_F(Runs, ATitrationImportsItsMultiRunTable) {
    gMultiRunSettings.kind = kTitration;
    gMultiRunSettings.variableCount = 1;
    gMultiRunSettings.componentVariables[2] = {1, 1e-5, 1e-3, 5};
    gMultiRunSettings.RebuildVariableLines();
    ASSERT_EQ(Run("ti"), 0) << (messages_.empty() ? "" : messages_[0]);
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/ti.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.observations, 5);
    EXPECT_EQ(d.kind, 1);
    // The multi-run table name is built from the output name's first two characters followed by
    // "00trtn.dbf".
    EXPECT_EQ(d.multiRunName, "ti00trtn.dbf");
    EXPECT_FALSE(platform::FileExists(out_ + "/" + kPointsName));
}

TEST_F(Runs, NamesUpToTheLongestAllowedRunAndLongerOnesAreRefused) {
    // Lengths 246 to 250 must all run, and each length uses its own letter ('a' + 246 % 26 is
    // 'm'), so every run makes a new object.
    for (const std::size_t length : {246, 247, 248, 249, 250}) {
        SCOPED_TRACE(length);
        const std::string name(length, static_cast<char>('a' + length % 26));
        messages_.clear();
        ASSERT_EQ(Run(name.c_str()), 0) << (messages_.empty() ? "" : messages_[0]);
        TvdDescriptor d;
        EXPECT_EQ(ReadTvdDescriptor(d, out_ + "/" + name + ".TVD"), TvdStatus::kRead);
    }
    const auto before = Listing(out_);
    const std::string tooLong(251, 'z');
    messages_.clear();
    EXPECT_EQ(Run(tooLong.c_str()), 1);
    // MakeRunNames gives the same refusal text the run showed, so the length limit and its wording
    // come from it.
    RunNames names;
    std::string refusal;
    EXPECT_FALSE(MakeRunNames(tooLong, out_, names, refusal));
    EXPECT_EQ(refusal, messages_.at(0));
    EXPECT_NE(messages_[0].find("at most 250 bytes"), std::string::npos) << messages_[0];
    EXPECT_EQ(Listing(out_), before);
}

TEST_F(Runs, AFullOrReadOnlyOutputPathIsSaidInPlainWords) {
    const struct Case {
        const char* what;
        unsigned long flags;
        bool fill;
        const char* said;
    } cases[] = {
        {"a full disk", 0, true, "/TVX.0X0 cannot be written (the disk is full)"},
        {"a read-only disk", MS_RDONLY, false, "cannot be written (the disk is read-only)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
            // A private mount namespace keeps the tmpfs over out_ visible only to this child.
            if (!tavrix_test::EnterPrivateMountNamespace(text, true))
                return tavrix_test::kChildCannotRun;
            if (::mount("tavrix-disk", out_.c_str(), "tmpfs", c.flags, "size=64k,nr_inodes=64") !=
                0)
                return tavrix_test::CannotRun(text, "no tmpfs can be mounted");
            if (c.fill) {
                // Pages are written until the tmpfs refuses, so TVX.0X0, the first file the run
                // writes, finds no room; if open fails, the first write fails and the loop ends at
                // once.
                const int fd = ::open((out_ + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
                const std::string page(4096, 'x');
                while (::write(fd, page.data(), page.size()) > 0) {
                }
                ::close(fd);
            }
            const int result = Run("Lake");
            text = messages_.empty() ? "no message" : messages_[0];
            return result;
        });
        if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
        EXPECT_EQ(answer.exitCode, 1);
        EXPECT_NE(answer.text.find(c.said), std::string::npos) << answer.text;
    }
}

// The 256k tmpfs holds a single run's object and the engine input but not the results of 1000
// titration points, so the engine fills the disk part-way through.
TEST_F(Runs, ADiskFilledByTheEngineIsSaidWithTheFileAndTheFormerObjectStays) {
    // The disk holds the former object and the engine input, not a titration's result files.
    const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
        if (!tavrix_test::EnterPrivateMountNamespace(text, true))
            return tavrix_test::kChildCannotRun;
        if (::mount("tavrix-disk", out_.c_str(), "tmpfs", 0, "size=256k,nr_inodes=128") != 0)
            return tavrix_test::CannotRun(text, "no tmpfs can be mounted");
        // A finished single run first gives the former object whose files must survive the failed
        // replacement.
        if (Run("Lake") != 0) {
            text = "the former object was not made: " + messages_.at(0);
            return 100;
        }
        const std::map<std::string, std::string> former = Listing(out_);
        gMultiRunSettings.kind = kTitration;
        gMultiRunSettings.variableCount = 1;
        gMultiRunSettings.componentVariables[2] = {1, 1e-5, 1e-3, 1000};
        gMultiRunSettings.RebuildVariableLines();
        messages_.clear();
        const int result = Run("Lake");
        if (logs_.size() != 1) return 101;
        // Every file of the former object is there as it was; the run's own exchange files
        // aside, the only new file is the failed run's log, kept under a name of its own.
        const std::map<std::string, std::string> after = Listing(out_);
        const auto exchange = [](const std::string& name) {
            return name == "TVX.0X0" || name == "tvx.1x1" || name == kOutputPathLockName ||
                   name.ends_with(".xxx");
        };
        // Every file of the former object, apart from exchange files, must still be present with
        // the same bytes.
        for (const auto& [name, bytes] : former) {
            const auto now = after.find(name);
            if (!exchange(name) && (now == after.end() || now->second != bytes)) {
                text = name + " was lost or changed";
                return 102;
            }
        }
        // The only new file allowed is a log; anything else means the failed run left part of its
        // object.
        for (const auto& [name, bytes] : after) {
            if (!exchange(name) && former.count(name) == 0 && !name.ends_with(".log")) {
                text = name + " was left";
                return 102;
            }
        }
        text = messages_.empty() ? "no message" : messages_[0];
        return result;
    });
    if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
    // Codes 101 and 102 are checked before 9, so a failure reports what went wrong rather than
    // only a wrong status.
    EXPECT_NE(answer.exitCode, 101) << "no run log was shown";
    EXPECT_NE(answer.exitCode, 102) << "the former object was not kept whole: " << answer.text;
    EXPECT_EQ(answer.exitCode, 9) << answer.text;
    // The message must start with the write-failure text and the disk-full line and then name a
    // result file, so a 1dex. file is the one that stopped.
    const std::string status = std::string(gMessageTable[MSG_ENGINE_WRITE_FAILURE]) +
                               "\nError: status 9 - The disk is full\nthe result file 1dex.";
    EXPECT_EQ(answer.text.rfind(status, 0), 0u) << answer.text;
    EXPECT_NE(answer.text.find(" cannot be written: " + std::string(std::strerror(ENOSPC))),
              std::string::npos)
        << answer.text;
}

}  // namespace
}  // namespace calctest
