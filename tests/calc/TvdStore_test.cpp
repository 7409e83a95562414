// The data-object store: descriptors read back, objects deleted and copied whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/ResultImport.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "platform/FileSystem.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

// The cases pin the rule by example: a base of three or more characters keeps its first three
// ("Lake Erie" gives "Lak"), a shorter base is padded with '0' ("x" gives "x00", the empty base
// "000"), and a blank, a tab or a wildcard each take one place as '_' ("a b" gives "a_b", "*?"
// gives "__0").
TEST(TablePrefix, BlanksSeparatorsAndLettersOutsideAsciiBecomeUnderscoresInThreeCharacters) {
    const struct {
        const char* base;
        const char* prefix;
    } cases[] = {{"Lake Erie", "Lak"},
                 {"pH", "pH0"},
                 {"a b", "a_b"},
                 {"x", "x00"},
                 {"", "000"},
                 {"a\tb", "a_b"},
                 {"*?", "__0"},
                 {"\xC3\xA9\xC3\xA9t\xC3\xA9", "__t"},  // UTF-8 "éété": whole characters
                 {"\xE9\xE9", "__0"},                   // Windows ANSI of an older program
                 {"\xE2\x82\xACx", "_x0"}};
    for (const auto& c : cases) EXPECT_EQ(TablePrefix(c.base), c.prefix) << c.base;
}

// Both imports share the prefix "Lak" in one folder, so the character after the prefix must tell
// their tables apart: Lake Erie's tables begin "Lak0", Lake Huron's "Lak1".
TEST(TvdStore, ASecondObjectOfTheSamePrefixTakesTheNextLetter) {
    ScratchDirectory dir;
    ASSERT_TRUE(ImportSingleRunAs(dir.str(), "Lake Erie").ok());
    const ImportOutcome huron = ImportSingleRunAs(dir.str(), "Lake Huron");
    ASSERT_TRUE(huron.ok()) << huron.message;
    EXPECT_EQ(huron.descriptor.tableNames.front(), "Lak11002.dbf");
    EXPECT_EQ(huron.descriptor.tableNames.back(), "Lak12023.dbf");
    TvdDescriptor erie;
    // Erie's descriptor is read again from disk after Huron's import to show that the second
    // import left the first object's table names as they were.
    ASSERT_EQ(ReadTvdDescriptor(erie, dir / "Lake Erie.TVD"), TvdStatus::kRead);
    EXPECT_EQ(erie.tableNames.front(), "Lak01002.dbf");
}

TEST(TvdStore, ReadsBackWhatTheImportWrote) {
    ScratchDirectory dir;
    const ImportOutcome imported = ImportSingleRunAs(dir.str(), "Lake Erie");
    ASSERT_TRUE(imported.ok());
    TvdDescriptor d;
    ASSERT_EQ(ReadTvdDescriptor(d, dir / "Lake Erie.TVD"), TvdStatus::kRead);
    // The expected values are what the single-run import of the fixture writes: version 3, one
    // observation, four component ids, nine species counts and eight tables.
    EXPECT_EQ(d.version, 3);
    EXPECT_EQ(d.observations, 1);
    EXPECT_EQ(d.kind, 0);
    EXPECT_EQ(d.componentIds, (std::vector<int>{2, 3, 14, 23}));
    EXPECT_EQ(d.speciesCounts, (std::vector<int>{8, 7, 10, 7, 10, 7, 10, 7, 10}));
    EXPECT_EQ(d.sizes, imported.descriptor.sizes);
    EXPECT_EQ(d.headerName, "Lake Erie.hdr");  // blanks read whole
    EXPECT_EQ(d.logName, "Lake Erie.log");
    EXPECT_EQ(d.multiRunName, "NULL");
    EXPECT_EQ(d.tableCount, 8);
    EXPECT_EQ(d.tableNames, imported.descriptor.tableNames);
    // The name "None" is answered with kNone and resets the table count to 0, while a file that is
    // absent gives kMissing instead.
    EXPECT_EQ(ReadTvdDescriptor(d, "None"), TvdStatus::kNone);
    EXPECT_EQ(d.tableCount, 0);
    EXPECT_EQ(ReadTvdDescriptor(d, dir / "missing.TVD"), TvdStatus::kMissing);
}

// Sizes of 8 digits and more keep a blank between them and read back as written.
TEST(TvdStore, LongSizesStaySeparated) {
    TvdDescriptor d;
    d.version = 3;
    d.observations = 9999;
    d.kind = 1;
    d.componentCount = 1;
    d.componentIds = {3};
    d.tableCount = 2;
    d.speciesCounts = {0, 405, 405};
    // The first size is the sum of the other two, 12345678912 + 23456789 = 12369135701. Its eleven
    // digits would run into a neighbour without a separator, hence the check below for single
    // blanks between the three sizes.
    d.sizes = {12345678912LL + 23456789, 12345678912LL, 23456789};
    d.tableNames = {"a_b01003.dbf", "a_b02003.dbf"};
    d.headerName = "a b.hdr";
    d.logName = "a b.log";
    d.multiRunName = "a_b0trtn.dbf";
    const std::string text = FormatTvdDescriptor(d);
    EXPECT_NE(text.find(" 12369135701 12345678912 23456789\n"), std::string::npos) << text;
    ScratchDirectory dir;
    WriteWholeFile(dir / "a b.TVD", text);
    TvdDescriptor read;
    ASSERT_EQ(ReadTvdDescriptor(read, dir / "a b.TVD"), TvdStatus::kRead);
    EXPECT_EQ(read.sizes, d.sizes);
    EXPECT_EQ(read.multiRunName, d.multiRunName);
    // Formatting what was read gives back the very text that was written, so reading and
    // formatting lose nothing for this descriptor.
    EXPECT_EQ(FormatTvdDescriptor(read), text);
}

TEST(TvdStore, VersionOneTakesItsKindFromTheObservations) {
    ScratchDirectory dir;
    // The same four zero lines follow both first lines, so the only difference between the two
    // files is the observation count after the version 1.
    const std::string rest = "       0\n       0\n       0\n       0\n";
    WriteWholeFile(dir / "five.TVD", "1 5\n" + rest + "five.hdr\nfive.log\nNULL\n");
    WriteWholeFile(dir / "one.TVD", "1 1\n" + rest + "one.hdr\none.log\nNULL\n");
    TvdDescriptor d;
    // Five observations give kind 1 and one observation gives kind 0, even though a version-1 file
    // carries no kind of its own.
    ASSERT_EQ(ReadTvdDescriptor(d, dir / "five.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.kind, 1);
    ASSERT_EQ(ReadTvdDescriptor(d, dir / "one.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.kind, 0);
}

TEST(TvdStore, DeleteRemovesEveryFileWithItsIndexesInAnyCase) {
    ScratchDirectory dir;
    ASSERT_TRUE(ImportSingleRunAs(dir.str(), "Lake Erie").ok());
    WriteWholeFile(dir / "keep.dbf", "another's\n");
    // An index renamed to an upper-case extension must still go, and keep.dbf, named by no
    // descriptor, must be the only file left afterwards.
    fs::rename(dir / "Lak01003.cdx", dir / "Lak01003.CDX");
    EXPECT_EQ(DeleteTvdObject(dir / "Lake Erie.TVD"), kTvdDone);
    EXPECT_EQ(platform::FindFiles(dir.str(), "*"), (std::vector<std::string>{"keep.dbf"}));
}

// An object's folder and an empty folder to copy it to.
struct CopyFolders {
    // dir is declared first so that it is built before source and target, which are derived from
    // it, since members are initialized in declaration order.
    ScratchDirectory dir;
    std::string source = dir / "out";
    std::string target = dir / "copy";
    CopyFolders() {
        fs::create_directories(source);
        fs::create_directories(target);
    }
};

TEST(TvdStore, CopyKeepsEveryFileAndItsReadOnlyState) {
    CopyFolders folders;
    const std::string& source = folders.source;
    const std::string& target = folders.target;
    ASSERT_TRUE(ImportSingleRunAs(source, "Lake Erie").ok());
    EXPECT_EQ(CopyTvdObject(source + "/Lake Erie.TVD", target), kTvdDone);
    const std::vector<std::string> files = platform::FindFiles(source, "*");
    EXPECT_EQ(platform::FindFiles(target, "*"), files);
    // 3 + 8 + 8 files: the descriptor, header and log, then the eight tables and eight index
    // files.
    EXPECT_EQ(files.size(), 3u + 8u + 8u);
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadWholeFile(target + "/" + name), ReadWholeFile(source + "/" + name));
        EXPECT_EQ(platform::IsReadOnly(target + "/" + name),
                  platform::IsReadOnly(source + "/" + name));
    }
    TvdDescriptor copied;
    EXPECT_EQ(ReadTvdDescriptor(copied, target + "/Lake Erie.TVD"), TvdStatus::kRead);
    // Deleting the copy must empty the target and leave the source listing unchanged, so the copy
    // shares no file with the source.
    EXPECT_EQ(DeleteTvdObject(target + "/Lake Erie.TVD"), kTvdDone);
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_EQ(platform::FindFiles(source, "*"), files);
}

// Table names are unique only within one folder: a copy never replaces another object's table.
TEST(TvdStore, CopyIsRefusedWhereAnotherObjectsTableStands) {
    CopyFolders folders;
    const std::string& source = folders.source;
    const std::string& target = folders.target;
    ASSERT_TRUE(ImportSingleRunAs(source, "Lake Erie").ok());
    // A file already standing under one of the object's table names blocks the whole copy. The
    // target keeps only that file, with its bytes unchanged.
    WriteWholeFile(target + "/Lak01003.dbf", "Lake Huron's table\n");
    std::string error;
    EXPECT_EQ(CopyTvdObject(source + "/Lake Erie.TVD", target, &error), kTvdTargetExists);
    EXPECT_NE(error.find("Lak01003.dbf"), std::string::npos);
    EXPECT_EQ(platform::FindFiles(target, "*"), (std::vector<std::string>{"Lak01003.dbf"}));
    EXPECT_EQ(ReadWholeFile(target + "/Lak01003.dbf"), "Lake Huron's table\n");
}

TEST(TvdStore, RoomTestAddsFivePerCent) {
    // 10000000 bytes plus five per cent is 10500000, and an object of zero bytes needs no room.
    EXPECT_EQ(RoomForCopy(10000000), 10500000u);
    EXPECT_EQ(RoomForCopy(0), 0u);
}

}  // namespace
}  // namespace calctest
