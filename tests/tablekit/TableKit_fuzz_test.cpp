// Tables and their compound indexes under seeded mutated bytes: every damaged file is refused
// with a status and a message and left as it was; every file that opens can be walked whole in
// every order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tablekit/TableKit.h"
#include "tests/support/FuzzHarness.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

using tablekit_test::ErrorCapture;
using tavrix_test::Fuzz;
using tavrix_test::FuzzDefaultInputs;
using tavrix_test::FuzzVerdict;
using tavrix_test::ScratchDirectory;

std::string Bytes(const std::string& path) {
    const std::vector<char> bytes = tablekit_test::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void Put(const std::string& path, const std::string& bytes) {
    tablekit_test::writeBytes(path, std::vector<char>(bytes.begin(), bytes.end()));
}

std::string Fixture(const std::string& name) {
    return Bytes(std::string(TAVRIX_TESTDATA_DIR) + "/" + name);
}

// A table of 60 records, nullable and binary fields among them, with two tags.
void MakeMixedTable(const std::string& path) {
    const FIELD4INFO fields[] = {{"Obs", 'N', 11, 0, r4null}, {"Name", 'C', 20, 0, r4null},
                                 {"Conc", 'B', 8, 0, r4null}, {"Count", 'I', 4, 0, 0},
                                 {"Flag", 'L', 1, 0, 0},      {nullptr, 0, 0, 0, 0}};
    const TAG4INFO tags[] = {{"OBS_TAG", "str(Obs,7,0)+Name", nullptr, 0, 0},
                             {"NAME", "Name", nullptr, 0, 0},
                             {nullptr, nullptr, nullptr, 0, 0}};
    CODE4 c4;
    code4init(&c4);
    DATA4* data = d4create(&c4, path.c_str(), fields, tags);
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 60; ++i) {
        d4append(data);
        d4blank(data);
        f4assignInt(d4fieldJ(data, 1), i / 3);
        f4assign(d4fieldJ(data, 2), ("name" + std::to_string(i % 7)).c_str());
        if (i % 4 == 0)
            f4assignNull(d4fieldJ(data, 3));
        else
            f4assignDouble(d4fieldJ(data, 3), i * 0.25);
        f4assignInt(d4fieldJ(data, 4), i);
    }
    ASSERT_EQ(d4close(data), r4success);
}

// One seed: a table, the index made for it (empty when it has none) and what to walk.
struct Seed {
    std::string table;
    std::string index;
    std::vector<const char*> tags;
    std::vector<const char*> keys;
};

int HeaderLength(const std::string& table) {
    if (table.size() < 10) return -1;
    return static_cast<unsigned char>(table[8]) | static_cast<unsigned char>(table[9]) << 8;
}

class TableKitFuzz : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeMixedTable(dir_.File("mixed.dbf"));
        ASSERT_TRUE(tablekit_test::makeResultShapedTable(dir_.File("vars.dbf"), true));
        ASSERT_TRUE(tablekit_test::makeResultShapedTable(dir_.File("trtn.dbf"), false));
        seeds_.push_back({Bytes(dir_.File("mixed.dbf")),
                          Bytes(dir_.File("mixed.cdx")),
                          {"OBS_TAG", "NAME"},
                          {"      3", "name4"}});
        seeds_.push_back(
            {Fixture("tiny.dbf"), Fixture("tiny.cdx"), {"OBS_TAG", "NAME"}, {" 10", "ab"}});
        seeds_.push_back({Bytes(dir_.File("vars.dbf")),
                          Bytes(dir_.File("vars.cdx")),
                          {"OBS_TAG", "VAL_TAG"},
                          {"      3", "          2"}});
        seeds_.push_back({Bytes(dir_.File("trtn.dbf")), "", {}, {}});
        // Null flags longer than the nullable fields need, as found in the field.
        seeds_.push_back(
            {Fixture("faults/table-null-flags-longer/nullflags-longer.dbf"), "", {}, {}});
        std::string found = Fixture("faults/table-null-flags-longer/crash-tables-to-worksheet.dbf");
        found[28] = 0;  // its index is lost: read the table alone
        seeds_.push_back({found, "", {}, {}});
        seeds_.push_back({Fixture("faults/index-leaf-shift/t.dbf"),
                          Fixture("faults/index-leaf-shift/t.cdx"),
                          {"OBS_TAG", "NAME"},
                          {}});
        for (const Seed& s : seeds_) ASSERT_FALSE(s.table.empty());
    }

    // The seed a damaged table comes from: the one of its header length, else of its size.
    const Seed& SeedOfTable(const std::string& table) const {
        const Seed* best = &seeds_.front();
        for (const Seed& s : seeds_) {
            if (HeaderLength(s.table) == HeaderLength(table)) return s;
            if (std::labs(static_cast<long>(s.table.size()) - static_cast<long>(table.size())) <
                std::labs(static_cast<long>(best->table.size()) - static_cast<long>(table.size())))
                best = &s;
        }
        return *best;
    }

    // The seed a damaged index comes from: the one of the nearest size among those with one.
    const Seed& SeedOfIndex(const std::string& index) const {
        const Seed* best = nullptr;
        for (const Seed& s : seeds_) {
            if (s.index.empty()) continue;
            if (best == nullptr ||
                std::labs(static_cast<long>(s.index.size()) - static_cast<long>(index.size())) <
                    std::labs(static_cast<long>(best->index.size()) -
                              static_cast<long>(index.size())))
                best = &s;
        }
        return *best;
    }

    // Opens the pair as the system would; a refusal must leave both files as they were.
    FuzzVerdict Open(const std::string& table, const std::string& index, const Seed& walk) {
        const std::string path = dir_.File("fuzz.dbf");
        Put(path, table);
        Put(dir_.File("fuzz.cdx"), index);
        CODE4 c4;
        code4init(&c4);
        DATA4* data = d4open(&c4, path.c_str());
        FuzzVerdict verdict = FuzzVerdict::Refused;
        if (data == nullptr) {
            EXPECT_LT(c4.errorCode, 0);
            EXPECT_FALSE(c4.errorText.empty());
        } else {
            verdict = FuzzVerdict::Taken;
            for (const char* tag : walk.tags) (void)d4tag(data, tag);
            tablekit_test::walkTable(data, {}, {});
            for (const char* tag : walk.tags) {
                d4tagSelect(data, d4tag(data, tag));
                for (int rc = d4top(data), n = 0; rc == r4success && n <= d4recCount(data);
                     rc = d4skip(data, 1), ++n)
                    (void)f4str(d4fieldJ(data, 1));
                for (const char* key : walk.keys) {
                    (void)d4seek(data, key);
                    (void)d4seekNext(data, key);
                }
            }
            EXPECT_EQ(d4close(data), r4success);
        }
        EXPECT_TRUE(Bytes(path) == table) << "reading changes no table";
        EXPECT_TRUE(Bytes(dir_.File("fuzz.cdx")) == index) << "reading changes no index";
        return verdict;
    }

    std::vector<std::string> Tables() const {
        std::vector<std::string> tables;
        for (const Seed& s : seeds_) tables.push_back(s.table);
        return tables;
    }

    std::vector<std::string> Indexes() const {
        std::vector<std::string> indexes;
        for (const Seed& s : seeds_)
            if (!s.index.empty()) indexes.push_back(s.index);
        return indexes;
    }

    ScratchDirectory dir_;
    ErrorCapture errors_;
    std::vector<Seed> seeds_;
};

TEST_F(TableKitFuzz, DamagedTablesAreRefusedOrReadWhole) {
    const auto report = Fuzz("table", Tables(), [&](const std::string& input) {
        // Each table beside the index made for it, so that only the table is damaged.
        const Seed& seed = SeedOfTable(input);
        return Open(input, seed.index, seed);
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

TEST_F(TableKitFuzz, DamagedIndexesAreRefusedOrReadWhole) {
    const auto report = Fuzz("compound index", Indexes(), [&](const std::string& input) {
        const Seed& seed = SeedOfIndex(input);
        return Open(seed.table, input, seed);
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

}  // namespace
