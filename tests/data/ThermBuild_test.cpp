#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tablekit/TableKit.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/thermbuild/SpeciesSource.h"
#include "tools/thermbuild/ThermDatabaseWriter.h"

namespace {

namespace fs = std::filesystem;

class ThermBuild : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }
    std::string write(const std::string& name, const std::string& text) {
        return scratch_.Write(name, text);
    }
    tavrix_test::ScratchDirectory scratch_{"thermbuild"};
    const fs::path dir_ = scratch_.path();
};

const char* const kHeader = "# id\ttype\tname\tlog_k\tdelta_h\tformula\tstoichiometry\tkey\n";

TEST_F(ThermBuild, ReadsRowsAndOrdersComponentsAscending) {
    std::string path =
        write("species.txt", std::string(kHeader) +
                                 "31800\t2\tHCO3\t10.329\t-14.6\tHCO3-\t23:1 3:1\taq:HCO3-\r\n"
                                 "600\t5\tNULL\t-1.5\t0\tX\t2:0.5\taq:X\n");
    thermbuild::SpeciesSource source = thermbuild::readSpeciesSource(path);
    ASSERT_EQ(source.error, "");
    ASSERT_EQ(source.entries.size(), 2u);
    const thermbuild::SpeciesEntry& hco3 = source.entries[0];
    EXPECT_EQ(hco3.id, 31800u);
    EXPECT_EQ(hco3.type, 2);
    EXPECT_EQ(hco3.name, "HCO3");
    EXPECT_EQ(hco3.logK, 10.329);
    EXPECT_EQ(hco3.deltaH, -14.6);
    EXPECT_EQ(hco3.componentIds[0], 3);
    EXPECT_EQ(hco3.componentIds[1], 23);
    EXPECT_EQ(hco3.componentIds[2], 0);
    EXPECT_EQ(hco3.coefficients[0], 1.0);
    EXPECT_EQ(hco3.coefficients[1], 1.0);
    EXPECT_EQ(source.entries[1].coefficients[0], 0.5);
}

TEST_F(ThermBuild, RejectsBadRowsNamingTheLine) {
    struct Case {
        const char* row;
        const char* problem;
    };
    const Case cases[] = {
        {"abc\t2\tX\t1\t0\tX\t3:1\tk", "bad species id"},
        {"400000\t2\tX\t1\t0\tX\t3:1\tk", "bad species id"},
        {"100\t4\tX\t1\t0\tX\t3:1\tk", "bad species type"},
        {"100\t2\t\t1\t0\tX\t3:1\tk", "name"},
        {"100\t2\tABCDEFGHIJKLMNOPQRSTU\t1\t0\tX\t3:1\tk", "name"},
        {"100\t2\tX\tnan\t0\tX\t3:1\tk", "bad log K"},
        {"100\t2\tX\t1\t1e999\tX\t3:1\tk", "bad delta H"},
        {"100\t2\tX\t1\t0\tX\t1:1 2:1 3:1 4:1 5:1 6:1 7:1\tk", "more than 6"},
        {"100\t2\tX\t1\t0\tX\t3:0\tk", "zero coefficient"},
        {"100\t2\tX\t1\t0\tX\t3:1 3:2\tk", "given twice"},
        {"100\t2\tX\t1\t0\tX\t201:1\tk", "out of range"},
        {"100\t2\tX\t1\t0\tX\t\tk", "no components"},
        {"100\t2\tX\t1\t0\tX\t3:1", "columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        std::string path =
            write("bad.txt", std::string(kHeader) + "50\t2\tOK\t0\t0\tX\t2:1\tok\n" + c.row + "\n");
        thermbuild::SpeciesSource source = thermbuild::readSpeciesSource(path);
        EXPECT_NE(source.error.find(path + ":3: "), std::string::npos) << source.error;
        EXPECT_NE(source.error.find(c.problem), std::string::npos) << source.error;
        EXPECT_TRUE(source.entries.empty());
    }
}

TEST_F(ThermBuild, RejectsADuplicateSpeciesId) {
    std::string path = write("dup.txt", "7\t2\tA\t0\t0\tX\t2:1\ta\n7\t2\tB\t0\t0\tX\t3:1\tb\n");
    thermbuild::SpeciesSource source = thermbuild::readSpeciesSource(path);
    EXPECT_NE(source.error.find(":2: species id 7 already given on line 1"), std::string::npos)
        << source.error;
}

TEST_F(ThermBuild, MissingSourceIsReported) {
    thermbuild::SpeciesSource source = thermbuild::readSpeciesSource((dir_ / "none.txt").string());
    EXPECT_NE(source.error.find("cannot be opened"), std::string::npos);
}

TEST_F(ThermBuild, WritesRecordsInKeyOrderAndKeepsNullNames) {
    thermbuild::SpeciesSource source = thermbuild::readSpeciesSource(
        write("species.txt",
              "500\t5\tCalcite\t8.48\t8\tCaCO3\t14:1 23:1\tph:Calcite\n"
              "100\t2\tNULL\t-13.997\t55.81\tOH-\t2:1 3:-1\taq:OH-\n"
              "300\t2\tHCO3\t10.329\t-14.6\tHCO3-\t3:1 23:1\taq:HCO3-\n"));
    ASSERT_EQ(source.error, "");
    std::string dbf = (dir_ / "therm.dbf").string();
    std::string error;
    ASSERT_TRUE(thermbuild::writeThermDatabase(source.entries, dbf, error)) << error;
    EXPECT_TRUE(fs::exists(dir_ / "therm.cdx"));

    CODE4 c4;
    ASSERT_EQ(code4init(&c4), 0);
    DATA4* table = d4open(&c4, dbf.c_str());
    ASSERT_NE(table, nullptr);
    const unsigned expectedOrder[] = {100, 300, 500};
    long record = 1;
    for (unsigned id : expectedOrder) {
        ASSERT_EQ(d4go(table, record), r4success);
        EXPECT_EQ(f4long(d4fieldJ(table, 7)), static_cast<long>(id));
        ++record;
    }
    ASSERT_EQ(d4go(table, 1), r4success);
    EXPECT_EQ(std::string(f4str(d4fieldJ(table, 9))).substr(0, 5), "NULL ");
    EXPECT_EQ(f4double(d4fieldJ(table, 11)), 1.0);
    EXPECT_EQ(f4double(d4fieldJ(table, 12)), -1.0);
    EXPECT_EQ(f4double(d4fieldJ(table, 13)), 0.0);
    d4close(table);
    code4initUndo(&c4);
}

TEST_F(ThermBuild, FailureLeavesNoFiles) {
    thermbuild::SpeciesSource source = thermbuild::readSpeciesSource(
        write("species.txt", "100\t2\tOH\t-14\t0\tOH-\t2:1 3:-1\tk\n"));
    ASSERT_EQ(source.error, "");
    std::string dbf = (dir_ / "missing" / "therm.dbf").string();
    std::string error;
    error4setHook([](void*, int, const char*) {}, nullptr);
    EXPECT_FALSE(thermbuild::writeThermDatabase(source.entries, dbf, error));
    error4setHook(nullptr, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dbf));
    EXPECT_FALSE(fs::exists(dir_ / "missing" / "therm.cdx"));
}

}  // namespace
