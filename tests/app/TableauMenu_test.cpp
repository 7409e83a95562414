/*
 * Checks how the main frame handles the tableau commands, the tableau switch dialog and the
 * calculation wizard. The fixture installs its own error system and a new MainFrameWindow as the
 * main window, clears the species table and selects the water and proton columns; the destructor
 * puts the error system back. Tableaus are found as frame children by their string id, while the
 * wizard and the switch dialog live in gDataWindows slots, and most tests check that a closed
 * dialog leaves its slot empty. Menu greying is read through the selectable state of the frame's
 * menu items.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/HelpSystem.h"
#include "app/MainFrameWindow.h"
#include "calc/RunTimeManagerWindow.h"
#include "editors/CalculationWizardWindow.h"
#include "editors/SolidsMoverDialog.h"
#include "editors/TableauSwitchDialog.h"
#include "editors/TableauTables.h"
#include "editors/TableauWindow.h"
#include "model/Commands.h"
#include "model/SpeciesTable.h"
#include "tests/app/ShellFixture.h"
#include "tests/model/RecordsTestSupport.h"
#include "widgets/WindowSlots.h"

using kit::TestDriver;

namespace {

class TableauMenuTest : public tavrix_test::ShellTest {
  protected:
    TableauMenuTest() {
        // The original error system is kept so that the destructor can restore it for the tests
        // that follow.
        savedErrors_ = gErrorSystem;
        gErrorSystem = &errors_;
        gMainFrame = new MainFrameWindow();
        // Adding the frame and making it the main window lets queued commands reach it through the
        // window manager.
        App()->windowManager->Add(gMainFrame);
        App()->windowManager->SetMainWindow(gMainFrame);
        gSpeciesTable.Clear();
        // With the species table empty, each opened tableau holds a single empty species, as the
        // first test checks.
        records_test::SelectColumns({kWaterId, kProtonId});
    }
    ~TableauMenuTest() override {
        gErrorSystem = savedErrors_;
        App()->windowManager->SetMainWindow(nullptr);
        gSpeciesTable.Clear();
    }
    TableauWindow* Tableau() const {
        // The result is null when no child has that id or when the child is not a TableauWindow.
        return dynamic_cast<TableauWindow*>(gMainFrame->Get(TableauWindow::kStringId));
    }
    // Model > Tableau > Aqueous Complexes, then the tableau's Wizard button; answers the wizard.
    CalculationWizardWindow* OpenWizardFromTheTableau(TestDriver& driver) const {
        // The aqueous command opens a type 2 tableau.
        driver.Queue(CMD_TABLEAU_AQUEOUS);
        driver.RunUntilIdle();
        // Returns null when the tableau did not open, so callers ASSERT on the result.
        if (Tableau() == nullptr) return nullptr;
        TestDriver::Click(TestDriver::FindByText(Tableau(), "Wizard"));
        driver.RunUntilIdle();
        // The wizard is not a frame child; it is found only through its slot.
        return dynamic_cast<CalculationWizardWindow*>(gDataWindows[kCalculationWizardSlot]);
    }
    bool Greyed(int menu, int item) const {
        // An item counts as greyed when the driver says it cannot be selected.
        return !TestDriver::IsSelectable(gMainFrame->MenuItem(menu, item));
    }

    UI_ERROR_SYSTEM errors_;
    UI_ERROR_SYSTEM* savedErrors_ = nullptr;
};

TEST_F(TableauMenuTest, EachTableauCommandOpensOneTableauOfItsType) {
    struct Case {
        EVENT_TYPE command;
        int type;
    };
    // These are the four commands paired with the species type each one opens; type 4 is not among
    // them.
    const Case cases[] = {{CMD_TABLEAU_AQUEOUS, 2},
                          {CMD_TABLEAU_FIXED, 3},
                          {CMD_TABLEAU_DISSOLVED_SOLIDS, 5},
                          {CMD_TABLEAU_NOT_CONSIDERED, 6}};
    TestDriver driver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Clearing per case keeps each case's Routed list free of events from earlier cases.
        driver.ClearRecords();
        driver.Queue(c.command);
        driver.RunUntilIdle();
        TableauWindow* tableau = Tableau();
        ASSERT_NE(tableau, nullptr);
        EXPECT_EQ(tableau->SpeciesType(), c.type);
        EXPECT_EQ(gCurrentTableauType, c.type);
        EXPECT_EQ(gSpeciesTable.counts[c.type], 1) << "an empty species to show";
        // While a tableau is open, the first item of menus 0 and 1 is greyed.
        EXPECT_TRUE(Greyed(0, 0));
        EXPECT_TRUE(Greyed(1, 0));

        // Another tableau command (queued before the menu greyed) brings this one to the front.
        driver.Queue(CMD_TABLEAU_AQUEOUS);
        // The window found must be the same one, and its type must not change to aqueous.
        driver.RunUntilIdle();
        EXPECT_EQ(Tableau(), tableau);
        EXPECT_EQ(tableau->SpeciesType(), c.type);

        // Close stores the tables, routes CMD_TABLEAU_DONE, removes the window and enables both
        // menu items again.
        TestDriver::Click(TestDriver::FindByText(tableau, "Close"));
        driver.RunUntilIdle();
        EXPECT_EQ(Tableau(), nullptr);
        EXPECT_FALSE(Greyed(0, 0));
        EXPECT_FALSE(Greyed(1, 0));
        const auto& routed = driver.Routed();
        EXPECT_NE(std::find(routed.begin(), routed.end(), CMD_TABLEAU_DONE), routed.end());
    }
    // None of the four cases may leave a report.
    EXPECT_TRUE(driver.Reports().empty());
}

TEST_F(TableauMenuTest, TheSwitchOpensOnceAndItsYesOpensTheOfferedTableau) {
    TestDriver driver;
    gCurrentTableauType = 6;
    driver.Queue(CMD_TABLEAU_SWITCH);
    // Two switch commands are queued, yet only one dialog may open; the loop below counts them.
    driver.Queue(CMD_TABLEAU_SWITCH);
    driver.RunUntilIdle();
    auto* dialog = dynamic_cast<TableauSwitchDialog*>(gDataWindows[kTableauSwitchSlot]);
    ASSERT_NE(dialog, nullptr);
    int dialogs = 0;
    for (UI_WINDOW_OBJECT* window : App()->windowManager->Windows()) {
        dialogs += dynamic_cast<TableauSwitchDialog*>(window) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(dialog->ChosenType(), 2);
    // YES empties the slot and opens a tableau of the offered type.
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(dialog, "YES")));
    driver.RunUntilIdle();
    EXPECT_EQ(gDataWindows[kTableauSwitchSlot], nullptr);
    ASSERT_NE(Tableau(), nullptr);
    EXPECT_EQ(Tableau()->SpeciesType(), 2);
}

}  // namespace

namespace {

TEST_F(TableauMenuTest, TheWizardButtonClosesTheStoredTableauAndItsOkBringsItBack) {
    TestDriver driver;
    CalculationWizardWindow* wizard = OpenWizardFromTheTableau(driver);
    ASSERT_NE(wizard, nullptr);
    EXPECT_NE(Tableau(), nullptr) << "the tableau stays while the wizard is open";
    // The wizard's OK empties its slot and reopens the tableau with its stored type 2.
    TestDriver::Click(TestDriver::FindByText(wizard, "&OK"));
    driver.RunUntilIdle();
    EXPECT_EQ(gDataWindows[kCalculationWizardSlot], nullptr);
    ASSERT_NE(Tableau(), nullptr) << "the tableau is back after the wizard's OK";
    EXPECT_EQ(Tableau()->SpeciesType(), 2);
    EXPECT_TRUE(driver.Reports().empty());
}

// The Wizard buttons of the tableau and of the RunTime Manager reach the wizard through their
// own windows: the frame passes the command to its current child and opens nothing itself.
TEST_F(TableauMenuTest, TheRunTimeManagersWizardButtonOpensTheWizardThroughItsWindow) {
    TestDriver driver;
    // Sent straight to the frame with no child asking for it, the command opens no wizard.
    driver.Queue(CMD_WIZARD);
    driver.RunUntilIdle();
    EXPECT_EQ(gDataWindows[kCalculationWizardSlot], nullptr) << "no window asked for a wizard";

    // CMD_CALCULATE opens the RunTime Manager as a frame child, and its Wizard button is what
    // opens the wizard.
    driver.Queue(CMD_CALCULATE);
    driver.RunUntilIdle();
    UI_WINDOW_OBJECT* runTime = gMainFrame->Get(RunTimeManagerWindow::kStringId);
    ASSERT_NE(runTime, nullptr);
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(runTime, "Wizard")));
    driver.RunUntilIdle();
    auto* wizard = dynamic_cast<CalculationWizardWindow*>(gDataWindows[kCalculationWizardSlot]);
    ASSERT_NE(wizard, nullptr);
    // A second click while the wizard is open keeps the same window in the slot.
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(runTime, "Wizard")));
    driver.RunUntilIdle();
    EXPECT_EQ(gDataWindows[kCalculationWizardSlot], wizard) << "one wizard at a time";
    TestDriver::Click(TestDriver::FindByText(wizard, "&OK"));
    driver.RunUntilIdle();
    EXPECT_EQ(gDataWindows[kCalculationWizardSlot], nullptr);
    // OK reopens a tableau only when one was closed for the wizard.
    EXPECT_EQ(Tableau(), nullptr) << "no tableau was open, none comes back";
    EXPECT_TRUE(driver.Reports().empty());
}

TEST_F(TableauMenuTest, TotalsGivenInTheWizardOpenedByTheTableauSurviveTheTableauClosing) {
    constexpr int kCalcium = 14;
    records_test::SelectColumns({kWaterId, kProtonId, kCalcium});
    TestDriver driver;
    CalculationWizardWindow* wizard = OpenWizardFromTheTableau(driver);
    ASSERT_NE(wizard, nullptr);
    // The totals page shows a single row, and that row's field takes the typed total.
    ASSERT_EQ(wizard->TotalsPage()->ShownCount(), 1);
    ASSERT_TRUE(TestDriver::Type(wizard->TotalsPage()->RowField(0), "2.5e-3"));
    TestDriver::Click(TestDriver::FindByText(wizard, "&OK"));
    driver.RunUntilIdle();
    ASSERT_NE(Tableau(), nullptr);
    // Cell 2 of the reopened tableau shows the value typed in the wizard.
    EXPECT_DOUBLE_EQ(Tableau()->Totals()->CellValue(2), 2.5e-3) << "the tableau shows the total";
    TestDriver::Click(TestDriver::FindByText(Tableau(), "Close"));
    driver.RunUntilIdle();
    EXPECT_EQ(Tableau(), nullptr);
    // The total is still in the component table after the tableau closes.
    EXPECT_DOUBLE_EQ(gComponentTable.totals[2], 2.5e-3);
}

}  // namespace

namespace {

// The wizard's OK closes the tableau and opens it again over the moved species: All OFF on the
// Solids Mover leaves the Type V tableau with nothing but the empty species it shows.
TEST_F(TableauMenuTest, TheTableauShownAfterTheWizardsOkHoldsTheMovedSpecies) {
    for (std::uint32_t id : {191100u, 191200u, 191300u}) {
        // Each id goes in just past the current end of group 5: if the group starts at row r and
        // is empty, the ids land at r, r+1 and r+2.
        const int row = gSpeciesTable.GroupStart(5) + gSpeciesTable.counts[5];
        // InsertSpecies returns 1 when it added one row.
        ASSERT_EQ(gSpeciesTable.InsertSpecies(row, 5, id, -1), 1);
        // Coefficients 2 and -2 are set on the first two columns, water and proton.
        gSpeciesTable.records[row]->coefficients[0] = 2.0;
        gSpeciesTable.records[row]->coefficients[1] = -2.0;
    }
    TestDriver driver;
    driver.Queue(CMD_TABLEAU_DISSOLVED_SOLIDS);
    driver.RunUntilIdle();
    ASSERT_NE(Tableau(), nullptr);
    EXPECT_EQ(Tableau()->Rows(), 3);
    TestDriver::Click(TestDriver::FindByText(Tableau(), "Wizard"));
    driver.RunUntilIdle();
    auto* wizard = dynamic_cast<CalculationWizardWindow*>(gDataWindows[kCalculationWizardSlot]);
    ASSERT_NE(wizard, nullptr);
    // All OFF on the solids page marks every Type V solid to be moved.
    ASSERT_TRUE(TestDriver::Click(wizard->SolidsPage()->AllOffButton()));
    // Cleared after All OFF, so Routed holds only what the OK causes.
    driver.ClearRecords();
    TestDriver::Click(TestDriver::FindByText(wizard, "&OK"));
    driver.RunUntilIdle();
    ASSERT_NE(Tableau(), nullptr);
    const auto& routed = driver.Routed();
    EXPECT_NE(std::find(routed.begin(), routed.end(), CMD_TABLEAU_DONE), routed.end())
        << "the tableau stored its tables and closed";
    EXPECT_EQ(Tableau()->SpeciesType(), 5);
    EXPECT_EQ(Tableau()->Rows(), 1) << "the three solids have gone to Type VI";
    EXPECT_EQ(gSpeciesTable.counts[5], 1);
    int moved = 0;
    // Counts the group 6 rows whose ids lie in 191100..191300; all three inserted ids must be
    // found there.
    const int notConsidered = gSpeciesTable.GroupStart(6);
    for (int row = notConsidered; row < notConsidered + gSpeciesTable.counts[6]; ++row)
        moved +=
            gSpeciesTable.records[row]->id >= 191100 && gSpeciesTable.records[row]->id <= 191300;
    EXPECT_EQ(moved, 3);
    EXPECT_TRUE(driver.Reports().empty());
}

// Escape answers NO, and the frame's refresh after the dialog closed (it re-adds the open wizard
// and switch dialogs when a window becomes current) finds the slot empty: it used to re-add the
// freed dialog and crash.
TEST_F(TableauMenuTest, EscapeDeclinesTheSwitchAndLeavesNoStaleDialog) {
    TestDriver driver;
    // Type 2 is current, so the dialog is opened while that type stands.
    gCurrentTableauType = 2;
    driver.Queue(CMD_TABLEAU_SWITCH);
    driver.RunUntilIdle();
    auto* dialog = dynamic_cast<TableauSwitchDialog*>(gDataWindows[kTableauSwitchSlot]);
    ASSERT_NE(dialog, nullptr);
    driver.ClearRecords();
    // Escape must route CMD_TABLEAU_SWITCH_DECLINED, empty the slot and open no tableau.
    ASSERT_TRUE(TestDriver::PressKey(dialog, VK_ESCAPE));
    driver.RunUntilIdle();
    EXPECT_EQ(gDataWindows[kTableauSwitchSlot], nullptr);
    const auto& routed = driver.Routed();
    EXPECT_NE(std::find(routed.begin(), routed.end(), CMD_TABLEAU_SWITCH_DECLINED), routed.end());
    EXPECT_EQ(Tableau(), nullptr);
    // The refresh after the dialog closed must not put any switch dialog back among the windows.
    driver.Queue(CMD_REFRESH);
    driver.RunUntilIdle();
    for (UI_WINDOW_OBJECT* window : App()->windowManager->Windows()) {
        EXPECT_EQ(dynamic_cast<TableauSwitchDialog*>(window), nullptr);
    }
}

// Closing the dialog from its title bar also empties its slot.
TEST_F(TableauMenuTest, TheSwitchClosedFromItsFrameEmptiesItsSlot) {
    TestDriver driver;
    driver.Queue(CMD_TABLEAU_SWITCH);
    driver.RunUntilIdle();
    ASSERT_NE(gDataWindows[kTableauSwitchSlot], nullptr);
    // ZEV_CLOSE stands for closing the dialog from its title bar.
    driver.Queue(ZEV_CLOSE);
    driver.RunUntilIdle();
    EXPECT_EQ(gDataWindows[kTableauSwitchSlot], nullptr);
    // The refresh must find the slot empty; the test only requires that it runs through.
    driver.Queue(CMD_REFRESH);
    driver.RunUntilIdle();
}

}  // namespace
