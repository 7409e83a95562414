// The keys of a desktop application: F1 is a window's Help, Ctrl+F4 closes the active child window
// of the frame, the arrows choose inside a group of radio buttons, and a window opens with its
// focus shown.
#include "KitTestSupport.h"

#include <QApplication>
#include <QWidget>

namespace {

using kit::TestDriver;
using kittest::gPressed;
using kittest::KitTest;
using kittest::NotePress;

class DesktopKeys : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // gPressed collects the labels of buttons pressed through NotePress, so each test starts
        // from an empty list.
        gPressed.clear();
    }
};

// A help system that notes what it is asked for.
class NotingHelp : public UI_HELP_SYSTEM {
  public:
    // Both overloads note only the context, so a case can tell whether help was asked for and with
    // which context.
    void DisplayHelp(UI_WINDOW_MANAGER*, int context) override { asked.push_back(context); }
    void DisplayHelp(UI_WINDOW_OBJECT*, int context) override { asked.push_back(context); }
    std::vector<int> asked;
};

TEST_F(DesktopKeys, F1IsTheWindowsHelpButton) {
    NotingHelp help;
    // The global help system is swapped for NotingHelp for the cases and restored after them.
    UI_HELP_SYSTEM* saved = gHelpSystem;
    gHelpSystem = &help;
    struct Case {
        const char* name;
        const char* helpLabel;  // the help button's label, null for none
        bool inToolBar;
        int helpContext;
        std::vector<std::string> pressed;
        std::vector<int> asked;
    } cases[] = {
        {"a Help button is pressed", "Help", false, 0, {"Help"}, {}},
        {"one in a tool bar, with a hotkey mark", "&Help", true, 20, {"&Help"}, {}},
        {"without one the window's own context is shown", nullptr, false, 170, {}, {170}},
        {"without either nothing happens", nullptr, false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPressed.clear();
        help.asked.clear();
        auto* window = new UIW_WINDOW(1, 1, 40, 8, WOF_NO_FLAGS, WOAF_MODAL, c.helpContext);
        auto* field = new UIW_STRING(1, 1, 20, "", 20);
        auto* ok = new UIW_BUTTON(1, 5, 10, "OK", BTF_NO_FLAGS, WOF_NO_FLAGS, 0, "", NotePress);
        *window + field + ok;
        if (c.helpLabel != nullptr) {
            auto* button = new UIW_BUTTON(12, 5, 10, c.helpLabel, BTF_NO_FLAGS, WOF_NO_FLAGS, 0, "",
                                          NotePress);
            if (c.inToolBar) {
                auto* bar = new UIW_TOOL_BAR(0, 0, 40, 1, 0, WOF_SUPPORT_OBJECT);
                *bar + button;
                *window + bar;
            } else {
                *window + button;
            }
        }
        windows().Add(window);
        driver.RunUntilIdle();
        // F1 is pressed in the text field, so the key has to reach the window from a child.
        ASSERT_TRUE(TestDriver::PressKey(field, VK_F1));
        driver.RunUntilIdle();
        EXPECT_EQ(gPressed, c.pressed);
        EXPECT_EQ(help.asked, c.asked);
        // Each window is subtracted, deleted and the loop run before the next case, so no case
        // sees the previous window.
        windows().Subtract(window);
        delete window;
        driver.RunUntilIdle();
    }
    gHelpSystem = saved;
}

TEST_F(DesktopKeys, ControlF4ClosesTheActiveChildWindow) {
    // The frame holds child windows added with Add, and the child added last becomes current.
    auto* frame = new UIW_WINDOW(0, 0, 80, 25, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    auto* first = new UIW_WINDOW(1, 1, 30, 6);
    *first + new UIW_BORDER + new UIW_TITLE("First");
    auto* second = new UIW_WINDOW(5, 5, 30, 6);
    *second + new UIW_BORDER + new UIW_TITLE("Second");
    auto* field = new UIW_STRING(1, 1, 20, "", 20);
    *second + field;
    frame->Add(first);
    frame->Add(second);
    driver.RunUntilIdle();
    ASSERT_EQ(frame->Current(), second);
    // Ctrl+F4 in a field of the second child closes that child, and the first becomes current.
    ASSERT_TRUE(TestDriver::PressKey(field, VK_F4, TestDriver::kControl));
    driver.RunUntilIdle();
    ASSERT_EQ(frame->Children().size(), 1u) << "the child with the keys went";
    EXPECT_EQ(frame->Children().front(), first);
    EXPECT_EQ(frame->Current(), first);
    // With the keys in the frame itself, its current child goes.
    ASSERT_TRUE(TestDriver::PressKey(frame, VK_F4, TestDriver::kControl));
    driver.RunUntilIdle();
    EXPECT_TRUE(frame->Children().empty());
    EXPECT_TRUE(windows().Contains(frame)) << "the frame stays";
}

// Arrows move focus and choice together and wrap: down from Three reaches One and up from One
// reaches Three, each move delivering ZEV_END_SELECT with the new button's value.
TEST_F(DesktopKeys, ArrowsChooseInsideAGroupOfRadioButtons) {
    auto* window = new UIW_WINDOW(1, 1, 50, 10, WOF_NO_FLAGS, WOAF_MODAL);
    auto* group = new UIW_GROUP(1, 1, 30, 6, "Type:");
    std::vector<EVENT_TYPE> chosen;
    UIW_BUTTON* radios[3];
    const char* texts[3] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) {
        radios[i] =
            new UIW_BUTTON(1, i + 1, 20, texts[i], BTF_RADIO_BUTTON, WOF_NO_FLAGS, i, "",
                           [&chosen](UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
                               if (ccode == ZEV_END_SELECT) chosen.push_back(object->value);
                               return ccode;
                           });
        *group + radios[i];
    }
    radios[0]->SetSelected(true);
    auto* ok = new UIW_BUTTON(35, 1, 10, "OK");
    *window + group + ok;
    windows().Add(window);
    driver.RunUntilIdle();
    struct Step {
        int key;
        int focused;
        std::vector<EVENT_TYPE> chosen;
    } steps[] = {
        {VK_DOWN, 1, {1}},        {VK_RIGHT, 2, {1, 2}},         {VK_DOWN, 0, {1, 2, 0}},
        {VK_UP, 2, {1, 2, 0, 2}}, {VK_LEFT, 1, {1, 2, 0, 2, 1}},
    };
    ASSERT_EQ(TestDriver::FocusedObject(), radios[0]);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.focused);
        ASSERT_TRUE(TestDriver::PressKey(window, s.key));
        driver.RunUntilIdle();
        EXPECT_EQ(TestDriver::FocusedObject(), radios[s.focused]);
        EXPECT_EQ(chosen, s.chosen);
        // Exactly one button is selected at each step, the focused one.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(radios[i]->IsSelected(), i == s.focused);
    }
}

// A group of radio buttons is one Tab stop: Tab and Shift+Tab enter it at the chosen button (the
// first while none is chosen) and leave it with the next press; what the arrows choose is where
// Tab comes back to.
TEST_F(DesktopKeys, AGroupOfRadioButtonsIsOneTabStop) {
    // Runs once with the second button chosen and once with none chosen, where the first button is
    // the entry.
    for (int chosen : {1, -1}) {
        SCOPED_TRACE(chosen);
        auto* window = new UIW_WINDOW(1, 1, 50, 10, WOF_NO_FLAGS, WOAF_MODAL);
        auto* field = new UIW_STRING(1, 0, 20, "", 20);
        auto* group = new UIW_GROUP(1, 1, 30, 6, "Type:");
        UIW_BUTTON* radios[3];
        const char* texts[3] = {"One", "Two", "Three"};
        for (int i = 0; i < 3; ++i) {
            radios[i] = new UIW_BUTTON(1, i + 1, 20, texts[i], BTF_RADIO_BUTTON, WOF_NO_FLAGS, i);
            *group + radios[i];
        }
        if (chosen >= 0) radios[chosen]->SetSelected(true);
        auto* ok = new UIW_BUTTON(35, 1, 10, "OK");
        *window + field + group + ok;
        windows().Add(window);
        driver.RunUntilIdle();
        UIW_BUTTON* entry = radios[std::max(chosen, 0)];
        struct Step {
            int key;
            int modifiers;
            UI_WINDOW_OBJECT* focused;
        } steps[] = {
            {VK_TAB, TestDriver::kNoModifier, entry}, {VK_TAB, TestDriver::kNoModifier, ok},
            {VK_TAB, TestDriver::kShift, entry},      {VK_TAB, TestDriver::kShift, field},
            {VK_TAB, TestDriver::kNoModifier, entry}, {VK_DOWN, TestDriver::kNoModifier, nullptr},
            {VK_TAB, TestDriver::kNoModifier, ok},
        };
        ASSERT_TRUE(TestDriver::Focus(field));
        for (const Step& s : steps) {
            ASSERT_TRUE(TestDriver::PressKey(window, s.key, s.modifiers));
            driver.RunUntilIdle();
            if (s.focused != nullptr) {
                EXPECT_EQ(TestDriver::FocusedObject(), s.focused);
            }
        }
        // The down arrow chose the button after the entry: Three when Two was chosen, Two when
        // none was.
        UIW_BUTTON* moved = radios[std::max(chosen, 0) + 1];
        EXPECT_TRUE(moved->IsSelected());
        // From OK, Shift+Tab goes back into the group.
        ASSERT_TRUE(TestDriver::PressKey(window, VK_TAB, TestDriver::kShift));
        driver.RunUntilIdle();
        EXPECT_EQ(TestDriver::FocusedObject(), moved) << "Tab comes back to the button chosen last";
        windows().Subtract(window);
        delete window;
        driver.RunUntilIdle();
    }
}

TEST_F(DesktopKeys, WindowOpensWithItsFocusShown) {
    auto* window = new UIW_WINDOW(1, 1, 40, 8, WOF_NO_FLAGS, WOAF_MODAL);
    auto* box = new UIW_BUTTON(1, 1, 20, "Check", BTF_CHECK_BOX);
    double total = 1e-3;
    auto* field = new UIW_REAL(1, 3, 12, &total, "", NMF_SCIENTIFIC | NMF_DIGITS(3),
                               WOF_BORDER | WOF_AUTO_CLEAR);
    *window + box + field;
    windows().Add(window);
    driver.RunUntilIdle();
    // The check box, first in the window, holds the focus once the window opens.
    QWidget* shown = static_cast<QWidget*>(box->NativeHandle());
    EXPECT_TRUE(shown->hasFocus());
    EXPECT_TRUE(shown->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        << "the style draws the focus frame only then";

    auto* second = new UIW_WINDOW(1, 1, 40, 8, WOF_NO_FLAGS, WOAF_MODAL);
    double other = 2e-3;
    auto* first = new UIW_REAL(1, 1, 12, &other, "", NMF_SCIENTIFIC | NMF_DIGITS(3),
                               WOF_BORDER | WOF_AUTO_CLEAR);
    *second + first;
    windows().Add(second);
    driver.RunUntilIdle();
    // The second window opens with its only field focused; typing one key leaves just "5", as the
    // whole text was selected.
    EXPECT_EQ(TestDriver::FocusedObject(), first);
    TestDriver::TypeKeys(first, "5", false);
    EXPECT_EQ(TestDriver::Text(first), "5") << "an auto-clear field opens with its text selected";
}

}  // namespace
