// Tables and their compound indexes under seeded mutated bytes: every damaged file is refused
// with a status and a message and left as it was; every file that opens can be walked whole in
// every order.
#include <gtest/gtest.h>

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

// A table of 60 records, nullable and binary fields among them, with two tags.
void MakeTable(const std::string& path) {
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

class TableKitFuzz : public ::testing::Test {
  protected:
    void SetUp() override {
        MakeTable(dir_.File("seed.dbf"));
        seedTable_ = Bytes(dir_.File("seed.dbf"));
        seedIndex_ = Bytes(dir_.File("seed.cdx"));
        const std::string testdata = TAVRIX_TESTDATA_DIR;
        tinyTable_ = Bytes(testdata + "/tiny.dbf");
        tinyIndex_ = Bytes(testdata + "/tiny.cdx");
    }

    // Opens the pair as the system would; a refusal must leave both files as they were.
    FuzzVerdict Open(const std::string& table, const std::string& index) {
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
            tablekit_test::walkTable(data, {"OBS_TAG", "NAME"}, {"      3", "name4"});
            EXPECT_EQ(d4close(data), r4success);
        }
        EXPECT_TRUE(Bytes(path) == table) << "reading changes no table";
        EXPECT_TRUE(Bytes(dir_.File("fuzz.cdx")) == index) << "reading changes no index";
        return verdict;
    }

    ScratchDirectory dir_;
    ErrorCapture errors_;
    std::string seedTable_, seedIndex_, tinyTable_, tinyIndex_;
};

TEST_F(TableKitFuzz, DamagedTablesAreRefusedOrReadWhole) {
    const auto report = Fuzz("table", {seedTable_, tinyTable_}, [&](const std::string& input) {
        // Each table beside the index made for it, so that only the table is damaged.
        const bool tiny = input.size() < seedTable_.size() / 2;
        return Open(input, tiny ? tinyIndex_ : seedIndex_);
    });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

TEST_F(TableKitFuzz, DamagedIndexesAreRefusedOrReadWhole) {
    const std::string shift =
        Bytes(std::string(TAVRIX_TESTDATA_DIR) + "/faults/index-leaf-shift/t.cdx");
    const std::string shiftTable =
        Bytes(std::string(TAVRIX_TESTDATA_DIR) + "/faults/index-leaf-shift/t.dbf");
    const auto report =
        Fuzz("compound index", {seedIndex_, tinyIndex_, shift}, [&](const std::string& input) {
            if (input.size() <= tinyIndex_.size()) return Open(tinyTable_, input);
            if (input.size() <= shift.size() && input.size() < seedIndex_.size())
                return Open(shiftTable, input);
            return Open(seedTable_, input);
        });
    EXPECT_GE(report.executed, FuzzDefaultInputs());
    EXPECT_GT(report.taken, 0u);
    EXPECT_GT(report.refused, 0u);
}

}  // namespace
