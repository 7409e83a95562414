/*
 * Holds the grids of cells that an owner window edits row by row. Each GridTable subclass fixes a
 * cell's byte layout (text, a double, or only a flag) with a highlight flag byte at flagOffset_.
 * Grid and DataTable each add a cell record that shows the current cell in its field and stores
 * the field back when it is confirmed or left. The owner sets requestedRow and sends the row
 * commands. Row moves first leave the current cell with storing switched off, so typed text never
 * lands in a shifted record.
 */
#include "widgets/Grid.h"

#include <algorithm>
#include <cstring>

#include "base/Utf8Text.h"
#include "kit/FontTable.h"
#include "kit/NumberField.h"
#include "kit/Palette.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_REAL.h"
#include "kit/UIW_STRING.h"
#include "kit/UIW_TABLE_HEADER.h"
#include "model/SpeciesTable.h"

namespace {

constexpr int kGridTableId = 5007;
constexpr int kDataTableId = 5008;
constexpr int kHeaderGridId = 5010;
constexpr int kGridCellId = 5006;
constexpr int kDataTableCellId = 5005;
// A Grid cell is its text bytes plus one flag byte at offset kTextBytes; a DataTable cell holds a
// double first and its flag byte at sizeof(double).
constexpr int kGridCellBytes = Grid::kTextBytes + 1;
constexpr int kDataCellBytes = 16;
constexpr int kBarObjectFlags = WOF_SUPPORT_OBJECT | WOF_BORDER | WOF_NON_FIELD_REGION;
constexpr const char* kHeaderPromptName = "HEADER_PROMPT";
constexpr const char* kFieldName = "DATA_FIELD";
// DATA_FIELD names each cell record's field; THERM_DATA is the table name for which zero values
// get the zero-value palette.
constexpr const char* kThermDataName = "THERM_DATA";

// The record belongs to a header whose parent is the GridTable; if any link in that chain is
// missing, the code passes through unchanged.
EVENT_TYPE OnHeaderRecord(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE code) {
    auto* record = dynamic_cast<UIW_TABLE_RECORD*>(object);
    UIW_WINDOW* header = record != nullptr ? record->Table() : nullptr;
    auto* table = header != nullptr ? dynamic_cast<GridTable*>(header->Parent()) : nullptr;
    return table != nullptr ? table->HeaderCellEvent(record, event, code) : code;
}

// Each header holds one record of width cells with an empty prompt two cells in, at least one cell
// wide, so a width of 2 or less still gives a prompt of width 1.
UIW_TABLE_HEADER* MakeHeader(int headerFlags, int width) {
    auto* header = new UIW_TABLE_HEADER(headerFlags | TBLF_GRID);
    auto* record = new UIW_TABLE_RECORD(width, 1, OnHeaderRecord);
    record->SetPalette(gGridRowPalette);
    auto* prompt = new UIW_PROMPT(2, 0, std::max(1, width - 2), "");
    prompt->StringID(kHeaderPromptName);
    record->Add(prompt);
    header->Add(record);
    return header;
}

// Records outside a GridTable always store; inside one they store only while no row move is under
// way.
bool Stores(UIW_TABLE_RECORD* record) {
    auto* grid = dynamic_cast<GridTable*>(record->Table());
    return grid == nullptr || grid->Storing();
}

// The cell's own bytes when the event carries them, else those of the table's current record.
void* CellOf(UIW_TABLE_RECORD* record, const UI_EVENT& event) {
    if (event.data != nullptr) return event.data;
    auto* table = dynamic_cast<UIW_TABLE*>(record->Table());
    return table != nullptr ? table->RecordData(table->CurrentRecord()) : nullptr;
}

}  // namespace

// ---- GridTable

GridTable::GridTable(int rowCount, int columnCount, int width, int height, int cellWidth,
                     int rowHeaderWidth, int flags, int recordSize, int flagOffset)
    : UIW_TABLE(0, 0, width, height, std::max(1, columnCount), recordSize,
                std::max(1, columnCount) * kMaxRows, nullptr,
                std::max(1, columnCount) * std::max(1, rowCount), TBLF_GRID, WOF_BORDER),
      gridFlags(flags),
      columns(std::max(1, columnCount)),
      rows(std::max(1, rowCount)),
      flagOffset_(flagOffset) {
    // Column headers come as a pair: the corner header takes the row-header width and the column
    // header takes the cell width.
    if ((gridFlags & kGridColumnHeader) != 0) {
        Add(MakeHeader(THF_CORNER_HEADER, rowHeaderWidth));
        Add(MakeHeader(THF_COLUMN_HEADER, cellWidth));
    }
    if ((gridFlags & kGridRowHeader) != 0) Add(MakeHeader(THF_ROW_HEADER, rowHeaderWidth));
    if ((gridFlags & kGridCornerBar) != 0) {
        Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_CORNER, kBarObjectFlags));
    }
    if ((gridFlags & kGridVerticalBar) != 0) {
        Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, kBarObjectFlags));
    }
    if ((gridFlags & kGridHorizontalBar) != 0) {
        Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_HORIZONTAL, kBarObjectFlags));
    }
}

// The base hands the code back, so header records behave as the kit makes them.
EVENT_TYPE GridTable::HeaderCellEvent(UIW_TABLE_RECORD*, const UI_EVENT&, EVENT_TYPE code) {
    return code;
}

void GridTable::RefreshCellIfVisible(int index) {
    // A redraw, not a change of the current record: moving the current record would make the
    // cell it leaves store itself again for every cell refreshed.
    if (RecordData(index) != nullptr) RedrawRecord(index);
}

// SetRowFlags sets every cell of a row alike, so any one cell tells the row's state; a missing
// cell reads as not highlighted.
bool GridTable::IsHighlighted(int index) {
    auto* cell = static_cast<unsigned char*>(RecordData(index));
    return cell != nullptr && cell[flagOffset_] != 0;
}

// Indices run row-major: row 2 of a 3-column grid is cells 6, 7 and 8. Without redraw only the
// bytes change.
void GridTable::SetRowFlags(int row, bool on, bool redraw) {
    for (int column = 0; column < columns; ++column) {
        int index = row * columns + column;
        auto* cell = static_cast<unsigned char*>(RecordData(index));
        if (cell == nullptr) continue;
        cell[flagOffset_] = on ? 1 : 0;
        if (redraw) RefreshCellIfVisible(index);
    }
}

EVENT_TYPE GridTable::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_RAW_MESSAGE:
            // The kit table handles the click first and moves the current record to the clicked
            // cell; only then can ChooseRowWithMouse read the row from it.
            if (event.message.message == WM_RBUTTONDOWN) {
                EVENT_TYPE result = UIW_TABLE::Event(event);
                ChooseRowWithMouse();
                return result;
            }
            return UIW_TABLE::Event(event);
        // Stops here; the kit table never sees this command.
        case CMD_CELL_CHANGED:
            return event.type;
        case CMD_INSERT_ROW:
            return InsertRow();
        case CMD_DELETE_ROW:
        // Handled exactly like a delete; DeleteRow answers whichever of the two types came in.
        case CMD_SPECIES_MOVED:
            return DeleteRow(event.type);
        case CMD_SELECT_ROW:
            return SelectRow();
        case CMD_CLEAR_ROW:
            // rawCode carries the row, and a row outside 0..rows-1 is ignored. After clearing, the
            // record object is sent the row's first cell as event.data, so it shows that cell's
            // new contents.
            if (event.rawCode >= 0 && event.rawCode < rows) {
                ClearRowCells(event.rawCode);
                if (UIW_TABLE_RECORD* record = RecordObject()) {
                    int index = event.rawCode * columns;
                    UI_EVENT show(ZEV_TABLE_RECORD, index);
                    show.data = RecordData(index);
                    record->Event(show);
                }
                RedrawRecord(event.rawCode * columns);
            }
            return event.type;
        default:
            return UIW_TABLE::Event(event);
    }
}

EVENT_TYPE GridTable::InsertRow() {
    // Nothing happens with no current row (-1 after the last row was deleted) or with all 400 rows
    // in use.
    if (currentRow < 0 || rows >= kMaxRows) return CMD_INSERT_ROW;
    // The new row takes the highlight: the old row loses it without a redraw, and every new cell
    // starts zeroed with its flag byte set.
    SetRowFlags(currentRow, false, false);
    std::vector<unsigned char> cell(static_cast<std::size_t>(RecordSize()), 0);
    cell[static_cast<std::size_t>(flagOffset_)] = 1;
    int first = currentRow * columns;
    // This must come before the inserts: once records shift, the current index stands for another
    // cell, and storing the field there would overwrite that cell.
    LeaveCurrentQuietly();
    // Each insert at the same index pushes the earlier ones on. With currentRow 2 and 3 columns,
    // three blank cells land at 6..8 and the old row moves to 9..11.
    for (int column = 0; column < columns; ++column) InsertRecord(first, cell.data());
    ++rows;
    highlightRow = currentRow;
    SetCurrentRecord(first);
    return CMD_INSERT_ROW;
}

EVENT_TYPE GridTable::DeleteRow(EVENT_TYPE type) {
    if (rows == 0 || currentRow < 0) return type;
    LeaveCurrentQuietly();
    // Deleting from the last column down keeps the row's lower indices in place while it is
    // removed: row 1 of 3 columns deletes 5, 4, then 3.
    for (int column = columns - 1; column >= 0; --column)
        DeleteRecord(currentRow * columns + column);
    --rows;
    // Deleting row 4 of 5 leaves row 3 current. Deleting the only row leaves -1, with nothing
    // highlighted.
    currentRow = std::min(currentRow, rows - 1);
    highlightRow = currentRow;
    if (currentRow >= 0) {
        SetRowFlags(currentRow, true, false);
        SetCurrentRecord(currentRow * columns);
    }
    return type;
}

EVENT_TYPE GridTable::SelectRow() {
    // The owner's row may lie past this table's rows (a slider range set too wide): keep it inside.
    int row = std::clamp(requestedRow, 0, std::max(0, rows - 1));
    // With 5 rows, a requested 7 becomes row 4, and with no rows it becomes 0. The old highlight
    // is cleared only if currentRow still names a row.
    if (currentRow >= 0 && currentRow < rows) SetRowFlags(currentRow, false, true);
    highlightRow = row;
    SetRowFlags(highlightRow, true, true);
    // A SelectColumn past the last column takes the last one, so the current cell stays in the
    // chosen row.
    SetCurrentRecord(highlightRow * columns + std::clamp(SelectColumn(), 0, columns - 1));
    currentRow = highlightRow;
    return CMD_SELECT_ROW;
}

// The owner stores what was typed before it changes the records under the rows; the cell left
// here then stands for another record already.
void GridTable::LeaveCurrentQuietly() {
    // This is a counter rather than a flag, so Storing stays false until every nested quiet move
    // has ended.
    ++quiet_;
    SetCurrentRecord(-1);
    --quiet_;
}

void GridTable::ChooseRowWithMouse() {
    UIW_WINDOW* owner = Parent();
    if (owner == nullptr || CurrentRecord() < 0) return;
    // Cell 7 of a 3-column grid is row 2.
    int row = CurrentRecord() / columns;
    // The owner's SLIDER is moved to that row first, clamped to its maximum, and only then does
    // the owner get CMD_SELECT_ROW.
    if (auto* slider = dynamic_cast<Slider*>(owner->Get("SLIDER"))) {
        UI_SCROLL_INFORMATION range = slider->scroll;
        range.current = static_cast<std::int16_t>(std::clamp<int>(row, 0, range.maximum));
        slider->SetRange(range);
    }
    owner->Event(UI_EVENT(CMD_SELECT_ROW));
}

// ---- Grid

Grid::Grid(int rowCount, int columnCount, int width, int height, int cellWidth, int rowHeaderWidth,
           int flags)
    : GridTable(rowCount, columnCount, width, height, cellWidth, rowHeaderWidth, flags,
                kGridCellBytes, kTextBytes) {
    // Cells are 26 bytes with the flag at byte 25; the added GridCell shows and stores the current
    // cell.
    objectID = kGridTableId;
    Add(new GridCell(cellWidth));
}

std::string Grid::CellText(int index) {
    auto* cell = static_cast<const char*>(RecordData(index));
    // The read is bounded by kTextBytes, so text bytes holding no NUL still yield at most 25
    // characters and never the flag byte.
    return cell != nullptr ? std::string(cell, strnlen(cell, kTextBytes)) : std::string();
}

void Grid::SetCellText(int index, const std::string& text) {
    auto* cell = static_cast<char*>(RecordData(index));
    if (cell == nullptr) return;
    // Clearing first leaves no tail of a longer earlier text; only the text bytes are cleared, so
    // the flag survives.
    std::memset(cell, 0, kTextBytes);
    const std::string fitted = base::WholeCharacters(text, kMaxText);
    std::memcpy(cell, fitted.data(), fitted.size());
}

void Grid::ClearRowCells(int row) {
    for (int column = 0; column < columns; ++column) {
        if (auto* cell = static_cast<char*>(RecordData(row * columns + column))) {
            // kSpeciesNameLength + 1 is kMaxText + 1, at most kTextBytes by the static_assert, so
            // the flag byte keeps its value.
            std::memset(cell, 0, kSpeciesNameLength + 1);
        }
    }
}

// ---- DataTable

DataTable::DataTable(int rowCount, int columnCount, int width, int height, int cellWidth,
                     int rowHeaderWidth, int flags, int numberFlags, const std::string& range)
    : GridTable(rowCount, columnCount, width, height, cellWidth, rowHeaderWidth, flags,
                kDataCellBytes, sizeof(double)) {
    // Cells are 16 bytes: the double at offset 0 and the flag byte at sizeof(double).
    objectID = kDataTableId;
    Add(new DataTableCell(cellWidth, numberFlags, range));
}

double DataTable::CellValue(int index) {
    const void* cell = RecordData(index);
    double value = 0.0;
    // memcpy reads the double whatever the cell's alignment; a missing cell reads as 0.
    if (cell != nullptr) std::memcpy(&value, cell, sizeof value);
    return value;
}

void DataTable::SetCellValue(int index, double value) {
    if (void* cell = RecordData(index)) std::memcpy(cell, &value, sizeof value);
}

void DataTable::ClearRowCells(int row) {
    // Only the double is overwritten, so the row keeps its highlight.
    for (int column = 0; column < columns; ++column) SetCellValue(row * columns + column, 0.0);
}

// ---- HeaderGrid

HeaderGrid::HeaderGrid(int rowCount, int columnCount, int width, int height, int cellWidth,
                       int rowHeaderWidth, int flags)
    : GridTable(rowCount, columnCount, width, height, cellWidth, rowHeaderWidth, flags, 1, 0) {
    // Each one-byte cell is only the highlight flag; the values are kept outside the grid.
    objectID = kHeaderGridId;
}

EVENT_TYPE HeaderGrid::Event(const UI_EVENT& event) {
    if (event.type != ZEV_PAGE_UP && event.type != ZEV_PAGE_DOWN) return GridTable::Event(event);
    // A missing current record counts as cell 0. With 4 columns, cell 14 is row 3, column 2.
    // Paging down 5 shown rows aims at 2 + 8*4 = 34, which with 24 records becomes 24 - 4 + 2 =
    // 22. Paging up aims at -6, which becomes 0.
    int current = std::max(0, CurrentRecord());
    int row = current / columns;
    int column = current % columns;
    int shown = VisibleRows();
    int target = column + (event.type == ZEV_PAGE_UP ? row - shown : row + shown) * columns;
    if (target >= RecordCount()) target = RecordCount() - columns + column;
    if (target < 0) target = 0;
    SetCurrentRecord(target);
    return event.type;
}

void HeaderGrid::SetVerticalScroll(int firstRow) {
    // This goes straight to the kit table, past GridTable's command handling. The scroll amount is
    // rows times vScroll.delta, with negative rows taken as 0.
    UIW_TABLE::Event(UI_EVENT(ZEV_SCROLL_VERTICAL, std::max(0, firstRow) * vScroll.delta));
}

void HeaderGrid::ClearRowCells(int row) {
    // Rows map onto speciesType's species in order from the group start. An index outside the
    // table or an empty record changes nothing, and at most kMaxProblemComponents coefficients are
    // zeroed.
    int species = gSpeciesTable.GroupStart(speciesType) + row;
    if (species < 0 || species > gSpeciesTable.lastIndex) return;
    SpeciesRecord* record = gSpeciesTable.records[species].get();
    if (record == nullptr) return;
    for (int column = 0; column < columns && column < kMaxProblemComponents; ++column) {
        record->coefficients[column] = 0.0;
    }
}

int HeaderGrid::SelectColumn() const {
    // The result is the scroll position divided by delta, rounded up: 25 with delta 10 gives 3,
    // while 20 gives 2. A delta below 1 is taken as 1, so the division is never by zero.
    int delta = std::max<int>(1, hScroll.delta);
    return hScroll.current / delta + (hScroll.current % delta != 0 ? 1 : 0);
}

// ---- the cell records

void GridTable::NameCellFields(UIW_TABLE_RECORD* record, int index) {
    // Only records of a GridTable are named, and only their NumberField children.
    auto* grid = dynamic_cast<GridTable*>(record->Table());
    if (grid == nullptr) return;
    for (UI_WINDOW_OBJECT* field : record->Children()) {
        if (auto* number = dynamic_cast<kit::NumberField*>(field))
            number->SetFieldName(grid->CellName(index));
    }
}

EVENT_TYPE GridCellRecord::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_TABLE_RECORD:
        case ZEV_CURRENT: {
            // The kit record runs first; the field is then loaded from event.data when given, else
            // from the current record.
            EVENT_TYPE result = UIW_TABLE_RECORD::Event(event);
            if (const void* cell = CellOf(this, event)) Show(cell);
            // Only the cell being edited names the field: the others are shown through it.
            if (event.type == ZEV_CURRENT) GridTable::NameCellFields(this, event.rawCode);
            return result;
        }
        case ZEV_SELECT:
        case ZEV_NOT_CURRENT:
            // The cell is stored before the kit record sees the event, and rawCode is reported as
            // the changed cell. While the grid moves rows, nothing is stored or reported.
            if (void* cell = CellOf(this, event); cell != nullptr && Stores(this)) {
                Store(cell);
                if (UIW_WINDOW* table = Table())
                    table->Event(UI_EVENT(CMD_CELL_CHANGED, event.rawCode));
                // A confirmed cell stays in its field: the field takes the colour of the new value
                // (a log K no longer 0 loses its red).
                if (event.type == ZEV_SELECT) Show(cell);
            }
            return UIW_TABLE_RECORD::Event(event);
        default:
            return UIW_TABLE_RECORD::Event(event);
    }
}

GridCell::GridCell(int cellWidth) : GridCellRecord(cellWidth) {
    objectID = kGridCellId;
    field_ = new UIW_STRING(0, 0, cellWidth, "", Grid::kMaxText, STF_NO_FLAGS, WOF_BORDER);
    field_->StringID(kFieldName);
    Add(field_);
}

void GridCell::Show(const void* bytes) {
    const auto* cell = static_cast<const char*>(bytes);
    field_->SetFont(FNT_FIXED_FONT);
    // The flag byte right after the text picks the selected palette for a highlighted row.
    field_->SetPalette(cell[Grid::kTextBytes] != 0 ? gSelectedPalette : gGridRowPalette);
    field_->SetText(std::string(cell, strnlen(cell, Grid::kMaxText)));
}

void GridCell::Store(void* bytes) {
    auto* cell = static_cast<char*>(bytes);
    std::memset(cell, 0, Grid::kTextBytes);
    std::string text = field_->Text();
    // The text bytes are cleared first, so copying at most kMaxText bytes always leaves a NUL
    // before byte kTextBytes and the flag untouched.
    std::memcpy(cell, text.data(), std::min<std::size_t>(text.size(), Grid::kMaxText));
}

DataTableCell::DataTableCell(int cellWidth, int numberFlags, const std::string& range)
    : GridCellRecord(cellWidth) {
    objectID = kDataTableCellId;
    field_ = new UIW_REAL(0, 0, cellWidth, &value_, range, numberFlags, WOF_NON_FIELD_REGION);
    field_->StringID(kFieldName);
    Add(field_);
}

void DataTableCell::Show(const void* bytes) {
    double value = 0.0;
    std::memcpy(&value, bytes, sizeof value);
    // The flag byte at sizeof(double) matches DataTable's flagOffset.
    bool highlighted = static_cast<const unsigned char*>(bytes)[sizeof(double)] != 0;
    UIW_WINDOW* table = Table();
    bool thermData = table != nullptr && table->StringID() == kThermDataName;
    field_->SetFont(FNT_FIXED_FONT);
    // The highlight wins: a highlighted 0 in THERM_DATA still shows as selected.
    field_->SetPalette(highlighted                 ? gSelectedPalette
                       : thermData && value == 0.0 ? gZeroValuePalette
                                                   : gNormalPalette);
    field_->SetValue(value);
}

void DataTableCell::Store(void* bytes) {
    double value = field_->Value();
    // Only the double is written, so the flag byte stays.
    std::memcpy(bytes, &value, sizeof value);
}

// ---- Slider

Slider::Slider(const UI_SCROLL_INFORMATION& range)
    : UIW_SCROLL_BAR(0, 0, 2, 1, SBF_VERTICAL, WOF_NON_FIELD_REGION) {
    // ChooseRowWithMouse looks the slider up in its owner by this name.
    StringID("SLIDER");
    scroll = range;
}

EVENT_TYPE Slider::Event(const UI_EVENT& event) {
    if (event.type != ZEV_RAW_MESSAGE) return UIW_SCROLL_BAR::Event(event);
    // The bar handles the message first, so its position is updated before the owner reacts.
    EVENT_TYPE result = UIW_SCROLL_BAR::Event(event);
    int message = event.message.message;
    // The first WM_VSCROLL of a pair, with skip_ 0, sends CMD_SELECT_ROW and sets skip_ to 1; the
    // second only brings skip_ back to 0. A key with skip_ 1 does nothing.
    if ((message == WM_VSCROLL || message == WM_KEYDOWN) && skip_ == 0) {
        UIW_WINDOW* pane = Parent();
        // Without an owner nothing is sent, but skip_ is still set.
        UIW_WINDOW* owner = pane != nullptr ? pane->Parent() : nullptr;
        skip_ = 1;
        if (owner != nullptr) owner->Event(UI_EVENT(CMD_SELECT_ROW));
    } else if (message == WM_VSCROLL) {
        skip_ = std::max(0, skip_ - 1);
    }
    return result;
}

void Slider::SetRange(const UI_SCROLL_INFORMATION& range) {
    scroll.current = range.current;
    scroll.maximum = range.maximum;
    scroll.showing = range.showing;
    // ZEV_RECREATE is not a raw message, so it reaches only the base bar and sends no
    // CMD_SELECT_ROW.
    Event(UI_EVENT(ZEV_RECREATE));
}
