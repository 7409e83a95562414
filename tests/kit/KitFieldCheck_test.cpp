// Number fields that refuse what is typed: the text stays for correcting, the user is told why
// where the text was typed (Tab, Enter, a click elsewhere) or at the latest when the window checks
// its fields before going on, and nothing goes on with a value other than the one shown.
#include "KitTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

#include "kit/FieldCheck.h"

namespace {

using kit::TestDriver;
using kittest::gPressed;
using kittest::KitTest;
using kittest::NotePress;

// Reaches the Qt line edit behind a kit field, so the test reads what the user sees on screen
// rather than what the field object reports. qobject_cast gives null if the native widget is not a
// QLineEdit.
QLineEdit* LineOf(UI_WINDOW_OBJECT* field) {
    return qobject_cast<QLineEdit*>(static_cast<QWidget*>(field->NativeHandle()));
}

// Keeps only the texts of the driver's reports, in the order they were made, so a whole sequence
// of messages can be compared in one expectation.
std::vector<std::string> Messages(const TestDriver& driver) {
    std::vector<std::string> texts;
    for (const UI_ERROR_REPORT& report : driver.Reports()) texts.push_back(report.text);
    return texts;
}

// Gives each test a fresh modal window that is not yet on screen. Fields are added to it first and
// Show puts it up, so each test builds its layout before the window opens.
class FieldCheck : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // gPressed outlives a single test, so it is emptied here to keep presses noted by an
        // earlier test out of this one.
        gPressed.clear();
        window = new UIW_WINDOW(1, 1, 60, 12, WOF_NO_FLAGS, WOAF_MODAL);
    }
    // Adds the window to the window manager and runs the driver until no events are left, so the
    // native widgets exist before any key is typed into them.
    void Show() {
        windows().Add(window);
        driver.RunUntilIdle();
    }
    UIW_WINDOW* window = nullptr;
};

// Each case types a text the field must refuse and presses Enter. The test expects the text to
// stay, the field to be marked as refused, one message naming the field and what it takes, and the
// bound variable to keep its value.
TEST_F(FieldCheck, RefusedTextStaysWithAMessageNamingTheFieldAndWhatItTakes) {
    struct Case {
        const char* prompt;
        const char* range;
        bool whole;
        const char* typed;
        const char* message;
    } cases[] = {
        {"Temp. (°C):", "0..100", false, "150",
         "Temp. (°C) takes a number from 0 to 100; \"150\" is not one."},
        {"Total C (M):", "0.0..100.0", false, "abc",
         "Total C (M) takes a number from 0.0 to 100.0; \"abc\" is not one."},
        {"Total C (M):", "0.0..100.0", false, "-2.5e-4",
         "Total C (M) takes a number from 0.0 to 100.0; \"-2.5e-4\" is not one."},
        {"Epsilon for Mass Balance:", "1e-7..", false, "0",
         "Epsilon for Mass Balance takes a number of 1e-7 or more; \"0\" is not one."},
        {"     Log PCO2:", "..0", false, "1",
         "Log PCO2 takes a number of 0 or less; \"1\" is not one."},
        {"Alkalinity:", "", false, "", "Alkalinity takes a number; it is empty."},
        {"No. of Points:", "2..9999", true, "20000",
         "No. of Points takes a whole number from 2 to 9999; \"20000\" is not one."},
        {"No. of Points:", "2..9999", true, "2.5",
         "No. of Points takes a whole number from 2 to 9999; \"2.5\" is not one."},
    };
    // All cases share one window. A prompt and a field are added, checked and taken out again, so
    // each case is named by its own prompt and never by an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* prompt = new UIW_PROMPT(1, 1, 26, c.prompt);
        // Both bound values start away from anything typed, so the checks at the end show that a
        // refused text never reaches either variable.
        double real = 25.0;
        int whole = 10;
        // Whole-number cases get a UIW_INTEGER bound to an int. The rest get a UIW_REAL bound to a
        // double with three digits. Both are handled through the kit::NumberField base.
        kit::NumberField* field =
            c.whole ? static_cast<kit::NumberField*>(new UIW_INTEGER(28, 1, 12, &whole, c.range))
                    : new UIW_REAL(28, 1, 12, &real, c.range, NMF_DIGITS(3));
        *window + prompt + field;
        // The window is shown only for the first case. Later cases add their controls to a window
        // already on screen.
        if (!windows().Contains(window)) Show();
        // One OK answer is queued for the message that Enter is expected to raise.
        driver.ScriptAnswers({ERA_OK});
        // Type is expected to return false for a refused text, whether it is out of range ("150"
        // against 0..100), not a number ("abc"), empty, or not whole ("2.5" in a whole-number
        // field).
        EXPECT_FALSE(TestDriver::Type(field, c.typed));
        EXPECT_EQ(field->Text(), c.typed) << "the typed text stays for correcting";
        EXPECT_TRUE(field->IsRefused());
        EXPECT_EQ(field->RefusalMessage(), c.message);
        ASSERT_FALSE(driver.Reports().empty());
        EXPECT_EQ(driver.Reports().back().text, c.message) << "Enter tells why";
        // Both variables are checked in every case, though only one is bound, so neither field
        // kind writes through a refused text.
        EXPECT_EQ(real, 25.0);
        EXPECT_EQ(whole, 10);
        EXPECT_EQ(LineOf(field)->text().toStdString(), c.typed);
        // Prompt and field leave the window before they are deleted, so the window keeps no
        // pointer to a deleted object.
        window->Subtract(prompt);
        window->Subtract(field);
        delete prompt;
        delete field;
    }
    // Each message above was answered by a scripted answer. Any report beyond those counts as
    // unexpected.
    EXPECT_EQ(driver.UnexpectedReports(), 0);
}

// Four fields each refuse what is typed, and each is named by a different source: a prompt to its
// left, a prompt above it, a name set on it, and a whole message of its own.
TEST_F(FieldCheck, FieldIsNamedByItsOwnNameOrByThePromptBesideOrAboveIt) {
    // Every field is bound to 1.0, which lies in its range, so only the typed texts are refused.
    double a = 1.0, b = 1.0, c = 1.0, d = 1.0;
    auto* beside = new UIW_REAL(14, 1, 10, &a, "0..1");
    auto* below = new UIW_REAL(30, 2, 10, &b, "0..1");
    auto* named = new UIW_REAL(14, 4, 10, &c, "0..1");
    auto* own = new UIW_REAL(14, 6, 10, &d, "0..14");
    // The name set here wins over the prompt "Ca(2+)" that lies beside this field in row 4.
    named->SetFieldName("Total C (M) of Ca(2+)");
    // A range message replaces the whole refusal text, not only the field's name.
    own->SetRangeMessage("pH values need to be between 0 and 14.");
    // Prompts in tenths of a cell label fields placed in cells.
    *window + new UIW_PROMPT(10, 10, 0, "  Log &K:", WOF_MINICELL) + beside +
        new UIW_PROMPT(30, 1, 12, "Temp. (C):") + below + new UIW_PROMPT(1, 4, 12, "Ca(2+)") +
        named + own;
    Show();
    // Four OK answers, one for each refused field typed below.
    driver.ScriptAnswers({ERA_OK, ERA_OK, ERA_OK, ERA_OK});
    // "5" lies outside 0..1 for the first three fields, and "15" lies outside 0..14 for the last.
    for (UIW_REAL* field : {beside, below, named}) TestDriver::Type(field, "5");
    TestDriver::Type(own, "15");
    // The first message shows that the prompt "  Log &K:" loses its leading spaces, the ampersand
    // and the trailing colon. The prompt sits in minicell units at 10 tenths, which lands beside
    // the field in row 1.
    EXPECT_EQ(Messages(driver),
              (std::vector<std::string>{
                  "Log K takes a number from 0 to 1; \"5\" is not one.",
                  "Temp. (C) takes a number from 0 to 1; \"5\" is not one.",
                  "Total C (M) of Ca(2+) takes a number from 0 to 1; \"5\" is not one.",
                  "pH values need to be between 0 and 14.",
              }));
    // With the range message cleared, the built message comes back. Nothing names own (no prompt
    // in row 6, no name set), so it is called "The field".
    own->SetRangeMessage("");
    EXPECT_EQ(own->RefusalMessage(), "The field takes a number from 0 to 14; \"15\" is not one.");
}

// Tab out of a refused text raises the message once, brings the focus back with the text selected
// and marked, and leaves the variable alone. Once good text is typed, Tab moves on silently.
TEST_F(FieldCheck, TabOutOfARefusedTextTellsOnceAndComesBack) {
    double value = 25.0, other = 1.0;
    auto* field = new UIW_REAL(14, 1, 10, &value, "0..100", NMF_DIGITS(3));
    // A second field with an empty range, there only to take the focus on Tab. Its bound value
    // plays no part.
    auto* next = new UIW_REAL(14, 2, 10, &other, "");
    *window + new UIW_PROMPT(1, 1, 12, "Temp.:") + field + next;
    Show();
    // TypeKeys types without leaving the field, unlike Type, so no check has run yet.
    ASSERT_TRUE(TestDriver::TypeKeys(field, "150"));
    EXPECT_TRUE(driver.Reports().empty()) << "nothing is said while typing";
    driver.ScriptAnswers({ERA_OK});
    TestDriver::PressKey(field, VK_TAB);
    // The message and the return of the focus come through events, so the driver is given a fixed
    // time before anything is checked.
    driver.RunFor(50);
    EXPECT_EQ(Messages(driver),
              std::vector<std::string>{"Temp. takes a number from 0 to 100; \"150\" is not one."});
    EXPECT_EQ(TestDriver::FocusedObject(), field) << "the focus is back for correcting";
    // The refused text is selected whole, so the next keys typed replace it rather than add to it.
    EXPECT_EQ(LineOf(field)->selectedText(), "150") << "typing replaces the refused text";
    EXPECT_EQ(value, 25.0);
    // The mark is a text colour different from the application's default for this widget. The
    // check compares against that default, not a fixed colour.
    EXPECT_NE(LineOf(field)->palette().color(QPalette::Text),
              QApplication::palette(LineOf(field)).color(QPalette::Text))
        << "the refused text is marked";

    // Typing again takes the mark away; a good value then leaves by Tab without a word.
    ASSERT_TRUE(TestDriver::TypeKeys(field, "50"));
    // Typing alone clears the refusal and its colour, before any Tab checks the new text.
    EXPECT_FALSE(field->IsRefused());
    EXPECT_EQ(LineOf(field)->palette().color(QPalette::Text),
              QApplication::palette(LineOf(field)).color(QPalette::Text));
    TestDriver::PressKey(field, VK_TAB);
    driver.RunFor(50);
    // The count stays at the one report from the first Tab: "50" lies in 0..100 and leaves without
    // a word.
    EXPECT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(value, 50.0);
    EXPECT_EQ(TestDriver::FocusedObject(), next);
}

// Enter on a refused text stops at the field. The field's own user function gets no ZEV_SELECT and
// the window's default button is not pressed. Once the text is good, one Enter does both.
TEST_F(FieldCheck, EnterOnARefusedTextTellsAndPressesNothing) {
    double value = 25.0;
    std::vector<EVENT_TYPE> selects;
    // Records only ZEV_SELECT codes and returns every code unchanged, so the field handles each
    // event as it would without it.
    auto* field = new UIW_REAL(14, 1, 10, &value, "0..100", NMF_DIGITS(3), WOF_NO_FLAGS,
                               [&selects](UI_WINDOW_OBJECT*, UI_EVENT&, EVENT_TYPE ccode) {
                                   if (ccode == ZEV_SELECT) selects.push_back(ccode);
                                   return ccode;
                               });
    // OK notes its presses through NotePress. The test reads them back from gPressed by the
    // button's text.
    auto* ok = new UIW_BUTTON(1, 4, 10, "OK", BTF_NO_FLAGS, WOF_NO_FLAGS, 0, "", NotePress);
    *window + field + ok;
    // Makes OK the button that Enter on the field presses once the text is accepted.
    window->SetDefaultButton(ok);
    Show();
    TestDriver::TypeKeys(field, "abc");
    driver.ScriptAnswers({ERA_OK});
    TestDriver::PressKey(field, VK_RETURN);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.Reports().size(), 1u);
    EXPECT_TRUE(gPressed.empty()) << "the default button is not pressed";
    EXPECT_TRUE(selects.empty()) << "the field is not confirmed";
    EXPECT_EQ(field->Text(), "abc");

    // No answer is scripted here: "75" lies in 0..100 and must raise no message.
    TestDriver::TypeKeys(field, "75");
    TestDriver::PressKey(field, VK_RETURN);
    driver.RunUntilIdle();
    EXPECT_EQ(value, 75.0);
    // An accepted Enter confirms the field once, then presses the default button.
    EXPECT_EQ(selects.size(), 1u);
    EXPECT_EQ(gPressed, std::vector<std::string>{"OK"});
    EXPECT_EQ(driver.Reports().size(), 1u);
}

// CheckFields checks the fields inside a group within the window. It stops at a refused field,
// tells why and focuses it, and writes the values only when all pass.
TEST_F(FieldCheck, WindowCheckConfirmsWhatIsTypedAndStopsAtARefusedText) {
    double temperature = 25.0, strength = 0.1;
    auto* group = new UIW_GROUP(1, 1, 40, 6, "Corrections:");
    auto* first = new UIW_REAL(14, 1, 10, &strength, "0..0.5", NMF_DIGITS(3));
    auto* second = new UIW_REAL(14, 2, 10, &temperature, "0..100", NMF_DIGITS(3));
    *group + new UIW_PROMPT(1, 1, 12, "Strength:") + first + new UIW_PROMPT(1, 2, 12, "Temp.:") +
        second;
    *window + group;
    Show();

    // Run pressed while the field still shows what was typed.
    TestDriver::TypeKeys(second, "150");
    // One OK for the message CheckFields is expected to raise.
    driver.ScriptAnswers({ERA_OK});
    // The temperature field shows "150" that no key has confirmed. The check refuses it and
    // returns false without touching the variable.
    EXPECT_FALSE(kit::CheckFields(window));
    EXPECT_EQ(Messages(driver),
              std::vector<std::string>{"Temp. takes a number from 0 to 100; \"150\" is not one."});
    EXPECT_EQ(second->Text(), "150");
    EXPECT_EQ(temperature, 25.0);
    EXPECT_EQ(TestDriver::FocusedObject(), second);

    // The check asks again each time, and stops at the first refused field in the window.
    first->SetText("9");
    driver.ScriptAnswers({ERA_OK});
    // The text put in with SetText was never typed. The check still judges it, so it reads each
    // field afresh rather than relying on earlier keys. Both fields now hold refused texts, and it
    // stops at the first, Strength.
    EXPECT_FALSE(kit::CheckFields(window));
    EXPECT_EQ(driver.Reports().back().text,
              "Strength takes a number from 0 to 0.5; \"9\" is not one.");
    EXPECT_EQ(TestDriver::FocusedObject(), first);

    // Good texts are typed without leaving either field. The check confirms them, writes both
    // values, and adds nothing to the two reports so far.
    TestDriver::TypeKeys(first, "0.2");
    TestDriver::TypeKeys(second, "5.25");
    EXPECT_TRUE(kit::CheckFields(window));
    EXPECT_EQ(strength, 0.2);
    EXPECT_EQ(temperature, 5.25);
    EXPECT_EQ(driver.Reports().size(), 2u);
}

// A click that moves the focus onto a push button raises no message and lets the button act. A
// focus move to anything else, here an item of a list, tells at once and brings the focus back.
TEST_F(FieldCheck, ClickOnAPushButtonLeavesTheButtonToDecide) {
    double value = 25.0;
    auto* field = new UIW_REAL(14, 1, 10, &value, "0..100", NMF_DIGITS(3));
    // A list with one button item gives a focus target that is not a push button of the window.
    auto* list = new UIW_VT_LIST(14, 3, 20, 3);
    *list + new UIW_BUTTON(0, 0, 18, "item", BTF_NO_FLAGS);
    auto* cancel = new UIW_BUTTON(1, 8, 10, "Cancel", BTF_NO_FLAGS, WOF_NO_FLAGS, 0, "", NotePress);
    *window + field + list + cancel;
    Show();
    TestDriver::TypeKeys(field, "150");
    // A click on Cancel takes the focus: no message, Cancel is pressed.
    LineOf(field)->clearFocus();
    // The field's focus is cleared first, then Cancel takes it with the reason a mouse click
    // gives, so the field sees its focus go to a push button.
    static_cast<QWidget*>(cancel->NativeHandle())->setFocus(Qt::MouseFocusReason);
    TestDriver::Click(cancel);
    driver.RunFor(80);
    EXPECT_TRUE(driver.Reports().empty());
    EXPECT_EQ(gPressed, std::vector<std::string>{"Cancel"});
    // The text stays refused, so a later check of the window would still stop at this field.
    EXPECT_TRUE(field->IsRefused()) << "the text stays marked";

    // A click anywhere else tells at once.
    TestDriver::TypeKeys(field, "160");
    // One OK for the message expected when the list item takes the focus.
    driver.ScriptAnswers({ERA_OK});
    static_cast<QWidget*>(list->Items().front()->NativeHandle())->setFocus(Qt::MouseFocusReason);
    driver.RunFor(80);
    // No prompt lies beside or above this field, so the message calls it "The field".
    EXPECT_EQ(Messages(driver), std::vector<std::string>{
                                    "The field takes a number from 0 to 100; \"160\" is not one."});
    EXPECT_EQ(TestDriver::FocusedObject(), field);
}

// Making a field non-selectable drops its refusal and shows its bound value again. Here 0.1 at
// three digits reads "0.100". After that, CheckFields no longer stops at the field.
TEST_F(FieldCheck, FieldSwitchedOffShowsItsValueAgain) {
    double value = 0.1;
    auto* field = new UIW_REAL(14, 1, 10, &value, "0..0.5", NMF_DIGITS(3));
    *window + field;
    Show();
    TestDriver::TypeKeys(field, "abc");
    field->woFlags |= WOF_NON_SELECTABLE;
    // Tells the field its flags changed. The test expects this call, not the flag change alone, to
    // restore the text.
    field->Information(INFO_CHANGED_FLAGS);
    EXPECT_FALSE(field->IsRefused());
    EXPECT_EQ(LineOf(field)->text(), "0.100");
    EXPECT_TRUE(kit::CheckFields(window));
    EXPECT_TRUE(driver.Reports().empty());
}

// The refused field lies on a notebook page that is not shown. CheckFields is expected to turn the
// notebook back to that page and focus the field.
TEST_F(FieldCheck, CheckTurnsTheNotebookToTheRefusedField) {
    auto* notebook = new UIW_NOTEBOOK();
    auto* first = new UIW_WINDOW(0, 0, 40, 6);
    *first + new UIW_TITLE("First");
    auto* second = new UIW_WINDOW(0, 0, 40, 6);
    *second + new UIW_TITLE("Second");
    double value = 1.0;
    auto* field = new UIW_REAL(14, 1, 10, &value, "0..14");
    *first + field;
    notebook->AddPage(first);
    notebook->AddPage(second);
    *window + notebook;
    Show();
    TestDriver::TypeKeys(field, "15");
    // Page 1, "Second", is shown, so the field with "15" (outside 0..14) lies on the hidden page
    // 0.
    notebook->SetCurrentPage(1);
    driver.ScriptAnswers({ERA_OK});
    EXPECT_FALSE(kit::CheckFields(window));
    // The check turned back to page 0 before focusing the field there.
    EXPECT_EQ(notebook->CurrentPage(), 0);
    EXPECT_EQ(TestDriver::FocusedObject(), field);
}

// ---- a table's cell keeps a refused text and its place

struct Cell {
    // One record's data. The table is given sizeof(Cell) per record and hands the user function a
    // pointer to it in event.data.
    double value;
};

TEST_F(FieldCheck, TableKeepsTheCellWithARefusedText) {
    // The test relies on at least two records existing, since record 1 must become current after
    // the second Tab.
    auto* table = new UIW_TABLE(0, 0, 40, 6, 2, sizeof(Cell), 4, nullptr, 4, 0);
    double shown = 0.0;
    // Moves data between a record and the shown field. ZEV_TABLE_RECORD loads the cell into the
    // field, and ZEV_NOT_CURRENT or ZEV_SELECT stores the field back into the cell.
    auto* record = new UIW_TABLE_RECORD(
        10, 1, [&shown](UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode) {
            auto* cell = static_cast<Cell*>(event.data);
            auto* field = static_cast<UIW_REAL*>(static_cast<UIW_WINDOW*>(object)->Children()[0]);
            // Without a cell pointer nothing is copied and the code is returned unchanged.
            if (cell == nullptr) return ccode;
            if (ccode == ZEV_TABLE_RECORD) field->SetValue(cell->value);
            if (ccode == ZEV_NOT_CURRENT || ccode == ZEV_SELECT) cell->value = field->Value();
            return ccode;
        });
    *record + new UIW_REAL(0, 0, 10, &shown, "-10..10");
    *table + record;
    *window + table;
    Show();
    table->SetCurrentRecord(0);
    UIW_REAL* field = static_cast<UIW_REAL*>(record->Children()[0]);
    // "99" lies outside -10..10, so Tab must raise one message and keep record 0 current.
    TestDriver::TypeKeys(field, "99");
    driver.ScriptAnswers({ERA_OK});
    TestDriver::PressKey(field, VK_TAB);
    driver.RunFor(50);
    EXPECT_EQ(table->CurrentRecord(), 0) << "Tab does not leave the refused cell";
    EXPECT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(field->Text(), "99");

    // Painting the other cells through the record object keeps the refused text.
    static_cast<QWidget*>(table->NativeHandle())->repaint();
    // A repaint draws the other rows through this same record object. The test expects the field
    // to keep "99" and its refusal even so.
    EXPECT_EQ(field->Text(), "99");
    EXPECT_TRUE(field->IsRefused());

    TestDriver::TypeKeys(field, "7");
    TestDriver::PressKey(field, VK_TAB);
    driver.RunFor(50);
    EXPECT_EQ(table->CurrentRecord(), 1);
    // The accepted 7 reached record 0's data as the row was left, through the store in the user
    // function.
    EXPECT_EQ(static_cast<Cell*>(table->RecordData(0))->value, 7.0);
    EXPECT_EQ(driver.Reports().size(), 1u);
}

}  // namespace
