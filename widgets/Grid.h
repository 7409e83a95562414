#pragma once

#include <string>

#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_TABLE.h"
#include "kit/UIW_TABLE_RECORD.h"
#include "model/Commands.h"
#include "model/ProblemLimits.h"

class UIW_REAL;
class UIW_STRING;

/// Construction flags of the grids.
enum GridFlag : int {
    kGridRowHeader = 1,
    kGridColumnHeader = 2,
    kGridVerticalBar = 4,
    kGridHorizontalBar = 8,
    kGridCornerBar = 0x10,
};

/// The row operations shared by `Grid`, `DataTable` and `HeaderGrid`: a kit table of rows x columns
/// cells (room for 400 rows), each cell holding a highlight flag byte at a fixed offset. The owner
/// drives it with CMD_INSERT_ROW, CMD_DELETE_ROW, CMD_SELECT_ROW and CMD_CLEAR_ROW.
class GridTable : public UIW_TABLE {
  public:
    /// Most rows a grid holds.
    static constexpr int kMaxRows = 400;

    /// Handles the row commands and the right-button row choice; the rest goes to the kit table.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Called for every event of a header record; answers code (subclasses write titles here).
    virtual EVENT_TYPE HeaderCellEvent(UIW_TABLE_RECORD* header, const UI_EVENT& event,
                                       EVENT_TYPE code);
    /// Redraws one cell; a cell out of view is left alone. No record events are sent.
    void RefreshCellIfVisible(int index);
    /// True when the cell's row is highlighted.
    bool IsHighlighted(int index);
    /// False while the grid moves rows: a cell left then is not an edit and stores nothing.
    bool Storing() const { return quiet_ == 0; }
    /// The name a cell's field is given in the message that refuses a typed value ("" for the
    /// prompt-less field's own).
    virtual std::string CellName(int /*index*/) const { return {}; }
    /// Names the number fields of a table's record object after the cell it edits.
    static void NameCellFields(UIW_TABLE_RECORD* record, int index);

    int gridFlags;         ///< the construction flags (GridFlag bits)
    int columns;           ///< cells per row
    int rows;              ///< rows in use
    int currentRow = 0;    ///< the row on which insert and delete act
    int highlightRow = 0;  ///< the row shown highlighted
    int requestedRow = 0;  ///< set by the owner before it sends CMD_SELECT_ROW

  protected:
    /// A table at (0, 0) of width x height cells with the headers and bars the flags ask for;
    /// cells of recordSize bytes whose highlight flag is at flagOffset. rows 0 counts as 1.
    GridTable(int rows, int columns, int width, int height, int cellWidth, int rowHeaderWidth,
              int gridFlags, int recordSize, int flagOffset);
    /// Empties the cells of a row (the flags stay).
    virtual void ClearRowCells(int row) = 0;
    /// The column whose cell becomes current when a row is selected.
    virtual int SelectColumn() const { return 0; }
    /// Sets the highlight flags of a row's cells.
    void SetRowFlags(int row, bool on, bool redraw);

  private:
    EVENT_TYPE InsertRow();
    EVENT_TYPE DeleteRow(EVENT_TYPE type);
    EVENT_TYPE SelectRow();
    void ChooseRowWithMouse();
    void LeaveCurrentQuietly();
    int flagOffset_;
    int quiet_ = 0;
};

/// Cells of text (at most a species name's characters as edited): the species-name column.
class Grid : public GridTable {
  public:
    /// Bytes of a cell's text, NUL included.
    static constexpr int kTextBytes = 25;
    /// Most characters a cell takes.
    static constexpr int kMaxText = kSpeciesNameLength;
    static_assert(kMaxText < kTextBytes, "a cell's text keeps its NUL");

    Grid(int rows, int columns, int width, int height, int cellWidth, int rowHeaderWidth,
         int gridFlags);
    /// The text of a cell, "" out of range.
    std::string CellText(int index);
    /// Sets the text of a cell (cut to kMaxText characters).
    void SetCellText(int index, const std::string& text);

  protected:
    void ClearRowCells(int row) override;
};

/// Cells of one real number each: the log K / delta H columns and the totals row.
class DataTable : public GridTable {
  public:
    DataTable(int rows, int columns, int width, int height, int cellWidth, int rowHeaderWidth,
              int gridFlags, int numberFlags, const std::string& range);
    /// The value of a cell, 0 out of range.
    double CellValue(int index);
    /// Sets the value of a cell.
    void SetCellValue(int index, double value);

  protected:
    void ClearRowCells(int row) override;
};

/// Cells whose values live elsewhere (the coefficients of the species records): the grid keeps
/// only the highlight flags; the subclass adds the cell record that reads and writes the values.
class HeaderGrid : public GridTable {
  public:
    HeaderGrid(int rows, int columns, int width, int height, int cellWidth, int rowHeaderWidth,
               int gridFlags);
    /// Page keys move by the rows shown, in the same column; past the end, to the last row.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Scrolls to a first visible row (0-based), within the table's range.
    void SetVerticalScroll(int firstRow);

    int speciesType = 0;  ///< the species type whose species the rows show

  protected:
    void ClearRowCells(int row) override;
    int SelectColumn() const override;
};

/// A cell record that shows a cell through its field on ZEV_TABLE_RECORD and ZEV_CURRENT and,
/// when its field is confirmed or left, stores the field into the cell and tells the table
/// CMD_CELL_CHANGED (unless the grid is moving rows).
class GridCellRecord : public UIW_TABLE_RECORD {
  public:
    EVENT_TYPE Event(const UI_EVENT& event) override;

  protected:
    GridCellRecord(int cellWidth) : UIW_TABLE_RECORD(cellWidth, 1) {}
    /// Shows a cell's bytes in the field.
    virtual void Show(const void* cell) = 0;
    /// Writes the field into a cell's bytes.
    virtual void Store(void* cell) = 0;
};

/// The record of a `Grid`: a string field "DATA_FIELD" showing one cell's text.
class GridCell : public GridCellRecord {
  public:
    explicit GridCell(int cellWidth);

  protected:
    void Show(const void* cell) override;
    void Store(void* cell) override;

  private:
    UIW_STRING* field_;
};

/// The record of a `DataTable`: a real field "DATA_FIELD" with the table's range and number flags.
class DataTableCell : public GridCellRecord {
  public:
    DataTableCell(int cellWidth, int numberFlags, const std::string& range);

  protected:
    void Show(const void* cell) override;
    void Store(void* cell) override;

  private:
    double value_ = 0.0;
    UIW_REAL* field_;
};

/// The vertical scroll bar "SLIDER" whose position is the row the owner's tables highlight; one
/// scroll action (a pair of WM_VSCROLL) or key sends CMD_SELECT_ROW once to the slider's
/// parent's parent.
class Slider : public UIW_SCROLL_BAR {
  public:
    explicit Slider(const UI_SCROLL_INFORMATION& range);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Sets current, maximum and showing (minimum and delta stay) and shows the new position.
    void SetRange(const UI_SCROLL_INFORMATION& range);

  private:
    int skip_ = 0;
};
