#include "editors/ComponentInfoDialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "editors/ComponentSelectionWindow.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "tests/support/ScratchDirectory.h"

namespace {

using kit::TestDriver;

// A name is refused when it is empty, all blank, holds a blank or tab inside, or runs past twelve
// characters. Blanks around it are allowed, so "  Zn(2+)  " passes while "Fe 2" fails. An empty
// result from CheckName means the name is accepted.
TEST(ComponentInfoDialogName, RefusesNamesTheComponentListCannotCarry) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"Mine", true},  {"ABCDEFGHIJKL", true}, {"  Zn(2+)  ", true}, {"", false},
        {"    ", false}, {"Fe 2", false},        {"Fe\t2", false},     {"ABCDEFGHIJKLM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComponentInfoDialog::CheckName(c.name).empty(), c.accepted);
    }
    // A refusal's text names its cause: blanks for an inner blank, and the limit of 12 for a
    // thirteen-character name.
    EXPECT_NE(ComponentInfoDialog::CheckName("Fe 2").find("blank"), std::string::npos);
    EXPECT_NE(ComponentInfoDialog::CheckName("ABCDEFGHIJKLM").find("12"), std::string::npos);
}

// Stands in for the component selection window: button i stands for component id i + 1.
UIW_WINDOW* SelectionWindow() {
    // The window takes the selection window's string id and one two-state button per id, laid on
    // rows 0 to 2 for ids 145 to 147. Each label is read from the table when the button is built.
    auto* window = new UIW_WINDOW(0, 0, 60, 12);
    window->StringID(ComponentSelectionWindow::kStringId);
    window->Add(new UIW_TITLE("Chemical Components Selection Module"));
    for (int id : {145, 146, 147}) {
        window->Add(new UIW_BUTTON(2, id - 145, 12, gComponentTable.GetComponentName(id).Text(),
                                   BTF_TWO_STATE, WOF_NO_FLAGS, id - 1));
    }
    return window;
}

// Returns the child button whose value is id - 1, the numbering SelectionWindow gives, or null for
// an id outside 145 to 147.
UIW_BUTTON* ButtonFor(UIW_WINDOW* selection, int id) {
    for (UI_WINDOW_OBJECT* child : selection->Children()) {
        auto* button = dynamic_cast<UIW_BUTTON*>(child);
        if (button != nullptr && button->value == id - 1) return button;
    }
    return nullptr;
}

class ComponentInfoDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gComponentTable = ComponentTable{};
        for (int id = 145; id <= 147; ++id) gComponentTable.names[id].Assign("NULL");
        gComponentTable.names[145].Assign("SC(wk)OH");
        gComponentTable.names[3].Assign("H(+)");
        gComponentTable.charges[3] = 1;
        gComponentTable.names[147].Assign("TWELVECHARSX");
        gComponentTable.charges[147] = -3;
        selection_ = SelectionWindow();
        UI_WINDOW_OBJECT::windowManager->Add(selection_);
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        for (UI_WINDOW_OBJECT* window :
             std::vector<UI_WINDOW_OBJECT*>(UI_WINDOW_OBJECT::windowManager->Windows())) {
            UI_WINDOW_OBJECT::windowManager->Subtract(window);
            delete window;
        }
        driver_.RunUntilIdle();
        // Reset again so the names and charges set here do not reach the next test.
        gComponentTable = ComponentTable{};
    }
    ComponentInfoDialog* Open(int id) {
        auto* dialog = new ComponentInfoDialog(id);
        UI_WINDOW_OBJECT::windowManager->Center(dialog);
        UI_WINDOW_OBJECT::windowManager->Add(dialog);
        driver_.RunUntilIdle();
        return dialog;
    }
    bool IsOpen(const UI_WINDOW_OBJECT* dialog) const {
        return UI_WINDOW_OBJECT::windowManager->Contains(dialog);
    }
    // A failed ASSERT here returns from this helper only, not from the calling test.
    void Press(ComponentInfoDialog* dialog, const char* button) {
        UI_WINDOW_OBJECT* object = TestDriver::FindByText(dialog, button);
        ASSERT_NE(object, nullptr) << button;
        ASSERT_TRUE(TestDriver::Click(object));
        driver_.RunUntilIdle();
    }
    TestDriver driver_;
    UIW_WINDOW* selection_ = nullptr;
};

TEST_F(ComponentInfoDialogTest, OkStoresNameAndChargeAndRelabelsTheSelectionButton) {
    ComponentInfoDialog* dialog = Open(146);
    EXPECT_NE(TestDriver::FindByText(dialog, "ID No.: 146"), nullptr);
    // Both fields are found by the text they open with: NULL from SetUp, and 0 as id 146's charge.
    UI_WINDOW_OBJECT* name = TestDriver::FindByText(dialog, "NULL");
    UI_WINDOW_OBJECT* charge = TestDriver::FindByText(dialog, "0");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(charge, nullptr);
    ASSERT_TRUE(TestDriver::Type(name, "Mine"));
    ASSERT_TRUE(TestDriver::Type(charge, "2"));
    Press(dialog, "OK");

    EXPECT_FALSE(IsOpen(dialog));
    EXPECT_STREQ(gComponentTable.GetComponentName(146).Text(), "Mine");
    EXPECT_EQ(gComponentTable.GetCharge(146), 2);
    // Only the edited id's button is relabelled; 147 keeps its own name and no message box was
    // raised.
    EXPECT_EQ(ButtonFor(selection_, 146)->Text(), "Mine");
    EXPECT_EQ(ButtonFor(selection_, 147)->Text(), "TWELVECHARSX");
    EXPECT_EQ(driver_.Reports().size(), 0u);
}

TEST_F(ComponentInfoDialogTest, TwelveCharacterNameSurvivesOpeningAndOk) {
    // A name exactly at the twelve-character limit passes the dialog's check on an unedited OK,
    // and the charge of -3 survives as well.
    ComponentInfoDialog* dialog = Open(147);
    Press(dialog, "OK");
    EXPECT_FALSE(IsOpen(dialog));
    EXPECT_STREQ(gComponentTable.GetComponentName(147).Text(), "TWELVECHARSX");
    EXPECT_EQ(gComponentTable.GetCharge(147), -3);
}

TEST_F(ComponentInfoDialogTest, RefusedNameKeepsTheDialogAndTheList) {
    const char* refused[] = {"Fe 2", "   "};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // Records are cleared on each pass so the single report checked below is that pass's own,
        // and one OK answer is scripted for its message box.
        driver_.ClearRecords();
        driver_.ScriptAnswers({ERA_OK});
        ComponentInfoDialog* dialog = Open(146);
        ASSERT_TRUE(TestDriver::Type(TestDriver::FindByText(dialog, "NULL"), text));
        Press(dialog, "OK");
        EXPECT_TRUE(IsOpen(dialog));
        ASSERT_EQ(driver_.Reports().size(), 1u);
        EXPECT_FALSE(driver_.Reports()[0].text.empty());
        EXPECT_STREQ(gComponentTable.GetComponentName(146).Text(), "NULL");
        EXPECT_EQ(ButtonFor(selection_, 146)->Text(), "NULL");
        Press(dialog, "Cancel");
        EXPECT_FALSE(IsOpen(dialog));
    }
    EXPECT_EQ(driver_.UnexpectedReports(), 0);
}

TEST_F(ComponentInfoDialogTest, CancelChangesNothing) {
    ComponentInfoDialog* dialog = Open(146);
    ASSERT_TRUE(TestDriver::Type(TestDriver::FindByText(dialog, "NULL"), "Other"));
    Press(dialog, "Cancel");
    EXPECT_FALSE(IsOpen(dialog));
    EXPECT_STREQ(gComponentTable.GetComponentName(146).Text(), "NULL");
}

TEST_F(ComponentInfoDialogTest, PredefinedComponentsAreShownReadOnly) {
    // Ids 3 and 145 carry names other than NULL and are expected read-only: the name field cannot
    // be selected and both labels are dimmed. Id 146, still NULL, stays editable, with its ID
    // label in the selected palette.
    for (int id : {3, 145}) {
        SCOPED_TRACE(id);
        ComponentInfoDialog* dialog = Open(id);
        UI_WINDOW_OBJECT* name =
            TestDriver::FindByText(dialog, gComponentTable.GetComponentName(id).Text());
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(TestDriver::IsSelectable(name));
        EXPECT_EQ(TestDriver::PaletteOf(TestDriver::FindByText(dialog, "Name:")), gDimmedPalette);
        EXPECT_EQ(TestDriver::PaletteOf(TestDriver::FindByText(dialog, "Ionic Charge:")),
                  gDimmedPalette);
        Press(dialog, "Cancel");
    }
    ComponentInfoDialog* dialog = Open(146);
    EXPECT_TRUE(TestDriver::IsSelectable(TestDriver::FindByText(dialog, "NULL")));
    EXPECT_EQ(TestDriver::PaletteOf(TestDriver::FindByText(dialog, "ID No.: 146")),
              gSelectedPalette);
    Press(dialog, "Cancel");
}

TEST_F(ComponentInfoDialogTest, EditedNameReachesTheListFileWhenItIsSaved) {
    const tavrix_test::ScratchDirectory scratch("tavrix-comp");
    ASSERT_FALSE(scratch.path().empty());
    const std::filesystem::path& dir = scratch.path();
    // The list file is pointed into the scratch directory so that Save writes there.
    std::snprintf(gComponentTable.listPath, sizeof gComponentTable.listPath, "%s",
                  (dir / "comp.dat").c_str());
    ComponentInfoDialog* dialog = Open(146);
    ASSERT_TRUE(TestDriver::Type(TestDriver::FindByText(dialog, "NULL"), "Mine"));
    ASSERT_TRUE(TestDriver::Type(TestDriver::FindByText(dialog, "0"), "-2"));
    Press(dialog, "OK");
    // Pressing OK changes only the table; the file appears only once Save is called.
    EXPECT_FALSE(std::filesystem::exists(dir / "comp.dat"));
    ASSERT_TRUE(gComponentTable.Save());
    std::ifstream in(dir / "comp.dat");
    std::string line;
    // The loop reads 146 lines, so line ends up holding the 146th. The expected text shows it to
    // be id 146's line: id, the name right-aligned, the charge, then two zero values.
    for (int k = 0; k < 146 && std::getline(in, line); ++k) {
    }
    EXPECT_EQ(line, "146         Mine  -2      0.00      0.00");
    std::filesystem::remove_all(dir);
}

}  // namespace
