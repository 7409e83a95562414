// The directory browser's paths and places, and the object list of a folder, without a window.
#include "output/FolderPath.h"

#include <gtest/gtest.h>

#include "output/DataObjectList.h"
#include "platform/FileSystem.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

// PathComponents puts the root "/" first as a component of its own and then each folder name in
// order, so "/" alone yields just the root.
TEST(PathComponents, StartWithTheRootThenEachFolder) {
    EXPECT_EQ(PathComponents("/"), std::vector<std::string>{"/"});
    EXPECT_EQ(PathComponents("/home/u/Lake"), (std::vector<std::string>{"/", "home", "u", "Lake"}));
}

// ChosenFolderPath takes the names list, the index of the current folder and the chosen index.
// Here index 2 ("Lake") is current. Picking 0 to 2 gives that ancestor's path, picking 3 or 4
// gives "/Data/Lake" joined with the sub-folder, and picking 5, past the end, gives an empty
// string.
TEST(ChosenFolderPath, AncestorsGiveTheirPathSubfoldersTheCurrentPathAndThemselves) {
    // In /Data/Lake with sub-folders Run1 and Run2.
    const std::vector<std::string> names = {"/", "Data", "Lake", "Run1", "Run2"};
    const struct {
        int chosen;
        const char* path;
    } cases[] = {
        {0, "/"}, {1, "/Data"}, {2, "/Data/Lake"}, {3, "/Data/Lake/Run1"}, {4, "/Data/Lake/Run2"},
        {5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(ChosenFolderPath(names, 2, c.chosen), c.path);
    }
    // With the root as the current folder, the sub-folder is joined without a doubled slash,
    // giving "/Run1" rather than "//Run1".
    EXPECT_EQ(ChosenFolderPath({"/", "Run1"}, 0, 1), "/Run1");
}

// Paths that already fit the width come back unchanged, as "/home/u" does. Otherwise leading
// folders are replaced by "/..". In the first case, "/../Lakes/Summer" is 16 characters, and
// adding "/Chemistry" would make 26, which is over 20. When even the last folder alone is too
// long, that folder is still kept whole, past the width.
TEST(ShortenedPath, KeepsTheLongestTailThatFits) {
    const struct {
        const char* path;
        int width;
        const char* shown;
    } cases[] = {
        {"/home/u/Projects/Chemistry/Lakes/Summer", 20, "/../Lakes/Summer"},
        {"/home/u", 20, "/home/u"},
        {"/exactly/twenty/chr", 20, "/exactly/twenty/chr"},
        {"/a/AVeryLongFolderNameIndeed", 20, "/../AVeryLongFolderNameIndeed"},
        {"/a/b/c/d/e/f/g/h/i/j/k", 10, "/../j/k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ShortenedPath(c.path, c.width), c.shown);
    }
}

// Only an existing directory is kept, and nfs4 and cifs mounts count as remote. The root, pseudo
// file systems, /dev/shm, /run, a plain file and a missing path are all refused. The kind column
// is read only for kept rows.
TEST(PlaceOfMount, KeepsUserFileSystemsAndLeavesSystemOnesOut) {
    tavrix_test::ScratchDirectory dir;
    const struct {
        std::string root;
        const char* type;
        bool kept;
        PlaceKind kind;
    } cases[] = {
        {"/", "ext4", false, PlaceKind::kFixed},  // listed first by the row itself
        {"/proc", "proc", false, PlaceKind::kFixed},
        {"/sys/fs/cgroup", "cgroup2", false, PlaceKind::kFixed},
        {"/dev/shm", "tmpfs", false, PlaceKind::kFixed},
        {"/run", "tmpfs", false, PlaceKind::kFixed},
        {"/etc/hosts", "ext4", false, PlaceKind::kFixed},
        {"/no/such/folder", "ext4", false, PlaceKind::kFixed},
        {dir.str(), "ext4", true, PlaceKind::kFixed},
        {dir.str(), "nfs4", true, PlaceKind::kRemote},
        {dir.str(), "cifs", true, PlaceKind::kRemote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root + " " + c.type);
        BrowserPlace place;
        // ASSERT ends the test at the first wrong answer, so place is never checked after a failed
        // call.
        ASSERT_EQ(PlaceOfMount(c.root, c.type, place), c.kept);
        if (c.kept) {
            EXPECT_EQ(place.path, c.root);
            EXPECT_EQ(place.kind, c.kind);
        }
    }
    EXPECT_STREQ(PlaceImage(PlaceKind::kRemovable), "FLOPPY_DISK");
    EXPECT_STREQ(PlaceImage(PlaceKind::kRemote), "REMOTE_DISK");
    EXPECT_STREQ(PlaceImage(PlaceKind::kFixed), "FIXED_DISK");
}

// The list starts with "/", holds at most kMaxPlaces entries, has no repeated path, and names only
// directories that exist.
TEST(BrowserPlaces, StartWithTheRootAndTheHomeFolderEachOnce) {
    const std::vector<BrowserPlace> places = BrowserPlaces();
    ASSERT_GE(places.size(), 1u);
    EXPECT_EQ(places[0].path, "/");
    EXPECT_LE(static_cast<int>(places.size()), kMaxPlaces);
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_NE(places[i].path, places[j].path);
        EXPECT_TRUE(platform::DirectoryExists(places[i].path)) << places[i].path;
    }
}

TEST(CountAndListTvdObjects, SortsIgnoringCaseAndCleansOnlyWhenAsked) {
    tavrix_test::ScratchDirectory dir;
    // Forty spaces of padding make a descriptor more than the engine's start line, so it counts as
    // a finished object.
    const std::string big(40, ' ');
    tavrix_test::WriteWholeFile(dir / "zeta.TVD", "3 1\n" + big);
    tavrix_test::WriteWholeFile(dir / "Alpha.tvd", "3 1\n" + big);
    tavrix_test::WriteWholeFile(dir / "beta.Tvd", "3 1\n" + big);
    tavrix_test::WriteWholeFile(dir / "lake.hdr", "3 1\n" + big);
    tavrix_test::WriteWholeFile(dir / "Stale.TVD", "3 1\n");
    tavrix_test::WriteWholeFile(dir / "notes.tvd", "my notes\n");
    tavrix_test::WriteWholeFile(dir / "empty.TVD", "");
    const std::vector<std::string> expected = {"Alpha.tvd", "beta.Tvd", "zeta.TVD"};

    // Counting without cleaning leaves Stale.TVD in place. The extension matches in any case,
    // lake.hdr is ignored, and only Alpha, beta and zeta count.
    EXPECT_EQ(CountTvdObjects(dir.str(), false), 3);
    EXPECT_TRUE(platform::FileExists(dir / "Stale.TVD"));
    EXPECT_EQ(ListTvdObjects(dir.str()), expected);
    EXPECT_EQ(CountTvdObjects(dir.str(), true), 3);
    // Only the engine's start alone is a leftover; a user's small file or an empty one stays.
    EXPECT_FALSE(platform::FileExists(dir / "Stale.TVD"));
    EXPECT_TRUE(platform::FileExists(dir / "notes.tvd"));
    EXPECT_TRUE(platform::FileExists(dir / "empty.TVD"));
    EXPECT_EQ(ListTvdObjects(dir.str()), expected);
    // A missing folder gives zero and an empty list instead of failing.
    EXPECT_EQ(CountTvdObjects(dir / "missing", true), 0);
    EXPECT_TRUE(ListTvdObjects(dir / "missing").empty());
}

// An exact match wins. For "LaKe.TvD" the three case-insensitive matches are at indices 1 to 3,
// and index 3, the last, is expected. No match, an empty name or an empty list gives 0.
TEST(PreselectedObject, PrefersTheExactNameThenOneDifferingInCase) {
    const std::vector<std::string> names = {"ALPHA.TVD", "Lake.TVD", "LAKE.TVD", "lake.tvd"};
    const struct {
        const char* outputName;
        int index;
    } cases[] = {{"LAKE.TVD", 2},  {"Lake.TVD", 1}, {"LaKe.TvD", 3},
                 {"alpha.tvd", 0}, {"POND.TVD", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputName);
        EXPECT_EQ(PreselectedObject(names, c.outputName), c.index);
    }
    EXPECT_EQ(PreselectedObject({}, "LAKE.TVD"), 0);
}

}  // namespace
