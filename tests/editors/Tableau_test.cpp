/*
 * Tests for the tableau window, which edits the species of one type through four linked tables:
 * names, thermodynamic data, coefficient grid and totals. They cover the window's size for each
 * screen, how typed cell values reach the species table and component totals, and the row slider.
 * They also cover insert, delete and move limits, and the mover, insert, solids mover and switch
 * dialogs with their keys. The last test saves, reloads and runs the problem with the engine. The
 * Tableau fixture must Scan a component selection before Open, because Open prepares the species
 * of the type shown. Press, FrontDialog and IsOpen then drive and inspect the windows through the
 * test driver.
 */
#include "editors/TableauWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SelectionTestSupport.h"
#include "editors/SolidsMoverDialog.h"
#include "editors/SpeciesDialogs.h"
#include "editors/TableauSwitchDialog.h"
#include "engine/csolver.h"
#include "model/Commands.h"
#include "model/MessageTable.h"
#include "model/ProblemFile.h"
#include "model/ProblemReset.h"
#include "model/SpeciesDatabase.h"
#include "widgets/WindowSlots.h"

using kit::TestDriver;
using selection_test::SelectColumns;

namespace {

constexpr int kCalcium = 14;
constexpr int kCarbonate = 23;
constexpr int kFerrous = 27;
constexpr int kFerric = 33;
// The four types that have a tableau; the title check below compares them with 2, 3, 5 and 6.
constexpr int kTypes[] = {kSpeciesAqueous, kSpeciesFixed, kSpeciesDissolvedSolid,
                          kSpeciesNotConsidered};

// create_directories does nothing if the directory already exists, so every screenshot call can
// use this.
std::filesystem::path Shots() {
    std::filesystem::path shots = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    return shots;
}

// Types into a field's editor key by key, as the user does, without confirming.
void TypeKeys(UI_WINDOW_OBJECT* field, const std::string& text) {
    // The field's native widget must be a QLineEdit, or the helper stops at the assertion.
    auto* edit = qobject_cast<QLineEdit*>(static_cast<QWidget*>(field->NativeHandle()));
    ASSERT_NE(edit, nullptr);
    // Selecting everything first makes the first key replace the old text. Only key presses are
    // sent, with no Return, so the value stays uncommitted until the window stores it, for example
    // on Close.
    edit->selectAll();
    for (char c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(edit, &press);
    }
}

// Each table has one editing field, found under this name. Tests choose a cell with
// SetCurrentRecord and then type into this field.
UI_WINDOW_OBJECT* DataField(UIW_TABLE* table) {
    return table->RecordObject()->Get("DATA_FIELD");
}

class Tableau : public selection_test::SelectionTest {
  protected:
    void Scan(const std::vector<int>& ids) {
        // Every selection is cleared first, because several tests call Scan again with a different
        // list; stale ids would otherwise stay selected. The selected array is indexed by
        // component id from 1 to kComponentCount.
        for (int id = 1; id <= kComponentCount; ++id) gComponentTable.selected[id] = 0;
        for (int id : ids) gComponentTable.selected[id] = 1;
        gComponentTable.selectedCount = static_cast<int>(ids.size());
        SpeciesDatabase database;
        // ScanThermDatabase returns 0 on success, filling the species table for the selected
        // components.
        ASSERT_EQ(database.ScanThermDatabase(), 0);
    }

    TableauWindow* Open(int type) {
        // PrepareSpecies fails when a type without species cannot get its empty row; see the last
        // Insert test.
        EXPECT_TRUE(TableauWindow::PrepareSpecies(type));
        TableauShell shell;
        // Counts closes so tests can check that Close ran exactly once.
        shell.closed = [this] { ++closed_; };
        auto* window = new TableauWindow(type, shell);
        frame_->Add(window);
        // The idle loop runs so that layout and focus are settled before tests read geometry or
        // type.
        driver_.RunUntilIdle();
        return window;
    }

    bool IsOpen() const { return TestDriver::Find(TableauWindow::kStringId) != nullptr; }

    void Press(UIW_WINDOW* window, const char* text) {
        UI_WINDOW_OBJECT* button = TestDriver::FindByText(window, text);
        // An assertion failure returns only from this helper; the caller goes on.
        ASSERT_NE(button, nullptr) << text;
        ASSERT_TRUE(TestDriver::Click(button));
        driver_.RunUntilIdle();
    }

    const SpeciesRecord& Species(int type, int row) const {
        // The row is counted from the start of the type's group: Species(kSpeciesFixed, 0) is the
        // first Type III record, not record 0.
        return *gSpeciesTable.records[gSpeciesTable.GroupStart(type) + row];
    }

    std::vector<UIW_WINDOW*> TopWindows() const {
        std::vector<UIW_WINDOW*> windows;
        // Only top-level UIW_WINDOW objects are returned; dialogs opened by the tableau are found
        // here.
        for (UI_WINDOW_OBJECT* w : UI_WINDOW_OBJECT::windowManager->Windows()) {
            if (auto* window = dynamic_cast<UIW_WINDOW*>(w)) windows.push_back(window);
        }
        return windows;
    }

    template <class Dialog>
    Dialog* FrontDialog() const {
        // Returns the first match in window-manager order, or nullptr; a null result is how tests
        // check that a dialog closed.
        for (UIW_WINDOW* window : TopWindows()) {
            if (auto* dialog = dynamic_cast<Dialog*>(window)) return dialog;
        }
        return nullptr;
    }

    TestDriver driver_;
    int closed_ = 0;
};

// The window's cells follow the screen: 106 x 22 on a 1024 x 768 screen, 91 x 18 otherwise,
// centred (at the top of a screen 480 pixels high); the tables and the slider fit inside.
TEST_F(Tableau, TheWindowTakesItsCellsFromTheScreen) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate});
    UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    ASSERT_NE(display, nullptr);
    // The cases overwrite the shared display, so a copy is kept and restored after the loop.
    const UI_DISPLAY saved = *display;
    struct Case {
        int width, height;             // pixels
        int left, top, columns, rows;  // cells
    };
    // The expected left and top centre the window in cells of 8 by 20 pixels. At 1024 x 768 there
    // are 128 columns and 38 lines, so 128/2-53 = 11 and 38/2-11 = 8. At 800 x 600 there are 100
    // columns and 30 lines, giving 5 and 6. At 640 x 480 only 80 columns fit, so the 91 x 18
    // window sits at 0, 0.
    const Case cases[] = {
        {1024, 768, 128 / 2 - 53, 38 / 2 - 11, 106, 22},
        {800, 600, 100 / 2 - 45, 30 / 2 - 9, 91, 18},
        {640, 480, 0, 0, 91, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        display->columns = c.width;
        display->lines = c.height;
        display->cellWidth = 8;
        display->cellHeight = 20;
        TableauWindow* window = Open(kSpeciesAqueous);
        const UI_REGION region = window->Relative();
        EXPECT_EQ(region.left, c.left);
        EXPECT_EQ(region.top, c.top);
        EXPECT_EQ(region.Width(), c.columns);
        EXPECT_EQ(region.Height(), c.rows);
        const UI_REGION pane = window->Get("SLIDER_PANE")->Relative();
        // The slider pane's right edge must stay at least three cells inside the window.
        EXPECT_LE(pane.right, c.columns - 3);
        // The window is taken out of the frame before it is deleted, so the frame keeps no pointer
        // to it.
        frame_->Subtract(window);
        delete window;
    }
    *display = saved;
}

// The coefficient grid and the totals row are 52 cells wide on a screen 1024 pixels wide and 40
// elsewhere, so that they show whole columns of 13 cells, the last one not cut mid-number; the
// totals row is one cell high while its columns fit (fewer than 4 components on the 1024-pixel
// screen, fewer than 3 elsewhere), else two, the second for its bar.
TEST_F(Tableau, TheGridShowsWholeColumnsAndTheTotalsRowTakesTheLinesItNeeds) {
    UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    ASSERT_NE(display, nullptr);
    const UI_DISPLAY saved = *display;
    struct Case {
        int width, height;  // pixels
        int components;
        int gridWidth, totalsHeight, wholeColumns;  // cells, cells, columns
        const char* shot;
    };
    // The grid width is 40 cells (3 columns of 13, 39 cells) on the 1280 screen and 52 cells (4
    // columns of 13) on the 1024 one. The component count decides whether the totals row needs the
    // second line.
    const Case cases[] = {
        {1280, 1024, 2, 40, 1, 3, nullptr},
        {1280, 1024, 3, 40, 2, 3, nullptr},
        {1280, 1024, 5, 40, 2, 3, "tableau_1280.png"},
        {1024, 768, 3, 52, 1, 4, nullptr},
        {1024, 768, 4, 52, 2, 4, nullptr},
        {1024, 768, 5, 52, 2, 4, "tableau_1024.png"},
    };
    const std::vector<int> all = {kWaterId, kProtonId, kCalcium, kCarbonate, kFerrous};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.components));
        // Takes the first c.components ids of the list; each case rescans, so the selection
        // matches that count.
        Scan(std::vector<int>(all.begin(), all.begin() + c.components));
        for (int i = 0; i < c.components; ++i) gComponentTable.totals[i] = 1.0e-4;
        display->columns = c.width;
        display->lines = c.height;
        TableauWindow* window = Open(kSpeciesAqueous);
        StoichiometryGrid* grid = window->CoefficientGrid();
        TotalsTable* totals = window->Totals();
        EXPECT_EQ(grid->Relative().Width(), c.gridWidth);
        EXPECT_EQ(totals->Relative().Width(), c.gridWidth);
        EXPECT_EQ(totals->Relative().Height(), c.totalsHeight);
        // Whole columns only: what shows of a further column is no wider than one cell.
        const int column = totals->hScroll.delta;
        // hScroll.delta is the width of one column; a zero width would make the divisions below
        // meaningless.
        ASSERT_GT(column, 0);
        // Integer division counts the whole columns shown; the remainder, checked next, is the
        // part of a further column and may be at most one cell wide.
        EXPECT_EQ(totals->hScroll.showing / column, c.wholeColumns);
        if (c.components > c.wholeColumns) {
            EXPECT_LE(totals->hScroll.showing % column, display->cellWidth);
            EXPECT_LE(grid->hScroll.showing % column, display->cellWidth);
        }
        EXPECT_EQ(grid->hScroll.showing / column, c.wholeColumns);
        const UI_REGION pane = window->Get("SLIDER_PANE")->Relative();
        EXPECT_LE(pane.right, window->Relative().Width() - 3);
        if (c.shot != nullptr) {
            EXPECT_TRUE(TestDriver::Screenshot(window, (Shots() / c.shot).string()));
        }
        frame_->Subtract(window);
        delete window;
    }
    *display = saved;
}

TEST_F(Tableau, TypedValuesOfEachTypeAreStoredWhenCloseIsPressedAtOnce) {
    Scan({kElectronId, kWaterId, kProtonId, kFerrous, kFerric});
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        TableauWindow* window = Open(type);
        // A type with no species still shows one row, so Rows is at least 1.
        EXPECT_EQ(window->Rows(), std::max(1, gSpeciesTable.counts[type]));
        EXPECT_EQ(TestDriver::Text(window), type == 2   ? "Type II - Aqueous Species"
                                            : type == 3 ? "Type III - Fixed Entities"
                                            : type == 5 ? "Type V - Dissolved Solids"
                                                        : "Type VI - Species Not Included");
        EXPECT_TRUE(TestDriver::Screenshot(
            window, (Shots() / ("tableau_type" + std::to_string(type) + ".png")).string()));

        // A coefficient edit renames its species: it goes to another row than the typed name.
        if (window->Rows() < 2) Press(window, "Insert");
        ASSERT_GE(window->Rows(), 2);
        // The grid's records run row by row, so record row * columns + column: 0 * columns + 3 is
        // row 0, component 3.
        const int columns = gComponentTable.selectedCount;
        window->NameTable()->SetCurrentRecord(1);
        TypeKeys(DataField(window->NameTable()), "Edited");
        // The therm table has two cells per row with log K first, so record 1 * 2 is row 1's log
        // K.
        window->ThermTable()->SetCurrentRecord(1 * 2);
        TypeKeys(DataField(window->ThermTable()), "-7.25");
        window->CoefficientGrid()->SetCurrentRecord(0 * columns + 3);
        TypeKeys(DataField(window->CoefficientGrid()), "2");
        // Totals record 4 is component 4's total, checked below as totals[4].
        window->Totals()->SetCurrentRecord(4);
        TypeKeys(DataField(window->Totals()), "0.004");
        // None of the four values was confirmed with Enter; Close must store each one.
        Press(window, "Close");

        EXPECT_FALSE(IsOpen());
        EXPECT_EQ(closed_, 1);
        // The coefficient edit on row 0 renames that species. The name and log K typed for row 1
        // must still be found on row 1.
        const SpeciesRecord& named = Species(type, 1);
        EXPECT_STREQ(named.name, "Edited");
        EXPECT_EQ(named.logK, -7.25);
        EXPECT_EQ(named.state, kSpeciesAltered);
        EXPECT_EQ(Species(type, 0).coefficients[3], 2.0);
        EXPECT_EQ(gComponentTable.totals[4], 0.004);
        EXPECT_EQ(gPreferences.tableauDone, 1);
        // Reset so that the next type's check of closed_ again expects exactly one close.
        closed_ = 0;
    }
    // No message report may have been raised for any of the four types.
    EXPECT_EQ(driver_.Reports().size(), 0u);
}

TEST_F(Tableau, TheSliderMovesEveryTableToItsRowAndNoFurther) {
    Scan({kElectronId, kWaterId, kProtonId, kCalcium, kCarbonate, kFerrous, kFerric});
    TableauWindow* window = Open(kSpeciesAqueous);
    const int rows = window->Rows();
    ASSERT_GT(rows, window->NameTable()->VisibleRows());
    // One slider step per row: the maximum is the last row index.
    EXPECT_EQ(window->RowSlider()->scroll.maximum, rows - 1);
    ASSERT_TRUE(TestDriver::Scroll(window->RowSlider(), SB_BOTTOM));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->CurrentRow(), rows - 1);
    for (GridTable* table : std::initializer_list<GridTable*>{
             window->NameTable(), window->ThermTable(), window->CoefficientGrid()}) {
        // Every table highlights the same row and is scrolled by the same amount as the name
        // table.
        EXPECT_EQ(table->highlightRow, rows - 1);
        EXPECT_GT(table->vScroll.current, 0);
        EXPECT_EQ(table->vScroll.current, window->NameTable()->vScroll.current);
    }
    // A right-button press in a table chooses its row for the slider and every table.
    ThermDataTable* therm = window->ThermTable();
    // y is the top of row rows-3 in pixels, minus the vertical scroll offset, plus 2 to land
    // inside that row. The y value is packed into the high 16 bits of the message's second
    // parameter, with x = 3 in the low bits.
    const int y = (rows - 3) * therm->vScroll.delta - therm->vScroll.current + 2;
    therm->Event(UI_EVENT::Raw(WM_RBUTTONDOWN, 0, static_cast<std::intptr_t>(y) << 16 | 3));
    EXPECT_EQ(window->CurrentRow(), rows - 3);
    EXPECT_EQ(window->NameTable()->highlightRow, rows - 3);
}

TEST_F(Tableau, EnterStoresTheCellAndTheSameValueMarksNothing) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate});
    TableauWindow* window = Open(kSpeciesAqueous);
    // All states are cleared so that only edits made in this test can mark a species altered.
    for (int i = 0; i < gSpeciesTable.RecordCount(); ++i) gSpeciesTable.records[i]->state = 0;
    const SpeciesRecord& first = Species(kSpeciesAqueous, 0);
    const double logK = first.logK;
    char retyped[32];
    // %.17g prints a double so that it reads back to the same value; retyping it must then count
    // as no change.
    std::snprintf(retyped, sizeof retyped, "%.17g", logK);
    window->ThermTable()->SetCurrentRecord(0);
    ASSERT_TRUE(TestDriver::Type(DataField(window->ThermTable()), retyped));
    EXPECT_EQ(first.logK, logK);
    EXPECT_EQ(first.state, 0);
    window->NameTable()->SetCurrentRecord(0);
    // Retyping the same name leaves the state at 0, while a different name below marks the species
    // altered.
    ASSERT_TRUE(TestDriver::Type(DataField(window->NameTable()), first.name));
    EXPECT_EQ(first.state, 0);
    ASSERT_TRUE(TestDriver::Type(DataField(window->NameTable()), "Renamed"));
    EXPECT_STREQ(first.name, "Renamed");
    EXPECT_EQ(first.state, kSpeciesAltered);
    // A value outside the range is refused by the field: the species keeps its log K.
    window->ThermTable()->SetCurrentRecord(0);
    // Type returns false when the field refuses the value, and nothing is written to the species.
    EXPECT_FALSE(TestDriver::Type(DataField(window->ThermTable()), "5000"));
    EXPECT_EQ(first.logK, logK);
}

// Red marks a refused value and nothing else: a log K or delta H of 0 (the pH row's delta H among
// the fixed entities) is drawn black on white as any value is, the rows moved by an insertion keep
// that, and a value out of range shows its text in red until it is corrected.
TEST_F(Tableau, OnlyARefusedThermCellIsRed) {
    Scan({kWaterId, kProtonId});
    // With water and proton the fixed type has one species; Insert adds a row at the top, so the
    // existing row becomes row 1.
    TableauWindow* window = Open(kSpeciesFixed);
    Press(window, "Insert");
    ASSERT_EQ(window->Rows(), 2);
    ThermDataTable* therm = window->ThermTable();
    UI_WINDOW_OBJECT* field = DataField(therm);
    auto* edit = qobject_cast<QLineEdit*>(static_cast<QWidget*>(field->NativeHandle()));
    ASSERT_NE(edit, nullptr);
    // Tests the editor's palette and not the field's colours: the background and foreground checks
    // stay white and black even where the text is red.
    const auto textIsRed = [edit] {
        const QColor text = edit->palette().color(QPalette::Active, QPalette::Text);
        return text.red() > 100 && text.green() < 80 && text.blue() < 80;
    };
    struct Case {
        int cell;
        const char* typed;
    };
    // Cells 2 and 3 are row 1's log K and delta H, so these cases end with both at 0.
    const Case cases[] = {{2, "3"}, {3, "0"}, {2, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell) + " " + c.typed);
        therm->SetCurrentRecord(c.cell);
        ASSERT_TRUE(TestDriver::Type(field, c.typed));
        driver_.RunUntilIdle();
        EXPECT_EQ(TestDriver::PaletteOf(field).background, CLR_WHITE);
        EXPECT_EQ(TestDriver::PaletteOf(field).foreground, CLR_BLACK);
        EXPECT_FALSE(textIsRed());
    }
    // Row 1 holds log K 0 and delta H 0: inserted above, it moves to row 2, still not red.
    ASSERT_TRUE(TestDriver::Scroll(window->RowSlider(), SB_LINEDOWN));
    driver_.RunUntilIdle();
    ASSERT_EQ(window->CurrentRow(), 1);
    therm->SetCurrentRecord(3);
    Press(window, "Insert");
    ASSERT_EQ(window->Rows(), 3);
    // Cells 2 and 3 belong to the current row 1 and are drawn blue. The cells of row 0 and of the
    // moved row 2 stay white.
    const int expected[] = {CLR_WHITE, CLR_WHITE, CLR_BLUE, CLR_BLUE, CLR_WHITE, CLR_WHITE};
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        therm->SetCurrentRecord(cell);
        EXPECT_EQ(TestDriver::PaletteOf(field).background, expected[cell]);
        EXPECT_FALSE(textIsRed());
    }
    // Cell 4 is row 2's log K; 5000 is refused and marked red, then a valid 2 removes the mark.
    therm->SetCurrentRecord(4);
    EXPECT_FALSE(TestDriver::Type(field, "5000"));
    EXPECT_TRUE(textIsRed()) << "a refused value is marked red";
    EXPECT_TRUE(TestDriver::Screenshot(window, (Shots() / "tableau_insert.png").string()));
    ASSERT_TRUE(TestDriver::Type(field, "2"));
    EXPECT_FALSE(textIsRed());
}

TEST_F(Tableau, ACoefficientEditRenamesTheSpeciesAndASeventhComponentIsRefused) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate});
    TableauWindow* window = Open(kSpeciesAqueous);
    const SpeciesRecord& first = Species(kSpeciesAqueous, 0);
    const std::string before = first.name;
    window->CoefficientGrid()->SetCurrentRecord(2);
    const double old = first.coefficients[2];
    // The new value always differs from the old, 1 for a zero coefficient and 0 otherwise, so the
    // name must change.
    ASSERT_TRUE(TestDriver::Type(DataField(window->CoefficientGrid()), old == 0.0 ? "1" : "0"));
    driver_.RunUntilIdle();
    EXPECT_NE(std::string(first.name), before);
    EXPECT_EQ(window->NameTable()->CellText(0), std::string(first.name));

    // Six components of one species are the most.
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate, kFerrous, kFerric, kElectronId});
    frame_->Subtract(window);
    delete window;
    window = Open(kSpeciesAqueous);
    SpeciesRecord& species = *gSpeciesTable.records[gSpeciesTable.GroupStart(kSpeciesAqueous)];
    // Six nonzero coefficients are set directly on the first aqueous species; typing 1 in the
    // seventh column must be refused.
    for (int c = 0; c < 6; ++c) species.coefficients[c] = 1.0;
    species.coefficients[6] = 0.0;
    // The answer is scripted before the report appears, so the message box closes without a user.
    driver_.ScriptAnswers({ERA_OK});
    window->CoefficientGrid()->SetCurrentRecord(6);
    ASSERT_TRUE(TestDriver::Type(DataField(window->CoefficientGrid()), "1"));
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, std::string(MessageText(MSG_TOO_MANY_SPECIES_COMPONENTS)));
    EXPECT_EQ(species.coefficients[6], 0.0);
    // The refused entry is undone in the field too, which shows 0 again.
    EXPECT_EQ(DataField(window->CoefficientGrid())->Text(), "0");
}

TEST_F(Tableau, InsertDeleteAndMoveKeepEveryRowOnItsOwnSpecies) {
    Scan({kElectronId, kWaterId, kProtonId, kFerrous, kFerric});
    TableauWindow* window = Open(kSpeciesDissolvedSolid);
    const int solids = gSpeciesTable.counts[kSpeciesDissolvedSolid];
    const std::uint32_t secondId = Species(kSpeciesDissolvedSolid, 1).id;

    // Insert puts the new species at row 0 with the current id counter. Delete then removes that
    // current row again.
    Press(window, "Insert");
    EXPECT_EQ(window->Rows(), solids + 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesDissolvedSolid], solids + 1);
    EXPECT_EQ(Species(kSpeciesDissolvedSolid, 0).id, gSpeciesTable.idCounter);
    EXPECT_EQ(window->NameTable()->CellText(0),
              std::string(Species(kSpeciesDissolvedSolid, 0).name));
    Press(window, "Delete");
    EXPECT_EQ(window->Rows(), solids);

    // Row 0 goes to Type III, an earlier group: every later row's species shifts one place on.
    Press(window, "Move");
    auto* mover = FrontDialog<SpeciesMoverDialog>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(TestDriver::Screenshot(mover, (Shots() / "species_mover.png").string()));
    // The mover cannot target the aqueous type or the solid's own type, Type V.
    EXPECT_FALSE(TestDriver::IsSelectable(mover->TargetButton(kSpeciesAqueous)));
    EXPECT_FALSE(TestDriver::IsSelectable(mover->TargetButton(kSpeciesDissolvedSolid)));
    ASSERT_TRUE(TestDriver::Click(mover->TargetButton(kSpeciesFixed)));
    Press(mover, "&Move");
    EXPECT_EQ(window->Rows(), solids - 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesFixed], 1);
    // After row 0 leaves the group, the second species now shows in row 0.
    EXPECT_EQ(Species(kSpeciesDissolvedSolid, 0).id, secondId);
    EXPECT_EQ(window->NameTable()->CellText(0),
              std::string(Species(kSpeciesDissolvedSolid, 0).name));

    // These edits, made after the move, must land on the species now in row 0 and not on the one
    // moved to Type III.
    window->CoefficientGrid()->SetCurrentRecord(1);
    ASSERT_TRUE(TestDriver::Type(DataField(window->CoefficientGrid()), "4"));
    window->NameTable()->SetCurrentRecord(0);
    TypeKeys(DataField(window->NameTable()), "Row zero");
    window->ThermTable()->SetCurrentRecord(0);
    TypeKeys(DataField(window->ThermTable()), "3.5");
    Press(window, "Close");
    const SpeciesRecord& shown = Species(kSpeciesDissolvedSolid, 0);
    EXPECT_EQ(shown.id, secondId);
    EXPECT_STREQ(shown.name, "Row zero");
    EXPECT_EQ(shown.logK, 3.5);
    EXPECT_EQ(shown.coefficients[1], 4.0);
    EXPECT_NE(std::string(Species(kSpeciesFixed, 0).name), "Row zero");
}

TEST_F(Tableau, DeletingOrMovingTheOnlyRowLeavesOneEmptyRow) {
    Scan({kWaterId, kProtonId});
    TableauWindow* window = Open(kSpeciesFixed);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesFixed], 1);
    EXPECT_EQ(window->Rows(), 1);
    // A log K is set so that Delete can be seen to leave an empty row, with log K 0, in place of
    // the only species.
    gSpeciesTable.records[gSpeciesTable.GroupStart(kSpeciesFixed)]->logK = 2.0;
    Press(window, "Delete");
    EXPECT_EQ(window->Rows(), 1);
    EXPECT_EQ(Species(kSpeciesFixed, 0).logK, 0.0);
    // The move command is sent directly without the mover dialog. The group again keeps one empty
    // record, and the slider has a single position.
    window->Event(UI_EVENT(CMD_SPECIES_MOVED, kSpeciesNotConsidered));
    driver_.RunUntilIdle();
    EXPECT_EQ(window->Rows(), 1);
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesFixed], 1);
    EXPECT_EQ(window->RowSlider()->scroll.maximum, 0);
}

TEST_F(Tableau, TheFourHundredthSpeciesIsTheLast) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate});
    // Inserts id-0 species at the start of Type VI until one place is left below kMaxSpecies.
    while (gSpeciesTable.RecordCount() < kMaxSpecies - 1) {
        ASSERT_EQ(gSpeciesTable.InsertSpecies(gSpeciesTable.GroupStart(kSpeciesNotConsidered),
                                              kSpeciesNotConsidered, 0, 0),
                  1);
    }
    TableauWindow* window = Open(kSpeciesAqueous);
    const int rows = window->Rows();
    // The first Insert takes the last place without a report. The second is refused with
    // MSG_TOO_MANY_SPECIES and leaves the rows as they were.
    Press(window, "Insert");
    EXPECT_EQ(window->Rows(), rows + 1);
    EXPECT_EQ(driver_.Reports().size(), 0u);
    driver_.ScriptAnswers({ERA_OK});
    Press(window, "Insert");
    EXPECT_EQ(window->Rows(), rows + 1);
    EXPECT_EQ(gSpeciesTable.RecordCount(), kMaxSpecies);
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text, std::string(MessageText(MSG_TOO_MANY_SPECIES)));
    // A type without species cannot get its empty row now: the tableau does not open.
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesFixed], 0);
    // Type III has no species and the table is full, so no empty row can be made and
    // PrepareSpecies fails.
    EXPECT_FALSE(TableauWindow::PrepareSpecies(kSpeciesFixed));
}

TEST_F(Tableau, AComponentInsertedAsASpeciesKeepsItsIdOnce) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate});
    TableauWindow* window = Open(kSpeciesNotConsidered);
    Press(window, "Insert");
    auto* dialog = FrontDialog<SpeciesInsertDialog>();
    ASSERT_NE(dialog, nullptr);
    // The component box stays disabled until the component choice is made.
    EXPECT_FALSE(TestDriver::IsSelectable(dialog->ComponentBox()));
    EXPECT_TRUE(TestDriver::Screenshot(dialog, (Shots() / "species_insert.png").string()));
    Press(dialog, "Insert a Component as a Species");
    EXPECT_TRUE(TestDriver::IsSelectable(dialog->ComponentBox()));
    // Entry 3 of the box is the component at position 4; positions count from 1, so its
    // coefficient is coefficients[3].
    ASSERT_TRUE(TestDriver::Choose(dialog->ComponentBox(), 3));
    Press(dialog, "&OK");
    EXPECT_EQ(FrontDialog<SpeciesInsertDialog>(), nullptr);
    const SpeciesRecord& inserted = Species(kSpeciesNotConsidered, 0);
    EXPECT_EQ(inserted.id, static_cast<std::uint32_t>(gComponentTable.FindIdAtPosition(4)));
    EXPECT_EQ(inserted.coefficients[3], 1.0);
    EXPECT_NE(std::string(inserted.name), "");
    EXPECT_EQ(window->NameTable()->CellText(0), std::string(inserted.name));
    const int rows = window->Rows();

    // The same component again would give two species one id.
    Press(window, "Insert");
    dialog = FrontDialog<SpeciesInsertDialog>();
    ASSERT_NE(dialog, nullptr);
    Press(dialog, "Insert a Component as a Species");
    ASSERT_TRUE(TestDriver::Choose(dialog->ComponentBox(), 3));
    // The repeated component is refused with one report, and the window keeps its row count.
    driver_.ScriptAnswers({ERA_OK});
    Press(dialog, "&OK");
    EXPECT_EQ(window->Rows(), rows);
    EXPECT_EQ(driver_.Reports().size(), 1u);
}

TEST_F(Tableau, TheMoverOffersOnlyTheMovesAllowed) {
    struct Case {
        int type;
        std::uint32_t id;
        std::vector<int> allowed;
    };
    const Case cases[] = {
        {2, 1000, {3, 6}},   {3, 1000, {2, 6}},   {3, 191100, {5, 6}}, {3, 400001, {2, 5, 6}},
        {5, 191100, {3, 6}}, {6, 191100, {3, 5}}, {6, 390000, {3}},    {6, 174700, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.id);
        // The first argument is a bit per type, 1 << (type - 2): Type II gives 1, III gives 2, V
        // gives 8 and VI gives 16. The dialog is added to the window manager alone and removed
        // again before it is deleted.
        auto* mover = new SpeciesMoverDialog(1 << (c.type - 2), c.id, [](int) {});
        UI_WINDOW_OBJECT::windowManager->Add(mover);
        for (int target : {2, 3, 5, 6}) {
            const bool allowed =
                std::find(c.allowed.begin(), c.allowed.end(), target) != c.allowed.end();
            EXPECT_EQ(TestDriver::IsSelectable(mover->TargetButton(target)), allowed) << target;
        }
        UI_WINDOW_OBJECT::windowManager->Subtract(mover);
        delete mover;
    }
}

// With the focus on a target or a choice, Enter presses the dialog's action and Escape its
// Cancel: the mover moves to the type chosen only on Enter, the insert dialog inserts only on it.
TEST_F(Tableau, TheMoverAndTheInsertDialogAnswerEnterAndEscape) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate});
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        std::vector<int> moves;
        auto* mover =
            new SpeciesMoverDialog(1, 1000, [&moves](int type) { moves.push_back(type); });
        UI_WINDOW_OBJECT::windowManager->Center(mover);
        UI_WINDOW_OBJECT::windowManager->Add(mover);
        driver_.RunUntilIdle();
        UIW_BUTTON* target = mover->TargetButton(kSpeciesNotConsidered);
        // The target is clicked to choose it, then focused, so the key goes to a target button and
        // not to the dialog's own buttons.
        ASSERT_TRUE(TestDriver::Click(target));
        ASSERT_TRUE(TestDriver::Focus(target));
        ASSERT_TRUE(TestDriver::PressKey(target, key));
        driver_.RunUntilIdle();
        EXPECT_EQ(FrontDialog<SpeciesMoverDialog>(), nullptr);
        EXPECT_EQ(moves,
                  key == VK_RETURN ? std::vector<int>{kSpeciesNotConsidered} : std::vector<int>{});

        int inserts = 0;
        auto* insert = new SpeciesInsertDialog([&inserts](std::uint32_t, int) { ++inserts; });
        UI_WINDOW_OBJECT::windowManager->Center(insert);
        UI_WINDOW_OBJECT::windowManager->Add(insert);
        driver_.RunUntilIdle();
        // The NULL choice is focused; Enter must insert once and Escape not at all, and either key
        // closes the dialog.
        UI_WINDOW_OBJECT* choice = TestDriver::FindByText(insert, "Insert a NULL Species");
        ASSERT_NE(choice, nullptr);
        ASSERT_TRUE(TestDriver::Focus(choice));
        ASSERT_TRUE(TestDriver::PressKey(choice, key));
        driver_.RunUntilIdle();
        EXPECT_EQ(FrontDialog<SpeciesInsertDialog>(), nullptr);
        EXPECT_EQ(inserts, key == VK_RETURN ? 1 : 0);
    }
}

TEST_F(Tableau, TheSolidsMoverListsTheSolidsAndMovesOnlyOnOk) {
    Scan({kElectronId, kWaterId, kProtonId, kFerrous, kFerric});
    // The iron selection scans to 22 species, eight of which are listed as solids in the id range
    // checked below.
    EXPECT_EQ(gSpeciesTable.RecordCount(), 22);
    auto* page =
        new SolidsMoverDialog(WizardProblem{gComponentTable, gSpeciesTable, gRunConfiguration});
    UI_WINDOW_OBJECT::windowManager->Add(page);
    driver_.RunUntilIdle();
    EXPECT_TRUE(TestDriver::Screenshot(page, (Shots() / "solids_mover.png").string()));
    ASSERT_EQ(page->Rows().size(), 8u);
    for (const SolidsMoverDialog::Row& row : page->Rows()) {
        SCOPED_TRACE(row.id);
        EXPECT_GE(row.id, 191100u);
        EXPECT_LE(row.id, 195600u);
        EXPECT_EQ(row.included, 1);
    }
    const int solids = gSpeciesTable.counts[kSpeciesDissolvedSolid];
    // All Off only changes the wishes on the page; the Type V count stays the same until OK.
    page->Event(UI_EVENT(CMD_ALL_OFF));
    EXPECT_FALSE(page->RowButton(0)->IsSelected());
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesDissolvedSolid], solids);
    // Clicking row 2 again keeps that solid, so OK moves the other seven out of Type V.
    ASSERT_TRUE(TestDriver::Click(page->RowButton(2)));
    EXPECT_EQ(page->Rows()[2].wanted, 1);
    page->Event(UI_EVENT(CMD_OK));
    EXPECT_EQ(gSpeciesTable.counts[kSpeciesDissolvedSolid], solids - 7);
    // The one solid left becomes the first of the Type V group.
    EXPECT_EQ(Species(kSpeciesDissolvedSolid, 0).id, page->Rows()[2].id);
    UI_WINDOW_OBJECT::windowManager->Subtract(page);
    delete page;
}

TEST_F(Tableau, TheSwitchOffersTheNextType) {
    struct Case {
        int from;
        int offered;
        EVENT_TYPE command;
    };
    // The switch offers the next type in the cycle 2, 3, 5, 6 and back to 2. YES routes that
    // type's command, and NO, used from Type V, routes the declined command.
    for (const Case& c :
         {Case{2, 3, CMD_TABLEAU_FIXED}, Case{3, 5, CMD_TABLEAU_DISSOLVED_SOLIDS},
          Case{5, 6, CMD_TABLEAU_NOT_CONSIDERED}, Case{6, 2, CMD_TABLEAU_AQUEOUS}}) {
        SCOPED_TRACE(c.from);
        auto* dialog = new TableauSwitchDialog(c.from);
        // The dialog is registered in its window slot, and the slot must be empty again once the
        // dialog has answered.
        gDataWindows[kTableauSwitchSlot] = dialog;
        UI_WINDOW_OBJECT::windowManager->Center(dialog);
        UI_WINDOW_OBJECT::windowManager->Add(dialog);
        driver_.RunUntilIdle();
        EXPECT_TRUE(dialog->TypeButton(c.offered)->IsSelected());
        if (c.from == 6) {
            EXPECT_TRUE(TestDriver::Screenshot(dialog, (Shots() / "tableau_switch.png").string()));
        }
        // Records are cleared so Routed holds only the commands caused by this press.
        driver_.ClearRecords();
        Press(dialog, c.from == 5 ? "NO" : "YES");
        const auto& routed = driver_.Routed();
        const EVENT_TYPE expected = c.from == 5 ? CMD_TABLEAU_SWITCH_DECLINED : c.command;
        EXPECT_NE(std::find(routed.begin(), routed.end(), expected), routed.end());
        EXPECT_EQ(gDataWindows[kTableauSwitchSlot], nullptr);
    }
}

// With the focus on a type, Enter opens the tableau of the type chosen and Escape declines.
TEST_F(Tableau, TheSwitchAnswersEnterAndEscape) {
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        auto* dialog = new TableauSwitchDialog(kSpeciesAqueous);
        gDataWindows[kTableauSwitchSlot] = dialog;
        UI_WINDOW_OBJECT::windowManager->Center(dialog);
        UI_WINDOW_OBJECT::windowManager->Add(dialog);
        driver_.RunUntilIdle();
        UIW_BUTTON* solids = dialog->TypeButton(kSpeciesDissolvedSolid);
        // The solids type is chosen, replacing the offered one, and focused, so Enter routes
        // CMD_TABLEAU_DISSOLVED_SOLIDS.
        ASSERT_TRUE(TestDriver::Click(solids));
        ASSERT_TRUE(TestDriver::Focus(solids));
        driver_.RunUntilIdle();
        driver_.ClearRecords();
        ASSERT_TRUE(TestDriver::PressKey(solids, key));
        driver_.RunUntilIdle();
        const auto& routed = driver_.Routed();
        const EVENT_TYPE expected =
            key == VK_RETURN ? CMD_TABLEAU_DISSOLVED_SOLIDS : CMD_TABLEAU_SWITCH_DECLINED;
        EXPECT_NE(std::find(routed.begin(), routed.end(), expected), routed.end());
        EXPECT_EQ(gDataWindows[kTableauSwitchSlot], nullptr);
    }
}

// Tab to a cell out of view scrolls the grid to it, and the keys typed next go into that cell:
// the grid holds them while its field is away and hands them back once the cell is in view.
TEST_F(Tableau, TheKeysFollowTabToACellScrolledIntoView) {
    Scan({kElectronId, kWaterId, kProtonId, kCalcium, kCarbonate, kFerrous, kFerric});
    TableauWindow* window = Open(kSpeciesAqueous);
    UIW_TABLE* grid = window->CoefficientGrid();
    grid->SetCurrentRecord(0);
    driver_.RunUntilIdle();
    auto* field = static_cast<QWidget*>(DataField(grid)->NativeHandle());
    ASSERT_NE(field, nullptr);
    // Three columns and a quarter shown: the fourth one's middle lies out of view.
    const int cellWidth = static_cast<QWidget*>(grid->RecordObject()->NativeHandle())->width();
    auto* table = static_cast<QWidget*>(grid->NativeHandle());
    // The grid is resized to three and a quarter cells: with cells 100 pixels wide it becomes 325,
    // so the fourth column's middle is out of view.
    table->resize(cellWidth * 3 + cellWidth / 4, table->height());
    driver_.RunUntilIdle();
    // Tab from cell 2 goes to cell 3, the hidden fourth column.
    grid->SetCurrentRecord(2);
    ASSERT_TRUE(TestDriver::PressKey(DataField(grid), VK_TAB));
    driver_.RunUntilIdle();
    ASSERT_EQ(grid->CurrentRecord(), 3);
    EXPECT_GT(grid->hScroll.current, 0) << "scrolled to the cell";
    // The same field widget keeps the focus while the grid scrolls, and the 7 sent next must reach
    // it.
    EXPECT_EQ(QApplication::focusWidget(), field);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(focus, &press);
    EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text(), "7");
}

// A click into the cell under the grid's field, with the focus in another table, selects the
// cell's text, as a click into any other cell does: the typing replaces it. The focus comes
// first, as the platform gives it to a widget clicked, then the press.
TEST_F(Tableau, AClickBackIntoTheCurrentCellSelectsItsText) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate});
    TableauWindow* window = Open(kSpeciesAqueous);
    UIW_TABLE* grid = window->CoefficientGrid();
    grid->SetCurrentRecord(1);
    // The focus is put in the name table first, so the click comes back into the grid from another
    // table.
    ASSERT_TRUE(TestDriver::Focus(DataField(window->NameTable())));
    driver_.RunUntilIdle();
    auto* edit = qobject_cast<QLineEdit*>(static_cast<QWidget*>(DataField(grid)->NativeHandle()));
    ASSERT_NE(edit, nullptr);
    ASSERT_FALSE(edit->hasFocus());
    const QPointF at(edit->width() / 4.0, edit->height() / 2.0);
    // Focus is given before the press, in the order the platform uses for a clicked widget; the
    // press then selects all the text.
    edit->setFocus(Qt::MouseFocusReason);
    QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, edit->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &release);
    driver_.RunUntilIdle();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("3"));
    QApplication::sendEvent(edit, &key);
    EXPECT_EQ(edit->text(), "3");
}

TEST_F(Tableau, TheEditedProblemIsSavedReopenedAndRunByTheEngine) {
    Scan({kWaterId, kProtonId, kCalcium, kCarbonate});
    gComponentTable.totals[2] = 1e-3;
    gComponentTable.totals[3] = 2e-3;
    TableauWindow* window = Open(kSpeciesAqueous);
    // Therm record 2 is row 1's log K, which the check below reads as Species(kSpeciesAqueous,
    // 1).logK.
    window->ThermTable()->SetCurrentRecord(2);
    TypeKeys(DataField(window->ThermTable()), "-12.5");
    window->Totals()->SetCurrentRecord(2);
    TypeKeys(DataField(window->Totals()), "0.0015");
    Press(window, "Close");
    ASSERT_EQ(Species(kSpeciesAqueous, 1).logK, -12.5);

    struct Snapshot {
        std::string name;
        double logK;
        std::vector<double> coefficients;
    };
    std::vector<Snapshot> before;
    for (int i = 0; i <= gSpeciesTable.lastIndex; ++i) {
        const SpeciesRecord& s = *gSpeciesTable.records[i];
        // Four coefficients per species are kept, one for each of the four components scanned.
        before.push_back({s.name, s.logK, {s.coefficients, s.coefficients + 4}});
    }
    const std::string path = StorageFile("edited.tvx");
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, path.c_str(), 0), 1);
    // The reset leaves no species, so everything compared below must come from the file.
    ResetProblem(gRunConfiguration, SelectionReset::WaterAndProton);
    EXPECT_EQ(gSpeciesTable.RecordCount(), 0);
    ASSERT_TRUE(LoadProblemFile(gRunConfiguration, path.c_str()).ok);
    ASSERT_EQ(gSpeciesTable.lastIndex + 1, static_cast<int>(before.size()));
    for (int i = 0; i <= gSpeciesTable.lastIndex; ++i) {
        const SpeciesRecord& s = *gSpeciesTable.records[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(s.name), before[i].name);
        // Log K is compared within 5e-4, while names and coefficients must match exactly.
        EXPECT_NEAR(s.logK, before[i].logK, 5e-4);
        EXPECT_EQ(std::vector<double>(s.coefficients, s.coefficients + 4), before[i].coefficients);
    }
    EXPECT_EQ(gComponentTable.totals[2], 0.0015);

    // The engine input carries the edited values, and the engine solves it.
    const std::filesystem::path run = std::filesystem::path(storage_) / "run";
    std::filesystem::create_directories(run);
    // The engine is run in a scratch subdirectory on relative file names, so the working directory
    // is switched and put back afterwards.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(run);
    // The third argument 1 writes the engine's input file instead of a problem file.
    ASSERT_EQ(WriteProblemFile(gRunConfiguration, "TVX.0X0", 1), 1);
    const std::string input = tavrix_test::ReadWholeFile("TVX.0X0");
    // The input holds the log K with three decimals and the total in E notation.
    EXPECT_NE(input.find("-12.500"), std::string::npos) << input;
    EXPECT_NE(input.find(" 1.500E-03"), std::string::npos) << input;
    // The run file names the problem edited; the engine's log and result are then looked for under
    // that name.
    tavrix_test::WriteWholeFile("tvx.1x1", "edited|\n");
    int32_t status = -1;
    csolver_solve("tvx.1x1", &status);
    // On failure the engine's log is printed with the status.
    EXPECT_EQ(status, 0) << tavrix_test::ReadWholeFile("edited.log");
    EXPECT_TRUE(std::filesystem::exists("edited.TVD"));
    std::filesystem::current_path(saved);
}

}  // namespace
