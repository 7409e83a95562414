// A table's cells by keys and clicks, as a spreadsheet's: Tab from cell to cell and on out of the
// table, a click into a cell selects its text so that typing replaces it.
#include "KitTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <cstring>

namespace {

using kit::TestDriver;
using kittest::KitTest;

// The record type stored in the table: one number per cell.
struct Cell {
    double value;
};

// Returns the field's native widget as a QLineEdit, or nullptr when qobject_cast finds it is not
// one.
QLineEdit* LineOf(UI_WINDOW_OBJECT* field) {
    return qobject_cast<QLineEdit*>(static_cast<QWidget*>(field->NativeHandle()));
}

// Sends a left press and release at the widget's centre, then processes events so the effects are
// in place before the caller checks.
void PressMouse(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// A window with a button, a table of 2 x 2 cells of numbers and a button after it.
class TableKeys : public KitTest {
  protected:
    // Starts with the focus on Before. Tab then enters the table's first cell, and leaves the last
    // cell for After.
    void SetUp() override {
        KitTest::SetUp();
        window = new UIW_WINDOW(1, 1, 50, 10);
        before = new UIW_BUTTON(1, 0, 10, "Before");
        const Cell cells[4] = {{0.0}, {1.0}, {2.0}, {3.0}};
        table = new UIW_TABLE(0, 1, 30, 5, 2, sizeof(Cell), 4, cells, 4, 0);
        auto* record = new UIW_TABLE_RECORD(
            10, 1, [](UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode) {
                auto* cell = static_cast<Cell*>(event.data);
                auto* field =
                    static_cast<UIW_REAL*>(static_cast<UIW_WINDOW*>(object)->Children()[0]);
                if (cell == nullptr) return ccode;
                if (ccode == ZEV_TABLE_RECORD) field->SetValue(cell->value);
                if (ccode == ZEV_NOT_CURRENT || ccode == ZEV_SELECT) cell->value = field->Value();
                return ccode;
            });
        // The field edits the fixture's shown, while each cell's own value is moved in and out by
        // the record callback.
        field = new UIW_REAL(0, 0, 10, &shown, "");
        *record + field;
        *table + record;
        after = new UIW_BUTTON(1, 7, 10, "After");
        *window + before + table + after;
        windows().Add(window);
        // Lets the window finish showing before a test starts.
        driver.RunUntilIdle();
    }
    // Reads a cell's stored value straight from the table's record data, independent of what the
    // field shows.
    double Value(int index) { return static_cast<Cell*>(table->RecordData(index))->value; }

    UIW_WINDOW* window = nullptr;
    UIW_BUTTON* before = nullptr;
    UIW_TABLE* table = nullptr;
    UIW_REAL* field = nullptr;
    UIW_BUTTON* after = nullptr;
    double shown = 0.0;
};

TEST_F(TableKeys, TabGoesFromCellToCellAndOnOutOfTheTable) {
    EXPECT_EQ(TestDriver::FocusedObject(), before) << "a window does not open on a cell";
    TestDriver::PressKey(before, VK_TAB);
    EXPECT_EQ(TestDriver::FocusedObject(), field);
    EXPECT_EQ(table->CurrentRecord(), 0);
    // Entering a cell selects all its text: value 0.0 shows as "0".
    EXPECT_EQ(LineOf(field)->selectedText(), "0");
    for (int cell = 1; cell < 4; ++cell) {
        SCOPED_TRACE(cell);
        TestDriver::PressKey(window, VK_TAB);
        EXPECT_EQ(table->CurrentRecord(), cell);
        EXPECT_EQ(LineOf(field)->selectedText().toStdString(), std::to_string(cell))
            << "typing replaces the cell's text";
    }
    // With "9" typed over cell 3, Tab leaves the table, and leaving must store the 9 into the
    // cell.
    TestDriver::TypeKeys(field, "9", false);
    TestDriver::PressKey(window, VK_TAB);
    EXPECT_EQ(TestDriver::FocusedObject(), after);
    EXPECT_EQ(Value(3), 9.0) << "the last cell keeps what was typed";

    TestDriver::PressKey(after, VK_TAB, TestDriver::kShift);
    EXPECT_EQ(TestDriver::FocusedObject(), field);
    EXPECT_EQ(table->CurrentRecord(), 3);
    // With two cells per row, Up from record 3 lands on record 1.
    TestDriver::PressKey(window, VK_UP);
    EXPECT_EQ(table->CurrentRecord(), 1);
    // The first Shift+Tab moves from cell 1 to cell 0, and the second leaves the table for Before.
    TestDriver::PressKey(window, VK_TAB, TestDriver::kShift);
    TestDriver::PressKey(window, VK_TAB, TestDriver::kShift);
    EXPECT_EQ(TestDriver::FocusedObject(), before) << "Shift+Tab leaves before the first cell";
}

// The first click focuses the line and selects "0", so typing 1 replaces it. A second click on the
// focused line drops the selection, and Return commits 1 into cell 0.
TEST_F(TableKeys, ClickIntoACellSelectsItsTextSoThatTypingReplacesIt) {
    table->SetCurrentRecord(0);
    driver.RunUntilIdle();
    QLineEdit* line = LineOf(field);
    ASSERT_TRUE(line->isVisible());
    EXPECT_FALSE(line->hasFocus());
    PressMouse(line);
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(line->selectedText(), "0");
    TestDriver::TypeKeys(field, "1", false);
    EXPECT_EQ(line->text(), "1") << "1 typed over 0 is 1, not 10";
    // A second click, with the focus already there, places the cursor to correct within.
    PressMouse(line);
    EXPECT_TRUE(line->selectedText().isEmpty());
    TestDriver::PressKey(window, VK_RETURN);
    EXPECT_EQ(Value(0), 1.0);
}

}  // namespace
