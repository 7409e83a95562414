#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
