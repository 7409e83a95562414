/*
 * Checks base::Folder, a handle on an opened directory whose operations act on names inside it,
 * together with ReplaceFileContent. The fixture opens the handle on "out" and keeps a user's
 * thesis.doc in "outside" beside it. One test plants unsafe entries from PlantedKinds under names
 * in "out" and checks that opening, creating, replacing and setting read-only all refuse them,
 * with the thesis untouched. Others cover replacing content, temporary names, a subfolder swapped
 * for a link after it was opened, and RemoveFile removing only regular files.
 */
#include "base/Folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/PlantedEntries.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using tavrix_test::ScratchDirectory;

// A scratch folder with the program's folder "out" and a user's folder "outside" beside it whose
// thesis.doc must never change.
class FolderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(scratch_.path() / "out");
        fs::create_directory(scratch_.path() / "outside");
        tavrix_test::WriteWholeFile(Thesis(), kThesis);
        // The ASSERT in SetUp stops every test when the handle cannot be opened.
        ASSERT_TRUE(folder_.Open(Out()));
    }
    std::string Out() const { return (scratch_.path() / "out").string(); }
    std::string In(const std::string& name) const { return Out() + "/" + name; }
    std::string Thesis() const { return (scratch_.path() / "outside" / "thesis.doc").string(); }
    std::string ThesisText() const { return tavrix_test::ReadWholeFile(Thesis()); }

    static constexpr const char* kThesis = "a user's thesis\n";
    ScratchDirectory scratch_;
    base::Folder folder_;
};

TEST_F(FolderFixture, NothingIsWrittenReadOrChangedThroughWhatStandsAtAName) {
    for (const tavrix_test::PlantedKind& c : tavrix_test::PlantedKinds()) {
        SCOPED_TRACE(c.label);
        const std::string name = std::string("f-") + c.label;
        // Each entry is planted at a name in "out", aimed at the thesis or at "made", a path in
        // "outside" that must never come into being.
        c.plant(In(name), Thesis(), (scratch_.path() / "outside" / "made").string());

        base::EntryStatus found;
        // The refusal fills found, and EntryWords turns it into the text the planted kind expects.
        EXPECT_FALSE(folder_.OpenOwnFile(name, O_RDONLY, &found));
        EXPECT_STREQ(base::EntryWords(found), c.words);
        // CreateNew refuses with EEXIST whatever kind of entry holds the name.
        EXPECT_FALSE(folder_.CreateNew(name));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_FALSE(base::ReplaceFileContent(folder_, name, "program bytes", 0666, &found));
        EXPECT_STREQ(base::EntryWords(found), c.words);
        EXPECT_FALSE(folder_.SetReadOnly(name, true));

        EXPECT_EQ(ThesisText(), kThesis);
        EXPECT_FALSE(fs::exists(scratch_.path() / "outside" / "made"));
        // The owner-write bit on the thesis is checked, so a refused SetReadOnly must not have
        // reached it through a link.
        EXPECT_EQ(fs::status(Thesis()).permissions() & fs::perms::owner_write,
                  fs::perms::owner_write);
    }
    // No temporary was left behind by the refused replacements.
    for (const std::string& name : folder_.Names()) EXPECT_EQ(name.rfind("f-", 0), 0u) << name;
}

TEST_F(FolderFixture, ReplacesContentOfItsOwnFileAndMakesNewOnes) {
    ASSERT_TRUE(base::ReplaceFileContent(folder_, "a.txt", "first"));
    // The second call replaces an existing file of the folder's own.
    ASSERT_TRUE(base::ReplaceFileContent(folder_, "a.txt", "second"));
    EXPECT_EQ(tavrix_test::ReadWholeFile(In("a.txt")), "second");
    base::FileHandle read = folder_.OpenOwnFile("a.txt", O_RDONLY);
    ASSERT_TRUE(read);
    char buffer[16] = {};
    // Reading yields 6 bytes, the length of "second", so nothing of "first" is left.
    EXPECT_EQ(::read(read.Get(), buffer, sizeof buffer), 6);
    // "a.txt" is the only name, so the replacements left no temporary behind.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(FolderFixture, TemporaryNamesAreNewEachTime) {
    std::string first;
    std::string second;
    ASSERT_TRUE(folder_.CreateTemporary("x.cdx", first));
    ASSERT_TRUE(folder_.CreateTemporary("x.cdx", second));
    EXPECT_NE(first, second);
    // Temporary names start with a dot, the given name and another dot, so both begin ".x.cdx."
    // and differ only after that.
    EXPECT_EQ(first.rfind(".x.cdx.", 0), 0u);
}

TEST_F(FolderFixture, AFolderSwappedForALinkAfterOpeningChangesNothing) {
    fs::create_directory(scratch_.path() / "out" / "sub");
    base::Folder sub;
    // The subfolder is opened relative to folder_ while it is still a real directory.
    ASSERT_TRUE(sub.OpenIn(folder_, "sub"));
    fs::rename(scratch_.path() / "out" / "sub", scratch_.path() / "out" / "old-sub");
    // After opening, "sub" is renamed and a link to "outside" takes its name.
    fs::create_directory_symlink(scratch_.path() / "outside", scratch_.path() / "out" / "sub");

    // The write lands in old-sub, the directory that was opened, and not through the new link.
    ASSERT_TRUE(base::ReplaceFileContent(sub, "thesis.doc", "program bytes"));
    EXPECT_EQ(ThesisText(), kThesis);
    EXPECT_EQ(
        tavrix_test::ReadWholeFile((scratch_.path() / "out" / "old-sub" / "thesis.doc").string()),
        "program bytes");
    base::Folder linked;
    // Opening by name now refuses "sub", because it is a link.
    EXPECT_FALSE(linked.OpenIn(folder_, "sub"));
}

TEST_F(FolderFixture, RemovesOnlyRegularFiles) {
    ASSERT_EQ(::symlink(Thesis().c_str(), In("link").c_str()), 0);
    fs::create_directory(In("dir"));
    tavrix_test::WriteWholeFile(In("own"), "x");
    EXPECT_TRUE(folder_.RemoveFile("own"));
    EXPECT_FALSE(folder_.RemoveFile("dir"));
    // A missing name fails with errno ENOENT.
    EXPECT_FALSE(folder_.RemoveFile("missing"));
    EXPECT_EQ(errno, ENOENT);
    // The link to the thesis was planted but never removed here, and the thesis text is unchanged.
    EXPECT_EQ(ThesisText(), kThesis);
    EXPECT_TRUE(fs::is_directory(In("dir")));
}

}  // namespace
