#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/app/ConfigFixture.h"

using tavrix_test::BrokenCase;
using tavrix_test::BrokenCases;
using tavrix_test::ConfigFixture;
using tavrix_test::ReadWholeFile;

namespace {

/// Runs a program with the fixture's configuration folder and a platform plugin that does not
/// exist, so that any attempt to open a window ends the process abnormally; gives the exit code
/// (-1 when it did not exit normally).
int RunWithoutDisplay(const ConfigFixture& fixture, const std::string& program,
                      const std::string& args = "") {
    std::string command = "cd '" + fixture.dir.str() + "' && env XDG_CONFIG_HOME='" +
                          (fixture.dir / "config") + "' QT_QPA_PLATFORM=no-such-platform '" +
                          program + "' " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TavrixProgram, EachConfigurationErrorEndsWithReportAndCodeOne) {
    for (const BrokenCase& c : BrokenCases()) {
        SCOPED_TRACE(c.what);
        ConfigFixture fixture;
        c.breakIt(fixture);
        EXPECT_EQ(RunWithoutDisplay(fixture, TAVRIX_PROGRAM), 1);
        std::string report = ReadWholeFile(fixture.ErrorReportPath());
        EXPECT_EQ(report.rfind("TAVRIX+ ver 4.6 User Configuration Error\nError number " +
                                   std::to_string(c.expected) + "\n\n",
                               0),
                  0u)
            << report;
    }
}

TEST(TavrixProgram, WorkingConfigurationWritesNoReport) {
    ConfigFixture fixture;
    EXPECT_NE(RunWithoutDisplay(fixture, TAVRIX_PROGRAM), 1);
    EXPECT_FALSE(std::filesystem::exists(fixture.ErrorReportPath()));
}

TEST(TavrixConfigProgram, IfMissingMakesAConfigurationTheProgramAccepts) {
    ConfigFixture fixture;
    std::filesystem::remove_all(fixture.dir / "config");
    fixture.dir.Write("seed/tvx1.dat", "images");
    fixture.dir.Write("seed/comp.dat", "components");
    std::string args = "--if-missing";
    std::string env = "TAVRIX_APPLICATION_DIR='" + fixture.application +
                      "' TAVRIX_STORAGE_SEED_DIR='" + (fixture.dir / "seed") + "' XDG_DATA_HOME='" +
                      (fixture.dir / "data") + "' ";
    std::string command = "env XDG_CONFIG_HOME='" + (fixture.dir / "config") + "' " + env + "'" +
                          TAVRIX_CONFIG_PROGRAM + "' --if-missing >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(fixture.dir / "data/tavrix/storage/tvx1.dat"));
    EXPECT_NE(RunWithoutDisplay(fixture, TAVRIX_PROGRAM), 1);
    EXPECT_FALSE(std::filesystem::exists(fixture.ErrorReportPath()));
    EXPECT_EQ(RunWithoutDisplay(fixture, TAVRIX_CONFIG_PROGRAM, "--bogus"), 2);
}

/// Output of a command (standard output and error together) and its exit code.
struct Ran {
    int code = -1;
    std::string output;
};

Ran RunCapturing(const ConfigFixture& fixture, const std::string& environment,
                 const std::string& program, const std::string& args) {
    std::string log = fixture.dir / "run.log";
    std::string command = "cd '" + fixture.dir.str() + "' && env XDG_CONFIG_HOME='" +
                          (fixture.dir / "config") + "' QT_QPA_PLATFORM=no-such-platform " +
                          environment + " '" + program + "' " + args + " >'" + log + "' 2>&1";
    int status = std::system(command.c_str());
    return Ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(log)};
}

// What ./run does with a broken configuration: "tavrix-config --if-missing", then the program.
// Each case ends repaired (the program starts) or reported on the terminal.
TEST(TavrixRun, EachBrokenConfigurationIsRepairedOrReported) {
    const std::vector<std::string> reported = {
        "Output Path over 250 bytes", "Storage Path missing", "tvx1.dat is a folder",
        "Output Path missing",        "Input Path missing",
    };
    for (const BrokenCase& c : BrokenCases()) {
        SCOPED_TRACE(c.what);
        ConfigFixture fixture;
        fixture.dir.Write("build/application/help/index.html", "<html></html>");
        fixture.dir.Write("build/application/therm.dbf", "table");
        fixture.dir.Write("build/storage-seed/tvx1.dat", "images");
        fixture.dir.Write("build/storage-seed/comp.dat", "components");
        c.breakIt(fixture);
        std::string environment = "TAVRIX_APPLICATION_DIR='" + (fixture.dir / "build/application") +
                                  "' TAVRIX_STORAGE_SEED_DIR='" +
                                  (fixture.dir / "build/storage-seed") + "' XDG_DATA_HOME='" +
                                  (fixture.dir / "data") + "'";
        RunCapturing(fixture, environment, TAVRIX_CONFIG_PROGRAM, "--if-missing");
        Ran program = RunCapturing(fixture, environment, TAVRIX_PROGRAM, "");
        bool expectReported = std::find(reported.begin(), reported.end(), c.what) != reported.end();
        if (!expectReported) {
            EXPECT_NE(program.code, 1) << program.output;
            EXPECT_FALSE(std::filesystem::exists(fixture.ErrorReportPath()));
            continue;
        }
        EXPECT_EQ(program.code, 1);
        EXPECT_NE(program.output.find("configuration error " + std::to_string(c.expected) + ": "),
                  std::string::npos)
            << program.output;
        EXPECT_NE(program.output.find(fixture.ErrorReportPath()), std::string::npos)
            << program.output;
    }
}

TEST(TavrixConfigProgram, ShowMarksThePathTheStartUpCheckRefuses) {
    struct Case {
        const char* what;
        const char* markedLine;
        const char* mark;
    } cases[] = {
        {"Application Path missing", "Application Path",
         "<-- error 600: the Application Path cannot be entered"},
        {"Input Path missing", "Input Path", "<-- error 500: the Input Path cannot be entered"},
        {"no comp.dat", "Storage Path", "<-- error 302: the Storage Path holds no comp.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigFixture fixture;
        for (const BrokenCase& broken : BrokenCases()) {
            if (std::string(broken.what) == c.what) broken.breakIt(fixture);
        }
        Ran shown = RunCapturing(fixture, "", TAVRIX_CONFIG_PROGRAM, "--show");
        EXPECT_EQ(shown.code, 0);
        std::size_t line = shown.output.find(c.markedLine);
        ASSERT_NE(line, std::string::npos) << shown.output;
        std::string text = shown.output.substr(line, shown.output.find('\n', line) - line);
        EXPECT_NE(text.find(c.mark), std::string::npos) << shown.output;
        EXPECT_EQ(std::count(shown.output.begin(), shown.output.end(), '<'), 1) << shown.output;
    }
    ConfigFixture working;
    Ran shown = RunCapturing(working, "", TAVRIX_CONFIG_PROGRAM, "--show");
    EXPECT_NE(shown.output.find("start-up check     passed"), std::string::npos) << shown.output;
}

}  // namespace
