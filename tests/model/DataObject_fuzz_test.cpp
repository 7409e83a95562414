// The descriptor reader under seeded mutated descriptors, in a folder that holds an object's
// files and traps beside them: what it takes is consistent, writes back the same and names only
// plain files of its own object; deleting a taken object removes nothing it does not name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
    const std::string path = dir / "fuzzed.TVD";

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
            const std::vector<std::string> files = TvdObjectFiles(d, dir.str(), "fuzzed.TVD");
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

}  // namespace
