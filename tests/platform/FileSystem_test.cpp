#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/ScratchDirectory.h"

using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;

namespace {

TEST(FilePattern, MatchesWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"ab^cdefg.xxx", "*.xxx", true},
        {"AB^CDEFG.XXX", "*.xxx", true},
        {"notes.xxxx", "*.xxx", false},
        {"notes.xx", "*.xxx", false},
        {".xxx", "*.xxx", true},
        {"Lake.TVD", "*.tvd", true},
        {"1dex.23", "1dex.*", true},
        {"1dex", "1dex.*", false},
        {"tvx.0x0", "TVX.0X0", true},
        {"tvx.0x0", "tvx.?x?", true},
        {"tvx.0x", "tvx.?x?", false},
        {"a", "*", true},
        {"", "*", true},
        {"abc", "a*b*c", true},
        {"abxc", "a*b*c*d", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(platform::MatchesPattern(c.name, c.pattern), c.matches);
    }
}

TEST(FindFiles, ListsMatchingRegularFilesSorted) {
    ScratchDirectory dir;
    dir.Write("b.TVD", "x");
    dir.Write("a.tvd", "x");
    dir.Write("c.tvf", "x");
    std::filesystem::create_directory(dir.path() / "folder.tvd");
    EXPECT_EQ(platform::FindFiles(dir.str(), "*.tvd"),
              (std::vector<std::string>{"a.tvd", "b.TVD"}));
    EXPECT_TRUE(platform::FindFiles(dir / "missing", "*").empty());
}

// A name read from a file is looked up as spelt: its "*" and "?" match only themselves.
TEST(FindFilesNamed, TakesTheNameLiterallyWithoutRegardToCase) {
    ScratchDirectory dir;
    dir.Write("LAKE1003.DBF", "x");
    dir.Write("lake1003.dbf", "x");
    dir.Write("lake1004.dbf", "x");
    dir.Write("lake100?.dbf", "x");
    std::filesystem::create_directory(dir.path() / "Lake1005.dbf");
    EXPECT_EQ(platform::FindFilesNamed(dir.str(), "Lake1003.dbf"),
              (std::vector<std::string>{"LAKE1003.DBF", "lake1003.dbf"}));
    EXPECT_EQ(platform::FindFilesNamed(dir.str(), "LAKE100?.DBF"),
              (std::vector<std::string>{"lake100?.dbf"}));
    EXPECT_TRUE(platform::FindFilesNamed(dir.str(), "lake*.dbf").empty());
    EXPECT_TRUE(platform::FindFilesNamed(dir.str(), "Lake1005.dbf").empty());
    EXPECT_TRUE(platform::FindFilesNamed(dir.str(), "lake1003.db").empty());
}

TEST(FileAttributes, ReadOnlyIsTheOwnerWriteBit) {
    ScratchDirectory dir;
    std::string file = dir.Write("table.dbf", "data");
    EXPECT_FALSE(platform::IsReadOnly(file));
    ASSERT_TRUE(platform::SetReadOnly(file, true));
    EXPECT_TRUE(platform::IsReadOnly(file));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    EXPECT_TRUE((std::filesystem::status(file).permissions() &
                 std::filesystem::perms::owner_read) != std::filesystem::perms::none);
    ASSERT_TRUE(platform::SetReadOnly(file, false));
    EXPECT_FALSE(platform::IsReadOnly(file));
    EXPECT_FALSE(platform::SetReadOnly(dir / "missing", true));
}

TEST(FileCopy, ReplacesTargetButNotAReadOnlyOne) {
    ScratchDirectory dir;
    std::string source = dir.Write("source.txt", "new");
    std::string target = dir.Write("target.txt", "old and longer");
    ASSERT_TRUE(platform::CopyFileReplacing(source, target));
    EXPECT_EQ(ReadWholeFile(target), "new");
    std::string locked = dir.Write("locked.txt", "keep");
    platform::SetReadOnly(locked, true);
    EXPECT_FALSE(platform::CopyFileReplacing(source, locked));
    EXPECT_EQ(ReadWholeFile(locked), "keep");
    EXPECT_FALSE(platform::CopyFileReplacing(dir / "missing", target));
}

TEST(Directories, ChangeAndTrailingSeparator) {
    ScratchDirectory dir;
    std::string before = platform::CurrentDirectory();
    ASSERT_TRUE(platform::ChangeDirectory(dir.str()));
    EXPECT_EQ(std::filesystem::path(platform::CurrentDirectory()),
              std::filesystem::canonical(dir.path()));
    EXPECT_FALSE(platform::ChangeDirectory(dir / "missing"));
    EXPECT_FALSE(platform::ChangeDirectory(""));
    platform::ChangeDirectory(before);
    EXPECT_EQ(platform::WithTrailingSeparator("/a/b"), "/a/b/");
    EXPECT_EQ(platform::WithTrailingSeparator("/a/b/"), "/a/b/");
    EXPECT_EQ(platform::WithTrailingSeparator(""), "");
}

}  // namespace
