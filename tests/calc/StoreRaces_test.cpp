// Copy, Delete and the settling at start worked through the folders' handles: what changes at a
// name between the check and the use (a link planted at a destination, a source table or a whole
// folder swapped for a link, a set-aside folder exchanged for a link to a user's folder) leaves
// the user's files beside the Output Path byte for byte; Delete spares the files that another
// descriptor names and names every entry it leaves.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calc/ResultImport.h"
#include "model/OutputPathRecovery.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/calc/FolderListing.h"
#include "tests/calc/ObjectsBesideUserFiles.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

// The objects and the user's folder, a destination folder beside them; the objects' files
// compared with their modes.
class StoreRaces : public ObjectsBesideUserFiles {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(target_);
        ObjectsBesideUserFiles::SetUp();
    }
    void TearDown() override {
        SetTvdCopyCheckedHook({});
        SetSetAsideCheckedHook({});
    }

    std::string Table(const Tree& object) const {
        for (const auto& [name, bytes] : object)
            if (name.ends_with(".dbf")) return name;
        return {};
    }

    std::string target_ = scratch_ / "copy";
};

// A link put at a name of the destination once the copy has checked it stays as it is: nothing
// is written through it, and the copy says so and takes back what it had copied.
TEST_F(StoreRaces, ALinkPlantedAtTheDestinationAfterTheCheckIsNeverWrittenThrough) {
    const std::string table = Table(titr_);
    const struct Case {
        const char* what;
        std::string name;
        std::string plantedTo;
        bool hard;
    } cases[] = {
        {"a link to the thesis at the descriptor", "titr.TVD", outside_ + "/thesis.doc", false},
        {"a dangling link at the header", "titr.hdr", outside_ + "/made-by-the-copy", false},
        {"a link to the thesis at a table", table, outside_ + "/thesis.doc", false},
        {"a hard link to the thesis at the log", "titr.log", outside_ + "/thesis.doc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string planted = target_ + "/" + c.name;
        SetTvdCopyCheckedHook([&] {
            if (c.hard) {
                fs::create_hard_link(c.plantedTo, planted);
            } else {
                fs::create_symlink(c.plantedTo, planted);
            }
        });
        std::string error;
        EXPECT_EQ(CopyTvdObject(out_ + "/titr.TVD", target_, &error), kTvdTargetExists);
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        ExpectOutsideUntouched();
        EXPECT_EQ(TreeOf(target_).size(), 1u) << "a file of the object was left at the destination";
        EXPECT_EQ(fs::symlink_status(planted).type(),
                  c.hard ? fs::file_type::regular : fs::file_type::symlink);
        fs::remove(planted);
    }
    EXPECT_EQ(ObjectFiles("titr.TVD"), titr_);
}

// A source table, the source folder or the destination folder swapped for a link once the copy
// has checked them: the copy reads only the object's own files and writes only into the folder
// it checked.
TEST_F(StoreRaces, WhatIsSwappedForALinkAfterTheCheckIsNeitherCopiedNorWrittenThrough) {
    const std::string table = Table(titr_);
    const std::string movedOut = scratch_ / "out-moved";
    const std::string movedTarget = scratch_ / "copy-moved";
    const struct Case {
        const char* what;
        std::function<void()> swap;
        std::function<void()> undo;
        int result;
    } cases[] = {
        {"a source table swapped for a link to a user's file",
         [&] {
             fs::rename(out_ + "/" + table, scratch_ / "table");
             fs::create_symlink(outside_ + "/dir/data.csv", out_ + "/" + table);
         },
         [&] {
             fs::remove(out_ + "/" + table);
             fs::rename(scratch_ / "table", out_ + "/" + table);
         },
         kTvdFileFailed},
        {"the source folder swapped for a link to the user's folder",
         [&] {
             fs::rename(out_, movedOut);
             fs::create_directory_symlink(outside_ + "/dir", out_);
         },
         [&] {
             fs::remove(out_);
             fs::rename(movedOut, out_);
         },
         kTvdDone},
        {"the destination swapped for a link to the user's folder",
         [&] {
             fs::rename(target_, movedTarget);
             fs::create_directory_symlink(outside_, target_);
         },
         [&] {
             fs::remove(target_);
             fs::rename(movedTarget, target_);
         },
         kTvdDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTvdCopyCheckedHook(c.swap);
        std::string error;
        EXPECT_EQ(CopyTvdObject(out_ + "/titr.TVD", target_, &error), c.result) << error;
        SetTvdCopyCheckedHook({});
        c.undo();
        ExpectOutsideUntouched();
        if (c.result == kTvdFileFailed) {
            EXPECT_NE(error.find(table), std::string::npos) << error;
            EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
            EXPECT_TRUE(fs::is_empty(target_)) << "a file was copied";
        } else {
            Tree copied = TreeOf(target_);
            EXPECT_EQ(copied, titr_) << "the copy is not the object's files";
            for (const auto& entry : fs::directory_iterator(target_)) fs::remove(entry.path());
        }
        EXPECT_EQ(ObjectFiles("titr.TVD"), titr_);
    }
}

// A set-aside folder exchanged for a link to the user's folder (whose marker names titr too)
// once the settling has checked it: the settling works on the folder it opened, wherever it now
// stands, and never in the user's folder.
TEST_F(StoreRaces, ASetAsideFolderExchangedForALinkAfterTheCheckChangesNothingOutside) {
    // The user's folder names titr as the set-aside folder's marker does.
    WriteWholeFile(outside_ + "/dir/.object", "titr.TVD\n");
    canary_ = TreeOf(outside_);
    const std::string swap = out_ + "/.swap";
    // titr's files, to make it complete again while its former files are set aside.
    const std::string saved = scratch_ / "titr-saved";
    fs::create_directories(saved);
    for (const auto& [name, bytes] : titr_) fs::copy_file(out_ + "/" + name, saved + "/" + name);
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "titr complete: the former object goes"
                              : "titr missing: the former object comes back");
        SetAsideObject former;
        std::string why;
        ASSERT_TRUE(former.SetAside(out_, "titr.TVD", why)) << why;
        if (complete) {
            for (const auto& [name, bytes] : titr_)
                fs::copy_file(saved + "/" + name, out_ + "/" + name);
        }
        fs::create_directory_symlink(outside_ + "/dir", swap);
        SetSetAsideCheckedHook([&](const std::string& name) {
            const std::string folder = out_ + "/" + name;
            ASSERT_EQ(
                ::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE), 0);
        });
        std::vector<std::string> notes;
        EXPECT_TRUE(SettleOutputPath(out_, false, &notes));
        SetSetAsideCheckedHook({});
        ExpectOutsideUntouched();
        EXPECT_EQ(ObjectFiles("titr.TVD"), titr_);
        EXPECT_EQ(ObjectFiles("Lake Erie.TVD"), lake_);
        // The real folder, now under the link's name, was emptied and left.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(swap)));
        EXPECT_TRUE(fs::is_empty(swap));
        fs::remove(swap);
        for (const auto& entry : fs::directory_iterator(out_))
            if (entry.path().filename().string().rfind(kSetAsidePrefix, 0) == 0)
                fs::remove(entry.path());
    }
}

// A descriptor copied under another spelling of its name, or copied in alone from a run made in
// another folder whose tables bear the same names: deleting it leaves every file that another
// descriptor of the folder names.
TEST_F(StoreRaces, DeleteSparesTheFilesThatAnotherDescriptorNames) {
    ASSERT_TRUE(ImportSingleRunAs(scratch_ / "elsewhere", "Lake").ok());
    TvdDescriptor elsewhere;
    ASSERT_EQ(ReadTvdDescriptor(elsewhere, scratch_ / "elsewhere/Lake.TVD"), TvdStatus::kRead);
    ASSERT_EQ(elsewhere.tableNames.front(), "Lak01002.dbf") << "the tables' names do not collide";
    const struct Case {
        const char* what;
        std::string copiedFrom;
        std::string copy;
        std::string deleted;
    } cases[] = {
        {"the copy of another spelling deleted", out_ + "/Lake Erie.TVD", "Lake Erie.tvd",
         "Lake Erie.tvd"},
        {"the original deleted beside a copy of another spelling", out_ + "/Lake Erie.TVD",
         "Lake Erie.tvd", "Lake Erie.TVD"},
        {"a descriptor of another folder's run deleted", scratch_ / "elsewhere/Lake.TVD",
         "Lake.TVD", "Lake.TVD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(c.copiedFrom, out_ + "/" + c.copy);
        std::string error;
        EXPECT_EQ(DeleteTvdObject(out_ + "/" + c.deleted, &error), kTvdDone) << error;
        EXPECT_FALSE(fs::exists(fs::symlink_status(out_ + "/" + c.deleted)));
        const std::string kept = c.deleted == c.copy ? "Lake Erie.TVD" : c.copy;
        Tree expected = lake_;
        expected.erase("Lake Erie.TVD");
        Tree left = ObjectFiles(kept);
        left.erase(kept);
        EXPECT_EQ(left, expected) << "a file of the object kept was deleted";
        EXPECT_EQ(ObjectFiles("titr.TVD"), titr_);
        if (kept != "Lake Erie.TVD") fs::rename(out_ + "/" + kept, out_ + "/Lake Erie.TVD");
        EXPECT_EQ(ObjectFiles("Lake Erie.TVD"), lake_);
    }
}

// Entries Delete will not touch are named with what they are, and Delete does not report plain
// success; the object's own files go all the same.
TEST_F(StoreRaces, DeleteNamesEveryEntryItLeaves) {
    const std::string table = Table(titr_);
    fs::remove(out_ + "/" + table);
    ASSERT_EQ(::mkfifo((out_ + "/" + table).c_str(), 0600), 0);
    fs::remove(out_ + "/titr.hdr");
    fs::create_directory(out_ + "/titr.hdr");
    fs::remove(out_ + "/titr.log");
    fs::create_symlink(outside_ + "/thesis.doc", out_ + "/titr.log");
    std::string error;
    EXPECT_EQ(DeleteTvdObject(out_ + "/titr.TVD", &error), kTvdEntriesLeft);
    for (const std::string& named : {table + " (a FIFO)", std::string("titr.hdr (a folder)"),
                                     std::string("titr.log (a symbolic link)")})
        EXPECT_NE(error.find(named), std::string::npos) << named << " in: " << error;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(out_ + "/" + table)));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(out_ + "/titr.hdr")));
    for (const auto& [name, bytes] : titr_) {
        if (name == table || name == "titr.hdr" || name == "titr.log") continue;
        EXPECT_FALSE(fs::exists(fs::symlink_status(out_ + "/" + name))) << name << " was left";
    }
    ExpectOutsideUntouched();
    EXPECT_EQ(ObjectFiles("Lake Erie.TVD"), lake_);
}

}  // namespace
}  // namespace calctest
