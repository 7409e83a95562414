/*
 * Tests the preferences window against the global preferences, the preferences file in storage and
 * the run configuration's paths. The fixture reads a fixed file into the globals and marks two
 * progress fields, so each test can see that OK, Cancel, Enter, Escape and Save touch only what
 * they should. Clicks change the window's working copy; OK and Enter copy it into the globals
 * without writing the file, Cancel and Escape drop it, and Save writes the file and the paths that
 * start-up reads back. Failed saves are answered through the driver's scripted answers and leave
 * the window open.
 */
#include "app/PreferencesWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#include "model/Commands.h"
#include "model/Preferences.h"
#include "model/RunConfiguration.h"
#include "model/StringUtil.h"
#include "platform/Registry.h"
#include "tests/app/ShellFixture.h"
#include "tests/support/WholeFile.h"

using kit::TestDriver;
using tavrix_test::ReadWholeFile;

namespace {

/// Every field of the preferences, the progress bytes included, for whole comparisons.
auto Fields(const Preferences& p) {
    // Gathers every field into a tuple so one EXPECT_EQ compares the whole struct member by
    // member.
    return std::make_tuple(p.autoPilotAtStartup, p.goToComponents, p.searchDefaultDatabase,
                           p.searchPersonalDatabase, p.viewTableau, p.startTableauType,
                           p.goToRunTime, p.viewOutput, p.autoPilotAfterOpen, p.componentsDone,
                           p.tableauDone, p.runTimeDone, p.outputDone);
}

// The file every test starts from; comparing against it shows whether the window rewrote the file.
const std::string kAllOnFile = std::string(5, '\1') + "2" + std::string(3, '\1');

class PreferencesWindowTest : public tavrix_test::ShellTest {
  protected:
    PreferencesWindowTest() {
        config_.dir.Write("storage/prefer.cfg", kAllOnFile);
        // The globals are read from that file, then two progress fields are set so tests can check
        // the window leaves them alone.
        InitPreferences(gPreferences);
        gPreferences.componentsDone = 1;
        gPreferences.tableauDone = 1;
    }
    // Resets the global so the next test does not inherit this one's choices.
    ~PreferencesWindowTest() override { gPreferences = Preferences{}; }

    PreferencesWindow* Open() {
        auto* window = new PreferencesWindow();
        App()->windowManager->Center(window);
        App()->windowManager->Add(window);
        // Running until idle builds the window before the test looks at its buttons.
        driver_.RunUntilIdle();
        return window;
    }
    bool IsOpen() const { return TestDriver::Find(PreferencesWindow::kStringId) != nullptr; }
    void ClickText(PreferencesWindow* window, const std::string& text) {
        // The failed text goes into the failure message; each click is followed by a run so its
        // effect is in place.
        ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, text))) << text;
        driver_.RunUntilIdle();
    }
    std::string PreferencesFile() const { return ReadWholeFile(config_.storage + "/prefer.cfg"); }

    TestDriver driver_;
};

TEST_F(PreferencesWindowTest, ShowsTheSettingsAndKeepsTheTwoStepBoxesFixed) {
    // With viewTableau off the tableau radio buttons must be dimmed and not selectable, while type
    // 5 is still shown as chosen.
    gPreferences.viewTableau = 0;
    gPreferences.startTableauType = 5;
    gPreferences.searchPersonalDatabase = 0;
    PreferencesWindow* window = Open();
    EXPECT_EQ(window->Text(), "Preferences");
    EXPECT_EQ(window->helpContext, 120);
    struct Box {
        EVENT_TYPE command;
        const char* text;
        bool on;
        bool selectable;
    };
    // Each check box with its command, text, expected state and whether it can be selected; the
    // two Go to boxes are the ones that cannot.
    const Box boxes[] = {
        {CMD_PREF_AUTOPILOT_AT_STARTUP, "Use AutoPilot at Startup", true, true},
        {CMD_PREF_AUTOPILOT_AFTER_OPEN, "Use AutoPilot after opening new problem", true, true},
        {CMD_PREF_GO_TO_COMPONENTS, "Go to Select Components", true, false},
        {CMD_PREF_SEARCH_DEFAULT_DB, "Search Default Thermodynamic Database", true, true},
        {CMD_PREF_SEARCH_PERSONAL_DB, "Search Personal Thermodynamic Database", false, true},
        {CMD_PREF_VIEW_TABLEAU, "View Data in Tableau", false, true},
        {CMD_PREF_GO_TO_RUNTIME, "Go to RunTime Manager", true, false},
        {CMD_PREF_VIEW_OUTPUT, "View Output", true, true},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.text);
        UIW_BUTTON* button = window->CheckBox(box.command);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(TestDriver::Text(button), box.text);
        EXPECT_EQ((button->woStatus & WOS_SELECTED) != 0, box.on);
        EXPECT_EQ(TestDriver::IsSelectable(button), box.selectable);
    }
    EXPECT_EQ(TestDriver::Text(window->TableauGroup()), "Start with Tableau Type:");
    for (int type : {2, 3, 5, 6}) {
        SCOPED_TRACE(type);
        UIW_BUTTON* radio = window->TableauButton(type);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ((radio->woStatus & WOS_SELECTED) != 0, type == 5);
        EXPECT_FALSE(TestDriver::IsSelectable(radio));
        EXPECT_EQ(TestDriver::PaletteOf(radio), gDimmedPalette);
    }
    const std::filesystem::path folder = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(TestDriver::Screenshot(window, (folder / "preferences.png").string()));
}

TEST_F(PreferencesWindowTest, ViewDataInTableauDimsAndRestoresTheTableauTypes) {
    PreferencesWindow* window = Open();
    // Each click toggles viewTableau in the working copy, dimming the four tableau types when off
    // and restoring the normal palette when on.
    ClickText(window, "View Data in Tableau");
    EXPECT_EQ(window->WorkingCopy().viewTableau, 0);
    for (int type : {2, 3, 5, 6}) {
        EXPECT_FALSE(TestDriver::IsSelectable(window->TableauButton(type)));
        EXPECT_EQ(TestDriver::PaletteOf(window->TableauButton(type)), gDimmedPalette);
    }
    ClickText(window, "View Data in Tableau");
    EXPECT_EQ(window->WorkingCopy().viewTableau, 1);
    for (int type : {2, 3, 5, 6}) {
        EXPECT_TRUE(TestDriver::IsSelectable(window->TableauButton(type)));
        EXPECT_EQ(TestDriver::PaletteOf(window->TableauButton(type)), gNormalPalette);
    }
}

TEST_F(PreferencesWindowTest, CancelChangesNothing) {
    const auto before = Fields(gPreferences);
    PreferencesWindow* window = Open();
    ClickText(window, "Use AutoPilot at Startup");
    ClickText(window, "Fixed Entities");
    ClickText(window, "View Data in Tableau");
    // Fixed Entities picks type 3 while the types are still selectable; clearing View Data in
    // Tableau afterwards keeps that type.
    EXPECT_EQ(window->WorkingCopy().startTableauType, 3);
    ClickText(window, "Cancel");
    EXPECT_FALSE(IsOpen());
    // Cancel leaves every field of the globals and the file bytes as they were.
    EXPECT_EQ(Fields(gPreferences), before);
    EXPECT_EQ(PreferencesFile(), kAllOnFile);
}

TEST_F(PreferencesWindowTest, OkAppliesUntilTheEndButTheNextStartReadsTheOldFile) {
    PreferencesWindow* window = Open();
    ClickText(window, "Search Default Thermodynamic Database");
    ClickText(window, "Species Not Considered");
    ClickText(window, "OK");
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(gPreferences.searchDefaultDatabase, 0);
    EXPECT_EQ(gPreferences.startTableauType, 6);
    EXPECT_EQ(gPreferences.componentsDone, 1) << "the progress is not the window's";
    EXPECT_EQ(gPreferences.tableauDone, 1);
    // OK changes only the globals: the file is untouched, so a fresh InitPreferences still reads
    // the old values.
    EXPECT_EQ(PreferencesFile(), kAllOnFile);
    Preferences next;
    InitPreferences(next);
    EXPECT_EQ(next.searchDefaultDatabase, 1);
    EXPECT_EQ(next.startTableauType, 2);
}

// Enter on a check box or radio button is OK and Escape is Cancel (Enter did nothing).
TEST_F(PreferencesWindowTest, EnterIsOkAndEscapeIsCancel) {
    PreferencesWindow* window = Open();
    UI_WINDOW_OBJECT* box =
        TestDriver::FindByText(window, "Search Personal Thermodynamic Database");
    ASSERT_NE(box, nullptr);
    ClickText(window, "Search Personal Thermodynamic Database");
    // Escape cancels the toggle, so searchPersonalDatabase keeps its value of 1.
    ASSERT_TRUE(TestDriver::PressKey(box, VK_ESCAPE));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(gPreferences.searchPersonalDatabase, 1);

    window = Open();
    ClickText(window, "Search Personal Thermodynamic Database");
    // Enter on a radio button acts as OK: the toggle reaches the globals but, as with OK, not the
    // file.
    ASSERT_TRUE(
        TestDriver::PressKey(TestDriver::FindByText(window, "Dissolved Solids"), VK_RETURN));
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(gPreferences.searchPersonalDatabase, 0);
    EXPECT_EQ(PreferencesFile(), kAllOnFile);
}

TEST_F(PreferencesWindowTest, SaveWritesTheFileAndThePathsThatStartUpReadsBack) {
    // A new Output Path (made by the user elsewhere) is stored by Save where start-up reads it.
    config_.dir.Write("output2/.keep", "");
    // The path keeps its trailing slash, and CheckUserConfiguration must give it back unchanged
    // after Save.
    const std::string newOutputPath = config_.dir / "output2/";
    CopyString(gRunConfiguration.outputPath, newOutputPath.c_str());
    const std::string inputPath = gRunConfiguration.inputPath;
    PreferencesWindow* window = Open();
    ClickText(window, "Dissolved Solids");
    ClickText(window, "View Data in Tableau");
    ClickText(window, "Save");
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(driver_.Reports().empty());
    // The file holds the two clicks' changes, which a fresh InitPreferences reads back below as
    // viewTableau 0 and type 5.
    EXPECT_EQ(PreferencesFile(), std::string("\1\1\1\1\0", 5) + "5" + std::string(3, '\1'));
    EXPECT_EQ(gPreferences.viewTableau, 0);
    EXPECT_EQ(gPreferences.componentsDone, 1);

    Preferences next;
    InitPreferences(next);
    EXPECT_EQ(next.viewTableau, 0);
    EXPECT_EQ(next.startTableauType, 5);
    EXPECT_EQ(next.autoPilotAtStartup, 1);
    // A new run configuration checked as at start-up returns 0 and gets the saved output path and
    // the unchanged input path.
    RunConfiguration restarted;
    ASSERT_EQ(CheckUserConfiguration(restarted), 0);
    EXPECT_EQ(std::string(restarted.outputPath), newOutputPath);
    EXPECT_EQ(std::string(restarted.inputPath), inputPath);
}

TEST_F(PreferencesWindowTest, FailedSavesAreReportedAndTheWindowStaysOpen) {
    struct Case {
        const char* what;
        std::function<void(const std::string& storage)> breakIt;
        const char* named;  ///< text the report must hold
    };
    // Each case breaks the save a different way and names the text its single report must contain.
    const Case cases[] = {
        {"preferences file cannot be replaced",
         [](const std::string& storage) {
             // A folder holding an entry in place of the file makes rewriting it fail.
             std::filesystem::remove(storage + "/prefer.cfg");
             std::filesystem::create_directories(storage + "/prefer.cfg/held");
         },
         "prefer.cfg"},
        {"paths too long for the stored value",
         [](const std::string&) {
             // An input path of 262 characters, longer than the stored value takes.
             CopyString(gRunConfiguration.inputPath, ("/" + std::string(260, 'i') + "/").c_str());
         },
         "Input Path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all is needed because the first case leaves a folder where the file was; the file
        // and the input path are then restored before the next break.
        std::filesystem::remove_all(config_.storage + "/prefer.cfg");
        config_.dir.Write("storage/prefer.cfg", kAllOnFile);
        CopyString(gRunConfiguration.inputPath, (config_.input + "/").c_str());
        c.breakIt(config_.storage);
        PreferencesWindow* window = Open();
        driver_.ClearRecords();
        // One OK answer is scripted for the report box the failed save shows.
        driver_.ScriptAnswers({ERA_OK});
        ClickText(window, "Use AutoPilot at Startup");
        ClickText(window, "Save");
        ASSERT_EQ(driver_.Reports().size(), 1u);
        EXPECT_NE(driver_.Reports()[0].text.find(c.named), std::string::npos)
            << driver_.Reports()[0].text;
        EXPECT_TRUE(IsOpen()) << "a failed save is not taken as saved";
        EXPECT_EQ(gPreferences.autoPilotAtStartup, 0) << "the choices still apply";
        ClickText(window, "Cancel");
        EXPECT_FALSE(IsOpen());
        // Restores the global the case's click changed, so the next case starts from the same
        // state.
        gPreferences.autoPilotAtStartup = 1;
    }
}

TEST_F(PreferencesWindowTest, ReadOnlyConfigurationFolderIsReported) {
    const std::string folder = platform::ConfigurationFolder();
    const std::string before = ReadWholeFile(folder + "/current-user.reg");
    // The configuration folder is made read-only for its owner; the registry file's bytes were
    // kept to check afterwards that nothing was written.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permissions do not stop the super-user; a folder of the process table is read-only for
    // every user.
    std::optional<tavrix_test::ScopedEnv> readOnlyPlace;
    if (::geteuid() == 0) readOnlyPlace.emplace("XDG_CONFIG_HOME", "/proc/self/fdinfo");
    PreferencesWindow* window = Open();
    driver_.ScriptAnswers({ERA_OK});
    ClickText(window, "Save");
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_NE(driver_.Reports()[0].text.find("Output Path and the Input Path"), std::string::npos)
        << driver_.Reports()[0].text;
    EXPECT_TRUE(IsOpen());
    // The environment is restored and write permission given back before the registry file is
    // compared.
    readOnlyPlace.reset();
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadWholeFile(folder + "/current-user.reg"), before);
}

}  // namespace
