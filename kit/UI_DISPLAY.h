#pragma once

/// The screen as the kit sees it: its size in pixels and the cell units of window coordinates.
class UI_DISPLAY {
  public:
    /// Screen width in pixels.
    int columns = 800;
    /// Screen height in pixels.
    int lines = 600;
    /// Width of a cell in pixels.
    int cellWidth = 8;
    /// Height of a cell in pixels.
    int cellHeight = 20;
    /// True on a text-mode display (never on this platform).
    bool isText = false;

    /// Screen width in cells (integer division).
    int Columns() const { return columns / cellWidth; }
    /// Screen height in cells (integer division).
    int Rows() const { return lines / cellHeight; }
    /// Pixels of x cells.
    int CellsToPixelsX(int cells) const { return cells * cellWidth; }
    /// Pixels of y cells.
    int CellsToPixelsY(int cells) const { return cells * cellHeight; }
    /// Pixels of x mini-cells (a tenth of a cell).
    int MiniCellsToPixelsX(int miniCells) const { return miniCells * cellWidth / 10; }
    /// Pixels of y mini-cells.
    int MiniCellsToPixelsY(int miniCells) const { return miniCells * cellHeight / 10; }
};
