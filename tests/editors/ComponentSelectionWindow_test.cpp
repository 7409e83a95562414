/*
 * Drives the component selection window over the global component, species and multi-run tables.
 * It covers toggling buttons, moving and scrolling the grid, renaming user slots in edit mode,
 * resetting with New, and closing by Scan THERMO or Return. Each test seeds the globals and opens
 * the window through Open, which counts the shell callbacks in calls_. It then runs the driver
 * until idle so that queued events, message boxes answered from a script and the window's own
 * close take effect. Checks then read the globals after the close, where columns have been
 * renumbered, species carried over or rebuilt, and variables closed up.
 */
#include "editors/ComponentSelectionWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SelectionTestSupport.h"
#include "editors/ComponentInfoDialog.h"
#include "model/Commands.h"
#include "model/MessageTable.h"
#include "model/PersonalDatabase.h"
#include "model/ProblemFileReader.h"
#include "model/ProblemFileWriter.h"

using kit::TestDriver;
using selection_test::SelectColumns;
using tavrix_test::ReadWholeFile;
using tavrix_test::WriteWholeFile;

namespace {

// Component ids, which are also button numbers; 14 is labelled Ca(2+) and 23 is CO3 in the checks
// below.
constexpr int kCalcium = 14;
constexpr int kCarbonate = 23;

// How often each shell callback set up in Open has been called during a test.
struct ShellCalls {
    int selectionMenus = 0;
    int noComponentsMenus = 0;
    int noFileTitle = 0;
};

class ComponentSelection : public selection_test::SelectionTest {
  protected:
    // The lambdas capture this, so every callback lands in the fixture's calls_ for as long as the
    // test runs.
    ComponentSelectionWindow* Open() {
        ComponentSelectionShell shell;
        shell.toggleSelectionMenus = [this] { ++calls_.selectionMenus; };
        shell.toggleNoComponentsMenus = [this] { ++calls_.noComponentsMenus; };
        shell.showNoFileTitle = [this] { ++calls_.noFileTitle; };
        auto* window = new ComponentSelectionWindow(shell);
        frame_->Add(window);
        driver_.RunUntilIdle();
        return window;
    }

    // Looks the window up by its string id, so this turns false once the window has been removed.
    bool IsOpen() const { return TestDriver::Find(ComponentSelectionWindow::kStringId) != nullptr; }

    // True when the driver routed an event of this type at any time during the test.
    bool Routed(EVENT_TYPE type) const {
        const auto& routed = driver_.Routed();
        return std::find(routed.begin(), routed.end(), type) != routed.end();
    }

    UI_WINDOW_OBJECT* ToolButton(ComponentSelectionWindow* window, const char* text) {
        UI_WINDOW_OBJECT* button = TestDriver::FindByText(window, text);
        EXPECT_NE(button, nullptr) << text;
        return button;
    }

    TestDriver driver_;
    ShellCalls calls_;
};

TEST_F(ComponentSelection, FreshStartSelectsWaterAndProton) {
    // On a fresh start only water and proton are selected, freshStart is cleared, and opening
    // calls the no-components and selection menu toggles once each.
    ComponentSelectionWindow* window = Open();
    EXPECT_EQ(gComponentTable.selectedCount, 2);
    EXPECT_EQ(gComponentTable.freshStart, 0);
    for (int id = 1; id <= kComponentCount; ++id) {
        const bool on = id == kWaterId || id == kProtonId;
        SCOPED_TRACE(id);
        EXPECT_EQ(gComponentTable.selected[id], on ? 1 : 0);
        EXPECT_EQ(window->ComponentButton(id)->IsSelected(), on);
        EXPECT_EQ(TestDriver::PaletteOf(window->ComponentButton(id)),
                  on ? gSelectedPalette : gNormalPalette);
    }
    EXPECT_EQ(TestDriver::Text(window->ComponentButton(kCalcium)), "Ca(2+)");
    EXPECT_EQ(calls_.noComponentsMenus, 1);
    EXPECT_EQ(calls_.selectionMenus, 1);
    EXPECT_EQ(window->StringID(), "KVB_COMPONENTS");
    EXPECT_EQ(window->Text(), "Chemical Components Selection Module");
}

TEST_F(ComponentSelection, ArrowsMoveDownTheGridAndTheWheelScrollsIt) {
    ComponentSelectionWindow* window = Open();
    driver_.RunUntilIdle();
    // Down goes to the button below (five to a row), never to the right, and toggles nothing.
    ASSERT_TRUE(TestDriver::PressKey(window->ComponentButton(1), VK_DOWN));
    // Button 1 plus one row of five is button 6.
    EXPECT_EQ(TestDriver::FocusedObject(), window->ComponentButton(6));
    EXPECT_FALSE(window->ComponentButton(6)->IsSelected());
    ASSERT_TRUE(TestDriver::PressKey(window->ComponentButton(6), VK_RIGHT));
    EXPECT_EQ(TestDriver::FocusedObject(), window->ComponentButton(7));
    // Going down past the last row shown scrolls the pane to the button.
    for (int i = 0; i < 15; ++i) TestDriver::PressKey(TestDriver::FocusedObject(), VK_DOWN);
    // Fifteen rows down from button 7 gives 7 + 15 * 5 = 82, past the rows first shown.
    EXPECT_EQ(TestDriver::FocusedObject(), window->ComponentButton(7 + 15 * 5));
    EXPECT_GT(window->Pane()->FirstRow(), 0);
    // The wheel, over a button and over the bar, scrolls the rows.
    const int row = window->Pane()->FirstRow();
    ASSERT_TRUE(TestDriver::Wheel(window->ComponentButton(7 + 15 * 5), 1));
    // One notch up moves three rows back. The notch of -1 over the bar then moves three rows
    // forward, back to where it was.
    EXPECT_EQ(window->Pane()->FirstRow(), row - 3);
    auto* bar = static_cast<UI_WINDOW_OBJECT*>(window->Pane()->Information(INFO_VERTICAL_SCROLL));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(TestDriver::Wheel(bar, -1));
    EXPECT_EQ(window->Pane()->FirstRow(), row);
}

TEST_F(ComponentSelection, ScanLoadsTheSpeciesOfTheSelectionAndCloses) {
    // The personal database holds one record, id 400001, which the scan is expected to merge.
    WriteWholeFile(StorageFile("personal.dat"),
                   "400001\n"
                   "400001   0    1.500   3  1.00  23  2.00   0  0.00   0  0.00   0  0.00   0  0.00"
                   "  0    0.000 2 Mine\n");
    ComponentSelectionWindow* window = Open();
    ASSERT_TRUE(TestDriver::Click(window->ComponentButton(kCalcium)));
    ASSERT_TRUE(TestDriver::Click(window->ComponentButton(kCarbonate)));
    driver_.RunUntilIdle();
    // Water and proton from the fresh start plus the two clicks make four.
    EXPECT_EQ(gComponentTable.selectedCount, 4);
    EXPECT_TRUE(window->ComponentButton(kCarbonate)->IsSelected());
    EXPECT_EQ(TestDriver::PaletteOf(window->ComponentButton(kCarbonate)), gSelectedPalette);
    // A nonzero total in the first column, set so that the check below can show the scan clearing
    // it.
    gComponentTable.totals[0] = 1e-3;

    // The scan itself, then a picture of the window before its close is taken from the queue.
    window->Event(UI_EVENT(CMD_SCAN_THERMO));
    const std::filesystem::path shots = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(TestDriver::Screenshot(window, (shots / "component_selection.png").string()));

    // Running the queue now closes the window. That calls the selection menu toggle a second time,
    // shows the no-file title once and sets componentsDone.
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(Routed(CMD_COMPONENTS_DONE));
    EXPECT_EQ(gPreferences.componentsDone, 1);
    EXPECT_EQ(calls_.selectionMenus, 2);
    EXPECT_EQ(calls_.noFileTitle, 1);
    EXPECT_EQ(gComponentTable.totals[0], 0.0);
    // Eleven species of the database for Ca(2+), CO3, H2O and H(+), and the personal one.
    EXPECT_EQ(gSpeciesTable.RecordCount(), 12);
    bool mine = false;
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        mine |= gSpeciesTable.records[row]->id == 400001u;
    }
    EXPECT_TRUE(mine);
    // Columns follow the order of selection: the two start components, then Ca(2+) in the third
    // column (componentIds[2]) and CO3 in the fourth (position 4).
    EXPECT_EQ(gComponentTable.position[kCarbonate], 4);
    EXPECT_EQ(gComponentTable.componentIds[2], kCalcium);
    EXPECT_EQ(driver_.Reports().size(), 0u);
}

TEST_F(ComponentSelection, ScanWithNothingSelectedClearsTheProblem) {
    // Nothing is selected while the species table holds one aqueous record in row 0, so the scan
    // can be seen emptying it.
    gComponentTable.freshStart = 0;
    gSpeciesTable.lastIndex = 0;
    gSpeciesTable.AllocateRecord(0);
    gSpeciesTable.records[0]->type = kSpeciesAqueous;
    gSpeciesTable.counts[kSpeciesAqueous] = 1;
    ComponentSelectionWindow* window = Open();
    window->Event(UI_EVENT(CMD_SCAN_THERMO));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(gSpeciesTable.RecordCount(), 0);
    // With nothing selected the title is left alone and no personal file is created.
    EXPECT_EQ(calls_.noFileTitle, 0);
    EXPECT_FALSE(std::filesystem::exists(StorageFile("personal.dat")));
}

TEST_F(ComponentSelection, ScanReachingTheSpeciesLimitShowsMessageNineOnce) {
    gComponentTable.freshStart = 0;
    for (int id : {1,  2,  3,  7,  14, 16, 17, 18, 21, 23, 25, 26, 27,
                   30, 33, 35, 45, 46, 47, 48, 54, 69, 70, 88, 139}) {
        gComponentTable.selected[id] = 1;
    }
    // Kept equal by hand to the twenty-five ids marked above; their species fill the table to 400
    // records.
    gComponentTable.selectedCount = 25;
    ComponentSelectionWindow* window = Open();
    driver_.ScriptAnswers({ERA_OK});
    // The toolbar button runs the same scan as the event. The one scripted OK answers the
    // too-many-species message, which must appear only once.
    ASSERT_TRUE(TestDriver::Click(ToolButton(window, " Scan THERMO")));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(gSpeciesTable.RecordCount(), 400);
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, gMessageTable[MSG_TOO_MANY_SPECIES]);
    // The personal database is not merged into a full table.
    EXPECT_FALSE(std::filesystem::exists(StorageFile("personal.dat")));
}

TEST_F(ComponentSelection, PaneScrollsItsButtons) {
    ComponentSelectionWindow* window = Open();
    ComponentListPane* pane = window->Pane();
    auto* bar = static_cast<UIW_SCROLL_BAR*>(pane->Information(INFO_VERTICAL_SCROLL));
    ASSERT_NE(bar, nullptr);
    // One line down moves the first row to 1 and every button up by one, so a row is one unit high
    // in relative coordinates.
    const int top = window->ComponentButton(1)->Relative().top;
    ASSERT_TRUE(TestDriver::Scroll(bar, SB_LINEDOWN));
    driver_.RunUntilIdle();
    EXPECT_EQ(pane->FirstRow(), 1);
    EXPECT_EQ(window->ComponentButton(1)->Relative().top, top - 1);
    // The last row of buttons can be brought into view.
    ASSERT_TRUE(TestDriver::Scroll(bar, SB_BOTTOM));
    driver_.RunUntilIdle();
    UI_REGION client;
    ASSERT_NE(pane->Information(INFO_CLIENT_REGION, &client), nullptr);
    // After SB_BOTTOM, button 200 must lie wholly inside the pane's client area.
    const UI_REGION last = window->ComponentButton(200)->TrueRegion();
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GE(last.top, 0);
}

TEST_F(ComponentSelection, TwentySixthComponentIsRefused) {
    ComponentSelectionWindow* window = Open();
    // Clicks from id 4 upward until the count, two at opening, reaches the limit of 25.
    for (int id = 4; gComponentTable.selectedCount < 25; ++id) {
        ASSERT_TRUE(TestDriver::Click(window->ComponentButton(id)));
    }
    driver_.RunUntilIdle();
    driver_.ScriptAnswers({ERA_OK});
    // The twenty-sixth click is refused: the count stays 25, id 100 stays off, and the
    // too-many-components message is the only report.
    ASSERT_TRUE(TestDriver::Click(window->ComponentButton(100)));
    driver_.RunUntilIdle();
    EXPECT_EQ(gComponentTable.selectedCount, 25);
    EXPECT_EQ(gComponentTable.selected[100], 0);
    EXPECT_FALSE(window->ComponentButton(100)->IsSelected());
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, gMessageTable[MSG_TOO_MANY_COMPONENTS]);
}

TEST_F(ComponentSelection, EditModeRenamesAUserSlotOnly) {
    ComponentSelectionWindow* window = Open();
    ASSERT_TRUE(TestDriver::Click(ToolButton(window, "Edit Mode")));
    driver_.RunUntilIdle();
    // Mode 1 is edit mode and 0 select mode, as the prompts and the toolbar label show.
    EXPECT_EQ(window->Mode(), 1);
    UI_WINDOW_OBJECT* prompt =
        TestDriver::FindByText(window, ComponentSelectionWindow::kEditPrompt);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(TestDriver::PaletteOf(prompt), gEditModePalette);
    EXPECT_NE(TestDriver::FindByText(window, "Select Mode"), nullptr);

    // A predefined component: the message, and nothing changes.
    driver_.ScriptAnswers({ERA_OK});
    // In edit mode a predefined component only raises its message and is not toggled.
    ASSERT_TRUE(TestDriver::Click(window->ComponentButton(kCalcium)));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, gMessageTable[MSG_PREDEFINED_COMPONENT]);
    EXPECT_EQ(gComponentTable.selected[kCalcium], 0);
    EXPECT_FALSE(window->ComponentButton(kCalcium)->IsSelected());

    // A user slot: the Component Information dialog renames it, and its button follows.
    constexpr int kSlot = 150;
    // Clicking a user slot in edit mode opens the dialog for that id without toggling the
    // selection. The dialog is the first window in the manager.
    ASSERT_TRUE(TestDriver::Click(window->ComponentButton(kSlot)));
    driver_.RunUntilIdle();
    EXPECT_FALSE(window->ComponentButton(kSlot)->IsSelected());
    EXPECT_EQ(gComponentTable.selected[kSlot], 0);
    auto* dialog = dynamic_cast<ComponentInfoDialog*>(UI_WINDOW_OBJECT::windowManager->First());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Id(), kSlot);
    UI_WINDOW_OBJECT* name = TestDriver::FindByText(dialog, "NULL");
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(TestDriver::Type(name, "Lactate"));
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(dialog, "OK")));
    driver_.RunUntilIdle();
    EXPECT_STREQ(gComponentTable.names[kSlot].Text(), "Lactate");
    EXPECT_EQ(TestDriver::Text(window->ComponentButton(kSlot)), "Lactate");

    ASSERT_TRUE(TestDriver::Click(ToolButton(window, "Select Mode")));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->Mode(), 0);
    EXPECT_NE(TestDriver::FindByText(window, ComponentSelectionWindow::kSelectPrompt), nullptr);
}

TEST_F(ComponentSelection, NewResetsToWaterAndProtonAfterAsking) {
    gComponentTable.freshStart = 0;
    // freshStart is off and Ca(2+) is selected beyond the start pair, so New has something to ask
    // about.
    SelectColumns({2, 3, kCalcium});
    ComponentSelectionWindow* window = Open();

    driver_.ScriptAnswers({ERA_CANCEL});
    ASSERT_TRUE(TestDriver::Click(ToolButton(window, " New")));
    driver_.RunUntilIdle();
    // Cancel on the question leaves the selection as it was.
    EXPECT_EQ(gComponentTable.selected[kCalcium], 1);

    driver_.ScriptAnswers({ERA_OK});
    ASSERT_TRUE(TestDriver::Click(ToolButton(window, " New")));
    driver_.RunUntilIdle();
    // Both presses asked, so there are two reports; the second is the reset question that was
    // answered OK.
    ASSERT_EQ(driver_.Reports().size(), 2u);
    EXPECT_EQ(driver_.Reports()[1].caption, "Problem Reset");
    EXPECT_EQ(driver_.Reports()[1].flags, ERF_OK_CANCEL);
    EXPECT_EQ(gComponentTable.selectedCount, 2);
    EXPECT_EQ(gComponentTable.selected[kCalcium], 0);
    EXPECT_FALSE(window->ComponentButton(kCalcium)->IsSelected());
    EXPECT_TRUE(window->ComponentButton(kWaterId)->IsSelected());
    // New resets the selection to water and proton but leaves the window open.
    EXPECT_TRUE(IsOpen());

    // With H2O and H(+) alone, New asks nothing.
    ASSERT_TRUE(TestDriver::Click(ToolButton(window, " New")));
    driver_.RunUntilIdle();
    EXPECT_EQ(driver_.Reports().size(), 2u);
}

int AddSpecies(unsigned id, int type, const char* name,
               std::initializer_list<std::pair<int, double>> x, int state) {
    // lastIndex is the last filled row, so pre-increment puts the first record after a cleared
    // table in row 0, as the tests below expect of records[0].
    const int row = ++gSpeciesTable.lastIndex;
    gSpeciesTable.AllocateRecord(row);
    SpeciesRecord& record = *gSpeciesTable.records[row];
    record.id = id;
    record.type = static_cast<char>(type);
    std::snprintf(record.name, sizeof record.name, "%s", name);
    record.logK = 1.25;
    record.state = state;
    for (const auto& [component, coefficient] : x) {
        // position holds 1-based columns, so a component must already be a column when it is used
        // here. With columns 2, 3, Ca(2+) and CO3, CO3 is at position 4 and writes
        // coefficients[3].
        record.coefficients[gComponentTable.position[component] - 1] = coefficient;
    }
    ++gSpeciesTable.counts[type];
    return row;
}

TEST_F(ComponentSelection, ReturnRenumbersColumnsAndCarriesSpeciesOver) {
    gComponentTable.freshStart = 0;
    // Four columns: 2, 3, Ca(2+) and CO3, with totals at indexes 1 to 3. Titration variable 1 sits
    // on Ca(2+)'s index 2 and variable 2 on CO3's index 3.
    SelectColumns({2, 3, kCalcium, kCarbonate});
    gComponentTable.totals[1] = 1e-7;
    gComponentTable.totals[2] = 2e-3;
    gComponentTable.totals[3] = 3e-3;
    gMultiRunSettings.kind = kTitration;
    gMultiRunSettings.componentVariables[2] = {1, 1e-4, 1e-2, 10};
    gMultiRunSettings.componentVariables[3] = {2, 1e-3, 1e-1, 10};
    AddSpecies(31800, 2, "HCO3            (-1)", {{3, 1.0}, {kCarbonate, 1.0}}, 1);
    AddSpecies(200000, 5, "Calcite             ", {{kCalcium, 1.0}, {kCarbonate, 1.0}}, 0);
    // Edit states 1, 0 and 2 go to HCO3, calcite and OH; OH's 2 marks it deleted. Row 0, HCO3,
    // then takes enthalpy variable 3.
    AddSpecies(3800, 1, "OH              (-1)", {{2, 1.0}, {3, -1.0}}, 2);
    gSpeciesTable.records[0]->deltaHVariable = 3;
    gSpeciesTable.records[0]->deltaHStart = -5.0;
    gSpeciesTable.records[0]->deltaHEnd = 5.0;
    gSpeciesTable.records[0]->deltaHPoints = 10;

    ComponentSelectionWindow* window = Open();
    EXPECT_EQ(gComponentTable.countAtOpening, 4);
    ASSERT_TRUE(TestDriver::Click(window->ComponentButton(kCalcium)));
    driver_.RunUntilIdle();
    EXPECT_EQ(gComponentTable.position[kCarbonate], 4);  // columns stay until the window closes

    ASSERT_TRUE(TestDriver::Click(ToolButton(window, "Return")));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(Routed(CMD_COMPONENTS_DONE));

    EXPECT_EQ(gComponentTable.position[kCalcium], -1);
    // CO3 moves from column 4 into Ca(2+)'s column 3. Its total follows from totals[3] to
    // totals[2], and the fourth column is cleared.
    EXPECT_EQ(gComponentTable.position[kCarbonate], 3);
    EXPECT_EQ(gComponentTable.componentIds[2], kCarbonate);
    EXPECT_EQ(gComponentTable.componentIds[3], 0);
    EXPECT_STREQ(gComponentTable.problemNames[2].Text(), "CO3");
    EXPECT_DOUBLE_EQ(gComponentTable.totals[1], 1e-7);
    EXPECT_DOUBLE_EQ(gComponentTable.totals[2], 3e-3);
    EXPECT_EQ(gComponentTable.totals[3], 0.0);

    // Only HCO3 is left: calcite used Ca(2+), OH was deleted. It comes back unchanged but for
    // its edit state and its coefficients' columns.
    ASSERT_EQ(gSpeciesTable.RecordCount(), 1);
    const SpeciesRecord& hco3 = *gSpeciesTable.records[0];
    EXPECT_EQ(hco3.id, 31800u);
    EXPECT_STREQ(hco3.name, "HCO3            (-1)");
    EXPECT_DOUBLE_EQ(hco3.logK, 1.25);
    EXPECT_EQ(hco3.state, 0);
    // HCO3 keeps its components' coefficients: component 3 stays at index 1 and CO3 moves from
    // index 3 to 2.
    EXPECT_EQ(hco3.coefficients[1], 1.0);
    EXPECT_EQ(hco3.coefficients[2], 1.0);
    EXPECT_EQ(hco3.coefficients[3], 0.0);

    // Variable 1 went with Ca(2+); CO3's 2 and the enthalpy's 3 close up to 1 and 2.
    EXPECT_EQ(gMultiRunSettings.componentVariables[2].variable, 1);
    // Each range moves with its variable, so CO3's end of 1e-1 now sits at index 2 and index 3 is
    // cleared.
    EXPECT_DOUBLE_EQ(gMultiRunSettings.componentVariables[2].end, 1e-1);
    EXPECT_EQ(gMultiRunSettings.componentVariables[3].variable, 0);
    EXPECT_EQ(hco3.deltaHVariable, 2);
    EXPECT_DOUBLE_EQ(hco3.deltaHStart, -5.0);
    EXPECT_EQ(hco3.deltaHPoints, 10);
    EXPECT_EQ(gMultiRunSettings.variableCount, 2);

    // No carry-over file is left behind after the close.
    EXPECT_FALSE(std::filesystem::exists(StorageFile(kCarryOverFileName)));
}

TEST_F(ComponentSelection, ClosingUnchangedStillClearsEditStates) {
    gComponentTable.freshStart = 0;
    SelectColumns({2, 3, kCarbonate});
    AddSpecies(31800, 2, "HCO3", {{3, 1.0}, {kCarbonate, 1.0}}, 3);
    AddSpecies(3800, 1, "OH", {{2, 1.0}, {3, -1.0}}, 2);
    Open();
    // CMD_RETURN is queued directly rather than clicked; the close runs even though no component
    // changed.
    UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(CMD_RETURN), Q_TAIL);
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    ASSERT_EQ(gSpeciesTable.RecordCount(), 1);
    // HCO3's state 3 is reset to 0 and OH, state 2, is removed, with its coefficient still in
    // column index 2.
    EXPECT_EQ(gSpeciesTable.records[0]->state, 0);
    EXPECT_EQ(gSpeciesTable.records[0]->coefficients[2], 1.0);
}

// Save As while the selection is open writes the selection as it stands, and the file reads
// back; closing the window afterwards leaves the problem as a close without the save would.
struct SaveDuringSelectionCase {
    const char* name;
    // True starts fresh and adds Ca(2+) before the toggle. False starts from four columns holding
    // HCO3 and calcite.
    bool freshStart;
    // Component clicked just before the save. savedIds and savedSpecies are what the written file
    // must hold.
    int toggled;
    std::vector<int> savedIds;
    std::vector<unsigned> savedSpecies;
};

class SaveDuringSelection : public ComponentSelection,
                            public ::testing::WithParamInterface<SaveDuringSelectionCase> {};

TEST_P(SaveDuringSelection, WritesTheSelectionThatReadsBack) {
    const SaveDuringSelectionCase& c = GetParam();
    gComponentTable.freshStart = c.freshStart ? 1 : 0;
    if (!c.freshStart) {
        SelectColumns({2, 3, kCalcium, kCarbonate});
        gComponentTable.totals[3] = 3e-3;
        AddSpecies(31800, 2, "HCO3            (-1)", {{3, 1.0}, {kCarbonate, 1.0}}, 0);
        AddSpecies(200000, 5, "Calcite             ", {{kCalcium, 1.0}, {kCarbonate, 1.0}}, 0);
    }
    ComponentSelectionWindow* window = Open();
    // In the fresh case Ca(2+) is clicked on and then CO3 is toggled on. In the other case the
    // toggle takes Ca(2+) off, which drops calcite.
    if (c.freshStart) {
        ASSERT_TRUE(TestDriver::Click(window->ComponentButton(kCalcium)));
    }
    ASSERT_TRUE(TestDriver::Click(window->ComponentButton(c.toggled)));
    driver_.RunUntilIdle();

    const std::string saved = StorageFile("during.tvx");
    // WriteProblemFile reports success as 1. The window is still open, so the file must already
    // hold the selection as shown, before Return renumbers anything.
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, saved.c_str(), 0), 1);
    ASSERT_TRUE(TestDriver::Click(ToolButton(window, "Return")));
    driver_.RunUntilIdle();
    ASSERT_FALSE(IsOpen());
    // The ids left by the close must equal the ones in the file.
    std::vector<int> closedIds(gComponentTable.componentIds,
                               gComponentTable.componentIds + gComponentTable.selectedCount);
    EXPECT_EQ(closedIds, c.savedIds);
    if (!c.freshStart) {
        // CO3's total has moved from index 3 to 2 with its column.
        EXPECT_DOUBLE_EQ(gComponentTable.totals[2], 3e-3);
    }

    // Species and selection are emptied so that everything checked next comes from the file.
    gSpeciesTable.Clear();
    gComponentTable.selectedCount = 0;
    const ProblemLoadResult loaded = LoadProblemFile(gRunConfiguration, saved.c_str());
    ASSERT_TRUE(loaded.ok) << ReadWholeFile(saved);
    std::vector<int> ids(gComponentTable.componentIds,
                         gComponentTable.componentIds + gComponentTable.selectedCount);
    EXPECT_EQ(ids, c.savedIds);
    std::vector<unsigned> species;
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        const SpeciesRecord& record = *gSpeciesTable.records[row];
        species.push_back(record.id);
        // Every coefficient sits in a column of the file's components.
        for (int column = gComponentTable.selectedCount; column < kMaxProblemComponents; ++column)
            EXPECT_EQ(record.coefficients[column], 0.0) << record.id;
    }
    EXPECT_EQ(species, c.savedSpecies);
    if (!c.freshStart) {
        ASSERT_EQ(species.size(), 1u);
        EXPECT_EQ(gSpeciesTable.records[0]->coefficients[1], 1.0);
        EXPECT_EQ(gSpeciesTable.records[0]->coefficients[2], 1.0);
        EXPECT_DOUBLE_EQ(gComponentTable.totals[2], 3e-3);
    }
}

// The last argument names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDuringSelection,
    ::testing::Values(
        SaveDuringSelectionCase{
            "FreshStartTwoAdded", true, kCarbonate, {2, 3, kCalcium, kCarbonate}, {}},
        SaveDuringSelectionCase{"OneDeselected", false, kCalcium, {2, 3, kCarbonate}, {31800}}),
    [](const ::testing::TestParamInfo<SaveDuringSelectionCase>& info) { return info.param.name; });

}  // namespace
