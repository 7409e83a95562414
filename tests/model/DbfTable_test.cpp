/*
 * Exercises DbfTable over the table kit's d4, f4 and error4 calls. It covers building a table from
 * the shared gDbfFieldList and gDbfTagList, reopening it, reading values, nulls and strings, and
 * mapping a stored name to a file under the configured paths. Creating a table needs this order:
 * AllocateFieldList, fill the rows, Create, Open and then FreeFieldList. The fixture points
 * Application Path and Output Path at one scratch folder and collects kit errors and user messages
 * in two vectors. Each test can then check which channel reported a failure, or that none did.
 */
#include "model/DbfTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/RunConfiguration.h"
#include "platform/MessageBox.h"
#include "tests/support/ScratchDirectory.h"

namespace {

// A fresh directory used as both Application Path and Output Path, with the table kit's and
// the table object's messages collected.
class DbfTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty path means no scratch folder exists, so the test stops before it changes the
        // global paths.
        ASSERT_FALSE(dir_.empty());
        // The old paths are kept so TearDown can put them back for the tests that run later.
        savedApplication_ = gRunConfiguration.applicationPath;
        savedOutput_ = gRunConfiguration.outputPath;
        setPaths(dir_ + "/", dir_ + "/");
        kitErrors_.clear();
        messages_.clear();
        // The hook and the route are captureless functions, which is why the vectors they fill are
        // static members.
        error4setHook(&DbfTableTest::kitError, nullptr);
        platform::SetMessageRoute(
            [](const std::string& text, const std::string&) { messages_.push_back(text); });
    }
    void TearDown() override {
        // Both routes are removed so errors from later tests are not collected into these vectors.
        error4setHook(nullptr, nullptr);
        platform::SetMessageRoute({});
        setPaths(savedApplication_, savedOutput_);
    }

    // snprintf stays within each buffer and ends it with a terminator, so a path that is too long
    // is cut short instead of overflowing.
    static void setPaths(const std::string& application, const std::string& output) {
        std::snprintf(gRunConfiguration.applicationPath, sizeof gRunConfiguration.applicationPath,
                      "%s", application.c_str());
        std::snprintf(gRunConfiguration.outputPath, sizeof gRunConfiguration.outputPath, "%s",
                      output.c_str());
    }
    static void kitError(void*, int code, const char* text) {
        kitErrors_.push_back(std::to_string(code) + " " + text);
    }

    // The species result table as the result import makes it, with `records` records.
    void createSpeciesTable(const char* name, int records, bool withTags = true) {
        // Built with 1, the object opens no file, as the nullptr checked after Create shows. Built
        // with 0, as in the tests below, it opens the named table at once.
        DbfTable t(name, 1);
        t.AllocateFieldList(9);
        const struct {
            const char* name;
            const char* type;
            int width;
            int decimals;
        } rows[] = {{"Obs", "N", 11, 0}, {"SpeciesID", "N", 11, 0}, {"Name", "C", 20, 0},
                    {"Type", "N", 3, 0}, {"Conc", "B", 8, 0},       {"LogC", "B", 8, 0},
                    {"LogK", "B", 8, 0}, {"%Total", "B", 8, 0},     {"Stoch", "N", 7, 2}};
        for (int i = 0; i < 9; ++i) {
            t.SetFieldName(i, rows[i].name);
            t.SetFieldType(i, rows[i].type);
            // DbfTable's setters fill only the name and type, so width and decimals go straight
            // into the shared list.
            gDbfFieldList[i].len = static_cast<unsigned short>(rows[i].width);
            gDbfFieldList[i].dec = static_cast<unsigned short>(rows[i].decimals);
        }
        // The tag expressions pad Obs to 7 digits and SpeciesID to 11, so a key built with
        // "%7d%11d" seeks on OBS_TAG.
        if (withTags) {
            gDbfTagList[0].name = "OBS_TAG";
            gDbfTagList[0].expression = "str(Obs,7,0)+str(SpeciesID,11,0)";
            gDbfTagList[1].name = "VAL_TAG";
            gDbfTagList[1].expression = "str(SpeciesID,11,0)+str(Obs,7,0)";
            gDbfTagList[2].name = "TYPE_TAG";
            gDbfTagList[2].expression = "str(Obs,7,0)+str(Type,7,0)+str(SpeciesID,11,0)";
        }
        // Create leaves the object closed with access mode 0. Open is still needed before records
        // can be appended.
        t.Create();
        EXPECT_EQ(t.table, nullptr);
        EXPECT_EQ(t.settings.accessMode, 0);
        t.Open(0);
        t.FreeFieldList();
        ASSERT_EQ(t.openFlag, 1);
        d4appendStart(t.table, 0);
        // Record r gets Obs r/2+1, so each observation has two records. Even r is H(+) with id
        // 900003 and a Conc value; odd r is CO3(2-) with id 23 and a null Conc. For example, r=3
        // gives Obs 2, id 23 and LogC -10.
        for (int r = 0; r < records; ++r) {
            d4append(t.table);
            t.BlankRecord();
            t.SetInt(1, r / 2 + 1);
            t.SetLong(2, r % 2 == 0 ? 900003L : 23L);
            t.SetString(3, r % 2 == 0 ? "H(+)" : "CO3(2-)");
            t.SetInt(4, r % 2 == 0 ? 1 : 3);
            if (r % 2 == 0)
                t.SetDouble(5, 1e-7 * (r + 1));
            else
                t.SetNull(5);
            t.SetDouble(6, -7.0 - r);
            t.SetNull(7);
            t.SetDouble(8, 50.0);
            t.SetDouble(9, 1.5);
        }
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    tavrix_test::ScratchDirectory scratch_{"dbftable"};
    const std::string dir_ = scratch_.str();
    std::string savedApplication_, savedOutput_;
    static std::vector<std::string> kitErrors_;
    static std::vector<std::string> messages_;
};

std::vector<std::string> DbfTableTest::kitErrors_;
std::vector<std::string> DbfTableTest::messages_;

TEST_F(DbfTableTest, CreatedTableReopensWithValuesNullsAndTags) {
    // Six records give observations 1 to 3, and the tags also produce the .cdx file beside the
    // table.
    createSpeciesTable("Lak01023.dbf", 6);
    EXPECT_TRUE(std::filesystem::exists(path("Lak01023.cdx")));

    DbfTable t("Lak01023.dbf", 0);
    ASSERT_EQ(t.openFlag, 1);
    EXPECT_EQ(t.fieldCount, 9);
    EXPECT_EQ(t.recordCount, 6);
    EXPECT_EQ(t.settings.compatibility, 30);
    t.tag = d4tag(t.table, "OBS_TAG");
    d4tagSelect(t.table, t.tag);
    char key[32];
    // The key for Obs 2 and id 23 finds record 4, which is r=3 counted from 1.
    std::snprintf(key, sizeof key, "%7d%11d", 2, 23);
    ASSERT_EQ(d4seek(t.table, key), 0);
    EXPECT_EQ(d4recNo(t.table), 4);

    double value = 0;
    EXPECT_EQ(t.GetDouble(2, &value), 0);
    EXPECT_EQ(value, 23.0);
    EXPECT_EQ(t.GetDouble(6, &value), 0);
    EXPECT_EQ(value, -10.0);
    // value is preset to 42, so a null field shows a nonzero result and an unchanged value.
    value = 42.0;
    EXPECT_NE(t.GetDouble(5, &value), 0);
    EXPECT_EQ(value, 42.0);
    EXPECT_NE(t.GetDouble(7, &value), 0);
    EXPECT_EQ(value, 42.0);
    EXPECT_EQ(t.GetDouble(9, &value), 0);
    EXPECT_DOUBLE_EQ(value, 1.5);

    char name[21] = {};
    EXPECT_EQ(t.GetString(3, 20, name), 0);
    // The character field comes back padded with blanks to its full width of 20.
    EXPECT_STREQ(name, "CO3(2-)             ");
    // At most length characters and no terminator when they fill it.
    char cut[8];
    std::memset(cut, 'Z', sizeof cut);
    EXPECT_EQ(t.GetString(3, 5, cut), 0);
    // Only five characters are written, and the Z bytes after them show that no terminator was
    // added.
    EXPECT_EQ(std::string(cut, sizeof cut), "CO3(2ZZZ");

    // TYPE_TAG keys start with Obs and Type, each padded to 7 digits. Obs 1 with Type 1 is record
    // 1, the H(+) record with r=0.
    std::snprintf(key, sizeof key, "%7d%7d", 1, 1);
    t.tag = d4tag(t.table, "TYPE_TAG");
    d4tagSelect(t.table, t.tag);
    ASSERT_EQ(d4seek(t.table, key), 0);
    EXPECT_EQ(d4recNo(t.table), 1);
    EXPECT_TRUE(kitErrors_.empty()) << kitErrors_.front();
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DbfTableTest, MissingFileLeavesObjectClosedWithoutMessages) {
    // A missing file leaves the object closed, and neither the constructor nor a later Open
    // reports anything.
    DbfTable t("absent.dbf", 0);
    EXPECT_EQ(t.openFlag, 0);
    EXPECT_EQ(t.table, nullptr);
    t.Open(0);
    EXPECT_EQ(t.openFlag, 0);
    EXPECT_TRUE(kitErrors_.empty());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DbfTableTest, FileThatFailsToOpenLeavesObjectClosed) {
    {
        // Ten bytes do not form a valid table. The kit reports exactly one error naming the file,
        // and the user gets no message.
        std::ofstream damaged(path("broken.dbf"), std::ios::binary);
        damaged << "0123456789";
    }
    DbfTable t("broken.dbf", 0);
    EXPECT_EQ(t.openFlag, 0);
    EXPECT_EQ(t.table, nullptr);
    EXPECT_EQ(t.fieldCount, 0);
    ASSERT_EQ(kitErrors_.size(), 1u);
    EXPECT_NE(kitErrors_[0].find("broken.dbf"), std::string::npos);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DbfTableTest, OnlyTheFileNamePartOfTheStoredNameCounts) {
    createSpeciesTable("Lak01023.dbf", 2);
    // The folder part is dropped whether it uses Unix or Windows separators. The upper-case name
    // still opens the file that was created in lower case.
    const char* names[] = {"Lak01023.dbf", "/elsewhere/Lak01023.dbf",
                           "C:\\TAVRIX\\DATA\\Lak01023.dbf", "LAK01023.DBF"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        DbfTable t(name, 0);
        EXPECT_EQ(t.openFlag, 1);
        EXPECT_EQ(t.recordCount, 2);
    }
    // A stored name is a name, never a pattern that could reach another object's table.
    for (const char* pattern : {"Lak0102?.dbf", "Lak*.dbf", "*"}) {
        SCOPED_TRACE(pattern);
        DbfTable t(pattern, 0);
        EXPECT_EQ(t.openFlag, 0);
    }
    // With Application Path on a missing folder, the constructor's open fails, but Open(0) still
    // finds the table in the folder Output Path names.
    setPaths(dir_ + "/nowhere/", dir_ + "/");
    DbfTable fromApplication("Lak01023.dbf", 0);
    EXPECT_EQ(fromApplication.openFlag, 0);
    fromApplication.Open(0);
    EXPECT_EQ(fromApplication.openFlag, 1);
}

TEST_F(DbfTableTest, TableWithoutTagRowsGetsNoIndex) {
    // Without tag rows, Create makes no .cdx file and the table has no OBS_TAG.
    createSpeciesTable("Lak02023.dbf", 3, false);
    EXPECT_FALSE(std::filesystem::exists(path("Lak02023.cdx")));
    DbfTable t("Lak02023.dbf", 0);
    EXPECT_EQ(t.openFlag, 1);
    EXPECT_EQ(d4tag(t.table, "OBS_TAG"), nullptr);
}

// With 17 fields, any number above 17 becomes 17 and 0 stays 0. -1 compares as a huge unsigned
// value, so it also becomes 17.
TEST_F(DbfTableTest, ClampFieldNumberComparesUnsigned) {
    DbfTable t("none.dbf", 1);
    t.AllocateFieldList(17);
    const struct {
        int n;
        int expected;
    } cases[] = {{1, 1}, {16, 16}, {17, 17}, {18, 17}, {400, 17}, {0, 0}, {-1, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(t.ClampFieldNumber(c.n), c.expected);
    }
    t.FreeFieldList();
}

TEST_F(DbfTableTest, FieldListRowsKeepLimitedNamesAndResetNullAttribute) {
    DbfTable t("names.dbf", 1);
    t.AllocateFieldList(2);
    EXPECT_EQ(gDbfFieldList[0].name, nullptr);
    // Rows past the two requested are reset as well, as row 239 shows.
    EXPECT_EQ(gDbfFieldList[239].nulls, 190);
    EXPECT_EQ(gDbfTagList[0].name, nullptr);
    // The long name is kept only to 24 characters. The field list keeps only the first letter of
    // the type, while fieldTypes keeps four. Index 5 lies outside the two allocated rows and is
    // ignored.
    t.SetFieldName(0, "T:Ca(2+)-and-a-much-longer-name");
    t.SetFieldType(0, "Bxyz9");
    t.SetFieldName(1, "L:CaCO3");
    t.SetFieldType(1, "B");
    t.SetFieldName(5, "outside");
    EXPECT_EQ(gDbfFieldList[5].name, nullptr);
    EXPECT_STREQ(gDbfFieldList[0].name, "T:Ca(2+)-and-a-much-long");
    EXPECT_EQ(gDbfFieldList[0].type, 'B');
    EXPECT_STREQ(t.fieldTypes[0].data(), "Bxyz");
    gDbfFieldList[0].len = 8;
    gDbfFieldList[1].len = 8;
    t.Create();
    t.Open(0);
    t.FreeFieldList();
    ASSERT_EQ(t.openFlag, 1);
    // The created file holds only the first ten characters of that name.
    EXPECT_STREQ(f4name(d4fieldJ(t.table, 1)), "T:Ca(2+)-a");
    EXPECT_STREQ(f4name(d4fieldJ(t.table, 2)), "L:CaCO3");
    d4appendStart(t.table, 0);
    d4append(t.table);
    t.SetDouble(1, 25.0);
    // A null double reads back with a nonzero result, just as in the first test.
    t.SetNull(2);
    double value = 0;
    EXPECT_EQ(t.GetDouble(1, &value), 0);
    EXPECT_EQ(value, 25.0);
    EXPECT_NE(t.GetDouble(2, &value), 0);
}

}  // namespace
