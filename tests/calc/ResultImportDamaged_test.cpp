// Damaged and hostile inputs of the import and the store: each gives a clear status, and nothing
// outside the Output Path (and nothing of the Output Path but what the case allows) changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calc/ResultImport.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "platform/FileSystem.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/support/PlantedEntries.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

// Every file under a directory with its bytes and its owner write bit.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Each regular file maps from its path relative to root to its write bit, byte size and hash,
    // so comparing two snapshots catches changed bytes, a changed write bit, and files added or
    // removed; directories and other non-regular entries are not listed.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const bool writable =
            (fs::status(entry.path()).permissions() & fs::perms::owner_write) != fs::perms::none;
        const std::string bytes = ReadWholeFile(entry.path().string());
        files[fs::relative(entry.path(), root).string()] =
            (writable ? "w " : "r ") + std::to_string(bytes.size()) + " " +
            std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

// A scratch tree: out/ is the Output Path, x and secret/ stand beside it.
struct Tree {
    ScratchDirectory root;
    // Members are built in declaration order, so root already exists when out is formed from it.
    std::string out = root / "out";
    // The files beside out/ hold fixed text, so any write to them shows in a snapshot of the root.
    Tree() {
        fs::create_directories(out);
        WriteWholeFile(root / "x", "a file beside the Output Path\n");
        fs::create_directories(root / "secret");
        WriteWholeFile(root / "secret/passwd", "root:x:0:0\n");
    }
    std::string Out(const std::string& name) const { return out + "/" + name; }
};

// Only the first occurrence is replaced; when from is absent the text comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct ImportCase {
    const char* name;
    int fixture;  // index into FixtureRuns()
    // Runs on a tree whose out/ already holds the copied fixture, and damages it before the
    // import.
    std::function<void(const Tree&)> damage;
    ImportStatus status;
    const char* message;          // a part of the message
    // A leading '/' is appended to the scratch root's path, a leading '.' is used as written, and
    // an empty string keeps the run's own descriptor.
    const char* descriptor = "";  // the output data name, when not the run's own
};

TEST(ResultImportDamaged, EachDamageGivesItsStatusAndChangesNothing) {
    const ImportCase cases[] = {
        {"result file cut inside a line", 0,
         [](const Tree& t) {
             const std::string text = ReadWholeFile(t.Out("1dex.3"));
             // Keeps the first half of the bytes by count.
             WriteWholeFile(t.Out("1dex.3"), text.substr(0, text.size() / 2));
         },
         ImportStatus::kDamagedResults, "1dex.3"},
        {"titration cut after a block", 1,
         [](const Tree& t) {
             const std::string text = ReadWholeFile(t.Out("1dex.17"));
             // Keeps the first 6 + 84 * 4 * 10 = 3366 bytes of the file.
             WriteWholeFile(t.Out("1dex.17"), text.substr(0, 6 + 84 * 4 * 10));
         },
         ImportStatus::kDamagedResults, "fewer observations"},
        {"count line larger than the blocks", 0,
         [](const Tree& t) {
             WriteWholeFile(t.Out("1dex.3"),
                            Replace(ReadWholeFile(t.Out("1dex.3")), "   10\n", "   12\n"));
         },
         ImportStatus::kDamagedResults, "1dex.3 ends inside observation 1"},
        {"count line smaller than the blocks", 1,
         [](const Tree& t) {
             WriteWholeFile(t.Out("1dex.3"),
                            Replace(ReadWholeFile(t.Out("1dex.3")), "    6\n", "    5\n"));
         },
         ImportStatus::kDamagedResults, "does not fit"},
        {"count line of 0", 0,
         [](const Tree& t) {
             // This case edits 1dex.2, not 1dex.3, and the message must state the allowed count
             // range.
             WriteWholeFile(t.Out("1dex.2"),
                            Replace(ReadWholeFile(t.Out("1dex.2")), "    7\n", "    0\n"));
         },
         ImportStatus::kDamagedResults, "line count of 1 to 405"},
        {"a value that is not a number", 0,
         [](const Tree& t) {
             WriteWholeFile(t.Out("1dex.3"),
                            Replace(ReadWholeFile(t.Out("1dex.3")), "-7.9832", "-7.98x2"));
         },
         ImportStatus::kDamagedResults, "value 2"},
        {"more blocks than observations", 0,
         [](const Tree& t) {
             const std::string text = ReadWholeFile(t.Out("1dex.14"));
             std::string second = text.substr(6);
             for (std::size_t at = 0; at < second.size(); at += 84) second[at + 3] = '2';
             WriteWholeFile(t.Out("1dex.14"), text + second);
         },
         ImportStatus::kDamagedResults, "more observations"},
        {"points file with a number beyond a double's range", 2,
         [](const Tree& t) {
             // Overwrites the run's points file with a fault fixture whose value exceeds a
             // double's range.
             fs::copy_file(FixtureFolder("faults/points-file-non-finite/pts-1e4000.xxx"),
                           t.Out(kPointsName), fs::copy_options::overwrite_existing);
         },
         ImportStatus::kTableFailed,
         "ab^cdefg.xxx holds \"5.01e4000E+00\" on line 12 in column 2, a number that is "
         "infinite or not a number"},
        {"points file with nan", 1,
         [](const Tree& t) {
             WriteWholeFile(t.Out(kPointsName),
                            Replace(ReadWholeFile(t.Out(kPointsName)), "2.000E-04", "nan      "));
         },
         ImportStatus::kTableFailed, "holds \"nan\" on line 3 in column 1"},
        {"missing result file", 0, [](const Tree& t) { fs::remove(t.Out("1dex.14")); },
         ImportStatus::kMissingResults, "1dex.14"},
        {"missing descriptor", 0, [](const Tree& t) { fs::remove(t.Out("Lake Erie.TVD")); },
         ImportStatus::kNoDescriptor, "Lake Erie.TVD"},
        {"descriptor already completed", 0,
         [](const Tree& t) { WriteWholeFile(t.Out("Lake Erie.TVD"), "3 1\n       0\n"); },
         ImportStatus::kBadDescriptor, "imported already"},
        {"descriptor without counts", 0,
         [](const Tree& t) { WriteWholeFile(t.Out("Lake Erie.TVD"), "three\n"); },
         ImportStatus::kBadDescriptor, "format version"},
        {"observation count beyond 9999", 0,
         [](const Tree& t) { WriteWholeFile(t.Out("Lake Erie.TVD"), "3 10000\n"); },
         ImportStatus::kBadDescriptor, "format version"},
        {"descriptor named ../x.TVD", 0,
         [](const Tree& t) { WriteWholeFile(t.root / "x.TVD", "3 1\n"); },
         ImportStatus::kBadDescriptor, "not a plain file name", "../x.TVD"},
        {"descriptor named by an absolute path", 0,
         [](const Tree& t) { WriteWholeFile(t.root / "secret/y.TVD", "3 1\n"); },
         ImportStatus::kBadDescriptor, "not a plain file name", "/secret/y.TVD"},
    };
    const std::vector<FixtureRun> runs = FixtureRuns();
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh tree and copy of its fixture, so no damage carries into the
        // next case.
        Tree tree;
        const FixtureRun& run = runs[static_cast<std::size_t>(c.fixture)];
        CopyFixture(run, tree.out);
        c.damage(tree);
        // Taken after the damage and before the import: the import must leave the whole scratch
        // root, out/ included, as the damage left it.
        const auto before = Snapshot(tree.root.path());
        ImportRequest request = FixtureRequest(run, tree.out);
        const std::string named = c.descriptor[0] == '/'   ? tree.root.str() + c.descriptor
                                  : c.descriptor[0] == '.' ? std::string(c.descriptor)
                                                           : std::string();
        if (!named.empty()) {
            request.names.descriptor = named;
            // The base is the descriptor name without its last extension, for example "../x.TVD"
            // gives "../x".
            request.names.base = named.substr(0, named.rfind('.'));
        }
        const ImportOutcome outcome = ImportRunResults(request);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
        EXPECT_EQ(Snapshot(tree.root.path()), before);
    }
}

// A complete object in out/, imported from the single-run fixture.
void ImportSingleRun(const Tree& tree) {
    // Imports from a copy of fixture 0; a failed import stops the calling test through ASSERT.
    const FixtureRun run = FixtureRuns()[0];
    CopyFixture(run, tree.out);
    ASSERT_TRUE(ImportRunResults(FixtureRequest(run, tree.out)).ok());
}

struct DescriptorCase {
    const char* name;
    std::function<std::string(std::string)> edit;
    TvdStatus status;
    const char* why;
};

TEST(TvdDescriptorDamaged, HostileDescriptorsAreRefusedAndTouchNothing) {
    const DescriptorCase cases[] = {
        {"header naming ../x", [](std::string d) { return Replace(d, "Lake Erie.hdr", "../x"); },
         TvdStatus::kDamaged, "header name"},
        {"log naming an absolute path",
         [](std::string d) { return Replace(d, "Lake Erie.log", "/etc/passwd"); },
         TvdStatus::kDamaged, "log name"},
        {"table naming ..", [](std::string d) { return Replace(d, "Lak01014.dbf", ".."); },
         TvdStatus::kDamaged, "table name"},
        {"MultiRun table in another folder",
         [](std::string d) { return Replace(d, "NULL", "../secret/passwd"); }, TvdStatus::kDamaged,
         "MultiRun table name"},
        {"table count that lies",
         [](std::string d) { return Replace(d, "       8\n", "       6\n"); }, TvdStatus::kDamaged,
         "do not agree"},
        {"component count beyond 25",
         [](std::string d) { return Replace(d, "       4       2", "      26       2"); },
         TvdStatus::kDamaged, "do not agree"},
        {"sizes that do not add up",
         [](std::string d) {
             // Finds the 9-character line "      23\n", then the newline ending the line after it,
             // and puts "       1" in place of the 8 characters that follow that newline.
             const std::size_t at = d.find("\n", d.find("      23\n") + 9);
             return d.substr(0, at + 1) + "       1" + d.substr(at + 9);
         },
         TvdStatus::kDamaged, "total size"},
        {"names cut off", [](std::string d) { return d.substr(0, d.find("Lak02014.dbf")); },
         TvdStatus::kDamaged, "table name"},
        {"only the engine's start", [](std::string) { return std::string("3 1\n"); },
         TvdStatus::kIncomplete, "never imported"},
        {"empty file", [](std::string) { return std::string(); }, TvdStatus::kDamaged, "start"},
    };
    for (const DescriptorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        ImportSingleRun(tree);
        const std::string descriptor = tree.Out("Lake Erie.TVD");
        // The write bit is set first so WriteWholeFile can replace the descriptor, whatever bit
        // the import left on it.
        platform::SetReadOnly(descriptor, false);
        WriteWholeFile(descriptor, c.edit(ReadWholeFile(descriptor)));
        TvdDescriptor read;
        std::string error;
        EXPECT_EQ(ReadTvdDescriptor(read, descriptor, &error), c.status);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // A refused read leaves tableCount at 0, so nothing later can act on a half-read table
        // list.
        EXPECT_EQ(read.tableCount, 0);
        // Taken after the edit, so DeleteTvdObject and CopyTvdObject must both refuse and change
        // nothing; only regular files count here, so the empty copy/ folder does not appear in the
        // snapshot.
        const auto before = Snapshot(tree.root.path());
        EXPECT_EQ(DeleteTvdObject(descriptor, &error), kTvdBadDescriptor);
        fs::create_directories(tree.root / "copy");
        EXPECT_EQ(CopyTvdObject(descriptor, tree.root / "copy", &error), kTvdBadDescriptor);
        // fs::remove throws on a non-empty folder, so a file left in copy/ by the refused copy
        // would fail the test here.
        fs::remove(tree.root / "copy");
        EXPECT_EQ(Snapshot(tree.root.path()), before);
    }
}

// The tables of a run, their names worked out before something is put there (as while a replacing
// run waits at its question): what stands at a species table's or the MultiRun table's name is
// never written through nor removed, and a user's folder beside the Output Path stays whole.
TEST(ResultImportDamaged, WhatStandsAtATableNameIsNeverWrittenThrough) {
    // The table names are found by a clean import first; the inner scope drops that tree before
    // the planted cases start.
    const FixtureRun run = FixtureRuns()[1];
    std::vector<std::string> tables;
    {
        Tree clean;
        CopyFixture(run, clean.out);
        ASSERT_TRUE(ImportRunResults(FixtureRequest(run, clean.out)).ok());
        for (const std::string& name : platform::FindFiles(clean.out, "*.dbf"))
            if (name[4] == '1' || name.ends_with("trtn.dbf")) tables.push_back(name);
    }
    ASSERT_GE(tables.size(), 2u);
    // The trtn table must come last in FindFiles' order, so the loop below tests one species table
    // and the MultiRun table.
    ASSERT_TRUE(tables.back().ends_with("trtn.dbf")) << tables.back();
    for (const std::string& table : {tables.front(), tables.back()}) {
        for (const tavrix_test::PlantedKind& kind : tavrix_test::PlantedKinds()) {
            SCOPED_TRACE(table + ", " + kind.words);
            Tree tree;
            const std::string outside = tree.root / "outside";
            fs::create_directories(outside);
            // A user's file with control bytes, beside out/; its snapshot must not change,
            // whatever the planted entry points at.
            WriteWholeFile(outside + "/thesis.doc", "Chapter 1\n\x01\x02 binary\n");
            CopyFixture(run, tree.out);
            const ImportRequest request = FixtureRequest(run, tree.out);
            const auto before = Snapshot(outside);
            kind.plant(tree.Out(table), outside + "/thesis.doc", outside + "/made-by-the-import");
            const fs::file_status planted = fs::symlink_status(tree.Out(table));
            const ImportOutcome outcome = ImportRunResults(request);
            EXPECT_EQ(Snapshot(outside), before);
            // Nothing may be created through a planted link at the name it points to.
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside + "/made-by-the-import")));
            EXPECT_EQ(fs::symlink_status(tree.Out(table)).type(), planted.type());
            // Refusing is allowed, but the message must then name the table and the kind of entry
            // that stands in its place.
            if (!outcome.ok()) {
                EXPECT_NE(outcome.message.find(table), std::string::npos) << outcome.message;
                EXPECT_NE(outcome.message.find(std::string(kind.words) + " stands in its place"),
                          std::string::npos)
                    << outcome.message;
            }
        }
    }
}

TEST(TvdStoreDamaged, MissingTableFailsTheCopyAndLeavesNothingThere) {
    Tree tree;
    ImportSingleRun(tree);
    // With one table gone, the copy must fail, name that table, and leave the target folder empty.
    platform::RemoveFile(tree.Out("Lak02014.dbf"));
    const std::string copy = tree.root / "copy";
    fs::create_directories(copy);
    std::string error;
    EXPECT_EQ(CopyTvdObject(tree.Out("Lake Erie.TVD"), copy, &error), kTvdFileFailed);
    EXPECT_NE(error.find("Lak02014.dbf"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(copy));
    // Deleting the damaged object removes what is left of it, and nothing else.
    WriteWholeFile(tree.Out("notes.txt"), "mine\n");
    EXPECT_EQ(DeleteTvdObject(tree.Out("Lake Erie.TVD"), &error), kTvdDone) << error;
    // Only notes.txt remains in out/, and the file beside out/ keeps its text.
    EXPECT_EQ(platform::FindFiles(tree.out, "*"), (std::vector<std::string>{"notes.txt"}));
    EXPECT_EQ(ReadWholeFile(tree.root / "x"), "a file beside the Output Path\n");
}

}  // namespace
}  // namespace calctest
