// The table wrapper: a created table is kept only when finished, reads never stray past the
// table's fields, and each wrapper's errors are its own.
#include "tablekit/ScopedTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/ScratchDirectory.h"
#include "tests/tablekit/TableKitTestSupport.h"

namespace {

namespace fs = std::filesystem;
using tablekit::ScopedTable;

const FIELD4INFO kFields[] = {
    {"Obs", 'N', 11, 0, r4null},
    {"Name", 'C', 20, 0, r4null},
    {"Conc", 'B', 8, 0, r4null},
    {nullptr, 0, 0, 0, 0},
};
const TAG4INFO kTags[] = {
    {"OBS_TAG", "str(Obs,7,0)", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// Three records: observations 2, 1, 2; the second's concentration null.
bool WriteTable(ScopedTable& table, const std::string& path) {
    if (!table.Create(path, kFields)) return false;
    d4appendStart(table.Data(), 0);
    const struct {
        int obs;
        const char* name;
        double conc;
        bool null;
    } rows[] = {{2, "CO3(2-)  ", 1e-3, false}, {1, "H2O", 0, true}, {2, "HCO3(-)", 2.5e-4, false}};
    for (const auto& row : rows) {
        if (d4append(table.Data()) != r4success) return false;
        f4assignInt(table.Field(1), row.obs);
        f4assign(table.Field(2), row.name);
        if (row.null)
            f4assignNull(table.Field(3));
        else
            f4assignDouble(table.Field(3), row.conc);
    }
    return true;
}

TEST(ScopedTable, ACreatedTableIsKeptOnlyWhenFinished) {
    tavrix_test::ScratchDirectory dir("scoped-table");
    const std::string kept = (dir.path() / "kept.dbf").string();
    const std::string dropped = (dir.path() / "dropped.dbf").string();
    {
        ScopedTable table;
        ASSERT_TRUE(WriteTable(table, kept));
        ASSERT_TRUE(table.Finish(kTags));
        EXPECT_FALSE(table.IsOpen());
    }
    {
        ScopedTable table;
        ASSERT_TRUE(WriteTable(table, dropped));
        // Written, indexed even, but never finished: a failed write leaves nothing behind.
        ASSERT_NE(i4create(table.Data(), nullptr, kTags), nullptr);
        ASSERT_TRUE(fs::exists(dir.path() / "dropped.cdx"));
    }
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(dir.path() / "kept.cdx"));
    EXPECT_FALSE(fs::exists(dropped));
    EXPECT_FALSE(fs::exists(dir.path() / "dropped.cdx"));

    ScopedTable table(kept);
    ASSERT_TRUE(table.IsOpen());
    EXPECT_EQ(table.RecordCount(), 3);
    // An opened table is never removed, whatever happens to the wrapper.
    table.Close();
    EXPECT_TRUE(fs::exists(kept));
}

TEST(ScopedTable, FieldsAreFoundByNameAndReadsPastTheFieldsGiveNothing) {
    tavrix_test::ScratchDirectory dir("scoped-fields");
    const std::string path = (dir.path() / "t.dbf").string();
    {
        ScopedTable table;
        ASSERT_TRUE(WriteTable(table, path));
        ASSERT_TRUE(table.Finish(kTags));
    }
    tablekit_test::ErrorCapture errors;
    ScopedTable table(path);
    ASSERT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.FieldNumber("conc"), 3);
    EXPECT_EQ(table.FieldNumber("NAME"), 2);
    EXPECT_EQ(table.FieldNumber("LogC"), 0);
    EXPECT_EQ(table.FieldName(1), "Obs");
    ASSERT_TRUE(table.Go(1));
    EXPECT_EQ(table.Text(2), "CO3(2-)");
    EXPECT_DOUBLE_EQ(table.Number(3), 1e-3);
    for (int j : {0, -1, 4, 300}) {
        SCOPED_TRACE(j);
        EXPECT_EQ(table.Field(j), nullptr);
        EXPECT_TRUE(table.IsNull(j));
        EXPECT_EQ(table.Number(j), 0);
        EXPECT_EQ(table.Integer(j), 0);
        EXPECT_EQ(table.Text(j), "");
        EXPECT_EQ(table.FieldName(j), "");
    }
    EXPECT_FALSE(table.Go(0));
    EXPECT_FALSE(table.Go(4));
    ASSERT_TRUE(table.Go(2));
    EXPECT_TRUE(table.IsNull(3));
    EXPECT_EQ(table.Number(3), 0);
    // Bounds are checked here, not left to the kit to report.
    EXPECT_TRUE(errors.errors().empty());
}

TEST(ScopedTable, SeeksWalkTheSelectedTag) {
    tavrix_test::ScratchDirectory dir("scoped-seek");
    const std::string path = (dir.path() / "t.dbf").string();
    {
        ScopedTable table;
        ASSERT_TRUE(WriteTable(table, path));
        ASSERT_TRUE(table.Finish(kTags));
    }
    ScopedTable table(path);
    EXPECT_FALSE(table.SelectTag("VAL_TAG"));
    ASSERT_TRUE(table.SelectTag("obs_tag"));
    std::vector<std::string> names;
    for (bool found = table.Seek("      2"); found; found = table.SeekNext("      2"))
        names.push_back(table.Text(2));
    EXPECT_EQ(names, (std::vector<std::string>{"CO3(2-)", "HCO3(-)"}));
    EXPECT_FALSE(table.Seek("      3"));
}

// Opened in the order of a tag, or refused with a reason that names the table: a missing file,
// a file cut short, a table without that tag, no path at all.
TEST(ScopedTable, OpensInTheOrderOfATagOrSaysWhyNot) {
    tavrix_test::ScratchDirectory dir("scoped-tag");
    const std::string path = (dir.path() / "t.dbf").string();
    {
        ScopedTable table;
        ASSERT_TRUE(WriteTable(table, path));
        ASSERT_TRUE(table.Finish(kTags));
    }
    tablekit_test::ErrorCapture errors;
    {
        ScopedTable table;
        ASSERT_TRUE(table.Open(path, "OBS_TAG")) << table.KitError();
        EXPECT_TRUE(table.Seek("      1"));
        EXPECT_EQ(table.Text(2), "H2O");
    }
    const std::string cut = (dir.path() / "cut.dbf").string();
    fs::copy_file(path, cut);
    fs::resize_file(cut, 100);
    struct Case {
        const char* name;
        std::string path;
        const char* tag;
        std::string reason;
    };
    const Case cases[] = {
        {"missing", (dir.path() / "missing.dbf").string(), "OBS_TAG", "missing.dbf"},
        {"cut short", cut, "OBS_TAG", "cut.dbf\" is damaged"},
        {"no such tag", path, "VAL_TAG", "t.dbf\" has no tag VAL_TAG"},
        {"no path", "", "OBS_TAG", "no table is named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTable table;
        EXPECT_FALSE(table.Open(c.path, c.tag));
        EXPECT_FALSE(table.IsOpen());
        EXPECT_NE(table.KitError().find(c.reason), std::string::npos) << table.KitError();
    }
}

TEST(ScopedTable, EachWrapperKeepsItsOwnErrors) {
    tavrix_test::ScratchDirectory dir("scoped-errors");
    tablekit_test::ErrorCapture errors;
    const std::string missing = (dir.path() / "missing.dbf").string();
    ScopedTable broken(missing);
    ScopedTable fresh;
    EXPECT_FALSE(broken.IsOpen());
    EXPECT_NE(broken.KitError().find("missing.dbf"), std::string::npos) << broken.KitError();
    EXPECT_TRUE(fresh.KitError().empty());
    // A closed wrapper answers every read with nothing.
    EXPECT_EQ(broken.FieldCount(), 0);
    EXPECT_EQ(broken.RecordCount(), 0);
    EXPECT_FALSE(broken.Seek("1"));
    EXPECT_FALSE(broken.SelectTag("OBS_TAG"));
    // A create that fails leaves no file either.
    ScopedTable table;
    EXPECT_FALSE(table.Create((dir.path() / "no-such-folder" / "t.dbf").string(), kFields));
    EXPECT_FALSE(table.KitError().empty());
}

}  // namespace
