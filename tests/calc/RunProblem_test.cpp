// Whole runs of a problem built in the records, through the engine library loaded by path.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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
#include "tests/support/WholeFile.h"
#include "widgets/ShowMessage.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;

class Runs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SetUpCarbonateRun(scratch_.str(), out_));

        CalcShell shell;
        SetMessageSink(
            [this](const std::string& text, const std::string&) { messages_.push_back(text); });
        shell.ask = [this](const std::string& text, const std::string& caption) {
            questions_.push_back(caption + ": " + text);
            return answer_;
        };
        shell.showRunLog = [this](const std::string& path, const std::string& title) {
            logs_.push_back(title + " " + ReadWholeFile(path));
        };
        InstallCalcShell(shell);
    }
    void TearDown() override {
        InstallCalcShell({});
        SetMessageSink({});
        gSpeciesTable.Clear();
    }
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
    int answer_ = kCalcAnswerOk;
};

TEST_F(Runs, TheBaseNameIsTheFirstPieceBetweenDots) {
    ASSERT_EQ(Run("Lake.A.1"), 0) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_TRUE(messages_.empty());
    EXPECT_STREQ(gRunConfiguration.outputName, "Lake.TVD");
    EXPECT_EQ(ReadWholeFile(out_ + "/tvx.1x1"), "Lake|\n");
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/Lake.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.tableCount, 8);
    EXPECT_TRUE(platform::FileExists(out_ + "/Lake.hdr"));
    EXPECT_TRUE(platform::FileExists(out_ + "/Lake.log"));
    ASSERT_EQ(Run(".dat"), 0);
    EXPECT_STREQ(gRunConfiguration.outputName, "dat.TVD");
}

TEST_F(Runs, HostileOutputNamesAreRefusedBeforeAnythingIsWritten) {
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
    EXPECT_EQ(Run("Lake Erie.TVD"), 1);
    EXPECT_EQ(questions_, (std::vector<std::string>{
                              "Duplicate Data Object: The Data Object: Lake Erie.TVD is already "
                              "present.\nDelete this Object and Continue?"}));
    EXPECT_EQ(Listing(out_), before);
    answer_ = kCalcAnswerOk;
    gComponentTable.totals[2] = 2e-4;
    ASSERT_EQ(Run("Lake Erie.TVD"), 0) << (messages_.empty() ? "" : messages_[0]);
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/Lake Erie.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.tableNames.front(), "Lak01002.dbf");  // the old tables are gone
    EXPECT_NE(Listing(out_).at("Lak01014.dbf"), before.at("Lak01014.dbf"));
    for (const auto& entry : fs::directory_iterator(out_))
        EXPECT_EQ(entry.path().filename().string().rfind(".replaced", 0), std::string::npos);
}

TEST_F(Runs, AFailedRunLeavesTheOldObjectWholeAndShowsItsLog) {
    ASSERT_EQ(Run("Lake"), 0);
    auto before = Listing(out_);
    gRunConfiguration.maxIterations = 1;
    EXPECT_EQ(Run("Lake"), 7);
    EXPECT_EQ(messages_, (std::vector<std::string>{"The Number of Iterations has exceeded its "
                                                   "Maximum"}));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].substr(0, 9), "Lake.log ");
    EXPECT_NE(logs_[0].find("status 7"), std::string::npos) << "the failed run's own log is shown";
    auto after = Listing(out_);
    for (auto* files : {&before, &after}) {
        for (const char* exchange : {"tvx.1x1", "TVX.0X0", kOutputPathLockName})
            files->erase(exchange);
        std::erase_if(*files, [](const auto& file) { return IsTemporaryName(file.first, ".xxx"); });
    }
    EXPECT_EQ(after, before);
    TvdDescriptor d;
    EXPECT_EQ(ReadTvdDescriptor(d, out_ + "/Lake.TVD"), TvdStatus::kRead);
}

TEST_F(Runs, AFileTheEngineCouldNotWriteIsNamedWithItsStatus) {
    // /dev/full in the file's place stands for a full disk.
    const std::string full = std::strerror(ENOSPC);
    const struct Case {
        const char* inPlaceOf;
        const char* log;
        std::string said;
    } cases[] = {
        {"Lake.hdr", "Lake.log",
         "Error: status 3 - The disk is full\nthe header file Lake.hdr cannot be written: " + full},
        {"Lake.log", "csolver.log",
         "Error: status 3 - The disk is full\nthe run log Lake.log cannot be written (" + full +
             "); this log takes its place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inPlaceOf);
        messages_.clear();
        logs_.clear();
        fs::remove(out_ + "/" + c.inPlaceOf);
        fs::create_symlink("/dev/full", out_ + "/" + c.inPlaceOf);
        EXPECT_EQ(Run("Lake"), 3);
        EXPECT_EQ(messages_,
                  (std::vector<std::string>{
                      std::string(gMessageTable[MSG_ENGINE_INPUT_ID_NOT_FOUND]) + "\n" + c.said}));
        ASSERT_EQ(logs_.size(), 1u) << "the run log window opens as before";
        EXPECT_EQ(logs_[0].rfind(std::string(c.log) + " ", 0), 0u) << logs_[0];
        EXPECT_FALSE(platform::FileExists(out_ + "/Lake.TVD"));
        fs::remove(out_ + "/" + c.inPlaceOf);
    }
}

TEST_F(Runs, AFailedTitrationRemovesItsPointsFileAndEqualEndsStopBeforeTheEngine) {
    gMultiRunSettings.kind = kTitration;
    gMultiRunSettings.variableCount = 1;
    gMultiRunSettings.componentVariables[2] = {1, 1e-5, 1e-3, 5};
    gMultiRunSettings.RebuildVariableLines();
    gRunConfiguration.maxIterations = 1;
    EXPECT_EQ(Run("t"), 7);
    EXPECT_FALSE(platform::FileExists(out_ + "/" + kPointsName));
    EXPECT_FALSE(platform::FileExists(out_ + "/t.TVD"));
    EXPECT_TRUE(platform::FindFiles(out_, "1dex.*").empty());
    messages_.clear();
    fs::remove(out_ + "/tvx.1x1");
    gMultiRunSettings.componentVariables[2] = {1, 1e-3, 1e-3, 5};
    EXPECT_EQ(Run("t"), 1);
    EXPECT_EQ(messages_, (std::vector<std::string>{gMessageTable[MSG_MULTIRUN_SAME_POINTS]}));
    EXPECT_TRUE(platform::FileExists(out_ + "/TVX.0X0"));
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
    EXPECT_EQ(d.multiRunName, "ti00trtn.dbf");
    EXPECT_FALSE(platform::FileExists(out_ + "/" + kPointsName));
}

TEST_F(Runs, NamesUpToTheLongestAllowedRunAndLongerOnesAreRefused) {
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
    EXPECT_EQ(OutputNameRefusal(tooLong), messages_.at(0));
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
            if (!tavrix_test::EnterPrivateMountNamespace(text, true))
                return tavrix_test::kChildCannotRun;
            if (::mount("tavrix-disk", out_.c_str(), "tmpfs", c.flags, "size=64k,nr_inodes=64") !=
                0)
                return tavrix_test::CannotRun(text, "no tmpfs can be mounted");
            if (c.fill) {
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

TEST_F(Runs, ADiskFilledByTheEngineIsSaidWithTheFileAndTheFormerObjectStays) {
    // The disk holds the former object and the engine input, not a titration's result files.
    const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
        if (!tavrix_test::EnterPrivateMountNamespace(text, true))
            return tavrix_test::kChildCannotRun;
        if (::mount("tavrix-disk", out_.c_str(), "tmpfs", 0, "size=256k,nr_inodes=128") != 0)
            return tavrix_test::CannotRun(text, "no tmpfs can be mounted");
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
        for (const auto& [name, bytes] : former) {
            const auto now = after.find(name);
            if (!exchange(name) && (now == after.end() || now->second != bytes)) {
                text = name + " was lost or changed";
                return 102;
            }
        }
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
    EXPECT_NE(answer.exitCode, 101) << "no run log was shown";
    EXPECT_NE(answer.exitCode, 102) << "the former object was not kept whole: " << answer.text;
    EXPECT_EQ(answer.exitCode, 3) << answer.text;
    const std::string status = std::string(gMessageTable[MSG_ENGINE_INPUT_ID_NOT_FOUND]) +
                               "\nError: status 3 - The disk is full\nthe result file 1dex.";
    EXPECT_EQ(answer.text.rfind(status, 0), 0u) << answer.text;
    EXPECT_NE(answer.text.find(" cannot be written: " + std::string(std::strerror(ENOSPC))),
              std::string::npos)
        << answer.text;
}

}  // namespace
}  // namespace calctest
