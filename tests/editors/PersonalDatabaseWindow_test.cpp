/*
 * Checks the personal database window. It lists species of the global table that are altered, new,
 * moved or deleted, lets the user tick which to keep, and on Update writes the ticked ones to
 * personal.dat. The fixture drops SelectionTest's MDI frame, because this window is added to the
 * window manager on its own. Its AddSpecies fixes log K and enthalpy and puts a coefficient of 1
 * in one given column, so every line's text is predictable. Tests cover the line layout, column
 * alignment under the header, keyboard use, an empty list and a file that cannot be written.
 */
#include "editors/PersonalDatabaseWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SelectionTestSupport.h"
#include "base/Utf8Text.h"
#include "kit/UIW_VT_LIST.h"

using kit::TestDriver;
using selection_test::SelectColumns;
using tavrix_test::ReadWholeFile;

namespace {

class PersonalDatabaseManager : public selection_test::SelectionTest {
  protected:
    // The manager is a top-level window of its own; the MDI frame is not needed.
    PersonalDatabaseManager() {
        // The frame is taken out of the manager before being deleted, and frame_ is left null once
        // it is gone.
        UI_WINDOW_OBJECT::windowManager->Subtract(frame_);
        delete frame_;
        frame_ = nullptr;
    }

    void AddSpecies(unsigned id, int type, const char* name, int state, int column) {
        const int row = ++gSpeciesTable.lastIndex;
        gSpeciesTable.AllocateRecord(row);
        SpeciesRecord& record = *gSpeciesTable.records[row];
        record.id = id;
        record.type = static_cast<char>(type);
        std::snprintf(record.name, sizeof record.name, "%s", name);
        record.logK = 2.5;
        record.deltaH = -1.0;
        record.state = state;
        // column is used directly as the zero-based coefficient index, with no lookup through
        // position.
        record.coefficients[column] = 1.0;
        ++gSpeciesTable.counts[type];
    }

    TestDriver driver_;
};

// A name with letters beyond ASCII is padded by its letters: its line's columns stand where those
// of an ASCII name of as many letters do.
TEST_F(PersonalDatabaseManager, ANameBeyondAsciiKeepsTheColumnsInLine) {
    SelectColumns({2, 3, 23});
    AddSpecies(500008, 2, "\xCE\xA9mega-Flu\xC3\x9F", 1, 1);
    // LineText is called on the class itself and formats a species-table row by its index.
    const std::string wide = PersonalDatabaseWindow::LineText(gSpeciesTable.lastIndex);
    AddSpecies(500009, 2, "Omega-Flus", 1, 1);
    const std::string plain = PersonalDatabaseWindow::LineText(gSpeciesTable.lastIndex);
    const std::size_t logK = plain.find("2.500");
    ASSERT_NE(logK, std::string::npos);
    // The wide name has more bytes than letters, so its prefix before log K is counted in
    // characters and must equal the plain prefix's byte length. After that the two lines match
    // byte for byte.
    EXPECT_EQ(base::Utf8CharacterCount(wide.substr(0, wide.find("2.500"))), logK);
    EXPECT_EQ(wide.substr(wide.find("2.500")), plain.substr(logK));
}

TEST_F(PersonalDatabaseManager, ListsEditedSpeciesAndSavesTheCheckedOnes) {
    SelectColumns({2, 3, 23});
    AddSpecies(31800, 2, "HCO3", 1, 2);
    AddSpecies(500007, 2, "Made here", 1, 1);
    AddSpecies(3900, 2, "Untouched", 0, 1);
    AddSpecies(41100, 5, "Moved", 3, 2);
    AddSpecies(3800, 1, "Gone", 2, 0);

    auto* window = new PersonalDatabaseWindow;
    UI_WINDOW_OBJECT::windowManager->Center(window);
    UI_WINDOW_OBJECT::windowManager->Add(window);
    driver_.RunUntilIdle();
    // The state 0 species is left out, so four of the five show, in row order. The two of state 1
    // read Altered for id 31800 and New for 500007.
    ASSERT_EQ(window->EntryCount(), 4);
    EXPECT_EQ(PersonalDatabaseWindow::HeaderText(),
              " Save Type  Name                  Log K     DelH      Status  ");
    EXPECT_EQ(window->EntryText(0), "   2     HCO3                  2.500     -1.000    Altered");
    EXPECT_EQ(window->EntryText(1), "   2     Made here             2.500     -1.000    New    ");
    EXPECT_EQ(window->EntryText(2), "   5     Moved                 2.500     -1.000    Moved  ");
    EXPECT_EQ(window->EntryText(3), "   1     Gone                  2.500     -1.000    Deleted");

    // Each header word stands over its column, and a whole line fits the list, status word and all.
    UI_WINDOW_OBJECT* header = TestDriver::FindByText(window, PersonalDatabaseWindow::HeaderText());
    UI_WINDOW_OBJECT* list = TestDriver::FindByText(window, window->EntryText(0))->Parent();
    ASSERT_NE(header, nullptr);
    const std::string headerText = PersonalDatabaseWindow::HeaderText();
    const std::string line = window->EntryText(0);
    // Text in the checked list starts kCheckItemTextLeft in from the list's shown left edge.
    const int textLeft = TestDriver::ShownRegion(list).left + UIW_VT_LIST::kCheckItemTextLeft;
    struct Column {
        const char* heading;
        const char* value;
    } columns[] = {{"Type", "2"},
                   {"Name", "HCO3"},
                   {"Log K", "2.500"},
                   {"DelH", "-1.000"},
                   {"Status", "Altered"}};
    for (const Column& c : columns) {
        SCOPED_TRACE(c.heading);
        // Both positions are measured in the fixed font from the start of their text, so equal
        // results mean each heading starts over its value.
        const int headingX =
            TestDriver::ShownRegion(header).left +
            gFontTable.TextWidth(FNT_FIXED_FONT, headerText.substr(0, headerText.find(c.heading)));
        const int valueX =
            textLeft + gFontTable.TextWidth(FNT_FIXED_FONT, line.substr(0, line.find(c.value)));
        EXPECT_EQ(headingX, valueX);
    }
    constexpr int kBarWidth = 16;
    // The whole line plus a 16-unit scroll bar must fit inside the list's right edge.
    EXPECT_LE(textLeft + gFontTable.TextWidth(FNT_FIXED_FONT, line) + kBarWidth,
              TestDriver::ShownRegion(list).right);

    const std::filesystem::path shots = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(TestDriver::Screenshot(window, (shots / "personal_database.png").string()));

    // Clicking entry 1 ticks it alone; entry 0 stays unticked.
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, window->EntryText(1))));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->SaveFlag(1), 1);
    EXPECT_EQ(window->SaveFlag(0), 0);
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, "&Update")));
    driver_.RunUntilIdle();
    EXPECT_FALSE(UI_WINDOW_OBJECT::windowManager->Contains(window));

    const std::string text = ReadWholeFile(StorageFile("personal.dat"));
    // Only the ticked species is written, under the new id 400007, which is also on the first
    // line. Its column-1 coefficient of 1.00 goes out under component 3, the id of that column in
    // the selection 2, 3, 23.
    EXPECT_EQ(text,
              "400007\n"
              "400007   0    2.500   3  1.00   0  0.00   0  0.00   0  0.00   0  0.00   0  0.00  0"
              "   -1.000 2 Made here\n");
    const SpeciesRecord& saved = *gSpeciesTable.records[1];
    // The saved record takes the new id and state 0 in the table, while the unticked HCO3 keeps
    // state 1.
    EXPECT_EQ(saved.id, 400007u);
    EXPECT_EQ(saved.state, 0);
    EXPECT_EQ(gSpeciesTable.records[0]->state, 1);
}

// The window opens with the focus in the list, on its first entry, shown current: space ticks
// that entry and the arrows go on to the next, with no click first.
TEST_F(PersonalDatabaseManager, TheKeyboardStartsOnTheFirstEntry) {
    SelectColumns({2, 3, 23});
    AddSpecies(31800, 2, "HCO3", 1, 2);
    AddSpecies(41100, 5, "Moved", 3, 2);
    auto* window = new PersonalDatabaseWindow;
    UI_WINDOW_OBJECT::windowManager->Center(window);
    UI_WINDOW_OBJECT::windowManager->Add(window);
    driver_.RunUntilIdle();
    auto* list =
        dynamic_cast<UIW_VT_LIST*>(TestDriver::FindByText(window, window->EntryText(0))->Parent());
    ASSERT_NE(list, nullptr);
    // The list opens with entry 0 current, so space ticks it with no click first.
    EXPECT_EQ(list->CurrentIndex(), 0);
    ASSERT_TRUE(TestDriver::PressKey(window, VK_SPACE));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->SaveFlag(0), 1);
    ASSERT_TRUE(TestDriver::PressKey(window, VK_DOWN));
    ASSERT_TRUE(TestDriver::PressKey(window, VK_SPACE));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->SaveFlag(0), 1);
    EXPECT_EQ(window->SaveFlag(1), 1);
    // Escape closes without writing, even with two entries ticked.
    ASSERT_TRUE(TestDriver::PressKey(window, VK_ESCAPE));
    driver_.RunUntilIdle();
    EXPECT_FALSE(UI_WINDOW_OBJECT::windowManager->Contains(window));
    EXPECT_FALSE(std::filesystem::exists(StorageFile("personal.dat")));
}

TEST_F(PersonalDatabaseManager, UpdateOfAnEmptyListOnlyCloses) {
    // With only two columns and no species, the list is empty and Update just closes, creating no
    // file.
    SelectColumns({2, 3});
    auto* window = new PersonalDatabaseWindow;
    UI_WINDOW_OBJECT::windowManager->Add(window);
    driver_.RunUntilIdle();
    EXPECT_EQ(window->EntryCount(), 0);
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, "&Update")));
    driver_.RunUntilIdle();
    EXPECT_FALSE(UI_WINDOW_OBJECT::windowManager->Contains(window));
    EXPECT_FALSE(std::filesystem::exists(StorageFile("personal.dat")));
}

TEST_F(PersonalDatabaseManager, AnUpdateThatCannotBeWrittenSaysWhyAndKeepsTheFile) {
    SelectColumns({2, 3});
    AddSpecies(500007, 2, "Made here", 1, 1);
    const std::string path = StorageFile("personal.dat");
    tavrix_test::WriteWholeFile(path, "400003\n");
    // The existing file is made read-only so that Update cannot replace it.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    auto* window = new PersonalDatabaseWindow;
    UI_WINDOW_OBJECT::windowManager->Add(window);
    driver_.RunUntilIdle();
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, window->EntryText(0))));
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, "&Update")));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 1u);
    // The report gives the fixed message, then the path and the cause on a line of its own. The
    // old content stays, and the species keeps its id 500007 and state 1.
    EXPECT_EQ(driver_.Reports()[0].text, "Data Error: The Personal Database Cannot be Written.\n" +
                                             path + ": the file is read-only.\n");
    EXPECT_EQ(ReadWholeFile(path), "400003\n");
    const SpeciesRecord& kept = *gSpeciesTable.records[0];
    EXPECT_EQ(kept.id, 500007u) << "a species that was not saved keeps its id";
    EXPECT_EQ(kept.state, 1);
}

}  // namespace
