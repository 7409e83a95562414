/*
 * Builds the tableau of one species type as an MDI window and keeps it in step with the global
 * species table. The constructor sizes the window from the screen, then lays out the names, log
 * K/delta H, coefficient and totals tables and a slider; all four tables share one TableauState.
 * Event dispatches the tool bar's commands. Insert, delete and move first commit pending edits,
 * change gSpeciesTable, then broadcast the same command to the three row tables and reset the
 * slider range. Scroll events are relayed to the sibling tables, and the first WM_DESTROY stores
 * every table before telling the shell.
 */
#include "editors/TableauWindow.h"

#include <algorithm>
#include <utility>

#include "editors/EditorEvents.h"
#include "editors/SpeciesDialogs.h"
#include "kit/Kit.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/Preferences.h"
#include "model/SpeciesTable.h"
#include "widgets/ColorPanel.h"
#include "widgets/ShowMessage.h"

// Starts at type II and is overwritten by each tableau the constructor builds.
int gCurrentTableauType = 2;

namespace {

constexpr int kHelpContext = 260;
constexpr int kWideScreenPixels = 1024;
constexpr int kTallScreenPixels = 768;
constexpr int kLowScreenPixels = 480;
constexpr int kToolButtonWidth = 12;
constexpr int kNameWidth = 24;
constexpr int kThermWidth = 21;
constexpr int kSliderWidth = 3;
// The coefficient grid and the totals row show whole columns of 13 cells: four on a screen 1024
// pixels wide, three elsewhere.
constexpr int kWideGridWidth = 52;
constexpr int kGridWidth = 40;

// Without a display the pixel sizes are 0, so Wide() and Tall() are false, and the cell sizes fall
// back to 80 by 25.
int ScreenPixelsWide() {
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->columns : 0;
}
int ScreenPixelsHigh() {
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->lines : 0;
}
int ScreenColumns() {
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->Columns() : 80;
}
int ScreenRows() {
    return UI_WINDOW_OBJECT::display ? UI_WINDOW_OBJECT::display->Rows() : 25;
}
bool Wide() {
    return ScreenPixelsWide() == kWideScreenPixels;
}
bool Tall() {
    return ScreenPixelsHigh() == kTallScreenPixels;
}

// Cells of the window on the screen, of the tables, and of the coefficient grid, which takes what
// the window leaves it beside the names, the constants and the slider.
// Elsewhere than on a screen 1024 pixels wide the window is three cells wider than the 88 that
// would leave no room beside a coefficient grid of 40 cells for the slider and the frame.
int WindowWidth() {
    // On a wide screen the parts take 24 + 21 + 52 + 3 = 100 cells, leaving 6 for the frame.
    return Wide() ? 106 : 91;
}
int WindowHeight() {
    return Tall() ? 22 : 18;
}
int WindowLeft() {
    // Centres the window by taking about half its width from the screen's middle column; on 80
    // columns, not wide, 40 - 45 is clamped to 0.
    return std::max(0, ScreenColumns() / 2 - (Wide() ? 53 : 45));
}
int WindowTop() {
    // A screen 480 pixels high puts the window at the top instead of centring it.
    if (ScreenPixelsHigh() == kLowScreenPixels) return 0;
    return std::max(0, ScreenRows() / 2 - (Tall() ? 11 : 9));
}
int TableHeight() {
    return Tall() ? 16 : 13;
}
int GridWidth() {
    return Wide() ? kWideGridWidth : kGridWidth;
}
// One line of totals while every column fits beside the others, two (the second for the
// horizontal bar) once they do not.
int TotalsHeight(int components) {
    // Columns are 13 cells wide, so 4 fit in 52 and 3 fit in 40. On a wide screen 3 components
    // give 1 line and 4 give 2.
    return components < (Wide() ? 4 : 3) ? 1 : 2;
}

const char* Title(int type) {
    switch (type) {
        case 2:
            return "Type II - Aqueous Species";
        case 3:
            return "Type III - Fixed Entities";
        case 5:
            return "Type V - Dissolved Solids";
        default:
            return "Type VI - Species Not Included";
    }
}

// A type with no species still gets one row, the row PrepareSpecies fills.
int SpeciesCount(int type) {
    return std::max(1, gSpeciesTable.counts[type]);
}

// Scans every slot up to lastIndex, skipping empty slots and deleted records, so a deleted species
// with the same id does not count.
bool SpeciesWithId(std::uint32_t id) {
    for (int i = 0; i <= gSpeciesTable.lastIndex; ++i) {
        const SpeciesRecord* record = gSpeciesTable.records[i].get();
        if (record != nullptr && record->type != kSpeciesDeleted && record->id == id) return true;
    }
    return false;
}

}  // namespace

// Inserts at the start of the type's group with id 0 and column 0; success is an answer of exactly
// 1.
bool TableauWindow::PrepareSpecies(int speciesType) {
    if (gSpeciesTable.counts[speciesType] > 0) return true;
    return gSpeciesTable.InsertSpecies(gSpeciesTable.GroupStart(speciesType), speciesType, 0, 0) ==
           1;
}

TableauWindow::TableauWindow(int speciesType, TableauShell shell)
    : UIW_WINDOW(WindowLeft(), WindowTop(), WindowWidth(), WindowHeight(), WOF_NO_FLAGS,
                 WOAF_MDI_OBJECT),
      type_(speciesType),
      rows_(SpeciesCount(speciesType)),
      shell_(std::move(shell)) {
    StringID(kStringId);
    gCurrentTableauType = type_;

    Add(new UIW_BORDER);
    Add(new UIW_MINIMIZE_BUTTON);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_TITLE(Title(type_)));
    Add(new UIW_ICON(0, 0, "atvxIcon", "", ICF_MINIMIZE_OBJECT));

    // The buttons carry BTF_SEND_MESSAGE, so each click reaches Event below as its command.
    auto* toolBar = new UIW_TOOL_BAR(0, 0, WindowWidth(), 1, 0, WOF_SUPPORT_OBJECT);
    struct Tool {
        const char* text;
        EVENT_TYPE command;
        const char* image;
    };
    for (const Tool& tool :
         {Tool{"Insert", CMD_INSERT_SPECIES, "INSERT"}, Tool{"Delete", CMD_DELETE_ROW, "CLOSE"},
          Tool{"Move", CMD_MOVE_SPECIES, "move"}, Tool{"Close", CMD_TABLEAU_CLOSE, "return"},
          Tool{"Wizard", CMD_WIZARD, "wizard"}, Tool{"Help", CMD_WINDOW_HELP, "help"}}) {
        toolBar->Add(new UIW_BUTTON(0, 0, kToolButtonWidth, tool.text, BTF_SEND_MESSAGE,
                                    WOF_NO_FLAGS, tool.command, tool.image));
    }
    Add(toolBar);

    const int height = TableHeight();
    // At least one component, so the grid and the totals always have a column even when none is
    // selected.
    const int components = std::max(1, gComponentTable.selectedCount);
    const int totalsHeight = TotalsHeight(components);
    totals_ = new TotalsTable(type_, components, GridWidth(), totalsHeight, &state_);
    therm_ = new ThermDataTable(type_, rows_, height, &state_);
    names_ = new SpeciesNameTable(type_, rows_, height, &state_);
    grid_ = new StoichiometryGrid(type_, rows_, components, GridWidth(), height, &state_);
    // Names at cell 0, constants at 24, coefficients at 45; the totals sit under the coefficients,
    // starting on the row below the tables.
    names_->SetRegion(0, 0, kNameWidth, height);
    therm_->SetRegion(kNameWidth, 0, kThermWidth, height);
    grid_->SetRegion(kNameWidth + kThermWidth, 0, GridWidth(), height);
    totals_->SetRegion(kNameWidth + kThermWidth, height, GridWidth(), totalsHeight);

    auto* prompt =
        new UIW_PROMPT(kNameWidth, height, kThermWidth, "Total Conc. (M) -->", WOF_JUSTIFY_RIGHT);
    prompt->SetPalette(gSelectedPalette);
    auto* namesPanel =
        new ColorPanel(0, height * 10, kNameWidth * 10, totalsHeight * 10, CLR_BLUE, CLR_BLUE, 0);

    // The slider's maximum is the last row. Its page is at most height - 2 rows and never more
    // than rows - 1, so a single row gives 0 and 0.
    UI_SCROLL_INFORMATION range;
    range.current = 0;
    range.minimum = 0;
    range.maximum = static_cast<std::int16_t>(rows_ - 1);
    range.showing = static_cast<std::int16_t>(std::min(rows_ - 1, height - 2));
    range.delta = 1;
    // The pane stands right of the grid, over the tables and the totals together; the slider
    // leaves its first row and last column free.
    auto* pane = new UIW_WINDOW(kNameWidth + kThermWidth + GridWidth(), 0, kSliderWidth,
                                height + totalsHeight);
    pane->StringID("SLIDER_PANE");
    slider_ = new Slider(range);
    slider_->SetRegion(0, 1, kSliderWidth - 1, height - 1);
    pane->Add(slider_);
    pane->Add(new ColorPanel(0, height * 10, kSliderWidth * 10, totalsHeight * 10, CLR_BLUE,
                             CLR_BLUE, 0));

    Add(names_);
    Add(therm_);
    Add(grid_);
    Add(pane);
    Add(namesPanel);
    Add(prompt);
    Add(totals_);
    grid_->SetVerticalScroll(0);
}

// The slider's position is clamped into 0 .. rows_ - 1, so a stale position never names a row past
// the type's species.
int TableauWindow::CurrentRow() const {
    return std::clamp<int>(slider_->scroll.current, 0, rows_ - 1);
}

void TableauWindow::SetPending(std::uint32_t id, int column) {
    pendingId_ = id;
    pendingColumn_ = column;
}

EVENT_TYPE TableauWindow::Event(const UI_EVENT& event) {
    // The commands that store or move rows take the cells as they show, or wait for a refused
    // value to be corrected.
    const bool storing = event.type == CMD_INSERT_SPECIES || event.type == CMD_DELETE_ROW ||
                         event.type == CMD_MOVE_SPECIES || event.type == CMD_WIZARD ||
                         event.type == CMD_TABLEAU_CLOSE;
    // When a field refuses its value the command is consumed and nothing happens, so the user can
    // correct the field first.
    if (storing && !kit::CheckFields(this)) return event.type;
    switch (event.type) {
        case CMD_INSERT_SPECIES:
            if (gSpeciesTable.RecordCount() >= kMaxSpecies) {
                ShowTableMessage(MSG_TOO_MANY_SPECIES);
            } else if (type_ == kSpeciesNotConsidered) {
                // Type VI rows come from a dialog. Its callback sets the pending id and column,
                // re-enters Event with CMD_INSERT_ROW and then clears them, so a later plain
                // insert starts from 0, 0.
                auto* dialog = new SpeciesInsertDialog([this](std::uint32_t id, int column) {
                    SetPending(id, column);
                    Event(UI_EVENT(CMD_INSERT_ROW));
                    SetPending(0, 0);
                });
                windowManager->AddCentered(dialog);
            } else {
                InsertRow();
            }
            return event.type;
        case CMD_INSERT_ROW:
            InsertRow();
            // Insert-row and the other internally posted commands answer ZEV_UNHANDLED rather than
            // their own type.
            return ZEV_UNHANDLED;
        case CMD_DELETE_ROW:
            DeleteRow();
            return event.type;
        case CMD_MOVE_SPECIES:
            OpenMover();
            return event.type;
        case CMD_SPECIES_MOVED:
            // The target type arrives in rawCode, from the mover dialog's callback in OpenMover.
            MoveSpecies(event.rawCode);
            return ZEV_UNHANDLED;
        case CMD_WIZARD:
            if (shell_.openWizard) shell_.openWizard();
            return event.type;
        case CMD_WINDOW_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kHelpContext);
            return event.type;
        case CMD_TABLEAU_CLOSE:
            // Closing is queued rather than done here, so the window is not torn down inside its
            // own event handler.
            editors::PutAtTail(ZEV_CLOSE_MDI_CHILD);
            return event.type;
        case CMD_SELECT_ROW:
            SelectRow();
            return ZEV_UNHANDLED;
        case CMD_REFRESH_ROW: {
            // busy is raised so the names table refreshes the row without storing names.
            state_.busy = 1;
            EVENT_TYPE result = names_->Event(event);
            state_.busy = 0;
            return result;
        }
        case ZEV_SCROLL_VERTICAL:
        case ZEV_SCROLL_HORIZONTAL:
            Relay(event);
            return event.type;
        case ZEV_RAW_MESSAGE:
            // closed_ lets only the first WM_DESTROY store the tables, raise tableauDone, call the
            // shell and post CMD_TABLEAU_DONE.
            if (event.message.message == WM_DESTROY && !closed_) {
                closed_ = true;
                StoreAll();
                gPreferences.tableauDone = 1;
                if (shell_.closed) shell_.closed();
                editors::PutAtTail(CMD_TABLEAU_DONE);
                return event.type;
            }
            return UIW_WINDOW::Event(event);
        default:
            return UIW_WINDOW::Event(event);
    }
}

// Names, grid, then constants, each redrawn right after the command. Totals are left out because
// their single row does not follow species rows.
void TableauWindow::ToRowTables(const UI_EVENT& event) {
    for (GridTable* table : std::initializer_list<GridTable*>{names_, grid_, therm_}) {
        table->Event(event);
        table->Event(UI_EVENT(ZEV_REDISPLAY));
    }
}

// Writes each table's edited record back, so typed text reaches the species before rows shift.
void TableauWindow::CommitEdits() {
    for (UIW_TABLE* table : std::initializer_list<UIW_TABLE*>{names_, therm_, grid_, totals_}) {
        table->CommitCurrentRecord();
    }
}

void TableauWindow::StoreAll() {
    for (UIW_TABLE* table : std::initializer_list<UIW_TABLE*>{names_, grid_, therm_, totals_}) {
        table->Event(UI_EVENT(CMD_STORE_TABLE));
    }
}

// The slider's range: the rows of the type, never one past them; the page is the rows a table
// shows.
void TableauWindow::SetSliderRows(int current) {
    // Copies the slider's current settings so delta is kept, then clamps the position; with 5 rows
    // a request for 7 becomes 4.
    UI_SCROLL_INFORMATION range = slider_->scroll;
    range.current = static_cast<std::int16_t>(std::clamp(current, 0, rows_ - 1));
    range.maximum = static_cast<std::int16_t>(rows_ - 1);
    range.showing = static_cast<std::int16_t>(std::min(rows_ - 1, names_->VisibleRows()));
    slider_->SetRange(range);
}

// Both current and requested row are set on the three row tables so the row command that follows
// acts on the same row in each.
void TableauWindow::SetTablesRow(int row) {
    for (GridTable* table : std::initializer_list<GridTable*>{names_, grid_, therm_}) {
        table->currentRow = row;
        table->requestedRow = row;
    }
}

void TableauWindow::InsertRow() {
    // What was typed belongs to the species under the rows before they move.
    CommitEdits();
    const int row = CurrentRow();
    // A pending id already in the table is refused before anything changes; id 0, an empty
    // species, is never checked.
    if (pendingId_ != 0 && SpeciesWithId(pendingId_)) {
        ShowMessage("This component is already a species of the problem.");
        return;
    }
    // live is 0 and busy is 1 for the whole change; the failure branch restores both before
    // telling the user.
    grid_->live = 0;
    state_.busy = 1;
    // The new species goes before the current one: with the group at 10 and row 2 it lands at
    // index 12.
    if (gSpeciesTable.InsertSpecies(gSpeciesTable.GroupStart(type_) + row, type_, pendingId_,
                                    pendingColumn_) != 1) {
        state_.busy = 0;
        grid_->live = 1;
        ShowTableMessage(MSG_TOO_MANY_SPECIES);
        return;
    }
    // rows_ grows before SetSliderRows so the slider's maximum takes in the new row.
    ++rows_;
    SetTablesRow(row);
    ToRowTables(UI_EVENT(CMD_INSERT_ROW));
    SetSliderRows(row);
    grid_->live = 1;
    // Refreshed while busy is still 1, so the new row's name is shown but not stored back.
    names_->Event(UI_EVENT(CMD_REFRESH_ROW, row));
    state_.busy = 0;
    pendingId_ = 0;
    pendingColumn_ = 0;
}

void TableauWindow::DeleteRow() {
    // With no records at all there is nothing to delete.
    if (gSpeciesTable.lastIndex < 0) return;
    CommitEdits();
    const int row = CurrentRow();
    grid_->live = 0;
    SetTablesRow(row);
    // The last row of a type is never removed: its record is cleared and the row shown empty.
    // Otherwise, deleting row 4 of 5 leaves 4 rows with the slider on 3.
    if (rows_ > 1) {
        gSpeciesTable.DeleteSpecies(gSpeciesTable.GroupStart(type_) + row, type_);
        --rows_;
        ToRowTables(UI_EVENT(CMD_DELETE_ROW));
        SetSliderRows(std::min(row, rows_ - 1));
    } else {
        gSpeciesTable.ClearRecord(gSpeciesTable.GroupStart(type_));
        ToRowTables(UI_EVENT(CMD_CLEAR_ROW, 0));
    }
    grid_->live = 1;
}

void TableauWindow::OpenMover() {
    // The mover opens only over a real species. The mask 1 << (type - 2) gives 1, 2, 8 or 16 for
    // types 2, 3, 5 and 6.
    const SpeciesRecord* species = TableauSpecies(type_, CurrentRow());
    if (species == nullptr || windowManager == nullptr) return;
    auto* dialog = new SpeciesMoverDialog(1 << (type_ - 2), species->id, [this](int target) {
        Event(UI_EVENT(CMD_SPECIES_MOVED, target));
    });
    windowManager->AddCentered(dialog);
}

void TableauWindow::MoveSpecies(int targetType) {
    // Only the four tableau types are accepted, and never the type already shown.
    if (targetType == type_ ||
        (targetType != 2 && targetType != 3 && targetType != 5 && targetType != 6)) {
        return;
    }
    grid_->live = 0;
    // The row tables are stored before the species changes type; the totals only commit their
    // current record.
    for (UIW_TABLE* table : std::initializer_list<UIW_TABLE*>{names_, grid_, therm_}) {
        table->Event(UI_EVENT(CMD_STORE_TABLE));
    }
    totals_->CommitCurrentRecord();
    const int row = CurrentRow();
    SetTablesRow(row);
    gSpeciesTable.ChangeSpeciesType(gSpeciesTable.GroupStart(type_) + row, type_, targetType);
    // A type must keep one row, so moving its only species refills the group with an empty one and
    // clears the row.
    if (rows_ == 1) {
        // The row stays, over a new empty species; at the record limit it stands for none.
        gSpeciesTable.InsertSpecies(gSpeciesTable.GroupStart(type_), type_, 0, 0);
        ToRowTables(UI_EVENT(CMD_CLEAR_ROW, 0));
        SetSliderRows(0);
    } else {
        // The row disappears from this type; the slider stays on the same row or the new last one.
        --rows_;
        ToRowTables(UI_EVENT(CMD_SPECIES_MOVED, targetType));
        SetSliderRows(std::min(row, rows_ - 1));
    }
    grid_->live = 1;
}

// Each row table is given the slider's row and asked to select it.
void TableauWindow::SelectRow() {
    const int row = CurrentRow();
    for (GridTable* table : std::initializer_list<GridTable*>{names_, therm_, grid_}) {
        table->requestedRow = row;
        table->Event(UI_EVENT(CMD_SELECT_ROW));
    }
}

// Vertical scrolls go to the three row tables, horizontal ones to the grid and the totals. A table
// whose bit is set in scrollOrigin started the scroll and is skipped: an origin of 2 on a vertical
// scroll reaches only the names and the constants.
void TableauWindow::Relay(const UI_EVENT& event) {
    struct Target {
        UIW_TABLE* table;
        int bit;
    };
    const bool vertical = event.type == ZEV_SCROLL_VERTICAL;
    const Target vertical_targets[] = {
        {names_, kOriginNames}, {grid_, kOriginCoefficients}, {therm_, kOriginThermData}};
    const Target horizontal_targets[] = {{grid_, kOriginCoefficients}, {totals_, kOriginTotals}};
    const int origin = state_.scrollOrigin;
    if (vertical) {
        for (const Target& target : vertical_targets) {
            if ((origin & target.bit) == 0) target.table->Event(event);
        }
    } else {
        for (const Target& target : horizontal_targets) {
            if ((origin & target.bit) == 0) target.table->Event(event);
        }
    }
    // Cleared after each relay so the next scroll starts with no originator.
    state_.scrollOrigin = 0;
}
