// Damaged descriptors are refused whole, and deleting or copying an object touches exactly the
// files of that object, never one of another.
#include "model/TvdDescriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "model/DataObject.h"
#include "model/TvdStore.h"
#include "tests/model/DataObjectFiles.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using dataobject_test::FilesOf;
using dataobject_test::TitrationDescriptor;
using dataobject_test::WriteObject;
using tavrix_test::ScratchDirectory;

std::string Fixture(const std::string& name) {
    return std::string(TAVRIX_TESTDATA_DIR) + "/faults/" + name;
}

// The files of the titration the damaged fixtures were cut from, and another object's tables and
// indexes whose names begin as its own: none of them may be touched.
void WriteBystanders(const fs::path& directory) {
    for (const char* name :
         {"titr.hdr", "titr.log", "tit0trtn.dbf", "tit01002.dbf", "tit01002.cdx", "tit02044.dbf",
          "tit02044.cdx", "tit11002.dbf", "tit11002.cdx", "other.cdx", "OTHER.CDX"})
        tavrix_test::WriteWholeFile((directory / name).string(), std::string("kept ") + name);
}

TEST(DamagedDescriptor, IsRefusedAndNothingOfTheFolderIsDeletedOrCopied) {
    const struct {
        const char* fixture;
        const char* reason;
    } cases[] = {
        {"descriptor-wildcard-table/wildcard-table-name.TVD", "table name *.dbf"},
        {"descriptor-wildcard-table/wildcard-table.TVD", "table name tit0*.dbf"},
        {"descriptor-sizes-overflow/sizes-overflow.TVD", "sizes add up past"},
        {"descriptor-components-without-tables/components-without-tables.TVD",
         "table and component counts do not agree"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        ScratchDirectory dir("damaged-descriptor");
        ScratchDirectory destination("damaged-descriptor-copy");
        WriteBystanders(dir.path());
        // Under the name of the titration the fixtures were cut from, so that their own names
        // pass and the fault shown is the one the case names.
        const std::string path = (dir.path() / "titr.TVD").string();
        tavrix_test::WriteWholeFile(path, tavrix_test::ReadWholeFile(Fixture(c.fixture)));
        const std::map<std::string, std::string> before = FilesOf(dir.path());

        TvdDescriptor d;
        std::string error;
        EXPECT_EQ(ReadTvdDescriptor(d, path, &error), TvdStatus::kDamaged);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(d.tableCount, 0);
        EXPECT_TRUE(d.tableNames.empty());

        EXPECT_EQ(DeleteTvdObject(path, &error), kTvdBadDescriptor);
        EXPECT_NE(error.find("Nothing was deleted"), std::string::npos) << error;
        EXPECT_EQ(CopyTvdObject(path, destination.str(), &error), kTvdBadDescriptor);
        EXPECT_EQ(FilesOf(dir.path()), before);
        EXPECT_TRUE(FilesOf(destination.path()).empty());

        // A view of the object finds no table rather than indexing a list it does not have.
        const DataObject object(dir.str(), "titr.TVD");
        EXPECT_FALSE(object.IsRead());
        EXPECT_EQ(object.Classify(), kHeaderAndLogOnly);
        EXPECT_EQ(object.SpeciesTable(0), "");
        EXPECT_EQ(object.VariablesTable(0), "");
        EXPECT_EQ(object.MultiRunTable(), "");
        EXPECT_EQ(object.HeaderFile(), "");
    }
}

TEST(DescriptorNames, OnlyTheNamesTheImportGivesItsOwnObjectAreTaken) {
    const struct {
        const char* what;
        std::function<void(TvdDescriptor&)> change;
        bool read;
    } cases[] = {
        {"as the import writes it", [](TvdDescriptor&) {}, true},
        {"a single run", [](TvdDescriptor& d) { d.multiRunName = kNoMultiRunTable; }, true},
        {"the header and log of a copy under another name",
         [](TvdDescriptor& d) {
             d.headerName = "Lake Erie 2.hdr";
             d.logName = "Lake Erie 2.log";
         },
         false},
        {"another letter per kind of table",
         [](TvdDescriptor& d) {
             d.tableNames[2] = "Lak32003.dbf";
             d.tableNames[3] = "Lak32023.dbf";
         },
         true},
        {"sizes up to the largest total",
         [](TvdDescriptor& d) {
             const std::int64_t most = std::numeric_limits<std::int64_t>::max();
             d.sizes = {most, most - 3, 1, 1, 1};
         },
         true},
        {"a wildcard table", [](TvdDescriptor& d) { d.tableNames[1] = "*.dbf"; }, false},
        {"a wildcard in the name", [](TvdDescriptor& d) { d.tableNames[1] = "Lak0?023.dbf"; },
         false},
        {"another component's id", [](TvdDescriptor& d) { d.tableNames[1] = "Lak01024.dbf"; },
         false},
        {"a variables table among the species tables",
         [](TvdDescriptor& d) { d.tableNames[0] = "Lak02003.dbf"; }, false},
        {"another object's table of the same prefix",
         [](TvdDescriptor& d) { d.tableNames[1] = "Lak11023.dbf"; }, false},
        {"another prefix", [](TvdDescriptor& d) { d.tableNames[3] = "Lam02023.dbf"; }, false},
        {"another extension", [](TvdDescriptor& d) { d.tableNames[3] = "Lak02023.cdx"; }, false},
        {"a MultiRun table of another object",
         [](TvdDescriptor& d) { d.multiRunName = "Lak0trtn.cdx"; }, false},
        {"a log of another object", [](TvdDescriptor& d) { d.logName = "Lake Huron.log"; }, false},
        {"a header that is no header", [](TvdDescriptor& d) { d.headerName = "Lak01003.dbf"; },
         false},
        {"sizes past the largest total",
         [](TvdDescriptor& d) {
             const std::int64_t most = std::numeric_limits<std::int64_t>::max();
             d.sizes = {most, most, 1, 0, 0};
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir("descriptor-names");
        TvdDescriptor written = TitrationDescriptor("Lake Erie", '0');
        c.change(written);
        const std::string path = (dir.path() / "Lake Erie.TVD").string();
        tavrix_test::WriteWholeFile(path, FormatTvdDescriptor(written));
        TvdDescriptor read;
        std::string error;
        const TvdStatus status = ReadTvdDescriptor(read, path, &error);
        EXPECT_EQ(status, c.read ? TvdStatus::kRead : TvdStatus::kDamaged) << error;
        if (c.read) {
            EXPECT_EQ(FormatTvdDescriptor(read), FormatTvdDescriptor(written));
        }
    }
}

// Erie and Huron share their prefix "Lak": only the letter keeps their tables apart.
TEST(TvdStore, DeletingOneOfTwoObjectsOfOnePrefixLeavesTheOtherByteIdentical) {
    ScratchDirectory dir("two-objects");
    const std::map<std::string, std::string> erie =
        WriteObject(dir.path(), TitrationDescriptor("Lake Erie", '0'), "Lake Erie");
    const std::map<std::string, std::string> huron =
        WriteObject(dir.path(), TitrationDescriptor("Lake Huron", '1'), "Lake Huron");
    // An index whose name differs from one of Erie's only in the case of its stem is not Erie's.
    tavrix_test::WriteWholeFile((dir / "LAK01023.cdx"), "a table of another prefix");
    std::map<std::string, std::string> left = huron;
    left["LAK01023.cdx"] = "a table of another prefix";

    std::string error;
    ASSERT_EQ(DeleteTvdObject((dir / "Lake Erie.TVD"), &error), kTvdDone) << error;
    EXPECT_EQ(FilesOf(dir.path()), left);
    EXPECT_EQ(erie.size(), 1u + 2u + 1u + 4u * 2u);
}

TEST(TvdStore, CopyingBesideAnotherObjectOfOnePrefixLeavesItByteIdentical) {
    ScratchDirectory source("copy-source");
    ScratchDirectory destination("copy-destination");
    const std::map<std::string, std::string> erie =
        WriteObject(source.path(), TitrationDescriptor("Lake Erie", '0'), "Lake Erie");
    const std::map<std::string, std::string> huron =
        WriteObject(destination.path(), TitrationDescriptor("Lake Huron", '1'), "Lake Huron");

    std::string error;
    ASSERT_EQ(CopyTvdObject((source / "Lake Erie.TVD"), destination.str(), &error), kTvdDone)
        << error;
    std::map<std::string, std::string> both = huron;
    both.insert(erie.begin(), erie.end());
    EXPECT_EQ(FilesOf(destination.path()), both);
    EXPECT_EQ(FilesOf(source.path()), erie);

    // A second copy would replace Erie's own files: refused, nothing changed.
    EXPECT_EQ(CopyTvdObject((source / "Lake Erie.TVD"), destination.str(), &error),
              kTvdTargetExists);
    EXPECT_EQ(FilesOf(destination.path()), both);
}

TEST(TvdStore, DeleteTakesNoFileThatIsNotRegular) {
    ScratchDirectory dir("not-regular");
    ScratchDirectory elsewhere("not-regular-target");
    const TvdDescriptor d = TitrationDescriptor("Lake Erie", '0');
    WriteObject(dir.path(), d, "Lake Erie");
    // The header a link to a file of another folder, the log a folder: neither is the object's.
    fs::remove(dir.path() / d.headerName);
    tavrix_test::WriteWholeFile((elsewhere / "target"), "not the object's");
    fs::create_symlink(elsewhere.path() / "target", dir.path() / d.headerName);
    fs::remove(dir.path() / d.logName);
    fs::create_directory(dir.path() / d.logName);

    std::string error;
    EXPECT_EQ(DeleteTvdObject((dir / "Lake Erie.TVD"), &error), kTvdEntriesLeft) << error;
    EXPECT_NE(error.find(d.headerName + " (a symbolic link)"), std::string::npos) << error;
    EXPECT_NE(error.find(d.logName + " (a folder)"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / d.headerName)));
    EXPECT_TRUE(fs::is_directory(dir.path() / d.logName));
    EXPECT_EQ(tavrix_test::ReadWholeFile((elsewhere / "target")), "not the object's");
    EXPECT_FALSE(fs::exists(dir.path() / d.tableNames[0]));
}

TEST(DataObjectReader, AnswersNothingPastWhatTheDescriptorHolds) {
    ScratchDirectory dir("data-object");
    const TvdDescriptor d = TitrationDescriptor("Lake Erie", '0');
    WriteObject(dir.path(), d, "Lake Erie");
    tavrix_test::WriteWholeFile((dir / d.logName),
                                "TAVRIX run log\r\nEquilibrium run: Lake Erie\r\n");

    const DataObject object(dir.str(), "Lake Erie.TVD");
    ASSERT_TRUE(object.IsRead()) << object.Error();
    EXPECT_EQ(object.Classify(), kFullObject);
    EXPECT_EQ(object.ComponentCount(), 2);
    EXPECT_EQ(object.ComponentIndex(23), 1);
    EXPECT_EQ(object.ComponentIndex(4), -1);
    EXPECT_EQ(object.SpeciesCount(1), 10);
    EXPECT_EQ(object.SpeciesTable(1), dir.str() + "/Lak01023.dbf");
    EXPECT_EQ(object.VariablesTable(0), dir.str() + "/Lak02003.dbf");
    EXPECT_EQ(object.MultiRunTable(), dir.str() + "/Lak0trtn.dbf");
    EXPECT_EQ(object.RunNames().size(), 21u);
    EXPECT_EQ(object.RunNames().back(), "Run 21");
    EXPECT_EQ(object.RunTitle(), "Equilibrium run: Lake Erie");
    for (int c : {-1, 2, 99}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(object.ComponentId(c), 0);
        EXPECT_EQ(object.SpeciesCount(c), 0);
        EXPECT_EQ(object.SpeciesTable(c), "");
        EXPECT_EQ(object.VariablesTable(c), "");
        EXPECT_TRUE(object.Species(c).empty());
    }

    const DataObject none;
    EXPECT_EQ(none.Classify(), kNoObject);
    EXPECT_EQ(none.Status(), TvdStatus::kNone);
    const DataObject missing(dir.str(), "Lake Ontario.TVD");
    EXPECT_EQ(missing.Status(), TvdStatus::kMissing);
    EXPECT_NE(missing.Error().find("Lake Ontario.TVD"), std::string::npos);
    EXPECT_EQ(missing.RunTitle(), "");
    EXPECT_TRUE(missing.RunNames().empty());
}

}  // namespace
