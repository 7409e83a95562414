// Keys, the wheel, focus and scrolling as a user meets them: dialog keys through the window
// manager, arrows between buttons as they lie, the wheel over controls and bars, the focus frame,
// windows that scroll their children, windows that keep their size and place, and fields that leave
// their range to their window.
#include "KitTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QWidget>

namespace {

using kit::TestDriver;
using kittest::KitTest;

using kittest::gPressed;
using kittest::NotePress;

// Reaches the Qt widget behind a kit object for geometry, focus and grabbing.
QWidget* WidgetOf(UI_WINDOW_OBJECT* object) {
    return static_cast<QWidget*>(object->NativeHandle());
}

class Keys : public KitTest {
  protected:
    // Empties gPressed, which outlives single tests, so presses from earlier tests are not counted
    // here.
    void SetUp() override {
        KitTest::SetUp();
        gPressed.clear();
    }
};

// ---- Enter and Escape go through the window manager to the window's default and cancel buttons

TEST_F(Keys, DialogKeysPressTheWindowsButtons) {
    // Each case builds its own box with a chosen mix of default and cancel buttons, sends Enter or
    // Escape, and checks which buttons were pressed and whether the box is still open.
    enum Focus { kOnField, kOnOther };
    struct Case {
        const char* name;
        int advancedFlags;
        bool withDefault;
        bool withCancel;
        bool defaultGreyed;
        Focus focus;
        int key;
        std::vector<std::string> pressed;
        bool stillOpen;
    } cases[] = {
        {"Enter presses the default button",
         WOAF_MODAL,
         true,
         true,
         false,
         kOnField,
         VK_RETURN,
         {"OK"},
         true},
        {"Enter on a push button presses that one",
         WOAF_MODAL,
         true,
         true,
         false,
         kOnOther,
         VK_RETURN,
         {"Other"},
         true},
        {"Enter without a default does nothing",
         WOAF_MODAL,
         false,
         true,
         false,
         kOnField,
         VK_RETURN,
         {},
         true},
        {"a greyed default is not pressed",
         WOAF_MODAL,
         true,
         true,
         true,
         kOnField,
         VK_RETURN,
         {},
         true},
        {"Escape presses the cancel button",
         WOAF_MODAL,
         true,
         true,
         false,
         kOnOther,
         VK_ESCAPE,
         {"Cancel"},
         true},
        {"Escape closes a modal window without one",
         WOAF_MODAL,
         true,
         false,
         false,
         kOnField,
         VK_ESCAPE,
         {},
         false},
        {"Escape leaves a plain window without one",
         WOAF_NO_FLAGS,
         true,
         false,
         false,
         kOnField,
         VK_ESCAPE,
         {},
         true},
    };
    // A fresh box for each case, so a default or cancel setting never carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPressed.clear();
        // advancedFlags makes the box modal or plain. Only the modal box may be closed by Escape
        // without a cancel button.
        auto* box = new UIW_WINDOW(5, 5, 40, 6, WOF_NO_FLAGS, c.advancedFlags);
        box->StringID("BOX");
        *box + new UIW_BORDER + new UIW_TITLE("Box");
        auto* field = new UIW_STRING(1, 1, 20, "", 20);
        auto* ok = new UIW_BUTTON(1, 3, 10, "OK", BTF_NO_TOGGLE, WOF_NO_FLAGS, 0, "", NotePress);
        auto* other =
            new UIW_BUTTON(12, 3, 10, "Other", BTF_NO_TOGGLE, WOF_NO_FLAGS, 0, "", NotePress);
        auto* cancel =
            new UIW_BUTTON(23, 3, 10, "Cancel", BTF_NO_TOGGLE, WOF_NO_FLAGS, 0, "", NotePress);
        // The greyed default is made non-selectable and must then not be pressed by Enter.
        if (c.defaultGreyed) ok->woFlags |= WOF_NON_SELECTABLE;
        *box + field + ok + other + cancel;
        if (c.withDefault) box->SetDefaultButton(ok);
        if (c.withCancel) box->SetCancelButton(cancel);
        windows().Add(box);
        driver.RunUntilIdle();
        // The key goes to the field, or to Other, which also gives that control the focus.
        ASSERT_TRUE(TestDriver::PressKey(
            c.focus == kOnField ? static_cast<UI_WINDOW_OBJECT*>(field) : other, c.key));
        driver.RunUntilIdle();
        EXPECT_EQ(gPressed, c.pressed);
        EXPECT_EQ(windows().Contains(box), c.stillOpen);
        // Only a box still open is taken off the screen and deleted here.
        if (windows().Contains(box)) {
            windows().Subtract(box);
            delete box;
        }
        driver.RunUntilIdle();
    }
}

// Escape in a field of an MDI child presses that child's cancel button, so dialog keys reach the
// current child and not only top-level windows.
TEST_F(Keys, DialogKeysReachTheCurrentMdiChild) {
    auto* frame = new UIW_WINDOW(0, 0, 80, 25, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    auto* child = new UIW_WINDOW(1, 1, 40, 8);
    *child + new UIW_BORDER + new UIW_TITLE("Child");
    auto* close = new UIW_BUTTON(1, 1, 10, "Close", BTF_NO_TOGGLE, WOF_NO_FLAGS, 0, "", NotePress);
    auto* field = new UIW_STRING(1, 3, 20, "", 20);
    *child + close + field;
    child->SetCancelButton(close);
    frame->Add(child);
    driver.RunUntilIdle();
    ASSERT_TRUE(TestDriver::PressKey(field, VK_ESCAPE));
    driver.RunUntilIdle();
    EXPECT_EQ(gPressed, std::vector<std::string>{"Close"});
}

// ---- arrows move between buttons as they lie on the screen

TEST_F(Keys, ArrowsMoveToTheNearestButtonInTheirDirection) {
    auto* window = new UIW_WINDOW(1, 1, 60, 10);
    // A 3 by 3 grid named by row letter and column number, A0 to C2.
    UIW_BUTTON* grid[3][3];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            std::string name =
                std::string(1, static_cast<char>('A' + row)) + std::to_string(column);
            // Buttons are 12 wide, 14 apart and one row apart, so B1 lies at (16, 2) with A1 above
            // and C1 below.
            grid[row][column] = new UIW_BUTTON(2 + 14 * column, 1 + row, 12, name, BTF_TWO_STATE);
            *window + grid[row][column];
        }
    }
    windows().Add(window);
    driver.RunUntilIdle();
    struct Case {
        int fromRow, fromColumn, key, toRow, toColumn;
    } cases[] = {
        {1, 1, VK_DOWN, 2, 1}, {1, 1, VK_UP, 0, 1},   {1, 1, VK_RIGHT, 1, 2},
        {1, 1, VK_LEFT, 1, 0}, {2, 1, VK_DOWN, 2, 1}, {0, 2, VK_RIGHT, 0, 2},
    };
    // Cases move one step from the middle, and stay put at an edge: C1 with Down, A2 with Right.
    for (const Case& c : cases) {
        SCOPED_TRACE(grid[c.fromRow][c.fromColumn]->Text() + " key " + std::to_string(c.key));
        // PressKey also focuses the starting button, so each case starts there whatever the last
        // one left.
        ASSERT_TRUE(TestDriver::PressKey(grid[c.fromRow][c.fromColumn], c.key));
        EXPECT_EQ(TestDriver::FocusedObject(), grid[c.toRow][c.toColumn]);
        // The buttons are two-state, so a press that toggled would show here.
        EXPECT_FALSE(grid[c.fromRow][c.fromColumn]->IsSelected()) << "an arrow does not toggle";
    }
}

// ---- the wheel scrolls a window's bar, over its controls and over the bar

struct ScrollLog {
    // The event types the bar's user function saw, in order.
    std::vector<EVENT_TYPE> actions;
};

// Each wheel notch becomes three move actions on the window's bar, whether the wheel turns over a
// control or over the bar itself.
TEST_F(Keys, WheelTurnsIntoScrollActions) {
    auto* window = new UIW_WINDOW(1, 1, 40, 6);
    ScrollLog seen;
    // Logs the event type of every call and returns ZEV_SELECT.
    auto* bar = new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT,
                                   [&seen](UI_WINDOW_OBJECT*, UI_EVENT& event, EVENT_TYPE) {
                                       seen.actions.push_back(event.type);
                                       return ZEV_SELECT;
                                   });
    bar->scroll = UI_SCROLL_INFORMATION{0, 0, 50, 5, 1};
    auto* button = new UIW_BUTTON(1, 1, 10, "Over", BTF_TWO_STATE);
    *window + bar + button;
    windows().Add(window);
    driver.RunUntilIdle();
    struct Case {
        const char* name;
        UI_WINDOW_OBJECT* over;
        int notches;
        EVENT_TYPE action;
        int current;
    } cases[] = {
        {"down over a button", button, -1, ZEV_MOVE_DOWN, 3},
        {"down over the bar", bar, -2, ZEV_MOVE_DOWN, 9},
        {"up over the bar", bar, 1, ZEV_MOVE_UP, 6},
        {"up over a button", button, 1, ZEV_MOVE_UP, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.actions.clear();
        // Negative notches turn down, positive notches up.
        ASSERT_TRUE(TestDriver::Wheel(c.over, c.notches));
        // Three lines a notch, as the desktop scrolls.
        EXPECT_EQ(seen.actions, std::vector<EVENT_TYPE>(3 * std::abs(c.notches), c.action));
        // Each logged move shifts current by one: one notch down gives 3, two more give 9, then
        // one notch up gives 6 and another gives 3.
        EXPECT_EQ(bar->scroll.current, c.current);
    }
}

// ---- the focus frame shows on every palette

int FramePixels(UIW_BUTTON* button, const QColor& colour) {
    QImage image = WidgetOf(button)->grab().toImage();
    int count = 0;
    for (int y = 4; y < image.height() - 4; ++y)
        count += QColor(image.pixel(3, y)) == colour ? 1 : 0;
    return count;
}

TEST_F(Keys, FocusFrameShowsOnSelectedAndPlainButtons) {
    auto* window = new UIW_WINDOW(1, 1, 40, 6);
    auto* blue = new UIW_BUTTON(1, 1, 12, "H2O", BTF_TWO_STATE);
    // The first button is selected and uses the selected palette. The second is plain on the
    // normal palette.
    blue->SetSelected(true);
    blue->SetPalette(gSelectedPalette);
    auto* white = new UIW_BUTTON(15, 1, 12, "Ag(+)", BTF_TWO_STATE);
    white->SetPalette(gNormalPalette);
    *window + blue + white;
    windows().Add(window);
    driver.RunUntilIdle();
    struct Case {
        UIW_BUTTON* button;
        UIW_BUTTON* other;
        QColor frame;
    } cases[] = {{blue, white, QColor(255, 255, 255)}, {white, blue, QColor(0, 0, 0)}};
    // The frame is expected white on the selected button and black on the plain one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->Text());
        // The other button takes the focus first, so this one starts with no frame pixels.
        WidgetOf(c.other)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(FramePixels(c.button, c.frame), 0);
        WidgetOf(c.button)->setFocus(Qt::TabFocusReason);
        // Once focused, more than three pixels of the frame colour must show.
        EXPECT_GT(FramePixels(c.button, c.frame), 3);
    }
}

// ---- a plain window with a bar the kit runs scrolls its children

TEST_F(Keys, PlainWindowScrollsItsChildrenWithItsBar) {
    // A window five rows high holding twelve rows of prompts and fields. The vertical bar must
    // scroll the children.
    auto* window = new UIW_WINDOW(1, 1, 40, 5);
    auto* bar = new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT);
    *window + bar;
    std::vector<UI_WINDOW_OBJECT*> fields;
    for (int row = 0; row < 12; ++row) {
        *window + new UIW_PROMPT(1, row, 12, "Component " + std::to_string(row));
        fields.push_back(new UIW_STRING(16, row, 12, "", 10));
        *window + fields.back();
    }
    windows().Add(window);
    driver.RunUntilIdle();
    UI_REGION client;
    // Information fills client with the window's client region and is expected to return non-null.
    ASSERT_NE(window->Information(INFO_CLIENT_REGION, &client), nullptr);
    // A maximum above 0 shows the content is taller than the client region.
    ASSERT_GT(bar->scroll.maximum, 0);
    EXPECT_GT(TestDriver::ShownRegion(fields.back()).bottom, client.bottom)
        << "the last row starts out of view";

    TestDriver::Scroll(bar, SB_BOTTOM);
    EXPECT_LE(TestDriver::ShownRegion(fields.back()).bottom, client.bottom);
    // At the bottom the first row's top lies above 0, scrolled out of view.
    EXPECT_LT(TestDriver::ShownRegion(fields.front()).top, 0);

    TestDriver::Scroll(bar, SB_TOP);
    // One notch down over the first field scrolls the window from the top.
    ASSERT_TRUE(TestDriver::Wheel(fields.front(), -1));
    EXPECT_GT(bar->scroll.current, 0) << "the wheel over a field scrolls the window";

    TestDriver::Scroll(bar, SB_TOP);
    ASSERT_TRUE(TestDriver::PressKey(fields.back(), VK_END));  // gives it the focus, as Tab would
    EXPECT_LE(TestDriver::ShownRegion(fields.back()).bottom, client.bottom)
        << "the focus brings its field into view";
    EXPECT_GE(TestDriver::ShownRegion(fields.back()).top, 0);
}

// A horizontal bar docked in a four-row window covers the button in row 3. childAt must find the
// bar on top, so clicks there reach the bar.
TEST_F(Keys, DockedBarsLieOverTheChildren) {
    auto* window = new UIW_WINDOW(1, 1, 20, 4);
    auto* bar =
        new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_HORIZONTAL, WOF_SUPPORT_OBJECT,
                           [](UI_WINDOW_OBJECT*, UI_EVENT&, EVENT_TYPE) { return ZEV_SELECT; });
    auto* button = new UIW_BUTTON(1, 3, 10, "Low", BTF_TWO_STATE);
    *window + bar + button;
    windows().Add(window);
    driver.RunUntilIdle();
    QWidget* barWidget = WidgetOf(bar);
    QPoint inside = barWidget->geometry().center();
    ASSERT_TRUE(WidgetOf(button)->geometry().contains(inside))
        << "the case needs the button under the bar";
    EXPECT_EQ(barWidget->parentWidget()->childAt(inside), barWidget);
}

// ---- windows that keep their size or place

TEST_F(Keys, WindowsKeepTheirSizeAndPlace) {
    // One MDI frame for all four cases. Each child is removed and deleted at the end of its case.
    auto* frame = new UIW_WINDOW(0, 0, 100, 30, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    struct Case {
        int flags;
        bool sizable;
        bool movable;
    } cases[] = {{WOAF_NO_FLAGS, true, true},
                 {WOAF_NO_SIZE, false, true},
                 {WOAF_NO_MOVE, true, false},
                 {WOAF_NO_SIZE | WOAF_NO_MOVE, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto* child = new UIW_WINDOW(2, 2, 30, 6, WOF_NO_FLAGS, c.flags);
        *child + new UIW_BORDER + new UIW_MAXIMIZE_BUTTON + new UIW_TITLE("Fixed");
        frame->Add(child);
        driver.RunUntilIdle();
        auto* sub = qobject_cast<QMdiSubWindow*>(WidgetOf(child)->parentWidget());
        ASSERT_NE(sub, nullptr);
        QRect before = sub->geometry();
        // The QMdiSubWindow is resized by 40 by 40 and moved by 30 by 30 directly. WOAF_NO_SIZE
        // and WOAF_NO_MOVE must undo those.
        sub->resize(before.size() + QSize(40, 40));
        sub->move(before.topLeft() + QPoint(30, 30));
        QApplication::processEvents();
        EXPECT_EQ(sub->size() != before.size(), c.sizable);
        EXPECT_EQ(sub->pos() != before.topLeft(), c.movable);
        // The maximize hint must be there only while the window may change size.
        EXPECT_EQ((sub->windowFlags() & Qt::WindowMaximizeButtonHint) != 0, c.sizable);
        frame->Subtract(child);
        delete child;
        driver.RunUntilIdle();
    }
}

// ---- a field can leave its range to its window

TEST_F(Keys, FieldWithWindowRangeTakesAnyNumber) {
    // Two fields with the same range 0..14. Only the one with NMF_WINDOW_RANGE takes a number
    // outside it.
    auto* window = new UIW_WINDOW(1, 1, 40, 6);
    double kept = 7.0, left = 7.0;
    auto* keeper = new UIW_REAL(1, 1, 12, &kept, "0..14", NMF_DIGITS(2));
    auto* leaver = new UIW_REAL(1, 2, 12, &left, "0..14", NMF_DIGITS(2) | NMF_WINDOW_RANGE);
    *window + keeper + leaver;
    windows().Add(window);
    driver.RunUntilIdle();
    // The plain field refuses 15 and keeps 7.
    EXPECT_FALSE(TestDriver::Type(keeper, "15"));
    EXPECT_EQ(kept, 7.0);
    EXPECT_TRUE(TestDriver::Type(leaver, "15"));
    EXPECT_EQ(left, 15.0);
    // The window can still call InRange and learn that the taken 15 lies outside 0..14.
    EXPECT_FALSE(leaver->InRange(left)) << "the window can still ask the range";
    EXPECT_EQ(leaver->Text(), "15");
}

// ---- a one-row table keeps its row of cells when its columns need a bar

struct Cell {
    // One record's data; the table is given sizeof(Cell) per record.
    char text[8];
};

TEST_F(Keys, OneRowTableShowsItsCells) {
    struct Case {
        const char* name;
        int height;
        int columns;
        bool barShown;
    } cases[] = {
        {"one row, columns too wide", 1, 8, false},
        {"one row, columns fit", 1, 2, false},
        {"three rows, columns too wide", 3, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* window = new UIW_WINDOW(1, 1, 50, 8);
        auto* table = new UIW_TABLE(0, 0, 40, c.height, c.columns, sizeof(Cell), c.columns, nullptr,
                                    c.columns, 0);
        auto* record = new UIW_TABLE_RECORD(10, 1);
        *record + new UIW_STRING(0, 0, 10, "", 7);
        auto* bar = new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_HORIZONTAL, 548);
        *table + record + bar;
        *window + table;
        windows().Add(window);
        driver.RunUntilIdle();
        // The horizontal bar is shown only for the three-row table. A one-row table keeps its row
        // of cells instead.
        EXPECT_EQ(WidgetOf(bar)->isVisible(), c.barShown);
        EXPECT_GE(table->vScroll.showing, 18) << "a whole row of cells shows";
        windows().Subtract(window);
        delete window;
        driver.RunUntilIdle();
    }
}

}  // namespace

// ---- an owner-drawn pane with bars of its own takes the focus and scrolls by keys

namespace {

// A pane drawn by its owner, with a vertical bar counted from the bottom (its first line is
// maximum - current) and a horizontal bar, each run by the pane (a user function), as a viewer's
// pane has them; or without bars, as a picture has none.
class ViewerPane : public UIW_WINDOW {
  public:
    // Marks the pane owner-drawn. Without bars it returns early with both pointers null, and
    // FirstLine and FirstColumn must then not be called.
    ViewerPane(int left, int top, bool withBars) : UIW_WINDOW(left, top, 30, 5) {
        woStatus |= WOS_OWNERDRAW;
        if (!withBars) return;
        // Returns each code unchanged, so the kit's own scrolling of the bar stands.
        auto keep = [](UI_WINDOW_OBJECT*, UI_EVENT&, EVENT_TYPE ccode) { return ccode; };
        vertical = new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL | SBF_FROM_BOTTOM,
                                      WOF_SUPPORT_OBJECT, keep);
        vertical->scroll = UI_SCROLL_INFORMATION{100, 0, 100, 10, 1};
        horizontal = new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_HORIZONTAL, WOF_SUPPORT_OBJECT, keep);
        horizontal->scroll = UI_SCROLL_INFORMATION{0, 0, 50, 20, 1};
        *this + vertical + horizontal;
    }
    // Reports the item as drawn without drawing anything.
    EVENT_TYPE DrawItem(const UI_EVENT&, EVENT_TYPE) override { return 1; }
    int FirstLine() const { return vertical->scroll.maximum - vertical->scroll.current; }
    int FirstColumn() const { return horizontal->scroll.current; }
    UIW_SCROLL_BAR* vertical = nullptr;
    UIW_SCROLL_BAR* horizontal = nullptr;
};

}  // namespace

// A pane with bars is a Tab stop and takes the focus on a click. A pane without bars is neither.
TEST_F(Keys, PaneWithBarsTakesTheFocusFromTabAndClick) {
    auto* window = new UIW_WINDOW(1, 1, 50, 16);
    auto* before = new UIW_BUTTON(1, 0, 10, "Before", BTF_NO_TOGGLE);
    auto* pane = new ViewerPane(1, 2, true);
    auto* picture = new ViewerPane(1, 8, false);
    auto* after = new UIW_BUTTON(1, 14, 10, "After", BTF_NO_TOGGLE);
    *window + before + pane + picture + after;
    windows().Add(window);
    driver.RunUntilIdle();

    ASSERT_TRUE(TestDriver::PressKey(before, VK_TAB));
    EXPECT_EQ(TestDriver::FocusedObject(), pane) << "Tab reaches the pane";
    // Tab sent to the window goes to the control with the focus, here the pane.
    ASSERT_TRUE(TestDriver::PressKey(window, VK_TAB));
    EXPECT_EQ(TestDriver::FocusedObject(), after) << "a pane without bars is no Tab stop";
    ASSERT_TRUE(TestDriver::PressKey(window, VK_TAB, TestDriver::kShift));
    EXPECT_EQ(TestDriver::FocusedObject(), pane) << "Shift+Tab comes back to it";

    WidgetOf(before)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(TestDriver::Click(picture));
    // The click on the bar-less pane leaves the focus on Before, set just above.
    EXPECT_EQ(TestDriver::FocusedObject(), before) << "a click on a picture leaves the focus";
    ASSERT_TRUE(TestDriver::Click(pane));
    EXPECT_EQ(TestDriver::FocusedObject(), pane) << "a click gives the pane the focus";
}

TEST_F(Keys, PaneScrollsByKeys) {
    auto* window = new UIW_WINDOW(1, 1, 40, 8);
    auto* pane = new ViewerPane(1, 1, true);
    *window + pane;
    windows().Add(window);
    driver.RunUntilIdle();
    struct Case {
        const char* name;
        int key;
        int modifiers;
        int line;
        int column;
    } cases[] = {
        {"Down a line", VK_DOWN, 0, 1, 0},
        {"Page Down a page", VK_NEXT, 0, 11, 0},
        {"Up a line", VK_UP, 0, 10, 0},
        {"Page Up a page, not before the first", VK_PRIOR, 0, 0, 0},
        {"Up at the first line stays", VK_UP, 0, 0, 0},
        {"End the last line", VK_END, 0, 100, 0},
        {"Home the first line", VK_HOME, 0, 0, 0},
        {"Right a column", VK_RIGHT, 0, 0, 1},
        {"Right another", VK_RIGHT, 0, 0, 2},
        {"Left back one", VK_LEFT, 0, 0, 1},
        {"Ctrl+End the last line", VK_END, TestDriver::kControl, 100, 1},
        {"Ctrl+Home the first line and column", VK_HOME, TestDriver::kControl, 0, 0},
        {"Ctrl+Down is no scroll key", VK_DOWN, TestDriver::kControl, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pane must keep the focus after every key, scrolling or not.
        ASSERT_TRUE(TestDriver::PressKey(pane, c.key, c.modifiers));
        EXPECT_EQ(TestDriver::FocusedObject(), pane);
        EXPECT_EQ(pane->FirstLine(), c.line);
        EXPECT_EQ(pane->FirstColumn(), c.column);
    }
}

// ---- a tick on the highlighted row of a check-box list shows dark on a white box

TEST_F(Keys, TickShowsOnTheHighlightedRow) {
    auto* window = new UIW_WINDOW(1, 1, 40, 8);
    auto* list = new UIW_VT_LIST(1, 1, 30, 4);
    std::vector<UIW_BUTTON*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(new UIW_BUTTON(0, i, 26, "Calcite " + std::to_string(i), BTF_CHECK_BOX));
        *list + items.back();
    }
    *window + list;
    windows().Add(window);
    driver.RunUntilIdle();
    // Items 0 and 2 are ticked; item 1 stays plain.
    items[0]->SetSelected(true);
    items[2]->SetSelected(true);
    list->SetCurrentIndex(0);
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    struct Case {
        const char* name;
        UIW_BUTTON* item;
        int currentIndex;
        QColor inside;  // the box's ground next to its frame
        QColor middle;  // where the tick lies
    } cases[] = {
        {"ticked on the highlight", items[0], 0, white, black},
        {"plain on the highlight", items[1], 1, white, white},
        {"ticked on a plain row", items[2], 0, white, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->SetCurrentIndex(c.currentIndex);
        QImage image = WidgetOf(c.item)->grab().toImage();
        // The box is taken as ten pixels high and centred in the row.
        const int top = (image.height() - 10) / 2;
        // One pixel inside the box's frame must be white on every row, highlighted or not.
        EXPECT_EQ(QColor(image.pixel(4, top + 1)), c.inside);
        // The middle of the box is black where a tick lies and white where none does.
        EXPECT_EQ(QColor(image.pixel(8, top + 5)), c.middle);
        // Left of the box the row's own ground shows: white only on item 2, which is not the
        // current row in its case.
        EXPECT_EQ(QColor(image.pixel(1, top + 5)) == white, c.item == items[2])
            << "left of the box the row shows its highlight";
    }
}
