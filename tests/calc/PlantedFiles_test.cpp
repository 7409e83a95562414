// Files planted or damaged in an Output Path (links, FIFOs, markers and records naming other
// files, descriptors under a new name): the settling at start, Delete and Copy leave every file
// of a folder beside it as it was, remove no other object's file and say what they left alone.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calc/ResultImport.h"
#include "model/DataObject.h"
#include "model/ImportJournal.h"
#include "model/OutputPathLock.h"
#include "model/OutputPathRecovery.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "output/DataObjectList.h"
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
// Matching is by substring, so a note naming "titr.hdr" also mentions "tit".
bool Mentions(const std::vector<std::string>& notes, const std::string& what) {
    return std::any_of(notes.begin(), notes.end(), [&](const std::string& note) {
        return note.find(what) != std::string::npos;
    });
}

// Builds the failure message, one note per line.
std::string Joined(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& note : notes) text += note + "\n";
    return text;
}

// The objects and the user's folder, the objects' files compared by their bytes alone (a file a
// test writes back has the mode a new file gets).
class PlantedFiles : public ObjectsBesideUserFiles {
  protected:
    void SetUp() override {
        ObjectsBesideUserFiles::SetUp();
        // An ASSERT failing in the base SetUp returns only from that function, so the fatal
        // failure has to be checked here before settling.
        if (HasFatalFailure()) return;
        // The lock file the settling leaves is there from now on.
        EXPECT_TRUE(Settle().empty());
    }

    Tree ObjectFiles(const std::string& descriptor) const override {
        // Listing is used instead of TreeOf so that a file a test writes back, which gets a new
        // file's mode, still compares equal by its bytes.
        return ObjectPart(out_, descriptor, Listing(out_));
    }

    // Both objects whole and the user's folder beside them as it was.
    void ExpectNothingLost() const {
        ExpectOutsideUntouched();
        EXPECT_EQ(ObjectFiles("Lake Erie.TVD"), lake_);
        EXPECT_EQ(ObjectFiles("titr.TVD"), titr_);
        EXPECT_EQ(ReadWholeFile(out_ + "/notes.txt"), "a user's notes beside the objects\n");
    }

    // The settling must succeed. Its notes list what it left alone, and a settled Output Path
    // gives none.
    std::vector<std::string> Settle() {
        std::vector<std::string> notes;
        EXPECT_TRUE(SettleOutputPath(out_, true, &notes));
        return notes;
    }
};

TEST_F(PlantedFiles, ASetAsideNameThatIsNoRealFolderIsLeftAloneAndNamed) {
    // One entry with the set-aside prefix, replaced in each case by something that is not a real
    // folder.
    const std::string planted = out_ + "/" + kSetAsidePrefix + "abc123";
    const struct Case {
        const char* what;
        std::function<void()> plant;
        const char* kind;
    } cases[] = {
        {"a link to a folder outside whose marker names a complete object",
         [&] {
             // The marker outside names a complete object, so following the link would let the
             // settling act on titr's files.
             WriteWholeFile(outside_ + "/dir/.object", "titr.TVD\n");
             fs::create_directory_symlink(outside_ + "/dir", planted);
         },
         "a symbolic link"},
        {"a link to a folder outside whose marker names a missing object",
         [&] {
             WriteWholeFile(outside_ + "/dir/.object", "gone.TVD\n");
             fs::create_directory_symlink(outside_ + "/dir", planted);
         },
         "a symbolic link"},
        {"a dangling link", [&] { fs::create_symlink(outside_ + "/nowhere", planted); },
         "a symbolic link"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0); }, "a FIFO"},
        {"a file", [&] { WriteWholeFile(planted, "titr.TVD\n"); }, "a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        // The plant may write a marker into outside/dir, so the snapshot taken in SetUp no longer
        // matches and is taken again.
        canary_ = TreeOf(outside_);
        const Tree before = TreeOf(out_);
        const std::vector<std::string> notes = Settle();
        ExpectNothingLost();
        EXPECT_EQ(TreeOf(out_), before);
        // The note must name both the entry and what kind of entry it is.
        EXPECT_TRUE(Mentions(notes, std::string(kSetAsidePrefix) + "abc123") &&
                    Mentions(notes, c.kind))
            << Joined(notes);
        // fs::remove on a link removes the link itself, not its target, so the next case starts
        // from a clean Output Path.
        fs::remove(planted);
        fs::remove(outside_ + "/dir/.object");
    }
}

TEST_F(PlantedFiles, AMarkerNamingAnotherObjectLeavesTheFolderAndItsFiles) {
    const std::string folder = out_ + "/" + kSetAsidePrefix + "x";
    fs::create_directory(folder);
    // titr's files are moved into a set-aside folder as a run would have left them, with the
    // marker supplied by each case.
    for (const auto& [name, bytes] : titr_) fs::rename(out_ + "/" + name, folder + "/" + name);
    const struct Case {
        const char* what;
        std::function<void()> mark;
        const char* named;
    } cases[] = {
        {"a complete object", [&] { WriteWholeFile(folder + "/.object", "Lake Erie.TVD\n"); },
         "tit"},
        {"a missing object", [&] { WriteWholeFile(folder + "/.object", "Lake Huron.TVD\n"); },
         "tit"},
        {"a marker far too large",
         [&] { WriteWholeFile(folder + "/.object", std::string(1 << 20, 'x') + "\n"); }, ".object"},
        {"a marker that is a link to another folder's",
         [&] {
             WriteWholeFile(outside_ + "/dir/.object", "titr.TVD\n");
             fs::create_symlink(outside_ + "/dir/.object", folder + "/.object");
         },
         ".object"},
        {"a marker that is a FIFO",
         [&] { ASSERT_EQ(::mkfifo((folder + "/.object").c_str(), 0600), 0); }, ".object"},
        {"a marker that is a folder", [&] { fs::create_directory(folder + "/.object"); },
         ".object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.mark();
        canary_ = TreeOf(outside_);
        const Tree before = TreeOf(out_);
        const std::vector<std::string> notes = Settle();
        EXPECT_EQ(TreeOf(out_), before) << "the set-aside files were discarded or moved";
        EXPECT_EQ(TreeOf(outside_), canary_);
        // A marker naming Lake Erie must not let titr's set-aside files replace Lake Erie's.
        EXPECT_EQ(ObjectFiles("Lake Erie.TVD"), lake_);
        EXPECT_TRUE(Mentions(notes, std::string(kSetAsidePrefix) + "x") && Mentions(notes, c.named))
            << Joined(notes);
        fs::remove(folder + "/.object");
        fs::remove(outside_ + "/dir/.object");
    }
    // Its own marker back, the folder is settled as the run would have had it: titr put back.
    WriteWholeFile(folder + "/.object", "titr.TVD\n");
    EXPECT_TRUE(Settle().empty());
    EXPECT_FALSE(fs::exists(folder));
    ExpectNothingLost();
}

TEST_F(PlantedFiles, ASetAsideFolderWithAFileOfAnotherFormIsLeftAlone) {
    const std::string folder = out_ + "/" + kSetAsidePrefix + "y";
    fs::create_directory(folder);
    WriteWholeFile(folder + "/.object", "Lake Erie.TVD\n");
    // If this folder were restored, its older header would replace Lake Erie's current one, which
    // ExpectNothingLost would catch.
    WriteWholeFile(folder + "/Lake Erie.hdr", "an older header\n");
    const struct {
        const char* what;
        std::string name;
        std::function<void(const std::string&)> plant;
    } cases[] = {
        {"a user's file", "thesis.doc",
         [](const std::string& path) { WriteWholeFile(path, "not the object's\n"); }},
        {"a link of the object's form", "Lake Erie.log",
         [&](const std::string& path) { fs::create_symlink(outside_ + "/keep.txt", path); }},
        {"a folder of the object's form", "Lak01002.dbf",
         [](const std::string& path) { fs::create_directory(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant(folder + "/" + c.name);
        const Tree before = TreeOf(out_);
        const std::vector<std::string> notes = Settle();
        ExpectNothingLost();
        EXPECT_EQ(TreeOf(out_), before);
        EXPECT_TRUE(Mentions(notes, c.name)) << Joined(notes);
        fs::remove(folder + "/" + c.name);
    }
}

TEST_F(PlantedFiles, ARecordRemovesOnlyTheTablesOfItsOwnObject) {
    std::string lakeTable;
    // If Lake Erie has several tables, the last one in name order is used.
    for (const auto& [name, bytes] : lake_)
        if (name.ends_with(".dbf")) lakeTable = name;
    // An unfinished descriptor of Run, which the import record below names as its object.
    WriteWholeFile(out_ + "/Run.TVD", "3 1\n");
    // What the cut import of Run had written: one table and its index.
    WriteWholeFile(out_ + "/Run01003.dbf", "Run's table\n");
    WriteWholeFile(out_ + "/Run01003.cdx", "Run's index\n");
    fs::create_symlink(outside_ + "/keep.txt", out_ + "/Run01023.dbf");
    // The record also names a file of Lake Erie, a user's file, a link and a path leading out of
    // the Output Path. Only Run's real table and its index may go.
    WriteWholeFile(out_ + "/" + kImportJournalName,
                   "Run.TVD\n" + lakeTable + "\nnotes.txt\nRun01003.dbf\nRun01023.dbf\n" +
                       "../outside/keep.txt\n");
    canary_ = TreeOf(outside_);
    const std::vector<std::string> notes = Settle();
    ExpectNothingLost();
    EXPECT_FALSE(fs::exists(out_ + "/Run01003.dbf"));
    // The index is removed with its table even though the record does not list it.
    EXPECT_FALSE(fs::exists(out_ + "/Run01003.cdx"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(out_ + "/Run01023.dbf")))
        << "a link in the place of a table was removed";
    EXPECT_FALSE(fs::exists(out_ + "/" + kImportJournalName));
    // Every entry the settling refused must be named in its notes.
    EXPECT_TRUE(Mentions(notes, lakeTable) && Mentions(notes, "notes.txt") &&
                Mentions(notes, "../outside/keep.txt"))
        << Joined(notes);
}

TEST_F(PlantedFiles, ARecordThatIsNoFileIsLeftAloneAndNeverWrittenThrough) {
    const std::string record = out_ + "/" + kImportJournalName;
    const struct Case {
        const char* what;
        std::function<void()> plant;
        const char* kind;
    } cases[] = {
        {"a link to a user's file",
         [&] {
             WriteWholeFile(outside_ + "/dir/record", "Run.TVD\nnotes.txt\n");
             fs::create_symlink(outside_ + "/dir/record", record);
         },
         "a symbolic link"},
        {"a dangling link", [&] { fs::create_symlink(outside_ + "/made-by-the-import", record); },
         "a symbolic link"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0); }, "a FIFO"},
        {"a folder", [&] { fs::create_directory(record); }, "a folder"},
    };
    // A descriptor the record could name, so the entry looks like an import record to be settled.
    WriteWholeFile(out_ + "/Run.TVD", "3 1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        canary_ = TreeOf(outside_);
        const std::vector<std::string> notes = Settle();
        ExpectNothingLost();
        // symlink_status looks at the entry itself, so a dangling link still counts as present.
        EXPECT_TRUE(fs::exists(fs::symlink_status(record))) << "the entry was removed";
        EXPECT_TRUE(Mentions(notes, kImportJournalName) && Mentions(notes, c.kind))
            << Joined(notes);
        std::string reason;
        // Writing a new record must also refuse the entry, naming its kind, rather than write
        // through a link or into a FIFO or folder.
        EXPECT_FALSE(WriteImportJournal(out_, "Run.TVD", {"Run01003.dbf"}, reason));
        EXPECT_NE(reason.find(c.kind), std::string::npos) << reason;
        // A dangling link written through would create made-by-the-import in the user's folder.
        EXPECT_EQ(TreeOf(outside_), canary_) << "the record was written through";
        fs::remove(record);
    }
}

TEST_F(PlantedFiles, ADescriptorUnderAnotherNameIsDamagedAndDeletesOrCopiesNothing) {
    const std::string lakeText = ReadWholeFile(out_ + "/Lake Erie.TVD");
    const std::string titrText = ReadWholeFile(out_ + "/titr.TVD");
    std::string naming = titrText;
    // 18 is the length of "titr.hdr\ntitr.log\n" (8 + 1 + 8 + 1). titr's descriptor must hold
    // those two lines in that order.
    naming.replace(naming.find("titr.hdr\ntitr.log\n"), 18, "Lake Erie.hdr\nLake Erie.log\n");
    const struct Case {
        const char* what;
        std::string descriptor;
        std::string text;
        const char* named;
    } cases[] = {
        {"copied by a file manager", "Lake Erie - copy.TVD", lakeText, "Lake Erie.hdr"},
        {"naming another object's header and log", "titr.TVD", naming, "Lake Erie.hdr"},
        {"renamed from another object", "tit.TVD", titrText, "titr.hdr"},
    };
    const std::string target = scratch_ / "copy";
    fs::create_directories(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = out_ + "/" + c.descriptor;
        // titr.TVD is the only case that already exists. Owner write is added in case the import
        // left it read-only, so it can be overwritten.
        if (fs::exists(path)) fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
        WriteWholeFile(path, c.text);
        // A damaged object must still be listed so that the user sees it.
        const std::vector<std::string> listed = ListTvdObjects(out_);
        EXPECT_NE(std::find(listed.begin(), listed.end(), c.descriptor), listed.end())
            << "a damaged object is listed all the same";
        const DataObject object(out_, c.descriptor);
        EXPECT_EQ(object.Status(), TvdStatus::kDamaged);
        EXPECT_NE(object.Error().find(c.named), std::string::npos) << object.Error();
        std::string error;
        // Delete and Copy both refuse before touching any file, and the copy target stays empty.
        EXPECT_EQ(DeleteTvdObject(path, &error), kTvdBadDescriptor);
        EXPECT_NE(error.find("Nothing was deleted"), std::string::npos) << error;
        EXPECT_EQ(CopyTvdObject(path, target, &error), kTvdBadDescriptor);
        EXPECT_TRUE(fs::is_empty(target));
        // The settling's notes are not checked here; what matters is that the descriptor's bytes
        // survive it.
        Settle();
        EXPECT_EQ(ReadWholeFile(path), c.text);
        // titr.TVD is put back with its original text, while the extra descriptors are removed.
        if (c.descriptor == "titr.TVD") {
            WriteWholeFile(path, titrText);
        } else {
            fs::remove(path);
        }
        ExpectNothingLost();
    }
}

TEST_F(PlantedFiles, CopyRefusesATableThatIsALinkAndDeleteLeavesTheLink) {
    std::string table;
    for (const auto& [name, bytes] : lake_)
        if (name.ends_with(".dbf")) table = name;
    fs::remove(out_ + "/" + table);
    // The table is swapped for a link to a user's file, so copying it would copy that user's file.
    fs::create_symlink(outside_ + "/dir/thesis.doc", out_ + "/" + table);
    const std::string target = scratch_ / "copy";
    fs::create_directories(target);
    std::string error;
    EXPECT_EQ(CopyTvdObject(out_ + "/Lake Erie.TVD", target, &error), kTvdFileFailed);
    EXPECT_NE(error.find(table), std::string::npos) << error;
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(target)) << "a file was copied";
    // A link at the destination in the place of a file of the object is never written through.
    fs::remove(out_ + "/" + table);
    // The table is written back from the bytes recorded at SetUp, which is why ObjectFiles
    // compares bytes only.
    WriteWholeFile(out_ + "/" + table, lake_.at(table));
    // A dangling link at the destination takes the place of the object's header. Writing through
    // it would create made-by-the-copy in the user's folder.
    fs::create_symlink(outside_ + "/made-by-the-copy", target + "/Lake Erie.hdr");
    EXPECT_EQ(CopyTvdObject(out_ + "/Lake Erie.TVD", target, &error), kTvdTargetExists);
    EXPECT_FALSE(fs::exists(outside_ + "/made-by-the-copy"));
    EXPECT_EQ(TreeOf(outside_), canary_);
    // Delete removes the object's own files and leaves a link in a file's place, naming it.
    fs::remove(out_ + "/" + table);
    fs::create_symlink(outside_ + "/dir/thesis.doc", out_ + "/" + table);
    // Delete removes the object's other files and its descriptor, and it reports the link it left,
    // naming it and its kind.
    EXPECT_EQ(DeleteTvdObject(out_ + "/Lake Erie.TVD", &error), kTvdEntriesLeft);
    EXPECT_NE(error.find(table + " (a symbolic link)"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(out_ + "/" + table)));
    EXPECT_FALSE(fs::exists(out_ + "/Lake Erie.TVD"));
    EXPECT_EQ(TreeOf(outside_), canary_);
    // Deleting Lake Erie must not touch titr's files.
    EXPECT_EQ(ObjectFiles("titr.TVD"), titr_);
}

TEST_F(PlantedFiles, TheSettlingRemovesTheTemporariesOfDescriptorSavesWhoseProgramIsGone) {
    // A child that exits at once is reaped, so its pid names a process that is gone. _exit skips
    // the atexit handlers and stdio flushes the child inherited from the test.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string gone = std::to_string(dead);
    const std::string alive = std::to_string(::getpid());
    const struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {".titr.TVD.tvxsave." + gone + ".AbCdEf", true},
        {".Lake Erie.TVD.tvxsave." + gone + ".x1Y2z3", true},
        {".Gone.TVD.tvxsave." + gone + ".AbCdEf", true},    // a descriptor that never got saved
        {".titr.TVD.tvxsave." + alive + ".AbCdEf", false},  // a save still running
        {".notes.txt.tvxsave." + gone + ".AbCdEf", false},  // no descriptor's
        {".titr.TVD.tvxsave." + gone + ".AbCdE", false},    // not of the form
        {"titr.TVD.tvxsave." + gone + ".AbCdEf", false},
    };
    for (const Case& c : cases) WriteWholeFile(out_ + "/" + c.name, "a save cut short");
    const std::string link = out_ + "/.titr.TVD.tvxsave." + gone + ".LnKlnk";
    // A link of the same form must be kept even though its pid is gone.
    fs::create_symlink(outside_ + "/keep.txt", link);
    Settle();
    for (const Case& c : cases) EXPECT_EQ(fs::exists(out_ + "/" + c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    ExpectNothingLost();
}

TEST_F(PlantedFiles, AnObjectBeingReplacedByARunInProgressIsListedAsSuch) {
    // A run of another program holds the Output Path and has set titr aside (the program
    // stopped there); the engine has written the start of the new descriptor.
    OutputPathLock held;
    // This lock stands for another program's run holding the Output Path while titr is replaced.
    ASSERT_EQ(held.Take(out_, 0), OutputPathLock::Result::kHeld);
    SetAsideObject former;
    std::string why;
    ASSERT_TRUE(former.SetAside(out_, "titr.TVD", why)) << why;
    // The beginning of a new descriptor, as the engine would write it, stands where titr's was.
    WriteWholeFile(out_ + "/titr.TVD", "3 5\n");
    // titr is still counted and listed, because its files are set aside.
    EXPECT_EQ(CountTvdObjects(out_, true), 2);
    EXPECT_EQ(ListTvdObjects(out_), (std::vector<std::string>{"Lake Erie.TVD", "titr.TVD"}));
    const DataObject object(out_, "titr.TVD");
    EXPECT_FALSE(object.IsRead());
    EXPECT_NE(object.Error().find("being replaced"), std::string::npos) << object.Error();
    std::string error;
    // Delete refuses the object being replaced and leaves the new descriptor's bytes as they were.
    EXPECT_EQ(DeleteTvdObject(out_ + "/titr.TVD", &error), kTvdBadDescriptor);
    EXPECT_NE(error.find("being replaced"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(out_ + "/titr.TVD"), "3 5\n");
    fs::remove(out_ + "/titr.TVD");
    // With the new descriptor gone, titr is still listed through its set-aside files.
    EXPECT_EQ(ListTvdObjects(out_), (std::vector<std::string>{"Lake Erie.TVD", "titr.TVD"}));
    // Restore puts titr's set-aside files back, so they compare equal to those recorded at SetUp.
    EXPECT_TRUE(former.Restore());
    EXPECT_EQ(ListTvdObjects(out_), (std::vector<std::string>{"Lake Erie.TVD", "titr.TVD"}));
    EXPECT_EQ(ObjectFiles("titr.TVD"), titr_);
}

}  // namespace
}  // namespace calctest
