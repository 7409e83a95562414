#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "RecordsTestSupport.h"
#include "model/MessageTable.h"
#include "model/SpeciesDatabase.h"
#include "tablekit/TableKit.h"

// Scans of the generated thermodynamic database, each checked against a plain filter of the
// table's records read straight through the table kit.
namespace {

using records_test::ResetRecords;
using tavrix_test::ScratchDirectory;

std::string BuildDirectory(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return std::string(value != nullptr && *value != '\0' ? value : fallback) + "/";
}

struct DatabaseRecord {
    std::array<int, 6> components;
    unsigned id;
    int type;
    double logK;
    std::array<double, 6> coefficients;
    double deltaH;
};

// Every record of therm.dbf in record order.
std::vector<DatabaseRecord> ReadAllRecords(const std::string& path) {
    std::vector<DatabaseRecord> records;
    CODE4 settings;
    code4init(&settings);
    DATA4* data = d4open(&settings, path.c_str());
    if (data == nullptr) return records;
    d4tagSelect(data, nullptr);
    for (int r = d4top(data); r == r4success; r = d4skip(data, 1)) {
        DatabaseRecord record{};
        for (short k = 0; k < 6; ++k) {
            record.components[k] = static_cast<int>(f4double(d4fieldJ(data, k + 1)));
            record.coefficients[k] = f4double(d4fieldJ(data, k + 11));
        }
        record.id = static_cast<unsigned>(f4double(d4fieldJ(data, 7)));
        record.type = static_cast<int>(f4double(d4fieldJ(data, 8)));
        record.logK = f4double(d4fieldJ(data, 10));
        record.deltaH = f4double(d4fieldJ(data, 17));
        records.push_back(record);
    }
    d4close(data);
    code4initUndo(&settings);
    return records;
}

int GroupRank(int type) {
    static const int kOrder[] = {2, 3, 4, 5, 6, 1};
    return static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), type) - kOrder);
}

// What a scan must load: the records whose components are all selected, in key order (component
// ids, then species id), cut at 400, then grouped by type.
std::vector<DatabaseRecord> ExpectedSpecies(std::vector<DatabaseRecord> all,
                                            const std::vector<int>& selection) {
    std::vector<DatabaseRecord> wanted;
    for (const DatabaseRecord& record : all) {
        bool taken = record.components[0] != 0;
        for (int id : record.components) {
            if (id != 0 && std::find(selection.begin(), selection.end(), id) == selection.end()) {
                taken = false;
            }
        }
        if (taken) wanted.push_back(record);
    }
    std::sort(wanted.begin(), wanted.end(), [](const DatabaseRecord& a, const DatabaseRecord& b) {
        if (a.components != b.components) return a.components < b.components;
        return a.id < b.id;
    });
    if (wanted.size() > 400) wanted.resize(400);
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const DatabaseRecord& a, const DatabaseRecord& b) {
                         return GroupRank(a.type) < GroupRank(b.type);
                     });
    return wanted;
}

struct Case {
    const char* label;
    std::vector<int> selection;
    int result;
    std::size_t species;  // checked by hand against the database sources
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

class GeneratedThermScan : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ResetRecords(scratch_.path());
        const std::string seed =
            BuildDirectory("TAVRIX_STORAGE_SEED_DIR", TAVRIX_BINARY_DIR "/storage-seed");
        const std::string application =
            BuildDirectory("TAVRIX_APPLICATION_DIR", TAVRIX_BINARY_DIR "/application");
        std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s",
                      seed.c_str());
        std::snprintf(gRunConfiguration.applicationPath, sizeof gRunConfiguration.applicationPath,
                      "%s", application.c_str());
        ASSERT_TRUE(gComponentTable.Load()) << seed;
        thermPath_ = application + "therm.dbf";
    }
    void TearDown() override { gSpeciesTable.Clear(); }

    ScratchDirectory scratch_;
    std::string thermPath_;
};

TEST_P(GeneratedThermScan, LoadsWhatAFilterOfTheTableGives) {
    const Case& c = GetParam();
    const std::vector<DatabaseRecord> all = ReadAllRecords(thermPath_);
    ASSERT_GT(all.size(), 1000u) << thermPath_;
    for (int id : c.selection) gComponentTable.selected[id] = 1;
    gComponentTable.selectedCount = static_cast<int>(c.selection.size());

    SpeciesDatabase database;
    EXPECT_EQ(database.ScanThermDatabase(), c.result);

    const std::vector<DatabaseRecord> expected = ExpectedSpecies(all, c.selection);
    EXPECT_EQ(expected.size(), c.species);
    ASSERT_EQ(gSpeciesTable.RecordCount(), static_cast<int>(expected.size()));
    int counts[7] = {};
    for (std::size_t row = 0; row < expected.size(); ++row) {
        SCOPED_TRACE(row);
        const SpeciesRecord& loaded = *gSpeciesTable.records[row];
        const DatabaseRecord& want = expected[row];
        ASSERT_EQ(loaded.id, want.id);
        EXPECT_EQ(loaded.type, want.type);
        EXPECT_NEAR(loaded.logK, want.logK, 0.0005 + 1e-9);
        EXPECT_NEAR(loaded.logK * 1000.0, std::round(loaded.logK * 1000.0), 1e-6);
        EXPECT_NEAR(loaded.deltaH, want.deltaH, 0.0005 + 1e-9);
        double expectedCoefficients[25] = {};
        for (int k = 0; k < 6 && want.coefficients[k] != 0.0; ++k) {
            expectedCoefficients[gComponentTable.position[want.components[k]] - 1] =
                want.coefficients[k];
        }
        for (int column = 0; column < 25; ++column) {
            EXPECT_EQ(loaded.coefficients[column], expectedCoefficients[column]) << column;
        }
        EXPECT_EQ(std::string(loaded.name).size(), 20u);
        ++counts[want.type];
    }
    for (int type = 1; type <= 6; ++type) EXPECT_EQ(gSpeciesTable.counts[type], counts[type]);
}

INSTANTIATE_TEST_SUITE_P(Selections, GeneratedThermScan,
                         ::testing::Values(Case{"WaterAndProton", {2, 3}, 0, 1},
                                           Case{"CalciumCarbonate", {14, 23, 2, 3}, 0, 11},
                                           Case{"TwentyFiveComponents",
                                                {2, 3,  69, 16, 25, 46, 17, 48, 7,   45, 18, 30, 26,
                                                 1, 54, 14, 23, 33, 47, 27, 88, 139, 35, 70, 21},
                                                MSG_TOO_MANY_SPECIES,
                                                400}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
