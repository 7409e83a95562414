/*
 * Checks CheckUserConfiguration, the configuration error report and SaveUserPaths against
 * ConfigFixture's folders and user file. CheckUserConfiguration returns 0 or the number of the
 * broken setting. On success it fills UserDirectories or RunConfiguration with paths that each end
 * in one separator, and it leaves the current directory as it found it. The error report goes to
 * ConfigErrorFilePath, replacing an older report. SaveUserPaths stores paths that the next check
 * reads back, and refuses paths that the check would reject.
 */
#include "app/UserConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/RunConfiguration.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "tests/app/ConfigFixture.h"

using tavrix_test::BrokenCase;
using tavrix_test::BrokenCases;
using tavrix_test::ConfigFixture;
using tavrix_test::ReadWholeFile;

namespace {

TEST(CheckUserConfiguration, GivesTheNumberOfEachBrokenSetting) {
    // Each case gets a fresh fixture and breaks one setting, which must yield its own error
    // number.
    for (const BrokenCase& c : BrokenCases()) {
        SCOPED_TRACE(c.what);
        ConfigFixture fixture;
        c.breakIt(fixture);
        std::string before = platform::CurrentDirectory();
        UserDirectories dirs;
        EXPECT_EQ(CheckUserConfiguration(dirs), c.expected);
        // The current directory is unchanged even when the check fails.
        EXPECT_EQ(platform::CurrentDirectory(), before);
    }
}

TEST(CheckUserConfiguration, WorkingSetupEndsEachPathWithOneSeparator) {
    ConfigFixture fixture;
    // The output path is given with a trailing slash and the other two without; all three come
    // back with exactly one.
    fixture.WriteUser("Output Path=" + fixture.output + "/\nInput Path=" + fixture.input +
                      "\nStorage Path=" + fixture.storage + "\n");
    std::string before = platform::CurrentDirectory();
    UserDirectories dirs;
    ASSERT_EQ(CheckUserConfiguration(dirs), 0);
    EXPECT_EQ(dirs.applicationPath, fixture.application + "/");
    EXPECT_EQ(dirs.outputPath, fixture.output + "/");
    EXPECT_EQ(dirs.inputPath, fixture.input + "/");
    EXPECT_EQ(dirs.storagePath, fixture.storage + "/");
    // The start directory is the current directory with a slash appended.
    EXPECT_EQ(dirs.startDirectory, before + "/");
    EXPECT_EQ(platform::CurrentDirectory(), before);
}

TEST(CheckUserConfiguration, AcceptsA249CharacterPath) {
    ConfigFixture fixture;
    std::string deep = fixture.dir.str();
    // Each step adds a slash and up to 40 'd's, sized so the last step lands on 249: from length
    // 230 it adds "/" plus min(40, 18) = 18 characters.
    while (deep.size() < 249)
        deep += "/" + std::string(std::min<std::size_t>(40, 249 - deep.size() - 1), 'd');
    ASSERT_EQ(deep.size(), 249u);
    std::filesystem::create_directories(deep);
    fixture.WriteUser("Output Path=" + deep + "\nInput Path=" + fixture.input +
                      "\nStorage Path=" + fixture.storage + "\n");
    UserDirectories dirs;
    EXPECT_EQ(CheckUserConfiguration(dirs), 0);
    EXPECT_EQ(dirs.outputPath, deep + "/");
}

TEST(CheckUserConfiguration, DriveRootStartGetsTwoSeparators) {
    ConfigFixture fixture;
    std::string before = platform::CurrentDirectory();
    // From the root, the appended separator gives "//", as the next check shows.
    ASSERT_TRUE(platform::ChangeDirectory("/"));
    UserDirectories dirs;
    EXPECT_EQ(CheckUserConfiguration(dirs), 0);
    EXPECT_EQ(dirs.startDirectory, "//");
    EXPECT_EQ(platform::CurrentDirectory(), "/");
    // The directory is restored without an assertion, since the test's checks are already done.
    platform::ChangeDirectory(before);
}

TEST(CheckUserConfiguration, FillsTheRunConfiguration) {
    ConfigFixture fixture;
    RunConfiguration configuration;
    // The RunConfiguration overload fills character fields with the same paths as the
    // UserDirectories one.
    ASSERT_EQ(CheckUserConfiguration(configuration), 0);
    EXPECT_EQ(std::string(configuration.storagePath), fixture.storage + "/");
    EXPECT_EQ(std::string(configuration.applicationPath), fixture.application + "/");
    EXPECT_EQ(std::string(configuration.outputPath), fixture.output + "/");
    EXPECT_EQ(std::string(configuration.inputPath), fixture.input + "/");
}

TEST(ConfigErrorFile, WritesTheReportReplacingAnOlderOne) {
    ConfigFixture fixture;
    // A 2000-byte older report must be replaced whole, with no 'x' left after the new text.
    fixture.dir.Write("config/tavrix/tavrix.err.txt", std::string(2000, 'x'));
    WriteConfigErrorFile(302);
    EXPECT_EQ(ConfigErrorFilePath(), fixture.ErrorReportPath());
    EXPECT_EQ(ReadWholeFile(fixture.ErrorReportPath()),
              "TAVRIX+ ver 4.6 User Configuration Error\n"
              "Error number 302\n\n"
              "For single user installations, re-install TAVRIX+.\n"
              "For multi-user applications, see the help system\n"
              "for an explanation of the error codes and configuration\n"
              "requirements.\n");
}

// Without a configuration folder the report goes nowhere: not into the current directory, nor
// into a folder made from the empty variables at the root.
TEST(ConfigErrorFile, WritesNothingWithoutAConfigurationFolder) {
    namespace fs = std::filesystem;
    tavrix_test::ScratchDirectory dir;
    const std::string before = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeDirectory(dir.str()));
    // Both variables are set empty, so no configuration folder can be derived.
    tavrix_test::ScopedEnv noXdg("XDG_CONFIG_HOME", "");
    tavrix_test::ScopedEnv noHome("HOME", "");
    EXPECT_EQ(ConfigErrorFilePath(), "");
    const fs::path rootPlaces[] = {"/tavrix", "/.config/tavrix", "/tavrix.err.txt"};
    bool existed[std::size(rootPlaces)];
    // Whether each root place already existed is recorded, so the test compares with that and does
    // not assume the place is absent.
    for (std::size_t k = 0; k < std::size(rootPlaces); ++k) existed[k] = fs::exists(rootPlaces[k]);
    WriteConfigErrorFile(100);
    // The scratch folder, which is the current directory, must stay empty.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    for (std::size_t k = 0; k < std::size(rootPlaces); ++k)
        EXPECT_EQ(fs::exists(rootPlaces[k]), existed[k]) << rootPlaces[k];
    platform::ChangeDirectory(before);
}

TEST(SaveUserPaths, StoresWhereStartUpReadsThem) {
    ConfigFixture fixture;
    std::string newOutput = fixture.dir / "elsewhere/out";
    std::string newInput = fixture.dir / "elsewhere/in";
    std::filesystem::create_directories(newOutput);
    std::filesystem::create_directories(newInput);
    // Both paths are passed with a trailing slash, and the check then reads them back unchanged.
    ASSERT_TRUE(SaveUserPaths(newOutput + "/", newInput + "/"));
    UserDirectories dirs;
    ASSERT_EQ(CheckUserConfiguration(dirs), 0);
    EXPECT_EQ(dirs.outputPath, newOutput + "/");
    EXPECT_EQ(dirs.inputPath, newInput + "/");
    // The storage path was not passed to SaveUserPaths and stays as the fixture set it.
    EXPECT_EQ(dirs.storagePath, fixture.storage + "/");
}

TEST(SaveUserPaths, RefusesAPathStartUpWouldReject) {
    ConfigFixture fixture;
    // This is 250 characters, one more than the 249 that AcceptsA249CharacterPath shows is
    // accepted.
    std::string tooLong = "/" + std::string(249, 'p');
    EXPECT_FALSE(SaveUserPaths(tooLong, fixture.input));
    UserDirectories dirs;
    // The check still passes with the old output path, so the refused save wrote nothing.
    EXPECT_EQ(CheckUserConfiguration(dirs), 0);
    EXPECT_EQ(dirs.outputPath, fixture.output + "/");
}

}  // namespace
