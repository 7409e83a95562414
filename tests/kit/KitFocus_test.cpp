// The keyboard focus inside nested containers (notebook pages, group boxes, panels, tool bars): the
// dialog keys, the arrows and Tab reach the control with the focus however deep it lies.
#include "KitTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollArea>
#include <QWidget>

#include "kit/KitNative.h"
#include "kit/Palette.h"

namespace {

using kit::TestDriver;
using kittest::KitTest;

using kittest::gPressed;
using kittest::NotePress;

// Push buttons for these tests: ten wide, no toggle, noting presses through NotePress so the tests
// can check gPressed by each button's text.
UIW_BUTTON* PushButton(int left, int top, const std::string& text) {
    return new UIW_BUTTON(left, top, 10, text, BTF_NO_TOGGLE, WOF_NO_FLAGS, 0, "", NotePress);
}

// Where MakeDialog puts the buttons "A" and "B". The page cases differ in which page holds them,
// and in whether a panel on the page stands between.
enum class Holder { kPanel, kGroup, kToolBar, kFirstPage, kSecondPage, kPanelInPage };

// Gives each holder a name for SCOPED_TRACE. The closing return is reached only for a value
// outside the enum and keeps the function from running off its end.
const char* Name(Holder holder) {
    switch (holder) {
        case Holder::kPanel:
            return "a panel";
        case Holder::kGroup:
            return "a group box";
        case Holder::kToolBar:
            return "a tool bar";
        case Holder::kFirstPage:
            return "the first notebook page";
        case Holder::kSecondPage:
            return "the second notebook page";
        case Holder::kPanelInPage:
            return "a panel on a notebook page";
    }
    return "";
}

// A modal window with a field, OK (default) and Cancel (cancel) of its own, and the buttons "A"
// and "B" side by side inside the holder.
struct Dialog {
    UIW_WINDOW* window = nullptr;
    UIW_STRING* field = nullptr;
    UIW_BUTTON* a = nullptr;
    UIW_BUTTON* b = nullptr;
    // Stays null unless the holder is a notebook page. Open uses it to turn to the second page.
    UIW_NOTEBOOK* notebook = nullptr;
};

// Builds the dialog without showing it. The window's own field, OK and Cancel are added after the
// holder's buttons. In the page cases the holder goes into a notebook together with a page "Other"
// that has a button "Elsewhere".
Dialog MakeDialog(Holder holder) {
    Dialog d;
    d.window = new UIW_WINDOW(5, 3, 50, 14, WOF_NO_FLAGS, WOAF_MODAL);
    *d.window + new UIW_BORDER + new UIW_TITLE("Nested");
    d.field = new UIW_STRING(1, 1, 20, "", 20);
    auto* ok = PushButton(1, 10, "OK");
    auto* cancel = PushButton(12, 10, "Cancel");
    d.a = PushButton(1, 1, "A");
    d.b = PushButton(12, 1, "B");
    UIW_WINDOW* inner = nullptr;
    switch (holder) {
        case Holder::kPanel:
            inner = new UIW_WINDOW(1, 3, 30, 4);
            break;
        case Holder::kGroup:
            inner = new UIW_GROUP(1, 3, 30, 4, "Group");
            break;
        case Holder::kToolBar:
            // The tool bar is added as a support object of the window, unlike the panel and group,
            // which are ordinary children.
            inner = new UIW_TOOL_BAR(0, 0, 50, 1, 0, WOF_SUPPORT_OBJECT);
            break;
        case Holder::kFirstPage:
        case Holder::kSecondPage:
        case Holder::kPanelInPage:
            // In every page case the inner window is built with an empty region.
            inner = new UIW_WINDOW(0, 0, 0, 0);
            break;
    }
    *inner + d.a + d.b;
    *d.window + d.field + ok + cancel;
    // For the three page cases the holder sits in a notebook instead of directly in the window.
    if (holder == Holder::kFirstPage || holder == Holder::kSecondPage ||
        holder == Holder::kPanelInPage) {
        d.notebook = new UIW_NOTEBOOK;
        auto* other = new UIW_WINDOW(0, 0, 0, 0);
        *other + new UIW_TITLE("Other") + PushButton(1, 1, "Elsewhere");
        *inner + new UIW_TITLE("Holder");
        UIW_WINDOW* page = inner;
        if (holder == Holder::kPanelInPage) {
            page = new UIW_WINDOW(0, 0, 0, 0);
            *page + new UIW_TITLE("Holder") + new UIW_PROMPT(1, 0, 10, "Buttons:");
            *page + inner;
            // In the kPanelInPage case the panel inside the page was built with an empty region.
            // It is placed at row 1 here, below the prompt in row 0.
            inner->SetRegion(1, 1, 30, 4);
        }
        // For kSecondPage, "Other" is added before the holder, so the holder becomes page 1. The
        // other cases add it after, so the holder is page 0.
        if (holder == Holder::kSecondPage) d.notebook->AddPage(other);
        d.notebook->AddPage(page);
        if (holder != Holder::kSecondPage) d.notebook->AddPage(other);
        // The notebook fills what the window's own controls leave: they lie on top of it here.
        *d.window + d.notebook;
    } else {
        *d.window + inner;
    }
    // Default and cancel buttons are set on the outer window, so Enter and Escape must reach them
    // from buttons however deep those lie.
    d.window->SetDefaultButton(ok);
    d.window->SetCancelButton(cancel);
    return d;
}

class Focus : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        gPressed.clear();
    }
    // Shows the dialog and runs until idle. For kSecondPage it then turns to page 1, and a second
    // run lets that turn take effect before any key is sent.
    Dialog Open(Holder holder) {
        Dialog d = MakeDialog(holder);
        windows().Add(d.window);
        driver.RunUntilIdle();
        if (holder == Holder::kSecondPage) d.notebook->SetCurrentPage(1);
        driver.RunUntilIdle();
        return d;
    }
    /// Takes a window off the screen (or its MDI frame) and deletes it.
    void Close(UIW_WINDOW* window) {
        // An MDI child is taken out of its frame, a top-level window out of the window manager.
        // Then it is deleted and the events its closing raises are run.
        if (window->Parent() != nullptr)
            window->Parent()->Subtract(window);
        else
            windows().Subtract(window);
        delete window;
        driver.RunUntilIdle();
    }
};

// For each of the six holders, Enter, the arrows and Escape must act on the buttons inside. Enter
// in the window's own field must still press OK.
TEST_F(Focus, DialogKeysAndArrowsReachButtonsInNestedContainers) {
    for (Holder holder : {Holder::kPanel, Holder::kGroup, Holder::kToolBar, Holder::kFirstPage,
                          Holder::kSecondPage, Holder::kPanelInPage}) {
        SCOPED_TRACE(Name(holder));
        struct Step {
            const char* name;
            int key;
            bool onWindow;  // the key goes to whatever has the focus, else to "A" first
            std::vector<std::string> pressed;
        } steps[] = {
            {"Enter on a focused button presses it", VK_RETURN, false, {"A"}},
            {"the right arrow moves to the next button", VK_RIGHT, false, {}},
            {"Enter then presses that one", VK_RETURN, true, {"B"}},
            {"Escape presses the window's cancel button", VK_ESCAPE, false, {"Cancel"}},
        };
        // Each holder gets a fresh dialog, closed at the end of its pass, so one dialog is open at
        // a time.
        Dialog d = Open(holder);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            gPressed.clear();
            // Keys sent to "A" also give it the focus. The third step goes to the window, so it
            // reaches B, which the right arrow just focused.
            ASSERT_TRUE(TestDriver::PressKey(
                s.onWindow ? static_cast<UI_WINDOW_OBJECT*>(d.window) : d.a, s.key));
            driver.RunUntilIdle();
            EXPECT_EQ(gPressed, s.pressed);
        }
        // The last step's key went to "A", and pressing Cancel left the focus with it.
        EXPECT_EQ(TestDriver::FocusedObject(), d.a);

        // Focus leaving the container for a field of the window: Enter is the default's again.
        gPressed.clear();
        // Enter in the window's own field, outside the holder, presses the default OK. The
        // window's current object becomes that field.
        ASSERT_TRUE(TestDriver::PressKey(d.field, VK_RETURN));
        driver.RunUntilIdle();
        EXPECT_EQ(gPressed, std::vector<std::string>{"OK"});
        EXPECT_EQ(d.window->Current(), d.field);

        // Closed on each pass, so the next holder's dialog opens alone.
        Close(d.window);
    }
}

// ---- the first control of a window that opens has the focus, and Enter knows it

TEST_F(Focus, OpeningWindowFocusesItsFirstSelectableControl) {
    // Each case names the control that must have the focus when the window opens, and the button
    // Enter then presses: a push button presses itself, a field lets the default OK go.
    enum class First { kToolBar, kPrompt, kGreyedField, kPanel, kNotebook, kMadeCurrent };
    struct Case {
        const char* name;
        First first;
        const char* focused;  // the string id of the control that should have the focus
        const char* enterPresses;
    } cases[] = {
        {"a tool bar is passed over for the first field", First::kToolBar, "FIELD", "OK"},
        {"a prompt is passed over for the first push button", First::kPrompt, "OTHER", "Other"},
        {"a greyed field is passed over", First::kGreyedField, "FIELD", "OK"},
        {"a panel's first button", First::kPanel, "OTHER", "Other"},
        {"the first field of a notebook's page", First::kNotebook, "FIELD", "OK"},
        {"a control the window made current keeps it", First::kMadeCurrent, "OTHER", "Other"},
    };
    // The windows open on the screen and as MDI children of a frame.
    auto* frame = new UIW_WINDOW(0, 0, 100, 30, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    // One MDI frame is shown once and serves every child case. Each child is closed at the end of
    // its case.
    windows().Add(frame);
    for (bool mdiChild : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(mdiChild ? "an MDI child" : "a dialog");
            gPressed.clear();
            // MDI children are plain windows; the dialogs are modal.
            auto* window =
                new UIW_WINDOW(5, 3, 50, 12, WOF_NO_FLAGS, mdiChild ? WOAF_NO_FLAGS : WOAF_MODAL);
            *window + new UIW_BORDER + new UIW_TITLE("Opening");
            auto* ok = PushButton(1, 8, "OK");
            auto* field = new UIW_STRING(12, 2, 20, "", 20);
            field->StringID("FIELD");
            auto* other = PushButton(12, 4, "Other");
            other->StringID("OTHER");
            // The controls go straight into the window unless the kPanel case puts them in a
            // panel.
            UIW_WINDOW* holder = window;
            switch (c.first) {
                case First::kToolBar: {
                    auto* bar = new UIW_TOOL_BAR(0, 0, 50, 1, 0, WOF_SUPPORT_OBJECT);
                    *bar + PushButton(0, 0, "Tool");
                    *window + bar;
                    break;
                }
                // No field here, so the first selectable control is Other, after the prompt. The
                // field is deleted because it never joins the window.
                case First::kPrompt:
                    *window + new UIW_PROMPT(1, 2, 10, "Choose:");
                    delete field;
                    field = nullptr;
                    break;
                // The greyed field lies in row 1 and is added before the real field in row 2, so
                // it would be first if it were not passed over.
                case First::kGreyedField: {
                    auto* greyed = new UIW_STRING(12, 1, 20, "", 20);
                    greyed->woFlags |= WOF_NON_SELECTABLE;
                    *window + greyed;
                    break;
                }
                // The panel holds only Other; the field is deleted as it is not used.
                case First::kPanel:
                    holder = new UIW_WINDOW(1, 3, 40, 3);
                    *window + holder;
                    delete field;
                    field = nullptr;
                    break;
                case First::kNotebook:
                    break;
                case First::kMadeCurrent:
                    break;
            }
            // In the notebook case the field and Other go on the page, and OK follows the notebook
            // in the window.
            if (c.first == First::kNotebook) {
                auto* notebook = new UIW_NOTEBOOK;
                auto* page = new UIW_WINDOW(0, 0, 0, 0);
                *page + new UIW_TITLE("Page") + field + other;
                notebook->AddPage(page);
                *window + notebook + ok;
            } else {
                // The field is null in the kPrompt and kPanel cases.
                if (field != nullptr) *holder + field;
                *holder + other;
                *window + ok;
            }
            window->SetDefaultButton(ok);
            // Made current before the window opens. Without this call the field, added first,
            // would take the focus.
            if (c.first == First::kMadeCurrent) window->SetCurrent(other);
            if (mdiChild)
                frame->Add(window);
            else
                windows().Add(window);
            driver.RunUntilIdle();
            ASSERT_NE(TestDriver::FocusedObject(), nullptr);
            // The focused control is identified by its string id, set above as "FIELD" or "OTHER".
            EXPECT_EQ(TestDriver::FocusedObject()->StringID(), c.focused);
            // Enter is sent to the window, so it goes to whatever the window gave the focus.
            ASSERT_TRUE(TestDriver::PressKey(window, VK_RETURN));
            driver.RunUntilIdle();
            EXPECT_EQ(gPressed, std::vector<std::string>{c.enterPresses});
            Close(window);
        }
    }
}

// ---- a modal dialog that closes gives the focus back to the control that had it

TEST_F(Focus, ClosingDialogReturnsTheFocus) {
    // A dialog that closes over each of three holders must give the focus back to "B", inside the
    // holder, and Enter must press it.
    for (Holder holder : {Holder::kPanel, Holder::kSecondPage, Holder::kPanelInPage}) {
        SCOPED_TRACE(Name(holder));
        Dialog d = Open(holder);
        // The right arrow from A moves the focus to B, the control whose focus must come back.
        ASSERT_TRUE(TestDriver::PressKey(d.a, VK_RIGHT));
        ASSERT_EQ(TestDriver::FocusedObject(), d.b);
        // A second modal window over the first, with a field that takes the focus when it opens.
        auto* dialog = new UIW_WINDOW(10, 5, 30, 6, WOF_NO_FLAGS, WOAF_MODAL);
        *dialog + new UIW_BORDER + new UIW_TITLE("Question");
        auto* answer = new UIW_STRING(1, 1, 20, "", 20);
        *dialog + answer;
        windows().Add(dialog);
        driver.RunUntilIdle();
        EXPECT_EQ(TestDriver::FocusedObject(), answer);
        // The question has no cancel button; Escape is expected to close it.
        ASSERT_TRUE(TestDriver::PressKey(answer, VK_ESCAPE));
        driver.RunUntilIdle();
        ASSERT_FALSE(windows().Contains(dialog));
        // The focus is back on B in its nested holder, not on the window's first control.
        EXPECT_EQ(TestDriver::FocusedObject(), d.b);
        gPressed.clear();
        ASSERT_TRUE(TestDriver::PressKey(d.window, VK_RETURN));
        driver.RunUntilIdle();
        // Enter through the window presses B, so the window's own current control came back too,
        // not only the Qt focus.
        EXPECT_EQ(gPressed, std::vector<std::string>{"B"});
        Close(d.window);
    }
}

// ---- a list works from the keyboard however its focus came: the keys act on its current item

void Key(int qtKey) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    QApplication::processEvents();
}

// True only if the item's whole rectangle lies inside the list's viewport. The item's origin is
// mapped into viewport coordinates, so rows scrolled partly out count as not shown.
bool ShownInList(UIW_VT_LIST* list, UI_WINDOW_OBJECT* item) {
    auto* area = static_cast<QScrollArea*>(list->NativeHandle());
    auto* w = static_cast<QWidget*>(item->NativeHandle());
    QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return area->viewport()->rect().contains(r);
}

// The list's keys act on its current item whether the focus came by pressing a key on item 0 or by
// Tab from the field.
TEST_F(Focus, ListKeysActOnTheCurrentItem) {
    enum class Start { kItemWidget, kTabIntoList };
    for (Start start : {Start::kItemWidget, Start::kTabIntoList}) {
        SCOPED_TRACE(start == Start::kItemWidget ? "the first item has the focus"
                                                 : "Tab went into the list");
        auto* window = new UIW_WINDOW(5, 3, 40, 12);
        auto* field = new UIW_STRING(1, 1, 20, "", 20);
        auto* panel = new UIW_WINDOW(1, 3, 30, 6);
        auto* list = new UIW_VT_LIST(0, 0, 24, 4);
        *list + new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT);
        std::vector<UIW_BUTTON*> items;
        for (int i = 0; i < 12; ++i) {
            items.push_back(new UIW_BUTTON(0, i, 20, "Solid " + std::to_string(i), BTF_TWO_STATE));
            *list + items.back();
        }
        *panel + list;
        *window + field + panel + PushButton(1, 10, "After");
        windows().Add(window);
        driver.RunUntilIdle();
        // Item 0 is made current before either start.
        list->SetCurrentIndex(0);
        if (start == Start::kItemWidget) {
            // A key on item 0 gives that item's own widget the focus.
            ASSERT_TRUE(TestDriver::PressKey(items[0], VK_HOME));
        } else {
            // Home on the field gives it the focus. Then a real Tab moves into the list, and the
            // list itself, not an item, must get it.
            ASSERT_TRUE(TestDriver::PressKey(field, VK_HOME));
            Key(Qt::Key_Tab);
            ASSERT_EQ(TestDriver::FocusedObject(), list);
        }
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        // Two downs from item 0 give item 2.
        EXPECT_EQ(list->CurrentIndex(), 2);
        Key(Qt::Key_Space);
        // Space ticks only the current item 2; items 0, 1 and 3 stay unselected.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->IsSelected(), i == 2) << i;
        // Seven more downs give 2 + 7 = 9, well past the four rows shown, so the list must scroll.
        for (int i = 0; i < 7; ++i) Key(Qt::Key_Down);
        EXPECT_EQ(list->CurrentIndex(), 9);
        EXPECT_TRUE(ShownInList(list, items[9])) << "the current item scrolls into view";
        Key(Qt::Key_Up);
        // Up from 9 gives 8.
        EXPECT_EQ(list->CurrentIndex(), 8);
        Close(window);
    }
}

// A list reached by Tab shows the focus on its frame, with an item current or none, and stops
// showing it when the focus leaves.
TEST_F(Focus, AListWithTheFocusShowsIt) {
    auto* window = new UIW_WINDOW(5, 3, 40, 12);
    auto* field = new UIW_STRING(1, 1, 20, "", 20);
    auto* list = new UIW_VT_LIST(1, 3, 24, 4);
    for (int i = 0; i < 3; ++i)
        *list + new UIW_BUTTON(0, i, 20, "Item " + std::to_string(i), BTF_TWO_STATE);
    *window + field + list;
    windows().Add(window);
    driver.RunUntilIdle();
    auto* area = static_cast<QScrollArea*>(list->NativeHandle());
    // The focus colour is the background of the selected palette, converted to a Qt colour by
    // KitColour.
    const QColor highlight = kit::KitColour(gSelectedPalette.background);
    // Samples the grabbed list at column 0, half-way down, where the frame is drawn.
    const auto frame = [&] { return area->grab().toImage().pixelColor(0, area->height() / 2); };
    ASSERT_TRUE(TestDriver::PressKey(field, VK_HOME));
    EXPECT_NE(frame(), highlight);
    Key(Qt::Key_Tab);
    ASSERT_EQ(TestDriver::FocusedObject(), list);
    // Tab into the list leaves no item current (-1), so the frame alone must show the focus.
    ASSERT_EQ(list->CurrentIndex(), -1);
    EXPECT_EQ(frame(), highlight) << "no item current";
    // Down makes an item current, and the frame still shows the focus.
    Key(Qt::Key_Down);
    EXPECT_EQ(frame(), highlight) << "an item current";
    // Home on the field takes the focus away, and the frame loses its colour.
    ASSERT_TRUE(TestDriver::PressKey(field, VK_HOME));
    EXPECT_NE(frame(), highlight);
    Close(window);
}

// ---- Tab follows the order of the controls, also for those added after the window opened

TEST_F(Focus, TabFollowsControlsAddedToAShownWindow) {
    // Controls added after the window opened must join the Tab order in the place they were added.
    for (Holder holder : {Holder::kPanel, Holder::kGroup, Holder::kFirstPage}) {
        SCOPED_TRACE(Name(holder));
        auto* window = new UIW_WINDOW(5, 3, 50, 14);
        auto* before = new UIW_STRING(1, 1, 20, "", 20);
        before->StringID("BEFORE");
        auto* after = new UIW_STRING(1, 9, 20, "", 20);
        after->StringID("AFTER");
        UIW_WINDOW* inner = holder == Holder::kGroup ? new UIW_GROUP(1, 3, 30, 4, "Group")
                                                     : new UIW_WINDOW(1, 3, 30, 4);
        *window + before;
        if (holder == Holder::kFirstPage) {
            auto* notebook = new UIW_NOTEBOOK;
            *inner + new UIW_TITLE("Page");
            notebook->AddPage(inner);
            auto* page = new UIW_WINDOW(0, 0, 0, 0);
            *page + new UIW_TITLE("Other") + PushButton(1, 1, "Hidden");
            notebook->AddPage(page);
            *window + notebook + after;
        } else {
            *window + inner + after;
        }
        windows().Add(window);
        // The window is shown before A, B and LAST exist.
        driver.RunUntilIdle();
        auto* a = PushButton(1, 1, "A");
        a->StringID("A");
        auto* b = PushButton(12, 1, "B");
        b->StringID("B");
        *inner + a + b;
        auto* last = new UIW_STRING(1, 11, 20, "", 20);
        last->StringID("LAST");
        *window + last;
        // Lets the added controls get native widgets and their place in the Tab order before any
        // key.
        driver.RunUntilIdle();
        // Home on BEFORE gives it the focus as the starting point.
        ASSERT_TRUE(TestDriver::PressKey(before, VK_HOME));
        std::vector<std::string> visited;
        // Four Tabs, recording the string id of each stop.
        for (int i = 0; i < 4; ++i) {
            Key(Qt::Key_Tab);
            visited.push_back(TestDriver::FocusedObject()->StringID());
        }
        // A notebook's tabs come before its page; the other page is hidden behind its tab.
        std::vector<std::string> expected =
            holder == Holder::kFirstPage ? std::vector<std::string>{"", "A", "B", "AFTER"}
                                         : std::vector<std::string>{"A", "B", "AFTER", "LAST"};
        // In the notebook case the tabs use up the first stop, so LAST is not reached in four
        // Tabs.
        EXPECT_EQ(visited, expected);
        Close(window);
    }
}

}  // namespace
