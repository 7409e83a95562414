/*
 * Checks the component list file against the global gComponentTable. Load reads fixed-column lines
 * into the slot of the id each line names, and Save writes one line for every id from 1 to 200.
 * Load followed by Save must reproduce a file byte for byte. The fixture resets the records into a
 * scratch directory before each test, so the table and its list path start clean. The last test,
 * which has no fixture, checks how ids map to selected positions and problem columns.
 */
#include "model/ComponentTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RecordsTestSupport.h"

namespace {

using tavrix_test::ReadWholeFile;
using tavrix_test::ScratchDirectory;
using tavrix_test::WriteWholeFile;

// Splits at newlines and puts a newline back on each piece, so pieces compare directly with
// expected file lines; a last line without a newline still gets one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line + "\n");
    return lines;
}

class ComponentListFile : public ::testing::Test {
  protected:
    void SetUp() override { records_test::ResetRecords(dir_.path()); }
    std::string ListPath() const { return dir_.File("comp.dat"); }
    ScratchDirectory dir_;
};

TEST_F(ComponentListFile, LoadPutsEachLineUnderTheIdItNames) {
    // The lines are out of order, id 1 ends in CRLF, ids 0 and 201 fall outside 1 to 200 and must
    // be dropped, and id 146 fills the whole name column and has a negative value.
    WriteWholeFile(ListPath(),
                   "  3         H(+)   1      1.01      0.00\n"
                   "  1         e(-)  -1      0.00      0.00\r\n"
                   " 33       Fe(3+)   3     55.85      1.25\n"
                   "  0        Ghost   9      9.00      9.00\n"
                   "201        Ghost   9      9.00      9.00\n"
                   "146 ABCDEFGHIJKL   2     -1.50    100.00\n");
    // Counts set to nonzero beforehand show that Load resets them to 0.
    gComponentTable.selectedCount = 4;
    gComponentTable.countAtOpening = 4;
    ASSERT_TRUE(gComponentTable.Load());

    struct Case {
        int id;
        const char* name;
        int charge;
        double value4;
        double value5;
    };
    // Ids 2 and 200 have no line, so they read as an empty name and zeros.
    const Case cases[] = {
        {1, "e(-)", -1, 0.0, 0.0},      {3, "H(+)", 1, 1.01, 0.0},
        {33, "Fe(3+)", 3, 55.85, 1.25}, {146, "ABCDEFGHIJKL", 2, -1.5, 100.0},
        {2, "", 0, 0.0, 0.0},           {200, "", 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(gComponentTable.GetComponentName(c.id).Text(), c.name);
        EXPECT_EQ(gComponentTable.GetCharge(c.id), c.charge);
        EXPECT_DOUBLE_EQ(gComponentTable.GetValue4(c.id), c.value4);
        EXPECT_DOUBLE_EQ(gComponentTable.GetValue5(c.id), c.value5);
    }
    // The Ghost line with id 0 does not fill slot 0.
    EXPECT_STREQ(gComponentTable.GetComponentName(0).Text(), "");
    EXPECT_EQ(gComponentTable.freshStart, 1);
    EXPECT_EQ(gComponentTable.selectedCount, 0);
    EXPECT_EQ(gComponentTable.countAtOpening, 0);
    EXPECT_EQ(std::string(gComponentTable.listPath), ListPath());
}

TEST_F(ComponentListFile, SaveWritesTheFixedColumnsForEveryId) {
    // An empty file still loads, leaving every slot empty, so Save writes blank lines except for
    // the three ids defined next.
    WriteWholeFile(ListPath(), "");
    ASSERT_TRUE(gComponentTable.Load());
    records_test::DefineComponent(3, "H(+)", 1);
    gComponentTable.value4[3] = 1.008;
    records_test::DefineComponent(33, "Fe(3+)", 3);
    gComponentTable.value4[33] = 55.847;
    gComponentTable.value5[33] = -0.005;
    records_test::DefineComponent(146, "ABCDEFGHIJKL", -12);
    // Two decimals round these values: 1.008 is written as 1.01, -0.005 as -0.01, and 123456.789
    // as 123456.79, which fills its column.
    gComponentTable.value5[146] = 123456.789;
    ASSERT_TRUE(gComponentTable.Save());

    const std::vector<std::string> lines = Lines(ReadWholeFile(ListPath()));
    // There is one line for each id from 1 to 200, whether or not that id is defined.
    ASSERT_EQ(lines.size(), 200u);
    struct Case {
        int id;
        const char* line;
    };
    const Case cases[] = {
        {1, "  1                0      0.00      0.00\n"},
        {3, "  3         H(+)   1      1.01      0.00\n"},
        {33, " 33       Fe(3+)   3     55.85     -0.01\n"},
        {146, "146 ABCDEFGHIJKL -12      0.00 123456.79\n"},
        {200, "200                0      0.00      0.00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The line for id n sits at index n - 1, because the file starts at id 1.
        EXPECT_EQ(lines[static_cast<std::size_t>(c.id - 1)], c.line);
    }
}

TEST_F(ComponentListFile, RoundTripKeepsNamesChargesAndEmptySlots) {
    // A short list: the ids it lacks are saved as twelve blanks and must read back empty,
    // without the later fields shifting into the name.
    WriteWholeFile(ListPath(),
                   "  2          H2O   0     18.02      0.00\n"
                   " 23      CO3(2-)  -2     60.01      2.50\n"
                   "147 TWELVECHARSX   1      0.00      0.00\n");
    ASSERT_TRUE(gComponentTable.Load());
    ASSERT_TRUE(gComponentTable.Save());
    // The first Save has already filled in every missing id, so later saves are compared with
    // these bytes.
    const std::string first = ReadWholeFile(ListPath());

    // A default table holds nothing from the first load, so the checks below read only what the
    // file holds.
    gComponentTable = ComponentTable{};
    ASSERT_TRUE(gComponentTable.Load());
    EXPECT_STREQ(gComponentTable.GetComponentName(147).Text(), "TWELVECHARSX");
    EXPECT_EQ(gComponentTable.GetCharge(147), 1);
    EXPECT_STREQ(gComponentTable.GetComponentName(23).Text(), "CO3(2-)");
    EXPECT_EQ(gComponentTable.GetCharge(23), -2);
    EXPECT_DOUBLE_EQ(gComponentTable.GetValue5(23), 2.5);
    EXPECT_STREQ(gComponentTable.GetComponentName(1).Text(), "");
    EXPECT_EQ(gComponentTable.GetCharge(1), 0);
    EXPECT_STREQ(gComponentTable.GetComponentName(148).Text(), "");
    ASSERT_TRUE(gComponentTable.Save());
    EXPECT_EQ(ReadWholeFile(ListPath()), first);
}

// The list shipped in the source tree must load and save back unchanged, so Save's format matches
// the list already in use.
TEST_F(ComponentListFile, ShippedListReadsAndWritesBackByteForByte) {
    const std::filesystem::path shipped =
        std::filesystem::path(TAVRIX_SOURCE_DIR) / "data/comp.dat";
    ASSERT_TRUE(std::filesystem::exists(shipped)) << "the shipped component list is missing";
    const std::string original = ReadWholeFile(shipped.string());
    WriteWholeFile(ListPath(), original);
    ASSERT_TRUE(gComponentTable.Load());
    ASSERT_TRUE(gComponentTable.Save());
    EXPECT_EQ(ReadWholeFile(ListPath()), original);
}

TEST_F(ComponentListFile, NameLongerThanTwelveIsCutAndTheLineStillRead) {
    // The name has sixteen characters. Only the first twelve are kept, and the charge and value
    // after the name are still read correctly.
    WriteWholeFile(ListPath(), "150 ABCDEFGHIJKLMNOP   2      1.50      2.50\n");
    ASSERT_TRUE(gComponentTable.Load());
    EXPECT_STREQ(gComponentTable.GetComponentName(150).Text(), "ABCDEFGHIJKL");
    EXPECT_EQ(gComponentTable.GetCharge(150), 2);
    EXPECT_DOUBLE_EQ(gComponentTable.GetValue4(150), 1.5);
}

TEST_F(ComponentListFile, MissingFileFailsAndSaveToAMissingFolderWritesNothing) {
    // No comp.dat has been written yet, so Load fails.
    EXPECT_FALSE(gComponentTable.Load());
    // listPath is set by hand to a folder that does not exist. Save must fail without creating
    // that folder.
    std::snprintf(gComponentTable.listPath, sizeof gComponentTable.listPath, "%s",
                  dir_.File("no-such-folder/comp.dat").c_str());
    EXPECT_FALSE(gComponentTable.Save());
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "no-such-folder"));
}

TEST_F(ComponentListFile, StoragePathTooLongForTheListPathIsRefused) {
    // Two nested folder names of 150 characters make a storage path too long for listPath. Load
    // refuses it and leaves listPath empty, and Save then has no path and fails.
    const std::string deep = dir_.File(std::string(150, 'd') + "/" + std::string(150, 'e'));
    std::filesystem::create_directories(deep);
    WriteWholeFile(deep + "/comp.dat", "  3         H(+)   1      1.01      0.00\n");
    std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                  deep.c_str());
    EXPECT_FALSE(gComponentTable.Load());
    EXPECT_STREQ(gComponentTable.listPath, "");
    EXPECT_FALSE(gComponentTable.Save());
}

// SelectColumns puts ids 2, 3 and 33 at positions 1 to 3. FindIdAtPosition counts from 1 and
// answers 0 past the last position. GetProblemComponentName counts from 0, so index 2 names id 33
// and index 25 gives an empty name.
TEST(ComponentTableSelection, FindIdAtPositionAndProblemNames) {
    ScratchDirectory dir;
    records_test::ResetRecords(dir.path());
    records_test::DefineComponent(2, "H2O", 0);
    records_test::DefineComponent(3, "H(+)", 1);
    records_test::DefineComponent(33, "Fe(3+)", 3);
    records_test::SelectColumns({2, 3, 33});
    EXPECT_EQ(gComponentTable.FindIdAtPosition(3), 33);
    EXPECT_EQ(gComponentTable.FindIdAtPosition(1), 2);
    EXPECT_EQ(gComponentTable.FindIdAtPosition(4), 0);
    EXPECT_STREQ(gComponentTable.GetProblemComponentName(2).Text(), "Fe(3+)");
    EXPECT_STREQ(gComponentTable.GetProblemComponentName(25).Text(), "");
    // Column 0 gets id 33's name, replacing the name of id 2.
    gComponentTable.CopyNameToColumn(0, 33);
    EXPECT_STREQ(gComponentTable.GetProblemComponentName(0).Text(), "Fe(3+)");

    // GetComponentName returns a StringBuffer by value, so changing the copy leaves the table's
    // name as it was.
    StringBuffer copy = gComponentTable.GetComponentName(33);
    copy.Assign("changed");
    EXPECT_STREQ(gComponentTable.GetComponentName(33).Text(), "Fe(3+)");
}

}  // namespace
