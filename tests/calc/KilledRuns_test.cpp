// Runs that replace an object and are killed on the way (while the engine runs, during the
// import, after it): the next run, the Output Manager's listing or the next start puts the former
// object back whole, or removes it when the new one is complete.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "calc/CalcShell.h"
#include "calc/RunProblem.h"
#include "model/ImportJournal.h"
#include "model/MultiRunSettings.h"
#include "model/OutputPathLock.h"
#include "model/OutputPathRecovery.h"
#include "model/RunConfiguration.h"
#include "model/SetAsideObject.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "output/DataObjectList.h"
#include "platform/FileSystem.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/calc/FolderListing.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDirectory.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Where the child kills itself.
enum class Kill {
    kWhileTheEngineRuns,  // once the engine has written its first block of results
    kDuringTheImport,     // once the import has written its first tables
    kAfterTheImport,      // the new object complete, the former one still set aside
};

// What settles the Output Path afterwards.
enum class Settle { kNextRun, kListing, kStart };

constexpr int kFormerPoints = 5;
constexpr int kNewPoints = 1000;
// The result file of H(+) (some 500 bytes an observation): a pipe in its place holds the
// engine, once the pipe is full, until the child has killed itself.
constexpr const char* kWatchedResultFile = "1dex.3";

void UseTitration(int points) {
    gMultiRunSettings.kind = kTitration;
    gMultiRunSettings.variableCount = 1;
    gMultiRunSettings.componentVariables[2] = {1, 1e-5, 1e-3, points};
    gMultiRunSettings.RebuildVariableLines();
}

void SetOutputName(const char* name) {
    std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s", name);
}

// Kills the process once the engine has made one of its result files (the watch begins before
// the engine is called, which never writes through a pipe put in a file's place); `Stop` ends the
// watch when the engine came back without making it.
class KillOnceWritten {
  public:
    explicit KillOnceWritten(const std::string& path) {
        watcher_ = std::thread([this, path] {
            while (!stop_.load()) {
                struct stat status {};
                if (::lstat(path.c_str(), &status) == 0) ::raise(SIGKILL);
                std::this_thread::yield();
            }
        });
    }
    ~KillOnceWritten() { Stop(); }
    void Stop() {
        if (!watcher_.joinable()) return;
        stop_.store(true);
        watcher_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

std::vector<std::string> Names(const Files& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

bool HasSetAsideFolder(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(kSetAsidePrefix, 0) == 0) return true;
    return false;
}

class KilledRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SetUpCarbonateRun(scratch_.str(), out_));
        CalcShell shell;
        shell.ask = [](const std::string&, const std::string&) { return kCalcAnswerOk; };
        InstallCalcShell(shell);
        former_ = MakeLake(kFormerPoints);
    }
    void TearDown() override {
        InstallCalcShell({});
        gSpeciesTable.Clear();
    }

    // A titration of points run into "Lake"; the object's files afterwards.
    Files MakeLake(int points) {
        UseTitration(points);
        SetOutputName("Lake");
        const RunOutcome outcome = RunProblem();
        EXPECT_TRUE(outcome.ok()) << outcome.message;
        return ObjectFiles("Lake.TVD");
    }

    // The files of the object of a descriptor in out_, by name with their bytes; empty when it
    // is not complete.
    Files ObjectFiles(const std::string& descriptor) const {
        return ObjectPart(out_, descriptor, Listing(out_));
    }

    // A replacing run of "Lake" in a child, which kills itself at the given point; false when
    // it got through without being killed there.
    bool KilledRun(Kill where) {
        const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
            CalcShell shell = GetCalcShell();
            std::optional<KillOnceWritten> watch;
            if (where == Kill::kWhileTheEngineRuns) {
                // The notice shows after the old result files are gone, just before the call.
                shell.showNotice = [&](const std::string&) {
                    watch.emplace(out_ + "/" + kWatchedResultFile);
                };
                shell.hideNotice = [&] { watch->Stop(); };
            }
            if (where == Kill::kDuringTheImport)
                shell.setProgress = [](int percent) {
                    if (percent > 1) ::raise(SIGKILL);
                };
            if (where == Kill::kAfterTheImport) shell.closeProgress = [] { ::raise(SIGKILL); };
            InstallCalcShell(shell);
            UseTitration(kNewPoints);
            SetOutputName("Lake");
            text = RunProblem().message;
            return 0;
        });
        EXPECT_EQ(answer.exitCode, -1) << "the run was not killed: " << answer.text;
        return answer.exitCode == -1;
    }

    void SettleBy(Settle how) {
        switch (how) {
            case Settle::kNextRun: {
                UseTitration(kFormerPoints);
                SetOutputName("Other");
                const RunOutcome outcome = RunProblem();
                EXPECT_TRUE(outcome.ok()) << outcome.message;
                break;
            }
            case Settle::kListing:
                CountTvdObjects(out_, true);
                break;
            case Settle::kStart:
                EXPECT_TRUE(SettleOutputPath(out_, true));
                break;
        }
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    Files former_;
};

TEST_F(KilledRuns, AnIncompleteNewObjectGivesWayToTheFormerOne) {
    const struct Case {
        const char* what;
        Kill where;
        Settle how;
    } cases[] = {
        {"killed while the engine runs, settled by the next run", Kill::kWhileTheEngineRuns,
         Settle::kNextRun},
        {"killed while the engine runs, settled by the listing", Kill::kWhileTheEngineRuns,
         Settle::kListing},
        {"killed during the import, settled by the listing", Kill::kDuringTheImport,
         Settle::kListing},
        {"killed during the import, settled at the start", Kill::kDuringTheImport, Settle::kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(KilledRun(c.where));
        ASSERT_TRUE(HasSetAsideFolder(out_)) << "the former object was not set aside";
        EXPECT_TRUE(ObjectFiles("Lake.TVD").empty()) << "the new object was complete already";
        SettleBy(c.how);
        EXPECT_FALSE(HasSetAsideFolder(out_));
        EXPECT_EQ(ObjectFiles("Lake.TVD"), former_);
    }
}

TEST_F(KilledRuns, ACompleteNewObjectKeepsItsPlaceAndTheFormerOneGoes) {
    for (const Settle how : {Settle::kNextRun, Settle::kListing, Settle::kStart}) {
        SCOPED_TRACE(static_cast<int>(how));
        ASSERT_TRUE(KilledRun(Kill::kAfterTheImport));
        ASSERT_TRUE(HasSetAsideFolder(out_));
        const Files made = ObjectFiles("Lake.TVD");
        ASSERT_FALSE(made.empty());
        SettleBy(how);
        EXPECT_FALSE(HasSetAsideFolder(out_));
        EXPECT_EQ(ObjectFiles("Lake.TVD"), made);
        TvdDescriptor d;
        ASSERT_EQ(ReadTvdDescriptor(d, out_ + "/Lake.TVD"), TvdStatus::kRead);
        EXPECT_EQ(d.observations, kNewPoints);
        former_ = MakeLake(kFormerPoints);
    }
}

TEST_F(KilledRuns, KilledAtAnyMomentTheObjectIsTheFormerOrTheNewOneWhole) {
    constexpr int kRounds = 20;
    constexpr int kOtherPoints = 300;
    UseTitration(kOtherPoints);
    const auto started = std::chrono::steady_clock::now();
    const Files other = MakeLake(kOtherPoints);
    const auto runTime = std::chrono::steady_clock::now() - started;
    std::map<int, Files> made = {{kFormerPoints, MakeLake(kFormerPoints)}, {kOtherPoints, other}};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count());
    int points = kFormerPoints;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int next = points == kFormerPoints ? kOtherPoints : kFormerPoints;
        // The moment is drawn from the start of the run, which the child tells, so that a slow
        // start on a loaded machine does not take the kills out of the run.
        int running[2];
        ASSERT_EQ(::pipe(running), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(running[0]);
            UseTitration(next);
            SetOutputName("Lake");
            (void)!::write(running[1], "s", 1);
            RunProblem();
            ::_exit(0);
        }
        ::close(running[1]);
        char said = 0;
        const bool told = ::read(running[0], &said, 1) == 1;
        ::close(running[0]);
        if (told) std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        SettleBy(round % 2 == 0 ? Settle::kListing : Settle::kNextRun);
        EXPECT_FALSE(HasSetAsideFolder(out_));
        const Files now = ObjectFiles("Lake.TVD");
        ASSERT_TRUE(now == made[points] || now == made[next])
            << "the object is neither the former nor the new one whole";
        if (now == made[next]) points = next;
        for (const auto& [name, bytes] : Listing(out_)) {
            const bool run = name == "TVX.0X0" || name == "tvx.1x1" ||
                             name.rfind("1dex.", 0) == 0 || name == kOutputPathLockName ||
                             IsTemporaryName(name, ".xxx") ||
                             name.find(".tvxsave.") != std::string::npos;
            EXPECT_TRUE(run || now.count(name) != 0 || name.rfind("Oth", 0) == 0 ||
                        name == "Other.TVD" || name.rfind("Other.", 0) == 0)
                << name << " belongs to no object";
        }
    }
}

TEST_F(KilledRuns, TheFolderOfARunInProgressIsLeftAlone) {
    OutputPathLock held;
    ASSERT_EQ(held.Take(out_, 0), OutputPathLock::Result::kHeld);
    const std::string folder = out_ + "/" + kSetAsidePrefix + "abcdef";
    fs::create_directory(folder);
    tavrix_test::WriteWholeFile(folder + "/" + kSetAsideMarker, "Lake.TVD\n");
    tavrix_test::WriteWholeFile(out_ + "/Run.TVD", "3 1\n");
    const Files before = Listing(out_);
    EXPECT_FALSE(SettleOutputPath(out_, true));
    EXPECT_EQ(CountTvdObjects(out_, true), 1);
    EXPECT_TRUE(fs::exists(folder));
    EXPECT_EQ(Listing(out_), before) << "the run's start-only descriptor was deleted";
}

TEST_F(KilledRuns, ARecordOfTablesCutShortOrDamagedGoesAndTakesNothingWithIt) {
    // The program was killed while the import wrote its record of the tables to come: nothing
    // more of the import was written. A name without its line end may be any file's; a name
    // that reads as a pattern names no file.
    std::string table;
    for (const auto& [name, bytes] : former_)
        if (name.ends_with(".dbf")) table = name;
    ASSERT_FALSE(table.empty());
    tavrix_test::WriteWholeFile(out_ + "/Run.TVD", "3 1\n");
    tavrix_test::WriteWholeFile(out_ + "/Other.cdx.tmp42", "another run's index, half written");
    const Files before = Listing(out_);
    const struct Case {
        const char* what;
        std::string record;
    } cases[] = {
        {"empty", ""},
        {"cut in the descriptor's name", "Ru"},
        {"cut after a table's name", "Run.TVD\n" + table},
        {"a table's name that reads as a pattern", "Run.TVD\n*.dbf\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tavrix_test::WriteWholeFile(out_ + "/" + kImportJournalName, c.record);
        EXPECT_TRUE(SettleOutputPath(out_, false));
        const Files after = Listing(out_);
        EXPECT_EQ(Names(after), Names(before));
        EXPECT_TRUE(after == before) << "a file of the folder was changed";
    }
}

// A killed run leaves the temporaries it was writing, ".<name>.<16 hex digits>.tmp": the next
// settling removes those of the program's own files, and nothing of another form, nothing of a
// user's name and nothing but a regular file of one link.
TEST_F(KilledRuns, TheSettlingRemovesTheTemporariesOfTheProgramsOwnFiles) {
    const std::string outside = scratch_ / "outside";
    fs::create_directories(outside);
    tavrix_test::WriteWholeFile(outside + "/thesis.doc", "four years of work\n");
    std::string table;
    std::string index;
    for (const auto& [name, bytes] : former_) {
        if (name.ends_with(".dbf")) table = name;
        if (name.ends_with(".cdx")) index = name;
    }
    ASSERT_FALSE(table.empty() || index.empty());
    const std::string random = ".0123456789abcdef.tmp";
    const struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {".Lake.TVD" + random, true},
        {".Lake.hdr" + random, true},
        {".Lake.log" + random, true},
        {"." + table + random, true},
        {"." + index + random, true},
        {".Lak0trtn.dbf" + random, true},
        {".TVX.0X0" + random, true},
        {".tvx.1x1" + random, true},
        {".1dex.3" + random, true},
        {".ab^cdefg.xxx" + random, true},
        {".Gone.TVD" + random, true},  // a descriptor whose save never ended
        {".notes.txt" + random, false},
        {".Lake.TVD.0123456789abcde.tmp", false},   // 15 digits
        {".Lake.TVD.0123456789abcdeg.tmp", false},  // not hexadecimal
        {"Lake.TVD" + random, false},
        {".Lake.TVD" + random + ".bak", false},
        {".1dex.x3" + random, false},
    };
    for (const Case& c : cases) tavrix_test::WriteWholeFile(out_ + "/" + c.name, "cut short");
    const std::string link = out_ + "/.Lake.log.fedcba9876543210.tmp";
    const std::string hard = out_ + "/.Lake.TVD.1111222233334444.tmp";
    const std::string fifo = out_ + "/.1dex.2.5555666677778888.tmp";
    fs::create_symlink(outside + "/thesis.doc", link);
    fs::create_hard_link(outside + "/thesis.doc", hard);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(SettleOutputPath(out_, false));
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(out_ + "/" + c.name)), !c.removed) << c.name;
    for (const std::string& kept : {link, hard, fifo})
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    EXPECT_EQ(tavrix_test::ReadWholeFile(outside + "/thesis.doc"), "four years of work\n");
    EXPECT_EQ(ObjectFiles("Lake.TVD"), former_);
}

}  // namespace
}  // namespace calctest
