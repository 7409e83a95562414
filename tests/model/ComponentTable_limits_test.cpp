// The component list writes only what reads back: a name that the list cannot hold or a value
// that is not finite is refused before the file is touched.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "model/ComponentTable.h"

namespace {

using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

// Each test starts from a one-line list in a fresh scratch directory that Load has read, so the
// table's list path already points at that file and Save writes back to it.
class ComponentListLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        records_test::ResetRecords(dir_.path());
        // The line uses the list's fixed columns: id, the name right-aligned to twelve characters,
        // charge, then the two values with two decimals.
        WriteWholeFile(ListPath(), "  2          H2O   0     18.02      0.00\n");
        ASSERT_TRUE(gComponentTable.Load());
    }
    std::string ListPath() const { return dir_.File("comp.dat"); }
    ScratchDirectory dir_;
};

TEST_F(ComponentListLimits, ValuesAtTheLimitsReadBackTheSame) {
    // TWELVECHARSX fills the name column exactly. Id 151 gets an empty name, so a blank slot is
    // saved and read back beside a full one.
    records_test::DefineComponent(150, "TWELVECHARSX", -99);
    gComponentTable.value4[150] = -123456789.25;
    gComponentTable.value5[150] = 1e-300;
    records_test::DefineComponent(151, "", 7);
    ASSERT_TRUE(gComponentTable.Save());
    const std::string first = ReadWholeFile(ListPath());
    // Replacing the table with a default one empties memory, so everything checked next comes only
    // from the file.
    gComponentTable = ComponentTable{};
    ASSERT_TRUE(gComponentTable.Load());
    EXPECT_STREQ(gComponentTable.GetComponentName(150).Text(), "TWELVECHARSX");
    EXPECT_EQ(gComponentTable.GetCharge(150), -99);
    EXPECT_DOUBLE_EQ(gComponentTable.GetValue4(150), -123456789.25);
    EXPECT_EQ(gComponentTable.GetValue5(150), 0.0);  // two decimals hold it as 0.00
    EXPECT_EQ(gComponentTable.GetCharge(151), 7);
    ASSERT_TRUE(gComponentTable.Save());
    // The reloaded table must save to the same bytes, so the values do not drift on a second round
    // trip.
    EXPECT_EQ(ReadWholeFile(ListPath()), first);
}

TEST_F(ComponentListLimits, WhatWouldNotReadBackIsRefusedAndTheListStays) {
    const std::string before = ReadWholeFile(ListPath());
    struct Case {
        const char* what;
        const char* name;
        double value4;
    };
    // Each case is refused as a whole: thirteen characters are one more than the name column
    // holds, and the others carry a blank in the name or a value that is not finite.
    const Case cases[] = {
        {"name of 13 characters", "THIRTEENCHARS", 1.0},
        {"name with a blank", "Ca OH", 1.0},
        {"value not a number", "CaOH", std::numeric_limits<double>::quiet_NaN()},
        {"value infinite", "CaOH", std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy is put back after each case, so the component one case defines is not still
        // there for the next.
        ComponentTable saved = gComponentTable;
        records_test::DefineComponent(150, c.name, 1);
        gComponentTable.value4[150] = c.value4;
        EXPECT_FALSE(gComponentTable.Save());
        // The file still has the bytes read before the loop, so a refused Save leaves the list as
        // it was.
        EXPECT_EQ(ReadWholeFile(ListPath()), before);
        gComponentTable = saved;
    }
}

}  // namespace
