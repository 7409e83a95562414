// What stands at the names a run writes, put there before the run or at the moment between its
// check and its use (links, second names of a user's file, FIFOs, folders): the run never writes
// through it, follows it or makes it read-only, refuses with a message naming it and leaves it as
// it was; the user's folder beside the Output Path stays byte for byte. Also the run's exchange
// files in a folder shared by two users, and a disk filled while the engine writes its run log.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/CalcShell.h"
#include "calc/RunProblem.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/OutputPathLock.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "platform/AtomicFile.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PlantedEntries.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WholeFile.h"
#include "widgets/ShowMessage.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;

constexpr const char* kThesis = "Chapter 1\n\x01\x02 four years of work\n";

// Every entry of a folder, links not followed: its kind, mode and bytes or link target.
std::map<std::string, std::string> TreeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::file_status status = fs::symlink_status(entry.path());
        std::string& seen = tree[entry.path().filename().string()];
        seen = std::to_string(static_cast<int>(status.type())) + " " +
               std::to_string(static_cast<int>(status.permissions())) + " ";
        if (fs::is_symlink(status)) {
            seen += fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status)) {
            seen += ReadWholeFile(entry.path().string());
        }
    }
    return tree;
}

// A scratch Output Path with a titration of 5 points set up, and beside it a user's folder
// `outside/` holding thesis.doc.
class RunFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SetUpCarbonateRun(scratch_.str(), out_));
        gMultiRunSettings.kind = kTitration;
        gMultiRunSettings.variableCount = 1;
        gMultiRunSettings.componentVariables[2] = {1, 1e-5, 1e-3, 5};
        gMultiRunSettings.RebuildVariableLines();
        fs::create_directories(outside_);
        tavrix_test::WriteWholeFile(thesis_, kThesis);
        fs::permissions(thesis_, fs::perms(0640));
        canary_ = TreeOf(outside_);
        CalcShell shell;
        SetMessageSink(
            [this](const std::string& text, const std::string&) { messages_.push_back(text); });
        shell.ask = [](const std::string&, const std::string&) { return kCalcAnswerOk; };
        shell.showNotice = [this](const std::string&) {
            if (atEngineCall_) atEngineCall_();
        };
        shell.setProgress = [this](int) {
            if (atImport_) std::exchange(atImport_, nullptr)();
        };
        InstallCalcShell(shell);
    }
    void TearDown() override {
        InstallCalcShell({});
        SetMessageSink({});
        platform::SetSaveInterruptionHook({});
        gSpeciesTable.Clear();
    }
    int Run(const char* outputName) {
        messages_.clear();
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                      outputName);
        return ShowRunOutcome(RunProblem());
    }
    std::string Said() const {
        std::string text;
        for (const std::string& message : messages_) text += message + "\n";
        return text;
    }
    // An empty Output Path again.
    void Clear() {
        fs::remove_all(out_);
        fs::create_directories(out_);
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    std::string outside_ = scratch_ / "outside";
    std::string thesis_ = outside_ + "/thesis.doc";
    std::map<std::string, std::string> canary_;
    std::vector<std::string> messages_;
    std::function<void()> atEngineCall_;  // right before the engine is called
    std::function<void()> atImport_;      // once, while the import writes its tables
};

TEST_F(RunFiles, WhatStandsAtANameTheRunWritesIsNeverWrittenThroughAndIsNamed) {
    const struct Name {
        const char* name;
        // A second name of a user's file where the import only looks for a free table name (it
        // passes by it), or where the former object is set aside with it: the run may go on.
        bool hardLinkMayRun;
    } names[] = {
        {"Lake.hdr", false},    {"Lake.log", false},    {"Lake.TVD", true},
        {"TVX.0X0", false},     {"tvx.1x1", false},     {kPointsName, false},
        {"1dex.2", false},      {"csolver.log", false}, {"Lak01002.dbf", true},
        {"Lak0trtn.dbf", true}, {"Lak01002.cdx", true},
    };
    for (const Name& n : names) {
        for (const tavrix_test::PlantedKind& k : tavrix_test::PlantedKinds()) {
            SCOPED_TRACE(std::string(n.name) + " as " + k.words);
            Clear();
            const std::string path = out_ + "/" + n.name;
            k.plant(path, thesis_, outside_ + "/made-by-the-run");
            const fs::file_status planted = fs::symlink_status(path);
            const int result = Run("Lake");
            EXPECT_EQ(TreeOf(outside_), canary_) << "the user's folder was touched";
            if (k.hardLink && n.hardLinkMayRun && result == 0) continue;
            EXPECT_NE(result, 0);
            EXPECT_NE(Said().find(n.name), std::string::npos) << Said();
            EXPECT_NE(Said().find(k.words), std::string::npos) << Said();
            EXPECT_EQ(fs::symlink_status(path).type(), planted.type()) << "it was not left alone";
            EXPECT_FALSE(fs::exists(fs::symlink_status(out_ + "/Lake.TVD")) &&
                         n.name != std::string("Lake.TVD"))
                << "a data object was made";
        }
    }
}

// A link put at a name after the run looked at it, right before the engine runs: the engine opens
// every file it writes without following a link and refuses what it finds there.
TEST_F(RunFiles, ALinkPutAtANameWhileTheEngineStartsIsNeverFollowed) {
    for (const char* name : {"Lake.hdr", "Lake.log", "Lake.TVD", "1dex.3"}) {
        SCOPED_TRACE(name);
        Clear();
        const std::string path = out_ + "/" + name;
        atEngineCall_ = [&] { fs::create_symlink(thesis_, path); };
        EXPECT_EQ(Run("Lake"), 9);
        EXPECT_EQ(TreeOf(outside_), canary_) << "the user's file was written through";
        EXPECT_NE(Said().find(std::string(name) + " cannot be"), std::string::npos) << Said();
        EXPECT_NE(Said().find("it is a symbolic link, left alone"), std::string::npos) << Said();
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    }
}

// A link put at the header's or the log's name while the import writes its tables: the import
// makes the object's own files read-only and never the file a link points to.
TEST_F(RunFiles, ALinkPutAtANameDuringTheImportIsNeverWrittenThroughNorMadeReadOnly) {
    for (const char* name : {"Lake.hdr", "Lake.log", "Lake.TVD"}) {
        SCOPED_TRACE(name);
        Clear();
        const std::string path = out_ + "/" + name;
        atImport_ = [&] {
            fs::remove(path);
            fs::create_symlink(thesis_, path);
        };
        Run("Lake");
        EXPECT_EQ(TreeOf(outside_), canary_) << "the user's file was written or made read-only";
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path)));
    }
}

// Two users of one shared folder (mode 1777), each in a child process of their own: every run
// removes the exchange files it made, so the second user's run finds none of the first's; one left
// by a run that was cut short is named with the user it belongs to.
TEST_F(RunFiles, AUsersExchangeFilesNeverStopAnotherUsersRun) {
    if (::geteuid() != 0) GTEST_SKIP() << "two users need the super-user to become them";
    fs::permissions(scratch_.str(), fs::perms(0755));
    fs::permissions(out_, fs::perms(01777));
    // The lock file as both users can open it.
    tavrix_test::WriteWholeFile(out_ + "/" + kOutputPathLockName, "");
    fs::permissions(out_ + "/" + kOutputPathLockName, fs::perms(0666));
    constexpr uid_t kFirst = 61001;
    constexpr uid_t kSecond = 61002;
    const auto as = [&](uid_t user, const std::function<int(std::string&)>& body) {
        return tavrix_test::RunInChild([&](std::string& text) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
                return tavrix_test::CannotRun(text, "no other user can be become");
            return body(text);
        });
    };
    const auto leftOver = [&] {
        std::string left;
        for (const std::string name : {"TVX.0X0", "tvx.1x1", kPointsName})
            if (fs::exists(fs::symlink_status(out_ + "/" + name))) left += name + " ";
        return left;
    };
    tavrix_test::ChildAnswer first = as(kFirst, [&](std::string& text) {
        if (Run("First") != 0) {
            text = Said();
            return 1;
        }
        gRunConfiguration.maxIterations = 1;
        if (Run("Failed") != 7) return 2;
        text = leftOver();
        return 0;
    });
    if (first.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << first.text;
    ASSERT_EQ(first.exitCode, 0) << first.text;
    EXPECT_EQ(first.text, "") << "left by the first user's runs";
    tavrix_test::ChildAnswer second = as(kSecond, [&](std::string& text) {
        const int result = Run("Second");
        text = Said();
        return result;
    });
    EXPECT_EQ(second.exitCode, 0) << second.text;
    // An engine input left by a run of the first user's that was cut short.
    as(kFirst, [&](std::string&) {
        tavrix_test::WriteWholeFile(out_ + "/TVX.0X0", "cut short\n");
        return 0;
    });
    second = as(kSecond, [&](std::string& text) {
        const int result = Run("Second");
        text = Said();
        return result;
    });
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.text.find("TVX.0X0 cannot be written (it is a file of user 61001"),
              std::string::npos)
        << second.text;
    EXPECT_EQ(ReadWholeFile(out_ + "/TVX.0X0"), "cut short\n");
}

// A replacing titration on a disk too small for its run log: whatever file the full disk stops,
// the message says the disk is full and names the file.
TEST_F(RunFiles, ADiskFullWhileTheEngineWritesItsLogIsSaidWithTheFile) {
    for (const char* size : {"160k", "192k", "224k", "300k"}) {
        SCOPED_TRACE(size);
        Clear();
        const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
            if (!tavrix_test::MountSmallDisk(out_, size, text)) return tavrix_test::kChildCannotRun;
            gMultiRunSettings.kind = kSingleRun;
            if (Run("Lake") != 0) {
                text = "the former object was not made: " + Said();
                return 100;
            }
            gMultiRunSettings.kind = kTitration;
            gMultiRunSettings.componentVariables[2] = {1, 1e-5, 1e-3, 1500};
            gMultiRunSettings.RebuildVariableLines();
            const int result = Run("Lake");
            text = Said();
            return result;
        });
        if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
        EXPECT_EQ(answer.exitCode, 9) << answer.text;
        EXPECT_NE(answer.text.find("The disk is full"), std::string::npos) << answer.text;
        const bool named = answer.text.find("Lake.log") != std::string::npos ||
                           answer.text.find("Lake.hdr") != std::string::npos ||
                           answer.text.find("1dex.") != std::string::npos;
        EXPECT_TRUE(named) << answer.text;
    }
}

}  // namespace
}  // namespace calctest
