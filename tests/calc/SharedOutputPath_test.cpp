// Two programs running into one Output Path at once: each child process makes whole runs (engine
// and import) into the shared folder, round after round, and afterwards every object there must be
// complete and byte for byte what a run alone makes.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/ExchangeFiles.h"
#include "calc/CalcShell.h"
#include "calc/RunProblem.h"
#include "model/OutputPathLock.h"
#include "model/OutputPathRecovery.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "output/DataObjectList.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/AnotherUser.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"
#include "widgets/ShowMessage.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadTableBytes;
using tavrix_test::ReadWholeFile;

constexpr int kRounds = 30;
// Between two runs of a program, so that the other gets its turn.
constexpr std::chrono::milliseconds kPause{3};
constexpr const char* kRunInProgress = "A run is in progress";

// The two programs' problems differ, so that a table of one cannot pass for one of the other.
enum class Problem { kCarbonate, kWithSodium };

struct Program {
    Problem problem;
    std::string outputName;
    std::string pointsName;
};

void SetUpProgram(const std::string& scratch, const std::string& output, const Program& p) {
    SetUpCarbonateRun(scratch, output, p.pointsName.c_str());
    if (p.problem == Problem::kWithSodium) AddSodiumToCarbonateProblem();
    std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "%s",
                  p.outputName.c_str());
}

// A run's answer to the Duplicate Data Object question is OK; its messages are collected.
void InstallAnsweringShell(std::vector<std::string>& messages) {
    CalcShell shell;
    SetMessageSink(
        [&messages](const std::string& text, const std::string&) { messages.push_back(text); });
    shell.ask = [](const std::string&, const std::string&) { return kCalcAnswerOk; };
    InstallCalcShell(shell);
}

// A program set up for p whose run answers the question OK and collects its messages, with its
// shell then changed by change (a hook that holds the run at a step the test waits for).
void SetUpAnsweringProgram(const std::string& scratch, const std::string& output, const Program& p,
                           std::vector<std::string>& messages,
                           const std::function<void(CalcShell&)>& change) {
    SetUpProgram(scratch, output, p);
    InstallAnsweringShell(messages);
    CalcShell shell = GetCalcShell();
    change(shell);
    InstallCalcShell(shell);
}

// What every object of a folder holds, with its table names replaced by their place in the
// descriptor (the letters depend on what else the folder holds) and each table's bytes with the
// date of its last update blanked.
struct ObjectImage {
    std::string descriptor;
    std::vector<std::string> tables;
    bool operator==(const ObjectImage&) const = default;
};

bool ReadObject(const std::string& folder, const std::string& descriptorName, ObjectImage& image,
                std::string& why) {
    TvdDescriptor d;
    if (ReadTvdDescriptor(d, folder + "/" + descriptorName, &why) != TvdStatus::kRead) return false;
    std::vector<std::string> names = d.tableNames;
    if (d.multiRunName != kNoMultiRunTable) names.push_back(d.multiRunName);
    for (const std::string& table : names) {
        const std::string path = folder + "/" + table;
        const std::string index = path.substr(0, path.size() - 4) + ".cdx";
        if (!fs::exists(path) || (table != d.multiRunName && !fs::exists(index))) {
            why = descriptorName + " names " + table + ", which is not there";
            return false;
        }
        image.tables.push_back(ReadTableBytes(path));
        if (fs::exists(index)) image.tables.push_back(ReadWholeFile(index));
    }
    for (std::string& name : d.tableNames) name = "table";
    d.multiRunName = "table";
    image.descriptor = FormatTvdDescriptor(d);
    return true;
}

class SharedOutputPath : public ::testing::Test {
  protected:
    // The object a program makes in a folder of its own.
    ObjectImage Alone(const Program& p) {
        const std::string folder = scratch_ / ("alone-" + p.outputName);
        SetUpProgram(scratch_.str(), folder, p);
        std::vector<std::string> messages;
        InstallAnsweringShell(messages);
        EXPECT_EQ(ShowRunOutcome(RunProblem()), 0) << (messages.empty() ? "" : messages[0]);
        InstallCalcShell({});
        SetMessageSink({});
        ObjectImage image;
        std::string why;
        EXPECT_TRUE(ReadObject(folder, p.outputName + ".TVD", image, why)) << why;
        gSpeciesTable.Clear();
        return image;
    }

    // Both programs, each making kRounds runs into out_ at the same time (a run told that the
    // other holds the folder tries again); the children answer with their failed rounds.
    void RunTogether(const std::vector<Program>& programs) {
        std::vector<std::function<int(std::string&)>> bodies;
        for (const Program& p : programs) {
            bodies.push_back([this, p](std::string& text) {
                SetUpProgram(scratch_.str(), out_, p);
                std::vector<std::string> messages;
                InstallAnsweringShell(messages);
                int failed = 0;
                for (int round = 0; round < kRounds;) {
                    std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName,
                                  "%s", p.outputName.c_str());
                    const RunOutcome outcome = RunProblem();
                    // A user told that the other program's run is in progress runs again.
                    if (outcome.message.rfind(kRunInProgress, 0) == 0) continue;
                    if (!outcome.ok()) {
                        ++failed;
                        text += "round " + std::to_string(round) + ": " + outcome.message + "\n";
                    }
                    ++round;
                    std::this_thread::sleep_for(kPause);
                }
                return failed;
            });
        }
        for (const tavrix_test::ChildAnswer& answer : tavrix_test::RunTogether(bodies))
            EXPECT_EQ(answer.exitCode, 0) << answer.text;
    }

    // The folder holds exactly the named objects' files (and the runs' exchange files).
    void ExpectOnlyObjectFiles(const std::vector<std::string>& descriptors) {
        std::map<std::string, int> owners;
        for (const std::string& name : descriptors) {
            TvdDescriptor d;
            if (ReadTvdDescriptor(d, out_ + "/" + name) != TvdStatus::kRead) continue;
            for (const std::string& file : TvdObjectFiles(d, out_, name)) ++owners[file];
        }
        for (const auto& entry : fs::directory_iterator(out_)) {
            const std::string name = entry.path().filename().string();
            if (name == "TVX.0X0" || name == "tvx.1x1" || name.ends_with(".xxx") ||
                name.rfind("1dex.", 0) == 0 || name.front() == '.')
                continue;
            EXPECT_EQ(owners[name], 1) << name << " belongs to no object or to two";
        }
        for (const auto& entry : fs::directory_iterator(out_))
            EXPECT_NE(entry.path().filename().string().rfind(".replaced", 0), 0u)
                << "a former object is still set aside";
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
};

TEST_F(SharedOutputPath, RunsOfOneNameLeaveOneWholeObject) {
    const Program a{Problem::kCarbonate, "shared", "a0000001.xxx"};
    const Program b{Problem::kWithSodium, "shared", "b0000001.xxx"};
    const ObjectImage aloneA = Alone(a);
    const ObjectImage aloneB = Alone(b);
    ASSERT_FALSE(aloneA == aloneB);
    RunTogether({a, b});
    ObjectImage image;
    std::string why;
    ASSERT_TRUE(ReadObject(out_, "shared.TVD", image, why)) << why;
    EXPECT_TRUE(image == aloneA || image == aloneB) << "the object mixes the two programs' runs";
    ExpectOnlyObjectFiles({"shared.TVD"});
}

TEST_F(SharedOutputPath, ObjectsOfOnePrefixNeverShareATable) {
    const Program a{Problem::kCarbonate, "titr", "a0000001.xxx"};
    const Program b{Problem::kWithSodium, "tita", "b0000001.xxx"};
    const ObjectImage aloneA = Alone(a);
    const ObjectImage aloneB = Alone(b);
    RunTogether({a, b});
    for (const auto& [program, alone] : {std::pair{a, aloneA}, std::pair{b, aloneB}}) {
        SCOPED_TRACE(program.outputName);
        ObjectImage image;
        std::string why;
        ASSERT_TRUE(ReadObject(out_, program.outputName + ".TVD", image, why)) << why;
        EXPECT_TRUE(image == alone) << "a table of the object was written by the other program";
    }
    ExpectOnlyObjectFiles({"titr.TVD", "tita.TVD"});
}

TEST_F(SharedOutputPath, TheOutputManagerLeavesTheDescriptorOfARunInProgressAlone) {
    const Program p{Problem::kCarbonate, "Lake", "a0000001.xxx"};
    int importing[2];
    int goOn[2];
    ASSERT_EQ(::pipe(importing), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The run stops in its import, its descriptor holding the engine's start, until told.
        std::vector<std::string> messages;
        bool told = false;
        SetUpAnsweringProgram(scratch_.str(), out_, p, messages, [&](CalcShell& shell) {
            shell.setProgress = [&](int) {
                if (told) return;
                told = true;
                char go = 0;
                (void)!::write(importing[1], "i", 1);
                (void)!::read(goOn[0], &go, 1);
            };
        });
        ::_exit(ShowRunOutcome(RunProblem()) == 0 ? 0 : 1);
    }
    char said = 0;
    ASSERT_EQ(::read(importing[0], &said, 1), 1);
    EXPECT_EQ(tavrix_test::ReadWholeFile(out_ + "/Lake.TVD"), "3 1\n");
    EXPECT_EQ(CountTvdObjects(out_, true), 0);
    EXPECT_TRUE(fs::exists(out_ + "/Lake.TVD"))
        << "the Output Manager deleted the run's descriptor";
    ASSERT_EQ(::write(goOn[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import failed";
    EXPECT_EQ(CountTvdObjects(out_, true), 1);
    for (int fd : {importing[0], importing[1], goOn[0], goOn[1]}) ::close(fd);
}

// True once the process waits, asleep, for a lock (the kernel's list of locks shows it as a
// waiter); false when it does not within ten seconds.
bool WaitsForALock(pid_t pid) {
    const std::string waiter = " -> FLOCK ";
    for (int tries = 0; tries < 1000; ++tries) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            const std::size_t at = line.find(waiter);
            if (at != std::string::npos &&
                line.find(" " + std::to_string(pid) + " ", at) != std::string::npos)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// One program stays at the Duplicate Data Object question while another runs and imports into
// the same Output Path; then the first is answered and replaces its object.
TEST_F(SharedOutputPath, AProgramAtTheQuestionLeavesTheOutputPathToAnother) {
    const Program asking{Problem::kCarbonate, "Lake", "a0000001.xxx"};
    const Program other{Problem::kWithSodium, "River", "b0000001.xxx"};
    SetUpProgram(scratch_.str(), out_, asking);
    std::vector<std::string> messages;
    InstallAnsweringShell(messages);
    ASSERT_EQ(ShowRunOutcome(RunProblem()), 0) << (messages.empty() ? "" : messages[0]);
    int asked[2];
    int answer[2];
    ASSERT_EQ(::pipe(asked), 0);
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::snprintf(gRunConfiguration.outputName, sizeof gRunConfiguration.outputName, "Lake");
        CalcShell shell = GetCalcShell();
        shell.ask = [&](const std::string&, const std::string&) {
            char go = 0;
            (void)!::write(asked[1], "q", 1);
            (void)!::read(answer[0], &go, 1);
            return kCalcAnswerOk;
        };
        InstallCalcShell(shell);
        ::_exit(RunProblem().ok() ? 0 : 1);
    }
    char said = 0;
    ASSERT_EQ(::read(asked[0], &said, 1), 1);
    SetUpProgram(scratch_.str(), out_, other);
    const RunOutcome outcome = RunProblem();
    EXPECT_TRUE(outcome.ok()) << "a run beside a program at its question: " << outcome.message;
    ASSERT_EQ(::write(answer[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the answered run failed";
    for (int fd : {asked[0], asked[1], answer[0], answer[1]}) ::close(fd);
    InstallCalcShell({});
    SetMessageSink({});
    ExpectOnlyObjectFiles({"Lake.TVD", "River.TVD"});
    EXPECT_EQ(CountTvdObjects(out_, false), 2);
}

// A run that found no object of its name, and so asked nothing, is asked once the object has
// appeared while it waited for the Output Path; one whose object went meanwhile is not asked
// again, and makes the object anew.
TEST_F(SharedOutputPath, AnObjectThatAppearsWhileARunWaitsIsAskedAbout) {
    const Program p{Problem::kCarbonate, "Lake", "a0000001.xxx"};
    const ObjectImage alone = Alone(p);
    const std::string made = scratch_ / ("alone-" + p.outputName);
    fs::create_directories(out_);
    for (const bool appears : {true, false}) {
        SCOPED_TRACE(appears ? "the object appears" : "the object goes");
        if (!appears) {
            for (const auto& entry : fs::directory_iterator(made))
                fs::copy_file(entry.path(), out_ + "/" + entry.path().filename().string(),
                              fs::copy_options::overwrite_existing);
        }
        // Another program holds the Output Path (a process of its own: a child would share
        // the lock of a parent's open lock file).
        int holding[2];
        int release[2];
        ASSERT_EQ(::pipe(holding), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t holder = ::fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            OutputPathLock held;
            const bool taken = held.Take(out_, 0) == OutputPathLock::Result::kHeld;
            (void)!::write(holding[1], taken ? "h" : "f", 1);
            char go = 0;
            (void)!::read(release[0], &go, 1);
            ::_exit(0);
        }
        char took = 0;
        ASSERT_EQ(::read(holding[0], &took, 1), 1);
        ASSERT_EQ(took, 'h');
        int asked[2];
        ASSERT_EQ(::pipe(asked), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::vector<std::string> messages;
            SetUpAnsweringProgram(scratch_.str(), out_, p, messages, [&](CalcShell& shell) {
                shell.ask = [&](const std::string&, const std::string&) {
                    (void)!::write(asked[1], "q", 1);
                    return kCalcAnswerOk;
                };
            });
            const RunOutcome outcome = RunProblem();
            if (!outcome.ok()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
            ::_exit(outcome.ok() ? 0 : 1);
        }
        ::close(asked[1]);
        ASSERT_TRUE(WaitsForALock(child)) << "the run does not wait for the Output Path";
        for (const auto& entry : fs::directory_iterator(made)) {
            const std::string there = out_ + "/" + entry.path().filename().string();
            if (appears) {
                fs::copy_file(entry.path(), there, fs::copy_options::overwrite_existing);
            } else {
                fs::permissions(there, fs::perms::owner_write, fs::perm_options::add);
                fs::remove(there);
            }
        }
        ASSERT_EQ(::write(release[1], "r", 1), 1);
        ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
        for (int fd : {holding[0], holding[1], release[0], release[1]}) ::close(fd);
        std::string questions;
        char said = 0;
        while (::read(asked[0], &said, 1) == 1) questions += said;
        ::close(asked[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed";
        // Asked once: after the wait about the object that appeared; before it about the one
        // that went, and not again.
        EXPECT_EQ(questions, "q") << "questions asked";
        ObjectImage image;
        std::string why;
        ASSERT_TRUE(ReadObject(out_, "Lake.TVD", image, why)) << why;
        EXPECT_TRUE(image == alone);
        ExpectOnlyObjectFiles({"Lake.TVD"});
    }
}

// A second program that ends while the first one's engine runs leaves the first one's engine
// input alone (its exit clean-up takes the Output Path's lock or removes nothing), and that run
// goes on to import its object.
TEST_F(SharedOutputPath, AProgramEndingWhileAnotherRunsLeavesThatRunsExchangeFiles) {
    const Program p{Problem::kCarbonate, "Lake", "a0000001.xxx"};
    int calling[2];
    int goOn[2];
    ASSERT_EQ(::pipe(calling), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The run stops just before the engine is called, its engine input written.
        std::vector<std::string> messages;
        SetUpAnsweringProgram(scratch_.str(), out_, p, messages, [&](CalcShell& shell) {
            shell.showNotice = [&](const std::string&) {
                char go = 0;
                (void)!::write(calling[1], "c", 1);
                (void)!::read(goOn[0], &go, 1);
            };
        });
        const RunOutcome outcome = RunProblem();
        if (!outcome.ok()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
        ::_exit(outcome.ok() ? 0 : 1);
    }
    char said = 0;
    ASSERT_EQ(::read(calling[0], &said, 1), 1);
    const std::string input = out_ + "/" + engine::kEngineInputName;
    ASSERT_TRUE(fs::exists(input));
    const std::string before = ReadWholeFile(input);
    EXPECT_EQ(DeleteExchangeFiles(out_), 0);
    EXPECT_EQ(ReadWholeFile(input), before) << "the other program removed the run's engine input";
    ASSERT_EQ(::write(goOn[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed";
    ExpectOnlyObjectFiles({"Lake.TVD"});
    // With the run over, the clean-up removes what runs leave.
    DeleteExchangeFiles(out_);
    EXPECT_FALSE(fs::exists(input));
    for (int fd : {calling[0], calling[1], goOn[0], goOn[1]}) ::close(fd);
}

// In a shared Output Path (mode 1777) the lock file is the first user's: a second user takes the
// Output Path through it all the same, and the settling at start works for that user too; a lock
// file that user may not even read is named with its owner, also at start.
TEST_F(SharedOutputPath, ALockFileOfAnotherUserNeitherStopsNorSilencesTheSecond) {
    ASSERT_TRUE(tavrix_test::MakeSharedFolder(scratch_.path(), out_));
    const std::string lockFile = out_ + "/" + kOutputPathLockName;
    const mode_t before = ::umask(022);
    {
        OutputPathLock first;
        ASSERT_EQ(first.Take(out_, 0), OutputPathLock::Result::kHeld) << first.Message();
    }
    ::umask(before);
    const std::string owner = ::getpwuid(::getuid())->pw_name;
    const struct Case {
        const char* what;
        mode_t mode;
        bool held;
    } cases[] = {
        {"the first user's lock file (0644)", 0644, true},
        {"a read-only lock file (0444)", 0444, true},
        {"a lock file only its owner may read (0600)", 0600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(lockFile.c_str(), c.mode), 0);
        const tavrix_test::ChildAnswer answer = tavrix_test::RunInChild([&](std::string& text) {
            if (!tavrix_test::BecomeAnotherUser() || ::access(out_.c_str(), W_OK | X_OK) != 0) {
                text = "no other user can be become here, or it cannot reach the folder";
                return tavrix_test::kChildCannotRun;
            }
            OutputPathLock second;
            const bool held = second.Take(out_, 0) == OutputPathLock::Result::kHeld;
            text = second.Message() + "\n";
            second.Release();
            std::vector<std::string> notes;
            const bool settled = SettleOutputPath(out_, false, &notes);
            for (const std::string& note : notes) text += note + "\n";
            return (held ? 1 : 0) + (settled ? 2 : 0);
        });
        if (answer.exitCode == tavrix_test::kChildCannotRun) GTEST_SKIP() << answer.text;
        EXPECT_EQ(answer.exitCode, c.held ? 3 : 0) << answer.text;
        if (!c.held) {
            // Said by the run and by the settling at start alike.
            const std::string named = "The lock file " + lockFile;
            const std::size_t first = answer.text.find(named);
            ASSERT_NE(first, std::string::npos) << answer.text;
            EXPECT_NE(answer.text.find(named, first + 1), std::string::npos) << answer.text;
            EXPECT_NE(answer.text.find("belongs to " + owner), std::string::npos) << answer.text;
        }
    }
}

}  // namespace
}  // namespace calctest
