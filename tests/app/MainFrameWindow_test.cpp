#include "app/MainFrameWindow.h"

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "app/HelpSystem.h"
#include "app/MenuMasks.h"
#include "app/ProblemFileCommands.h"
#include "model/Commands.h"
#include "model/MessageTable.h"
#include "platform/FileDialog.h"
#include "platform/HelpViewer.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"
#include "widgets/WindowSlots.h"

using kit::TestDriver;

namespace {

struct MenuRowExpectation {
    int menu;
    int index;
    const char* label;
    EVENT_TYPE value;  ///< 0 for a separator or a sub-menu
};

const MenuRowExpectation kMenuRows[] = {
    {0, 0, "&Open", 10241},
    {0, 1, "&Save", 10242},
    {0, 2, "&Save As", 10243},
    {0, 3, "", 0},
    {0, 4, "&Save New Thermo. Data", 10246},
    {0, 5, "", 0},
    {0, 6, "&Exit   Alt-F4", 1011},
    {1, 0, "&Select Components", 10248},
    {1, 1, "&Tableau", 0},
    {1, 2, "&Calculate", 10251},
    {1, 3, "&Output Manager", 10303},
    {1, 4, "", 0},
    {1, 5, "&Preferences", 10302},
    {1, 6, "&Auto Pilot", 10332},
    {2, 0, "&About TAVRIX+", 10252},
    {2, 1, "&Help Topics", 10253},
    {2, 2, "&Disclaimer", 10255},
};

class MainFrameTest : public tavrix_test::ShellTest {
  protected:
    MainFrameTest() {
        savedErrors_ = gErrorSystem;
        gErrorSystem = &errors_;
        gHelpSystem = new HelpSystem(config_.application + "/help/index.html", 3);
        gMainFrame = new MainFrameWindow();
        App()->windowManager->Add(gMainFrame);
        App()->windowManager->SetMainWindow(gMainFrame);
        frame_ = gMainFrame;
    }
    ~MainFrameTest() override {
        platform::CloseHelpViewer();
        delete gHelpSystem;
        gHelpSystem = nullptr;
        gErrorSystem = savedErrors_;
        App()->windowManager->SetMainWindow(nullptr);
    }

    std::set<std::string> GreyedLabels() const {
        std::set<std::string> greyed;
        for (const MenuRowExpectation& row : kMenuRows) {
            UI_WINDOW_OBJECT* item = frame_->MenuItem(row.menu, row.index);
            if (item != nullptr && row.label[0] != '\0' && !TestDriver::IsSelectable(item))
                greyed.insert(row.label);
        }
        return greyed;
    }

    UI_ERROR_SYSTEM errors_;
    UI_ERROR_SYSTEM* savedErrors_ = nullptr;
    MainFrameWindow* frame_ = nullptr;
};

TEST_F(MainFrameTest, MenusHoldTheirItemsInOrder) {
    EXPECT_EQ(frame_->StringID(), "MAINMENU");
    EXPECT_EQ(frame_->helpContext, 3);
    EXPECT_EQ(frame_->Menu(0)->Text(), "&File");
    EXPECT_EQ(frame_->Menu(1)->Text(), "&Model");
    EXPECT_EQ(frame_->Menu(2)->Text(), "&About");
    EXPECT_EQ(frame_->Menu(0)->Count(), 7);
    EXPECT_EQ(frame_->Menu(1)->Count(), 7);
    EXPECT_EQ(frame_->Menu(2)->Count(), 3);
    for (const MenuRowExpectation& row : kMenuRows) {
        SCOPED_TRACE(std::to_string(row.menu) + "/" + std::to_string(row.index));
        auto* item = dynamic_cast<UIW_POP_UP_ITEM*>(frame_->MenuItem(row.menu, row.index));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Text(), row.label);
        EXPECT_EQ(item->IsSeparator(), row.label[0] == '\0');
        if (row.value != 0) {
            EXPECT_EQ(item->value, row.value);
        }
    }
    auto* tableau = dynamic_cast<UIW_POP_UP_ITEM*>(frame_->MenuItem(1, 1));
    ASSERT_NE(tableau, nullptr);
    const std::pair<const char*, EVENT_TYPE> sub[] = {{"&Aqueous Complexes", 10257},
                                                      {"&Fixed Entities", 10258},
                                                      {"&Dissolved Solids", 10260},
                                                      {"&Species Not Considered", 10259}};
    ASSERT_EQ(tableau->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tableau->Item(i)->Text(), sub[i].first);
        EXPECT_EQ(tableau->Item(i)->value, sub[i].second);
    }
}

TEST_F(MainFrameTest, TitleNamesTheProblemFile) {
    EXPECT_EQ(frame_->Get(NUMID_TITLE)->Text(), "TAVRIX+ Version 4.6 - [No File]");
    frame_->SetProblemTitle("/home/u/lake.tvf");
    EXPECT_EQ(frame_->Get(NUMID_TITLE)->Text(), "TAVRIX+ Version 4.6 - [/home/u/lake.tvf]");
}

TEST_F(MainFrameTest, SaveAsNamesTheFileAndTheTitleWithTheLettersTyped) {
    TestDriver driver;
    SetProblemCommandShell({[this](int mask) { frame_->ToggleMenuItems(mask); }, [] {}});
    tavrix_test::ScratchDirectory dir;
    auto* frameWidget = static_cast<QWidget*>(frame_->NativeHandle());
    ASSERT_NE(frameWidget, nullptr);
    for (const std::string name : {"Flu\xC3\x9Fwasser.tvf", "\xCE\xA9mega.tvf"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.path().string() + "/" + name;
        platform::ScriptFileDialogs({platform::FileDialogAnswer::Choose(path)});
        driver.Queue(CMD_SAVE_PROBLEM_AS);
        driver.RunUntilIdle();
        platform::StopScriptingFileDialogs();
        EXPECT_TRUE(driver.Reports().empty()) << driver.Reports().front().text;
        // The bytes of the name on disk are the UTF-8 of the letters typed.
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found = found || entry.path().filename().native() == name;
        EXPECT_TRUE(found);
        const std::string title = "TAVRIX+ Version 4.6 - [" + path + "]";
        EXPECT_EQ(frame_->Get(NUMID_TITLE)->Text(), title);
        EXPECT_EQ(frameWidget->window()->windowTitle(), QString::fromUtf8(title.c_str()));
    }
    SetProblemCommandShell({});
}

TEST_F(MainFrameTest, StartsWithTableauAndCalculateGreyed) {
    EXPECT_EQ(GreyedLabels(), (std::set<std::string>{"&Tableau", "&Calculate"}));
}

TEST_F(MainFrameTest, EachMaskGreysItsItemsAndRestoresThem) {
    const std::set<std::string> fourItems{"&Open", "&Select Components", "&Tableau", "&Calculate",
                                          "&Output Manager"};
    const std::pair<int, std::set<std::string>> cases[] = {
        {MASK_OUTPUT_MANAGER, fourItems},
        {MASK_NO_COMPONENTS, {"&Tableau", "&Calculate"}},
        {MASK_EDITOR, fourItems},
        {MASK_COMPONENT_SELECTION, fourItems},
        {MASK_OUTPUT_MANAGER_FRESH, {"&Open", "&Select Components", "&Output Manager"}},
        {MASK_AUTOPILOT, {"&Auto Pilot"}},
    };
    frame_->RestoreMenuItems(MASK_NO_COMPONENTS);
    ASSERT_TRUE(GreyedLabels().empty());
    for (const auto& [mask, greyed] : cases) {
        SCOPED_TRACE(mask);
        frame_->GreyMenuItems(mask);
        EXPECT_EQ(GreyedLabels(), greyed);
        frame_->RestoreMenuItems(mask);
        EXPECT_TRUE(GreyedLabels().empty());
        frame_->ToggleMenuItems(mask);
        EXPECT_EQ(GreyedLabels(), greyed);
        frame_->ToggleMenuItems(mask);
        EXPECT_TRUE(GreyedLabels().empty());
    }
}

TEST_F(MainFrameTest, ItemGreyedByTwoWindowsWaitsForBothToClose) {
    for (bool outputManagerFirst : {true, false}) {
        SCOPED_TRACE(outputManagerFirst);
        frame_->ToggleMenuItems(MASK_OUTPUT_MANAGER);
        frame_->GreyMenuItems(MASK_EDITOR);
        EXPECT_EQ(frame_->MenuItemHoldCount(0, 0), 2);
        frame_->ToggleMenuItems(outputManagerFirst ? MASK_OUTPUT_MANAGER : MASK_EDITOR);
        EXPECT_FALSE(TestDriver::IsSelectable(frame_->MenuItem(0, 0)));
        EXPECT_FALSE(TestDriver::IsSelectable(frame_->MenuItem(1, 0)));
        frame_->ToggleMenuItems(outputManagerFirst ? MASK_EDITOR : MASK_OUTPUT_MANAGER);
        EXPECT_TRUE(TestDriver::IsSelectable(frame_->MenuItem(0, 0)));
        EXPECT_TRUE(TestDriver::IsSelectable(frame_->MenuItem(1, 0)));
        EXPECT_FALSE(TestDriver::IsSelectable(frame_->MenuItem(1, 1)))
            << "Tableau still waits for components";
    }
    frame_->RestoreMenuItems(MASK_EDITOR);
    EXPECT_EQ(frame_->MenuItemHoldCount(0, 0), 0) << "an extra restore never goes below zero";
    frame_->GreyMenuItems(MASK_EDITOR);
    frame_->GreyMenuItems(MASK_EDITOR);
    frame_->RestoreMenuItems(MASK_EDITOR);
    EXPECT_FALSE(TestDriver::IsSelectable(frame_->MenuItem(0, 0))) << "two windows of one kind";
}

TEST_F(MainFrameTest, MenuItemQueuesItsCommandOnceAtTheTail) {
    TestDriver driver;
    driver.RunUntilIdle();
    App()->eventManager->Put(UI_EVENT(12345), Q_TAIL);
    ASSERT_TRUE(TestDriver::Click(frame_->MenuItem(2, 1)));
    std::vector<EVENT_TYPE> queued;
    for (const UI_EVENT& e : App()->eventManager->Queue()) queued.push_back(e.type);
    EXPECT_EQ(queued, (std::vector<EVENT_TYPE>{12345, CMD_HELP_TOPICS}));
    App()->eventManager->Clear();
}

TEST_F(MainFrameTest, HelpCommandsShowTheirPages) {
    TestDriver driver;
    ASSERT_TRUE(TestDriver::Click(frame_->MenuItem(2, 1)));
    driver.RunUntilIdle();
    EXPECT_EQ(std::filesystem::path(platform::CurrentHelpPage()).filename(), "context-100.html");
    ASSERT_TRUE(TestDriver::Click(frame_->MenuItem(2, 2)));
    driver.RunUntilIdle();
    EXPECT_EQ(std::filesystem::path(platform::CurrentHelpPage()).filename(), "context-60.html");
    gHelpSystem->DisplayHelp(App()->windowManager, 0);
    EXPECT_EQ(std::filesystem::path(platform::CurrentHelpPage()).filename(), "index.html");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(MainFrameTest, CommandsThatNeedAComponentShowTheirMessage) {
    struct Case {
        EVENT_TYPE command;
        int message;
    };
    const Case cases[] = {
        {CMD_TABLEAU_AQUEOUS, 11},
        {CMD_TABLEAU_FIXED, 11},
        {CMD_TABLEAU_NOT_CONSIDERED, 11},
        {CMD_TABLEAU_DISSOLVED_SOLIDS, 11},
        {CMD_CALCULATE, 12},
        {CMD_MULTIRUN_MANAGER, 12},
    };
    TestDriver driver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        driver.ClearRecords();
        driver.ScriptAnswers({ERA_OK});
        driver.Queue(c.command);
        driver.RunUntilIdle();
        ASSERT_EQ(driver.Reports().size(), 1u);
        EXPECT_EQ(driver.Reports()[0].text, gMessageTable[c.message]);
        EXPECT_EQ(driver.Reports()[0].caption, "Error");
        EXPECT_EQ(driver.Reports()[0].flags, ERF_OK);
    }
    gComponentTable.selectedCount = 1;
    driver.ClearRecords();
    // The Output Manager first: the modal MultiRun Manager takes the events after it.
    driver.Queue(CMD_OUTPUT_MANAGER);
    for (const Case& c : cases) driver.Queue(c.command);
    driver.RunUntilIdle();
    EXPECT_TRUE(driver.Reports().empty());
    EXPECT_EQ(App()->eventManager->DeviceState(E_POINTER_DEVICE), ZEV_POINTER_NORMAL)
        << "the busy pointer of the Output Manager ends once it is open";
    EXPECT_FALSE(TestDriver::BusyPointerShown());
}

/// An output window that clears its slot when destroyed, as the real ones do.
class SlotWindow : public UIW_WINDOW {
  public:
    SlotWindow(UIW_WINDOW** slot, int* deletions, const char* name = "",
               int advanced = WOAF_MDI_OBJECT)
        : UIW_WINDOW(2, 2, 20, 6, WOF_NO_FLAGS, advanced), slot_(slot), deletions_(deletions) {
        StringID(name);
        Add(new UIW_TITLE(name));
        *slot_ = this;
    }
    ~SlotWindow() override {
        if (slot_ != nullptr && *slot_ == this) *slot_ = nullptr;
        ++*deletions_;
    }

  private:
    UIW_WINDOW** slot_;
    int* deletions_;
};

TEST_F(MainFrameTest, CloseOutputWindowsLeavesRunLogAndFloatingWindows) {
    int deletions = 0;
    UIW_WINDOW* keepLog = nullptr;
    frame_->Add(new SlotWindow(&gTextWindows[0], &deletions));
    frame_->Add(new SlotWindow(&gTextWindows[24], &deletions));
    frame_->Add(new SlotWindow(&gDataWindows[3], &deletions));
    frame_->Add(new SlotWindow(&gGraphWindows[4], &deletions));
    frame_->Add(new SlotWindow(&gRunLogWindow, &deletions, "RUNLOG"));
    keepLog = gRunLogWindow;
    auto* wizard =
        new SlotWindow(&gDataWindows[kCalculationWizardSlot], &deletions, "WIZARD", WOAF_MODAL);
    App()->windowManager->Add(wizard);

    // The floating wizard stays in front, so the command is sent to the frame directly, as the
    // Output Manager does.
    EXPECT_EQ(frame_->Event(UI_EVENT(CMD_CLOSE_OUTPUT_WINDOWS)), 0);
    EXPECT_EQ(deletions, 4);
    for (int slot = 0; slot < kWindowSlots; ++slot) {
        EXPECT_EQ(gTextWindows[slot], nullptr);
        EXPECT_EQ(gDataWindows[slot], nullptr);
        EXPECT_EQ(gGraphWindows[slot], nullptr);
    }
    EXPECT_EQ(gRunLogWindow, keepLog);
    EXPECT_EQ(frame_->Get("RUNLOG"), keepLog);
    EXPECT_EQ(gDataWindows[kCalculationWizardSlot], wizard);

    frame_->Event(UI_EVENT(CMD_CLOSE_RUN_LOG));
    EXPECT_EQ(deletions, 5);
    EXPECT_EQ(gRunLogWindow, nullptr);
    EXPECT_EQ(frame_->Get("RUNLOG"), nullptr);
    frame_->Event(UI_EVENT(CMD_CLOSE_RUN_LOG));
    EXPECT_EQ(deletions, 5);

    App()->windowManager->Subtract(wizard);
    delete wizard;
    EXPECT_EQ(gDataWindows[kCalculationWizardSlot], nullptr);
}

TEST_F(MainFrameTest, RemoveTableauDeletesOnlyTheTableau) {
    int deletions = 0;
    UIW_WINDOW* tableauSlot = nullptr;
    UIW_WINDOW* otherSlot = nullptr;
    frame_->Add(new SlotWindow(&otherSlot, &deletions, "KVB_COMPONENTS"));
    TestDriver driver;
    driver.Queue(CMD_REMOVE_TABLEAU);
    driver.RunUntilIdle();
    EXPECT_EQ(deletions, 0);
    frame_->Add(new SlotWindow(&tableauSlot, &deletions, "TABLEAU"));
    driver.Queue(CMD_REMOVE_TABLEAU);
    driver.RunUntilIdle();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(frame_->Get("TABLEAU"), nullptr);
    UI_WINDOW_OBJECT* other = frame_->Get("KVB_COMPONENTS");
    ASSERT_NE(other, nullptr);
    frame_->Subtract(other);
    delete other;
}

TEST_F(MainFrameTest, RefreshBringsTheFloatingWindowsToTheFront) {
    int deletions = 0;
    auto* wizard =
        new SlotWindow(&gDataWindows[kCalculationWizardSlot], &deletions, "WIZARD", WOAF_MODAL);
    App()->windowManager->Add(wizard);
    App()->windowManager->Add(frame_);
    ASSERT_EQ(App()->windowManager->First(), frame_);
    TestDriver driver;
    driver.Queue(CMD_REFRESH);
    driver.RunUntilIdle();
    EXPECT_EQ(App()->windowManager->First(), wizard);
    App()->windowManager->Subtract(wizard);
    delete wizard;
}

TEST_F(MainFrameTest, StartupMaximisesAndSaveWithoutPathActsAsSaveAs) {
    TestDriver driver;
    driver.Queue(CMD_STARTUP);
    driver.RunUntilIdle();
    EXPECT_NE(frame_->woStatus & WOS_MAXIMIZED, 0);
    UI_WINDOW_OBJECT* startScreen = App()->windowManager->First();
    ASSERT_NE(startScreen, nullptr);
    EXPECT_EQ(startScreen->StringID(), "START_SCREEN");
    driver.Queue(ZEV_CLOSE);
    driver.RunUntilIdle();
    ASSERT_EQ(App()->windowManager->First(), frame_);

    platform::ScriptFileDialogs({platform::FileDialogAnswer::Cancel()});
    gRunConfiguration.problemPath[0] = '\0';
    frame_->SetProblemTitle("stale");
    driver.Queue(CMD_SAVE_PROBLEM);
    driver.RunUntilIdle();
    const std::vector<platform::FileDialogOptions> dialogs = platform::ScriptedFileDialogs();
    platform::StopScriptingFileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(frame_->Get(NUMID_TITLE)->Text(), "TAVRIX+ Version 4.6 - [No File]");
}

TEST_F(MainFrameTest, SaveIntoAReadOnlyFileSaysSoAndLeavesTheProblemUnsaved) {
    TestDriver driver;
    int progressShown = 0;
    SetProblemCommandShell(
        {[this](int mask) { frame_->ToggleMenuItems(mask); }, [&] { ++progressShown; }});
    tavrix_test::ScratchDirectory dir;
    const std::string path = dir.Write("lake.tvf", "kept\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    std::snprintf(gRunConfiguration.problemPath, sizeof gRunConfiguration.problemPath, "%s",
                  path.c_str());
    frame_->SetProblemTitle(path);
    const std::string title = frame_->Get(NUMID_TITLE)->Text();

    ASSERT_TRUE(TestDriver::Click(frame_->MenuItem(0, 1)));
    driver.RunUntilIdle();
    ASSERT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(driver.Reports()[0].text,
              "The problem could not be saved in " + path + ": the file is read-only.");
    EXPECT_EQ(progressShown, 0) << "a failed save showed the progress of one";
    EXPECT_EQ(tavrix_test::ReadWholeFile(path), "kept\n");
    EXPECT_EQ(frame_->Get(NUMID_TITLE)->Text(), title);

    // Writable again, the same command saves and shows its progress.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(TestDriver::Click(frame_->MenuItem(0, 1)));
    driver.RunUntilIdle();
    EXPECT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(progressShown, 1);
    EXPECT_EQ(tavrix_test::ReadWholeFile(path).substr(0, 2), "3\n");
    SetProblemCommandShell({});
}

TEST_F(MainFrameTest, SelectComponentsOpensTheSelectionAndGreysTheMenuWhileOpen) {
    gComponentTable.freshStart = 1;
    TestDriver driver;
    driver.RunUntilIdle();
    ASSERT_TRUE(TestDriver::Click(frame_->MenuItem(1, 0)));
    driver.RunUntilIdle();
    UI_WINDOW_OBJECT* selection = frame_->Get("KVB_COMPONENTS");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Parent(), frame_);
    EXPECT_EQ(GreyedLabels(), (std::set<std::string>{"&Open", "&Select Components", "&Tableau",
                                                     "&Calculate", "&Output Manager"}));

    driver.Queue(ZEV_CLOSE_MDI_CHILD);
    driver.RunUntilIdle();
    EXPECT_EQ(frame_->Get("KVB_COMPONENTS"), nullptr);
    EXPECT_TRUE(GreyedLabels().empty())
        << "a first selection takes Tableau and Calculate out of grey";
}

TEST_F(MainFrameTest, SaveWritesTheProblemFileAndShowsItsProgress) {
    std::string path = config_.input + "/lake.tvf";
    std::snprintf(gRunConfiguration.problemPath, sizeof gRunConfiguration.problemPath, "%s",
                  path.c_str());
    TestDriver driver;
    driver.Queue(CMD_SAVE_PROBLEM);
    driver.RunUntilIdle();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(App()->windowManager->First(), frame_) << "the progress window is gone again";
    std::vector<std::string> expected = {"exposed||Saving TAVRIX+ Data"};
    EXPECT_EQ(driver.ShownWindows(), expected) << "the progress window was on the screen";
    gRunConfiguration.problemPath[0] = '\0';
}

TEST_F(MainFrameTest, PersonalDatabaseOpensInFront) {
    TestDriver driver;
    driver.Queue(CMD_PERSONAL_DATABASE);
    driver.RunUntilIdle();
    UI_WINDOW_OBJECT* front = App()->windowManager->First();
    ASSERT_NE(front, frame_);
    EXPECT_EQ(front->helpContext, 140);
    App()->windowManager->Subtract(front);
    delete front;
}

TEST_F(MainFrameTest, HelpFromAModalDialogCanBeUsedAtOnceAndEscapeClosesTheDialog) {
    TestDriver driver;
    ASSERT_TRUE(TestDriver::Click(frame_->MenuItem(2, 1)));
    driver.RunUntilIdle();
    ASSERT_TRUE(platform::HelpViewerUsable());
    driver.Queue(CMD_PERSONAL_DATABASE);
    driver.RunUntilIdle();
    UI_WINDOW_OBJECT* manager = App()->windowManager->First();
    ASSERT_NE(manager, frame_);
    EXPECT_FALSE(platform::HelpViewerUsable()) << "the modal manager blocks the help of the frame";
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(manager, "&Help")));
    driver.RunUntilIdle();
    EXPECT_EQ(std::filesystem::path(platform::CurrentHelpPage()).filename(), "context-140.html");
    EXPECT_TRUE(platform::HelpViewerUsable()) << "help asked for from the dialog works at once";
    ASSERT_TRUE(TestDriver::PressKey(manager, VK_ESCAPE));
    driver.RunUntilIdle();
    EXPECT_NE(App()->windowManager->First(), manager) << "Escape closes the manager";
    EXPECT_TRUE(platform::HelpViewerUsable()) << "the help stays when the dialog goes";
}

TEST_F(MainFrameTest, HelpAskedThroughTheWindowManagerRidesOnTheModalWindowInFront) {
    TestDriver driver;
    // A modal window that asks for its help with the window manager, as the wizard does, by its
    // Help button and by F1.
    auto* wizard = new UIW_WINDOW(10, 4, 40, 8, WOF_NO_FLAGS, WOAF_MODAL);
    auto* field = new UIW_STRING(1, 1, 20, "", 20);
    *wizard + field +
        new UIW_BUTTON(1, 4, 10, "&Help", BTF_NO_FLAGS, WOF_NO_FLAGS, 0, "",
                       [](UI_WINDOW_OBJECT*, UI_EVENT&, EVENT_TYPE ccode) {
                           if (ccode == ZEV_SELECT)
                               gHelpSystem->DisplayHelp(UI_WINDOW_OBJECT::windowManager, 20);
                           return ccode;
                       });
    App()->windowManager->Add(wizard);
    driver.RunUntilIdle();
    ASSERT_TRUE(TestDriver::PressKey(field, VK_F1));
    driver.RunUntilIdle();
    EXPECT_EQ(std::filesystem::path(platform::CurrentHelpPage()).filename(), "context-20.html");
    EXPECT_TRUE(platform::HelpViewerUsable()) << "not blocked behind the modal window";
    App()->windowManager->Subtract(wizard);
    delete wizard;
    driver.RunUntilIdle();
    EXPECT_TRUE(platform::HelpViewerUsable()) << "the help stays when the window goes";
}

TEST_F(MainFrameTest, MissingHelpFileIsReportedAtEachRequest) {
    delete gHelpSystem;
    gHelpSystem = new HelpSystem(config_.dir / "nowhere/index.html", 3);
    TestDriver driver;
    driver.Queue(CMD_HELP_TOPICS);
    driver.Queue(CMD_DISCLAIMER);
    driver.RunUntilIdle();
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0],
              (std::pair<std::string, std::string>{"Cannot use the html help!", "Error"}));
    EXPECT_EQ(platform::CurrentHelpPage(), "");
}

}  // namespace
