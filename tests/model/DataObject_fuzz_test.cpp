// The descriptor reader under seeded mutated descriptors, in a folder that holds an object's
// files and traps beside them: what it takes is consistent, writes back the same and names only
// plain files of its own object; deleting a taken object removes nothing it does not name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/ImportJournal.h"
#include "model/OutputPathLock.h"
#include "model/OutputPathRecovery.h"
#include "model/SetAsideObject.h"
#include "model/TvdDescriptor.h"
#include "model/TvdStore.h"
#include "tests/model/DataObjectFiles.h"
#include "tests/support/FuzzHarness.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using dataobject_test::FilesOf;
using dataobject_test::TitrationDescriptor;
using dataobject_test::WriteObject;
using tavrix_test::FuzzVerdict;

std::vector<std::string> Seeds() {
    TvdDescriptor titration = TitrationDescriptor("Lake Erie", '0');
    TvdDescriptor single = titration;
    single.kind = 0;
    single.observations = 1;
    single.multiRunName = kNoMultiRunTable;
    TvdDescriptor empty;
    empty.version = kDescriptorVersion;
    empty.kind = 1;
    empty.speciesCounts = {0};
    empty.sizes = {0};
    empty.headerName = "Lake Erie.hdr";
    empty.logName = "Lake Erie.log";
    std::vector<std::string> seeds = {FormatTvdDescriptor(titration), FormatTvdDescriptor(single),
                                      FormatTvdDescriptor(empty), "3 21\n",
                                      "1 5\n       0\n       0\n       0\n       0\nLake Erie.hdr\n"
                                      "Lake Erie.log\nNULL\n"};
    for (const char* fixture :
         {"descriptor-wildcard-table/wildcard-table-name.TVD",
          "descriptor-wildcard-table/wildcard-table.TVD",
          "descriptor-sizes-overflow/sizes-overflow.TVD",
          "descriptor-components-without-tables/components-without-tables.TVD"}) {
        seeds.push_back(
            tavrix_test::ReadWholeFile(std::string(TAVRIX_TESTDATA_DIR) + "/faults/" + fixture));
    }
    return seeds;
}

bool IsBare(const std::string& name) {
    return IsBareFileName(name) && name.find_first_of("*?") == std::string::npos;
}

TEST(DescriptorReaderFuzz, TakesOnlyConsistentObjectsOfTheirOwnFiles) {
    tavrix_test::ScratchDirectory dir("descriptor-fuzz");
    WriteObject(dir.path(), TitrationDescriptor("Lake Erie", '0'), "Lake Erie");
    WriteObject(dir.path(), TitrationDescriptor("Lake Huron", '1'), "Lake Huron");
    const std::map<std::string, std::string> folder = FilesOf(dir.path());
    // In the place of Lake Erie's own descriptor, whose names its seeds hold.
    const std::string path = dir / "Lake Erie.TVD";

    const tavrix_test::FuzzReport r =
        tavrix_test::Fuzz("descriptor", Seeds(), [&](const std::string& input) {
            tavrix_test::WriteWholeFile(path, input);
            TvdDescriptor d;
            std::string error;
            const TvdStatus status = ReadTvdDescriptor(d, path, &error);
            if (status != TvdStatus::kRead) {
                EXPECT_EQ(d.tableCount, 0);
                EXPECT_TRUE(d.tableNames.empty());
                EXPECT_TRUE(status == TvdStatus::kIncomplete || status == TvdStatus::kDamaged);
                EXPECT_NE(error.find(path), std::string::npos) << error;
                return FuzzVerdict::Refused;
            }
            EXPECT_EQ(d.tableCount, 2 * d.componentCount);
            EXPECT_EQ(d.tableNames.size(), static_cast<std::size_t>(d.tableCount));
            EXPECT_EQ(d.componentIds.size(), static_cast<std::size_t>(d.componentCount));
            EXPECT_EQ(d.sizes.size(), d.tableNames.size() + 1);
            EXPECT_EQ(d.speciesCounts.size(), d.tableNames.size() + 1);
            std::int64_t sum = 0;
            for (std::size_t i = 1; i < d.sizes.size(); ++i) sum += d.sizes[i];
            EXPECT_EQ(sum, d.sizes[0]);
            // What was taken writes back as text that reads as the same descriptor.
            tavrix_test::WriteWholeFile(path, FormatTvdDescriptor(d));
            TvdDescriptor again;
            EXPECT_EQ(ReadTvdDescriptor(again, path), TvdStatus::kRead);
            EXPECT_EQ(FormatTvdDescriptor(again), FormatTvdDescriptor(d));
            const std::vector<std::string> files = TvdObjectFiles(d, dir.str(), "Lake Erie.TVD");
            for (const std::string& name : files) EXPECT_TRUE(IsBare(name)) << name;
            // Deleting it removes only files it names; the folder is put back afterwards.
            EXPECT_NE(DeleteTvdObject(path), kTvdBadDescriptor);
            for (const auto& [name, bytes] : folder) {
                if (fs::exists(dir.path() / name)) continue;
                EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
                tavrix_test::WriteWholeFile(dir / name, bytes);
            }
            return FuzzVerdict::Taken;
        });
    EXPECT_GE(r.executed, tavrix_test::FuzzDefaultInputs());
    EXPECT_GT(r.taken, 0u);
    EXPECT_GT(r.refused, 0u);
}

// Every entry under a folder, links not followed: its kind and its bytes or link target.
std::map<std::string, std::string> TreeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::file_status status = fs::symlink_status(it->path());
        std::string& entry = tree[fs::relative(it->path(), root).string()];
        if (fs::is_symlink(status)) {
            entry = "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_regular_file(status)) {
            entry = tavrix_test::ReadWholeFile(it->path().string());
        } else {
            entry = fs::is_directory(status) ? "folder" : "other";
        }
    }
    return tree;
}

// An Output Path with two complete objects, a run's start that was never imported with one of
// its tables, and a user's file; beside it a folder of a user's files. What a fuzzed input in
// the place of the record or a marker makes the settling do is checked against them.
class SettlingFuzz {
  public:
    SettlingFuzz() {
        fs::create_directories(out_);
        fs::create_directories(outside_ + "/dir");
        for (const char* base : {"Lake Erie", "Lake Huron"}) {
            const auto files =
                WriteObject(out_, TitrationDescriptor(base, base[5] == 'E' ? '0' : '1'), base);
            kept_.insert(files.begin(), files.end());
        }
        kept_["notes.txt"] = "a user's notes\n";
        tavrix_test::WriteWholeFile(out_ + "/notes.txt", kept_["notes.txt"]);
        tavrix_test::WriteWholeFile(out_ + "/Run.TVD", "3 1\n");
        tavrix_test::WriteWholeFile(outside_ + "/dir/thesis.doc", "four years of work\n");
        tavrix_test::WriteWholeFile(outside_ + "/keep.txt", "Run.TVD\nnotes.txt\n");
        canary_ = TreeOf(outside_);
    }

    // Puts input in place as the place's kind asks (a file, a link to a file outside holding
    // it, a dangling link, a FIFO or a folder), settles the Output Path and checks that nothing
    // outside it and no file of a complete object or of the user's changed. True when the
    // entry was taken (removed by the settling).
    bool Settle(const std::string& place, const std::string& input) {
        const std::size_t kind = std::hash<std::string>{}(input) % 5;
        const std::string outsideCopy = outside_ + "/planted";
        switch (kind) {
            case 0:
                tavrix_test::WriteWholeFile(place, input);
                break;
            case 1:
                tavrix_test::WriteWholeFile(outsideCopy, input);
                fs::create_symlink(outsideCopy, place);
                break;
            case 2:
                fs::create_symlink(outside_ + "/made-by-the-settling", place);
                break;
            case 3:
                EXPECT_EQ(::mkfifo(place.c_str(), 0600), 0);
                break;
            default:
                fs::create_directory(place);
                break;
        }
        const auto canary = TreeOf(outside_);
        std::vector<std::string> notes;
        EXPECT_TRUE(SettleOutputPath(out_, false, &notes));
        EXPECT_EQ(TreeOf(outside_), canary) << "a file outside the Output Path changed";
        for (const auto& [name, bytes] : kept_) {
            EXPECT_EQ(tavrix_test::ReadWholeFile(out_ + "/" + name), bytes) << name;
        }
        const bool taken = !fs::exists(fs::symlink_status(place));
        // A link, FIFO or folder in the place is never the program's own file.
        if (kind != 0) {
            EXPECT_FALSE(taken) << "kind " << kind;
            EXPECT_FALSE(notes.empty()) << "what was left is not named";
        }
        std::error_code ignored;
        fs::remove_all(place, ignored);
        fs::remove(outsideCopy, ignored);
        return taken;
    }

    std::string Out() const { return out_; }

  private:
    tavrix_test::ScratchDirectory scratch_{"settling-fuzz"};
    std::string out_ = scratch_ / "out";
    std::string outside_ = scratch_ / "outside";
    std::map<std::string, std::string> kept_;
    std::map<std::string, std::string> canary_;
};

TEST(SettlingFuzz, TheRecordOfAnImportRemovesOnlyTablesOfItsOwnObject) {
    SettlingFuzz settling;
    const std::string record = settling.Out() + "/" + kImportJournalName;
    const tavrix_test::FuzzReport r = tavrix_test::Fuzz(
        "import record",
        {"Run.TVD\nRun01003.dbf\nRun02003.dbf\nRun0trtn.dbf\n",
         "Run.TVD\nLak01003.dbf\nnotes.txt\n../outside/keep.txt\n", "Lake Erie.TVD\n*.dbf\n", "Ru"},
        [&](const std::string& input) {
            // A table of the run's own that the record may name, and remove.
            tavrix_test::WriteWholeFile(settling.Out() + "/Run01003.dbf", "Run's table\n");
            return settling.Settle(record, input) ? FuzzVerdict::Taken : FuzzVerdict::Refused;
        });
    EXPECT_GE(r.executed, tavrix_test::FuzzDefaultInputs());
    EXPECT_GT(r.taken, 0u);
    EXPECT_GT(r.refused, 0u);
}

TEST(SettlingFuzz, AMarkerSettlesOnlyTheFilesOfTheObjectItNames) {
    SettlingFuzz settling;
    const std::string folder = settling.Out() + "/" + kSetAsidePrefix + "fuzzed";
    const std::string marker = folder + "/" + kSetAsideMarker;
    const tavrix_test::FuzzReport r = tavrix_test::Fuzz(
        "set-aside marker", {"Lake Erie.TVD\n", "Run.TVD\n", "Lake Huron.TVD\n", ""},
        [&](const std::string& input) {
            // The former Run set aside (its header, which goes back unless Run is complete), or
            // a folder that holds nothing but its marker.
            fs::create_directory(folder);
            if (std::hash<std::string>{}(input) / 5 % 2 == 0)
                tavrix_test::WriteWholeFile(folder + "/Run.hdr", "Run's former header\n");
            const bool taken = settling.Settle(marker, input);
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            fs::remove(settling.Out() + "/Run.hdr", ignored);
            return taken ? FuzzVerdict::Taken : FuzzVerdict::Refused;
        });
    EXPECT_GE(r.executed, tavrix_test::FuzzDefaultInputs());
    EXPECT_GT(r.taken, 0u);
    EXPECT_GT(r.refused, 0u);
}

}  // namespace
