#include "widgets/Grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"

namespace {

constexpr int kVisibleHeight = 6;  // cells: a column header and a few rows

// The owner of the grids: records the events the grids and the slider send it.
class Owner : public UIW_WINDOW {
  public:
    Owner() : UIW_WINDOW(1, 1, 70, 16) {}
    EVENT_TYPE Event(const UI_EVENT& event) override {
        if (event.type == CMD_SELECT_ROW || event.type == ZEV_SCROLL_VERTICAL ||
            event.type == ZEV_SCROLL_HORIZONTAL) {
            received.push_back(event);
            return event.type;
        }
        return UIW_WINDOW::Event(event);
    }
    int Count(EVENT_TYPE type) const {
        return static_cast<int>(
            std::count_if(received.begin(), received.end(),
                          [type](const UI_EVENT& e) { return e.type == type; }));
    }
    std::vector<UI_EVENT> received;
};

// A names grid that counts the cells stored into it.
class CountingGrid : public Grid {
  public:
    using Grid::Grid;
    EVENT_TYPE Event(const UI_EVENT& event) override {
        if (event.type == CMD_CELL_CHANGED) ++changes;
        return Grid::Event(event);
    }
    int changes = 0;
};

class GridTest : public ::testing::Test {
  protected:
    void Show(UIW_WINDOW* table) {
        owner_->Add(table);
        UI_WINDOW_OBJECT::windowManager->Add(owner_);
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        UI_WINDOW_OBJECT::windowManager->Subtract(owner_);
        delete owner_;
        driver_.RunUntilIdle();
    }
    void Send(GridTable* grid, EVENT_TYPE type, int raw = 0) { grid->Event(UI_EVENT(type, raw)); }
    void Select(GridTable* grid, int row) {
        grid->requestedRow = row;
        Send(grid, CMD_SELECT_ROW);
    }
    kit::TestDriver driver_;
    Owner* owner_ = new Owner;
};

TEST_F(GridTest, DeletingTheLastRowMovesCurrentAndHighlightToTheRowAbove) {
    auto* grid = new CountingGrid(3, 1, 20, kVisibleHeight, 20, 1, kGridColumnHeader);
    Show(grid);
    for (int row = 0; row < 3; ++row) grid->SetCellText(row, "row " + std::to_string(row));
    Select(grid, 2);
    Send(grid, CMD_DELETE_ROW);
    EXPECT_EQ(grid->rows, 2);
    EXPECT_EQ(grid->currentRow, 1);
    EXPECT_EQ(grid->highlightRow, 1);
    EXPECT_TRUE(grid->IsHighlighted(1));
    EXPECT_EQ(grid->CurrentRecord(), 1);
    EXPECT_EQ(grid->CellText(1), "row 1");
    // Inserting takes the current row's place; the old row moves down unhighlighted.
    Send(grid, CMD_INSERT_ROW);
    EXPECT_EQ(grid->rows, 3);
    EXPECT_EQ(grid->CellText(1), "");
    EXPECT_TRUE(grid->IsHighlighted(1));
    EXPECT_FALSE(grid->IsHighlighted(2));
    EXPECT_EQ(grid->CellText(2), "row 1");
}

TEST_F(GridTest, TheScrollRangeFollowsTheRowsAndPageKeysCountRows) {
    auto* grid = new HeaderGrid(1, 4, 40, kVisibleHeight, 8, 1, kGridColumnHeader);
    grid->Add(new UIW_TABLE_RECORD(8, 1));
    Show(grid);
    const int visible = grid->VisibleRows();
    const int delta = grid->vScroll.delta;
    ASSERT_GT(delta, 0);
    while (grid->rows < visible) Send(grid, CMD_INSERT_ROW);
    EXPECT_EQ(grid->vScroll.maximum, 0);
    Send(grid, CMD_INSERT_ROW);
    EXPECT_EQ(grid->vScroll.maximum, delta);
    Send(grid, CMD_DELETE_ROW);
    EXPECT_EQ(grid->vScroll.maximum, 0);
    for (int i = 0; i < 3 * visible; ++i) Send(grid, CMD_INSERT_ROW);
    const int rows = grid->rows;
    EXPECT_EQ(grid->vScroll.maximum, (rows - visible) * delta);

    // Page down from the last page: the same column of the last row; page up from the top: 0.
    grid->SetCurrentRecord((rows - 2) * 4 + 2);
    Send(grid, ZEV_PAGE_DOWN);
    EXPECT_EQ(grid->CurrentRecord(), (rows - 1) * 4 + 2);
    grid->SetCurrentRecord(4 + 3);
    Send(grid, ZEV_PAGE_UP);
    EXPECT_EQ(grid->CurrentRecord(), 0);
    grid->SetCurrentRecord(1);
    Send(grid, ZEV_PAGE_DOWN);
    EXPECT_EQ(grid->CurrentRecord(), visible * 4 + 1);
}

TEST_F(GridTest, ACurrentRecordOutOfViewIsScrolledToAndTheScrollReported) {
    auto* grid = new CountingGrid(20, 1, 20, kVisibleHeight, 20, 1, kGridColumnHeader);
    Show(grid);
    const int visible = grid->VisibleRows();
    const int delta = grid->vScroll.delta;
    ASSERT_LT(visible, 20);
    Select(grid, 15);
    EXPECT_EQ(grid->vScroll.current, (15 - visible + 1) * delta);
    ASSERT_EQ(owner_->Count(ZEV_SCROLL_VERTICAL), 1);
    EXPECT_EQ(owner_->received.back().rawCode, grid->vScroll.current);
    Select(grid, 0);
    EXPECT_EQ(grid->vScroll.current, 0);
    // A row asked for past the end is kept inside the table.
    Select(grid, 25);
    EXPECT_EQ(grid->highlightRow, 19);
    EXPECT_EQ(grid->CurrentRecord(), 19);
}

TEST_F(GridTest, SelectingARowStoresOnlyTheCellLeft) {
    auto* grid = new CountingGrid(8, 1, 20, kVisibleHeight, 20, 1, kGridColumnHeader);
    Show(grid);
    Select(grid, 0);
    const int before = grid->changes;
    Select(grid, 3);
    EXPECT_EQ(grid->changes, before + 1);
    // Enter in the field reaches the record, which stores the text into its cell.
    ASSERT_TRUE(kit::TestDriver::Type(grid->RecordObject()->Get("DATA_FIELD"), "Typed"));
    EXPECT_EQ(grid->CellText(3), "Typed");
    EXPECT_EQ(grid->changes, before + 2);
    // Rows moved by the grid itself store nothing.
    Send(grid, CMD_DELETE_ROW);
    Send(grid, CMD_INSERT_ROW);
    EXPECT_EQ(grid->changes, before + 2);
}

TEST_F(GridTest, AClickOnACellPutsTheKeysIntoItsField) {
    auto* table = new DataTable(4, 2, 21, kVisibleHeight, 10, 1, kGridColumnHeader, 0, "");
    Show(table);
    auto* widget = static_cast<QWidget*>(table->NativeHandle());
    ASSERT_NE(widget, nullptr);
    widget->window()->activateWindow();
    QApplication::processEvents();
    const QPoint cell(120, 50);  // column 1 of row 1, below the column header
    QMouseEvent press(QEvent::MouseButtonPress, cell, widget->mapToGlobal(cell), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::processEvents();
    ASSERT_GE(table->CurrentRecord(), 0);
    EXPECT_EQ(table->CurrentRecord() % 2, 1);
    auto* field = static_cast<QWidget*>(table->RecordObject()->Get("DATA_FIELD")->NativeHandle());
    auto* edit = qobject_cast<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_GE(edit->width(), table->RecordObject()->TrueRegion().Width() - 2)
        << "the field spans its cell";
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

// Red is kept for a refused value: a zero, in the log K / delta H table as anywhere, is drawn as
// any other value is, and only the highlighted row differs.
TEST_F(GridTest, AZeroCellIsDrawnAsAnyOtherValue) {
    struct Case {
        const char* name;
        double value;
        int row;
        UI_PALETTE expected;
    };
    const Case cases[] = {
        {"THERM_DATA", 0.0, 1, gNormalPalette},
        {"THERM_DATA", 0.0, 0, gSelectedPalette},
        {"THERM_DATA", 2.5, 1, gNormalPalette},
        {"", 0.0, 1, gNormalPalette},
    };
    auto* table = new DataTable(2, 2, 21, kVisibleHeight, 10, 1, kGridColumnHeader, 0x90400,
                                "-1000.0..1000.0");
    Show(table);
    Select(table, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.value << " row " << c.row);
        table->StringID(c.name);
        table->SetCellValue(c.row * 2, c.value);
        UI_EVENT show(ZEV_TABLE_RECORD, c.row * 2);
        show.data = table->RecordData(c.row * 2);
        table->RecordObject()->Event(show);
        EXPECT_EQ(kit::TestDriver::PaletteOf(table->RecordObject()->Get("DATA_FIELD")), c.expected);
    }
}

TEST_F(GridTest, OneScrollActionOfTheSliderSelectsOnce) {
    UI_SCROLL_INFORMATION range;
    range.maximum = 9;
    range.showing = 4;
    auto* pane = new UIW_WINDOW(60, 0, 3, 12);
    auto* slider = new Slider(range);
    slider->SetRegion(0, 0, 2, 10);
    pane->Add(slider);
    Show(pane);
    ASSERT_TRUE(kit::TestDriver::Scroll(slider, SB_LINEDOWN));
    EXPECT_EQ(owner_->Count(CMD_SELECT_ROW), 1);
    EXPECT_EQ(slider->scroll.current, 1);
    ASSERT_TRUE(kit::TestDriver::Scroll(slider, SB_PAGEDOWN));
    EXPECT_EQ(owner_->Count(CMD_SELECT_ROW), 2);
    range.current = 7;
    range.maximum = 7;
    slider->SetRange(range);
    EXPECT_EQ(slider->scroll.current, 7);
    EXPECT_EQ(slider->scroll.minimum, 0);
}

}  // namespace
