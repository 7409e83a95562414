/*
 * Implements the grids of the species tableau: a names column, a two-column Log K and Delta H
 * table, a stoichiometry grid of coefficients per species and component, and a one-row table of
 * component totals. Each species grid reaches its records in gSpeciesTable through
 * TableauSpeciesIndex, which maps a species type and row to a global record index. Each grid
 * writes an edit back as its cell changes, and an edit that changes a species value marks that
 * species kSpeciesAltered. Coefficient edits pass through one shared CoefficientCell, whose Store
 * sets the grid's changed flag. The grid then rebuilds the species' name and sends CMD_REFRESH_ROW
 * to its parent. Scrolls started in a grid are recorded in the shared TableauState.
 */
#include "editors/TableauTables.h"

#include <algorithm>
#include <cstring>
#include "editors/EditorEvents.h"

#include "kit/FontTable.h"
#include "kit/Kit.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/SpeciesTable.h"
#include "widgets/ShowMessage.h"

namespace {

constexpr int kNameTableId = 5002;
constexpr int kThermTableId = 5003;
constexpr int kStoichiometryId = 5000;
constexpr int kTotalsTableId = 5004;
constexpr int kCoefficientCellId = 5009;
constexpr int kNameWidth = 24;
constexpr int kThermWidth = 21;
constexpr int kThermCellWidth = 10;
constexpr int kCoefficientCellWidth = 13;
constexpr int kCoefficientRowHeader = 20;
constexpr int kThermNumberFlags = 0x90400;
constexpr int kTotalsNumberFlags = 0x420;
constexpr const char* kThermRange = "-1000.0..1000.0";
constexpr const char* kTotalsRange = "-100.0..100.0";
constexpr const char* kCoefficientRange = "-10000..10000";

// Writes a title into a column header's prompt; other headers (the corner) stay empty.
void SetColumnTitle(UIW_TABLE_RECORD* header, const UI_EVENT& event, const std::string& title) {
    // Only a column header of a UIW_TABLE_HEADER, on a ZEV_TABLE_RECORD event, gets the title; row
    // headers and the corner return untouched.
    auto* owner = header != nullptr ? dynamic_cast<UIW_TABLE_HEADER*>(header->Table()) : nullptr;
    if (owner == nullptr || event.type != ZEV_TABLE_RECORD ||
        (owner->headerFlags & THF_COLUMN_HEADER) == 0) {
        return;
    }
    if (UI_WINDOW_OBJECT* prompt = header->Get("HEADER_PROMPT")) prompt->SetText(title);
}

// A species' name as a cell's field names it: without the blanks of its column.
std::string SpeciesName(int speciesType, int row) {
    const SpeciesRecord* species = TableauSpecies(speciesType, row);
    if (species == nullptr) return {};
    // strnlen bounds the read by the buffer, so a name that fills it without a terminator is still
    // read whole.
    std::string name(species->name, strnlen(species->name, sizeof species->name));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    return name;
}

// Rows stand for the species of a type; a scroll started here is marked so the tableau does not
// send it back.
EVENT_TYPE MarkScroll(TableauState* state, int bit) {
    // scrollOrigin accumulates bits, and each grid sets only its own. The 0 returned is ignored by
    // every caller here.
    if (state != nullptr) state->scrollOrigin |= bit;
    return 0;
}

}  // namespace

int TableauSpeciesIndex(int speciesType, int row) {
    // Rejects types outside 2 to kLastSpeciesType, rows past the type's count and indexes past
    // lastIndex, so callers can treat -1 as "no species".
    if (speciesType < 2 || speciesType > kLastSpeciesType) return -1;
    if (row < 0 || row >= gSpeciesTable.counts[speciesType]) return -1;
    // Species of a type are contiguous: if type 3 started at index 10, its row 2 would be record
    // 12.
    int index = gSpeciesTable.GroupStart(speciesType) + row;
    return index <= gSpeciesTable.lastIndex ? index : -1;
}

SpeciesRecord* TableauSpecies(int speciesType, int row) {
    int index = TableauSpeciesIndex(speciesType, row);
    return index >= 0 ? gSpeciesTable.records[index].get() : nullptr;
}

// ---- SpeciesNameTable

SpeciesNameTable::SpeciesNameTable(int speciesType, int speciesCount, int height,
                                   TableauState* state)
    : Grid(speciesCount, 1, kNameWidth, height, kNameWidth, 1, kGridColumnHeader),
      type_(speciesType),
      state_(state) {
    objectID = kNameTableId;
    // Rows without a species keep an empty cell.
    for (int row = 0; row < rows; ++row) {
        if (const SpeciesRecord* species = TableauSpecies(type_, row))
            SetCellText(row, species->name);
    }
    SetRowFlags(0, true, false);
}

void SpeciesNameTable::StoreName(int row) {
    SpeciesRecord* species = TableauSpecies(type_, row);
    if (species == nullptr) return;
    std::string text = CellText(row);
    // Compared before overwriting, so retyping the same text does not mark the species altered.
    if (text != species->name) species->state = kSpeciesAltered;
    // Clearing the whole buffer first leaves no tail of a longer old name. Text beyond
    // kSpeciesNameLength is cut off.
    std::memset(species->name, 0, sizeof species->name);
    std::memcpy(species->name, text.data(), std::min<std::size_t>(text.size(), kSpeciesNameLength));
}

EVENT_TYPE SpeciesNameTable::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_CELL_CHANGED:
            // While the tableau's busy count is nonzero, cell changes are neither redrawn nor
            // stored.
            if (CurrentRecord() != -1 && (state_ == nullptr || state_->busy == 0)) {
                RedrawRecord(CurrentRecord());
                StoreName(CurrentRecord());
            }
            return event.type;
        case CMD_STORE_TABLE:
            // Commits the field being edited so its text is in the cell before every row is copied
            // back. This path does not change any species' state.
            CommitCurrentRecord();
            for (int row = 0; row < rows; ++row) {
                if (SpeciesRecord* species = TableauSpecies(type_, row)) {
                    std::string text = CellText(row);
                    std::memset(species->name, 0, sizeof species->name);
                    std::memcpy(species->name, text.data(),
                                std::min<std::size_t>(text.size(), kSpeciesNameLength));
                }
            }
            return event.type;
        case CMD_REFRESH_ROW:
            // rawCode carries the row; StoichiometryGrid sends this event after rebuilding a
            // species' name.
            if (event.rawCode >= 0 && event.rawCode < rows) {
                if (const SpeciesRecord* species = TableauSpecies(type_, event.rawCode)) {
                    SetCellText(event.rawCode, species->name);
                }
                // When the refreshed row is current, its record object is sent ZEV_CURRENT with
                // the row's data, so the field being shown picks up the new text.
                if (CurrentRecord() == event.rawCode && RecordObject() != nullptr) {
                    UI_EVENT show(ZEV_CURRENT, event.rawCode);
                    show.data = RecordData(event.rawCode);
                    RecordObject()->Event(show);
                }
                SetCurrentRecord(event.rawCode);
                RedrawRecord(event.rawCode);
            }
            return event.type;
        case ZEV_SCROLL_VERTICAL:
            MarkScroll(state_, kOriginNames);
            return Grid::Event(event);
        case ZEV_SCROLL_HORIZONTAL:
            // The names table has one column, so horizontal scrolls are refused.
            return ZEV_UNHANDLED;
        default:
            return Grid::Event(event);
    }
}

EVENT_TYPE SpeciesNameTable::HeaderCellEvent(UIW_TABLE_RECORD* header, const UI_EVENT& event,
                                             EVENT_TYPE code) {
    SetColumnTitle(header, event, "Name");
    return code;
}

// ---- ThermDataTable

ThermDataTable::ThermDataTable(int speciesType, int speciesCount, int height, TableauState* state)
    : DataTable(speciesCount, 2, kThermWidth, height, kThermCellWidth, 1, kGridColumnHeader,
                kThermNumberFlags, kThermRange),
      type_(speciesType),
      state_(state) {
    objectID = kThermTableId;
    StringID("THERM_DATA");
    for (int row = 0; row < rows; ++row) {
        if (const SpeciesRecord* species = TableauSpecies(type_, row)) {
            // Each species has two cells: index row * 2 holds Log K and row * 2 + 1 holds Delta H.
            SetCellValue(row * 2, species->logK);
            SetCellValue(row * 2 + 1, species->deltaH);
        }
    }
    SetRowFlags(0, true, false);
}

EVENT_TYPE ThermDataTable::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_CELL_CHANGED: {
            int index = CurrentRecord();
            if (index == -1) return event.type;
            RedrawRecord(index);
            // Cell 5, for example, is row 2's Delta H, because 5 / 2 = 2 and 5 % 2 = 1.
            SpeciesRecord* species = TableauSpecies(type_, index / 2);
            if (species == nullptr) return event.type;
            double value = CellValue(index);
            double& target = index % 2 == 0 ? species->logK : species->deltaH;
            // Compared before assigning, so only a real change marks the species altered.
            if (target != value) species->state = kSpeciesAltered;
            target = value;
            return event.type;
        }
        case CMD_STORE_TABLE:
            // Values are already written on each cell change, so only the edit in progress needs
            // committing.
            CommitCurrentRecord();
            return event.type;
        case ZEV_SCROLL_VERTICAL:
            MarkScroll(state_, kOriginThermData);
            return DataTable::Event(event);
        case ZEV_SCROLL_HORIZONTAL:
            return ZEV_UNHANDLED;
        default:
            return DataTable::Event(event);
    }
}

std::string ThermDataTable::CellName(int index) const {
    // With two columns, index 3 names the Delta H of row 1: the text is "Delta H of" followed by
    // that row's trimmed name.
    return std::string(index % columns == 0 ? "Log K" : "Delta H") + " of " +
           SpeciesName(type_, index / columns);
}

EVENT_TYPE ThermDataTable::HeaderCellEvent(UIW_TABLE_RECORD* header, const UI_EVENT& event,
                                           EVENT_TYPE code) {
    // rawCode is the column: 0 gets the Log K title and 1 gets Delta H.
    SetColumnTitle(header, event, event.rawCode == 0 ? "Log K" : "Delta H");
    return code;
}

// ---- StoichiometryGrid

StoichiometryGrid::StoichiometryGrid(int type, int speciesCount, int components, int width,
                                     int height, TableauState* state)
    : HeaderGrid(speciesCount, components, width, height, kCoefficientCellWidth,
                 kCoefficientRowHeader, kGridColumnHeader),
      state_(state) {
    objectID = kStoichiometryId;
    StringID("STOCH_DATA");
    // CoefficientCell reads speciesType to find the species of a cell.
    speciesType = type;
    // One CoefficientCell serves every cell and reloads its value for each index shown.
    Add(new CoefficientCell(kCoefficientCellWidth));
    SetRowFlags(0, true, false);
}

EVENT_TYPE StoichiometryGrid::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_CELL_CHANGED: {
            int index = CurrentRecord();
            // live and changed both gate the update. changed is set by CoefficientCell::Store only
            // when the value differs, so unchanged or reverted edits stop here.
            if (live == 0 || changed == 0 || index < 0) return event.type;
            int row = index / columns;
            int species = TableauSpeciesIndex(speciesType, row);
            if (species < 0) return event.type;
            // Rebuilt after every real coefficient change. The row, not the global index, is then
            // sent up to the parent.
            gSpeciesTable.BuildDisplayName(species, 0);
            gSpeciesTable.records[species]->state = kSpeciesAltered;
            // The names table shows the rebuilt name through the tableau.
            if (UIW_WINDOW* owner = Parent()) owner->Event(UI_EVENT(CMD_REFRESH_ROW, row));
            return event.type;
        }
        case CMD_STORE_TABLE:
            CommitCurrentRecord();
            return event.type;
        case ZEV_SCROLL_VERTICAL:
        case ZEV_SCROLL_HORIZONTAL:
            // Both directions are marked because this grid has species rows and component columns.
            MarkScroll(state_, kOriginCoefficients);
            return HeaderGrid::Event(event);
        default:
            return HeaderGrid::Event(event);
    }
}

std::string StoichiometryGrid::CellName(int index) const {
    // In a 3-column grid, index 7 is component 1 (7 % 3) of row 2 (7 / 3).
    return std::string("The coefficient of ") +
           gComponentTable.GetProblemComponentName(index % columns).Text() + " in " +
           SpeciesName(speciesType, index / columns);
}

EVENT_TYPE StoichiometryGrid::HeaderCellEvent(UIW_TABLE_RECORD* header, const UI_EVENT& event,
                                              EVENT_TYPE code) {
    SetColumnTitle(header, event, gComponentTable.GetProblemComponentName(event.rawCode).Text());
    return code;
}

// ---- CoefficientCell

CoefficientCell::CoefficientCell(int cellWidth) : UIW_TABLE_RECORD(cellWidth, 1) {
    objectID = kCoefficientCellId;
    field_ = new UIW_REAL(0, 0, cellWidth, &value_, kCoefficientRange, NMF_NO_FLAGS,
                          WOF_NON_FIELD_REGION);
    field_->StringID("DATA_FIELD");
    Add(field_);
}

void CoefficientCell::Show(int index, bool highlighted) {
    auto* grid = dynamic_cast<StoichiometryGrid*>(Table());
    if (grid == nullptr || index < 0) return;
    // Rows beyond the type's species, and columns past kMaxProblemComponents, show 0.
    const SpeciesRecord* species = TableauSpecies(grid->speciesType, index / grid->columns);
    int column = index % grid->columns;
    field_->SetFont(FNT_FIXED_FONT);
    field_->SetPalette(highlighted ? gSelectedPalette : gNormalPalette);
    field_->SetValue(
        species != nullptr && column < kMaxProblemComponents ? species->coefficients[column] : 0.0);
}

void CoefficientCell::Store() {
    auto* grid = dynamic_cast<StoichiometryGrid*>(Table());
    // Stores only while the grid is storing and a record is current.
    if (grid == nullptr || !grid->Storing() || grid->CurrentRecord() < 0) return;
    int index = grid->CurrentRecord();
    int row = index / grid->columns;
    int column = index % grid->columns;
    int speciesIndex = TableauSpeciesIndex(grid->speciesType, row);
    if (speciesIndex < 0 || column >= kMaxProblemComponents) return;
    SpeciesRecord& species = *gSpeciesTable.records[speciesIndex];
    double value = field_->Value();
    // changed tells the grid's CMD_CELL_CHANGED handler whether to rebuild the name.
    grid->changed = value != species.coefficients[column] ? 1 : 0;
    species.coefficients[column] = value;
    // If the new coefficient gives the species more than kMaxSpeciesComponents components, the
    // message is shown. The coefficient is then set to 0, not back to its old value, and changed
    // is cleared.
    if (gSpeciesTable.CountSpeciesComponents(speciesIndex) > kMaxSpeciesComponents) {
        ShowTableMessage(MSG_TOO_MANY_SPECIES_COMPONENTS);
        grid->changed = 0;
        species.coefficients[column] = 0.0;
        field_->SetValue(0.0);
    }
    // Sent even after a revert; with changed at 0 the grid returns without doing anything.
    grid->Event(UI_EVENT(CMD_CELL_CHANGED, index));
}

EVENT_TYPE CoefficientCell::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_TABLE_RECORD: {
            EVENT_TYPE result = UIW_TABLE_RECORD::Event(event);
            // For ZEV_TABLE_RECORD, data points to a byte that is nonzero for a highlighted cell.
            // A null pointer means the cell is not highlighted.
            auto* flag = static_cast<const unsigned char*>(event.data);
            Show(event.rawCode, flag != nullptr && *flag != 0);
            return result;
        }
        case ZEV_CURRENT: {
            EVENT_TYPE result = UIW_TABLE_RECORD::Event(event);
            auto* grid = dynamic_cast<GridTable*>(Table());
            if (grid != nullptr) {
                Show(grid->CurrentRecord(), grid->IsHighlighted(grid->CurrentRecord()));
                GridTable::NameCellFields(this, grid->CurrentRecord());
            }
            return result;
        }
        case ZEV_SELECT:
        case ZEV_NOT_CURRENT:
            // Stores before the base class handles the selection or the loss of focus, so the
            // field's value is written to the record it was showing.
            Store();
            return UIW_TABLE_RECORD::Event(event);
        default:
            return UIW_TABLE_RECORD::Event(event);
    }
}

// ---- TotalsTable

TotalsTable::TotalsTable(int, int components, int width, int height, TableauState* state)
    : DataTable(1, components, width, height, kCoefficientCellWidth, 1, kGridHorizontalBar,
                kTotalsNumberFlags, kTotalsRange),
      state_(state) {
    objectID = kTotalsTableId;
    // The table has one row with a cell per component. Only cells below kMaxProblemComponents are
    // loaded from the totals.
    for (int column = 0; column < columns && column < kMaxProblemComponents; ++column) {
        SetCellValue(column, gComponentTable.totals[column]);
    }
}

std::string TotalsTable::CellName(int index) const {
    return std::string("Total Conc. (M) of ") +
           gComponentTable.GetProblemComponentName(index).Text();
}

EVENT_TYPE TotalsTable::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_CELL_CHANGED:
            // With a single row, the current record is the component column.
            if (CurrentRecord() >= 0 && CurrentRecord() < kMaxProblemComponents) {
                RedrawRecord(CurrentRecord());
                gComponentTable.totals[CurrentRecord()] = CellValue(CurrentRecord());
            }
            return event.type;
        case CMD_STORE_TABLE:
            CommitCurrentRecord();
            for (int column = 0; column < columns && column < kMaxProblemComponents; ++column) {
                gComponentTable.totals[column] = CellValue(column);
            }
            return event.type;
        case ZEV_SCROLL_VERTICAL:
            // One row, so vertical scrolls are refused.
            return ZEV_UNHANDLED;
        case ZEV_SCROLL_HORIZONTAL:
            MarkScroll(state_, kOriginTotals);
            return DataTable::Event(event);
        default:
            return DataTable::Event(event);
    }
}
