/*
 * Checks start-up and shut-down against a fixture folder seeded with a two-row component list, two
 * engine files, a caret-named points file, user notes and a data object. Each test writes the
 * preferences file, calls StartApplication and usually runs the queue to idle with a TestDriver.
 * FinishApplication then tears the services down, and the tests check which files it rewrote,
 * removed or kept. The destructor finishes a start-up that a test left open. The last test runs
 * the whole ApplicationMain loop with a scripted device that answers the exit prompts.
 */
#include "app/ApplicationMain.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "app/ConfirmExit.h"
#include "app/HelpSystem.h"
#include "model/Commands.h"
#include "model/Preferences.h"
#include "model/TemporaryNames.h"
#include "platform/Resources.h"
#include "tests/app/ScriptDevice.h"
#include "tests/app/ShellFixture.h"

using kit::TestDriver;
using tavrix_test::ReadWholeFile;

namespace {

// Counts the lines that getline yields, so a last line without a newline still counts; a file that
// cannot be opened gives 0.
int CountLines(const std::string& path) {
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

class StartupTest : public tavrix_test::ShellTest {
  protected:
    // The two comp.dat rows are components 2 and 3. The exit test expects tvx.0x0, tvx.1x1 and
    // ab^cdefg.xxx to be removed, while notes.xxx and lake.tvd must survive.
    StartupTest() {
        config_.dir.Write(
            "storage/comp.dat",
            "  2          H2O   0      0.00      0.00\n  3         H(+)   1      0.00      0.00\n");
        config_.dir.Write("output/tvx.0x0", "engine input");
        config_.dir.Write("output/tvx.1x1", "exchange");
        config_.dir.Write("output/ab^cdefg.xxx", "old points file");
        config_.dir.Write("output/notes.xxx", "the user's notes");
        config_.dir.Write("output/lake.tvd", "a data object");
    }
    // A test that started the application without finishing it leaves the start-up's image
    // storage open: the clean-up after the event loops runs here.
    ~StartupTest() override {
        // FinishApplication leaves gDefaultStorage null, as the exit test checks, so a test that
        // already finished is not finished a second time.
        if (gDefaultStorage != nullptr) FinishApplication();
    }
    /// Writes the preferences file with "Use AutoPilot at Startup" on or off and the other bytes
    /// on.
    void WritePreferences(bool autoPilot) {
        // Nine bytes: the flag tested here, four 1 bytes, the character '2', then three 1 bytes.
        // The tests vary only the first byte.
        std::string bytes = std::string(1, autoPilot ? '\1' : '\0') + std::string(4, '\1') + "2" +
                            std::string(3, '\1');
        config_.dir.Write("storage/prefer.cfg", bytes);
    }
    /// The queued events other than the refresh the frame asks for whenever it becomes current.
    std::vector<EVENT_TYPE> QueuedTypes() const {
        // Refreshes are dropped so that comparisons do not depend on how often the frame became
        // current.
        std::vector<EVENT_TYPE> types;
        for (const UI_EVENT& e : App()->eventManager->Queue()) {
            if (e.type != CMD_REFRESH) types.push_back(e.type);
        }
        return types;
    }
};

TEST_F(StartupTest, StartsServicesFrameAndCommandsInOrder) {
    WritePreferences(false);
    // Emptying the queue first means QueuedTypes sees only what StartApplication itself queued.
    App()->eventManager->Clear();
    StartApplication(App());

    EXPECT_TRUE(static_cast<bool>(App()->windowManager->exitFunction));
    ASSERT_NE(gErrorSystem, nullptr);
    ASSERT_NE(gDefaultStorage, nullptr);
    EXPECT_TRUE(gDefaultStorage->IsOpen()) << gDefaultStorage->Error();
    EXPECT_NE(gDefaultStorage->Find("EXCLAMATION"), nullptr);
    auto* help = dynamic_cast<HelpSystem*>(gHelpSystem);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->HelpPath(), config_.application + "/help/index.html");
    EXPECT_EQ(gFontTable.Get(FNT_BOLD_FONT).weight, 700);
    EXPECT_EQ(gFontTable.Get(FNT_BOLD_FONT).height, 30);
    EXPECT_TRUE(gFontTable.Get(FNT_FIXED_FONT).fixedPitch);
    ASSERT_NE(gMainFrame, nullptr);
    EXPECT_EQ(App()->windowManager->MainWindow(), gMainFrame);
    EXPECT_TRUE(App()->windowManager->Contains(gMainFrame));
    // The planted ab^cdefg.xxx has its caret at the same index 2, and the exit test expects that
    // file to be gone.
    EXPECT_EQ(gTempDbfNames[0][2], '^');
    // Component 3 is the second seeded row, looked up by its number and not by its position.
    EXPECT_EQ(gComponentTable.GetComponentName(3).Text(), std::string("H(+)"));
    // Without AutoPilot, CMD_STARTUP is the only queued event besides refreshes.
    EXPECT_EQ(QueuedTypes(), (std::vector<EVENT_TYPE>{CMD_STARTUP}));
    ASSERT_NE(gSplashTimer, nullptr);
    // The splash timer is created but left off, with a 1500 interval.
    EXPECT_EQ(gSplashTimer->state, ZEV_DEVICE_OFF);
    EXPECT_EQ(gSplashTimer->interval, 1500);
    EXPECT_TRUE(platform::HasApplicationIcon());

    TestDriver driver;
    // Running to idle routes the queued CMD_STARTUP, and the driver records the type of each event
    // it routes.
    driver.RunUntilIdle();
    std::vector<EVENT_TYPE> commands;
    for (EVENT_TYPE type : driver.Routed()) {
        // Only types from 10000 up are kept as application commands, and the refresh is dropped
        // from them as well.
        if (type >= 10000 && type != CMD_REFRESH) commands.push_back(type);
    }
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), CMD_STARTUP);
    // The frame is maximised only after start-up handling, not by StartApplication itself.
    EXPECT_NE(gMainFrame->woStatus & WOS_MAXIMIZED, 0);
}

TEST_F(StartupTest, AutoPilotPreferenceQueuesAutoPilotFirst) {
    WritePreferences(true);
    App()->eventManager->Clear();
    StartApplication(App());
    // A set first preference byte puts CMD_AUTOPILOT ahead of CMD_STARTUP.
    EXPECT_EQ(QueuedTypes(), (std::vector<EVENT_TYPE>{CMD_AUTOPILOT, CMD_STARTUP}));
    // Finishing here leaves gDefaultStorage null, so the destructor does nothing more.
    FinishApplication();
}

TEST_F(StartupTest, ExitConfirmationCancelGoesOnAndOkEndsTheLoop) {
    WritePreferences(false);
    StartApplication(App());
    TestDriver driver;
    driver.RunUntilIdle();

    // The system exit request opens the confirmation box as the front window instead of ending the
    // loop.
    driver.Queue(ZEV_EXIT_REQUEST);
    driver.RunUntilIdle();
    UI_WINDOW_OBJECT* box = TestDriver::Find(kExitBoxName);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(App()->windowManager->First(), box);
    EXPECT_NE(TestDriver::FindByText(box, "THIS WILL CLOSE TAVRIX+"), nullptr);
    EXPECT_EQ(box->Text(), "TAVRIX+ Chemical Equilibrium Modeling System");
    EXPECT_EQ(box->Relative().Width(), 44);
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(box, "~Cancel")));
    driver.RunUntilIdle();
    EXPECT_EQ(TestDriver::Find(kExitBoxName), nullptr);
    EXPECT_TRUE(App()->windowManager->Contains(gMainFrame));
    // After Cancel, no recorded answer may be ZEV_EXIT, so the loop goes on.
    for (EVENT_TYPE answer : driver.Answers()) EXPECT_NE(answer, ZEV_EXIT);

    // Menu 0, item 6 reaches the same confirmation box as the system request does.
    driver.Queue(gMainFrame->MenuItem(0, 6)->value);
    driver.RunUntilIdle();
    box = TestDriver::Find(kExitBoxName);
    ASSERT_NE(box, nullptr);
    // Clearing the records leaves only what the OK click causes.
    driver.ClearRecords();
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(box, "~OK")));
    // RunUntilIdle returns ZEV_EXIT once OK ends the loop.
    EXPECT_EQ(driver.RunUntilIdle(), ZEV_EXIT);
    EXPECT_EQ(TestDriver::Find(kExitBoxName), nullptr);

    // Teardown nulls the three services and rewrites comp.dat to 200 lines from a two-line input.
    // It removes the engine files and the caret file but keeps notes.xxx, which has the same
    // extension, so removal does not go by extension alone.
    FinishApplication();
    EXPECT_EQ(gErrorSystem, nullptr);
    EXPECT_EQ(gHelpSystem, nullptr);
    EXPECT_EQ(gDefaultStorage, nullptr);
    EXPECT_EQ(CountLines(config_.storage + "/comp.dat"), 200)
        << "the component list is rewritten whole";
    EXPECT_FALSE(std::filesystem::exists(config_.output + "/tvx.0x0"));
    EXPECT_FALSE(std::filesystem::exists(config_.output + "/tvx.1x1"));
    EXPECT_FALSE(std::filesystem::exists(config_.output + "/ab^cdefg.xxx"));
    EXPECT_EQ(ReadWholeFile(config_.output + "/notes.xxx"), "the user's notes");
    EXPECT_TRUE(std::filesystem::exists(config_.output + "/lake.tvd"));
}

TEST_F(StartupTest, AComponentListThatCannotBeSavedAtExitIsReported) {
    WritePreferences(false);
    StartApplication(App());
    TestDriver driver;
    driver.RunUntilIdle();
    const std::string list = config_.storage + "/comp.dat";
    const std::string before = ReadWholeFile(list);
    // A 0444 mode makes the save fail; the ASSERT stops the test if the mode could not be set.
    ASSERT_EQ(::chmod(list.c_str(), 0444), 0);
    FinishApplication();
    // There must be exactly one report, naming the path and the read-only cause, and the file must
    // be left byte for byte as before.
    ASSERT_EQ(driver.Reports().size(), 1u);
    EXPECT_EQ(driver.Reports()[0].text,
              "The component list " + list + " could not be saved: the file is read-only.");
    EXPECT_EQ(ReadWholeFile(list), before);
}

TEST_F(StartupTest, AFormerObjectThatAKilledRunLeftSetAsideIsPutBack) {
    WritePreferences(false);
    // A run killed while its engine ran: the object it replaces waits in its hidden folder, and
    // nothing of the new one is there yet.
    const std::string folder = config_.output + "/.replaced-Xk3f9a";
    for (const char* name : {"Old.hdr", "Old.log", "Old.TVD"})
        config_.dir.Write("output/.replaced-Xk3f9a/" + std::string(name), name);
    // The .object file names which of the set-aside files is the object itself.
    config_.dir.Write("output/.replaced-Xk3f9a/.object", "Old.TVD\n");
    // StartApplication must move every file back into output and remove the hidden folder before
    // it returns.
    StartApplication(App());
    EXPECT_FALSE(std::filesystem::exists(folder));
    for (const char* name : {"Old.hdr", "Old.log", "Old.TVD"})
        EXPECT_EQ(ReadWholeFile(config_.output + "/" + name), name);
    FinishApplication();
}

using tavrix_test::ScriptDevice;

TEST_F(StartupTest, ApplicationMainRunsTheLoopUntilTheConfirmedExit) {
    WritePreferences(false);
    bool sawMaximisedFrame = false;
    bool sawClosingWindow = false;
    // The device runs one step each time it is polled: first it checks the maximised frame and
    // asks to exit, then it clicks OK in the exit box, then it confirms CLOSING_WINDOW.
    auto* script = new ScriptDevice({
        [&] {
            sawMaximisedFrame =
                gMainFrame != nullptr && (gMainFrame->woStatus & WOS_MAXIMIZED) != 0;
            App()->eventManager->Put(UI_EVENT(ZEV_EXIT_REQUEST), Q_TAIL);
        },
        [&] { TestDriver::Click(TestDriver::FindByText(TestDriver::Find(kExitBoxName), "~OK")); },
        [&] {
            sawClosingWindow = TestDriver::Find("CLOSING_WINDOW") != nullptr;
            TestDriver::Click(TestDriver::FindByText(TestDriver::Find("CLOSING_WINDOW"), "~OK"));
        },
    });
    App()->eventManager->Add(script);
    // ApplicationMain starts, loops and finishes by itself, returning 0 after the confirmed exit.
    EXPECT_EQ(ApplicationMain(App()), 0);
    // Three steps means the loop ended right after the CLOSING_WINDOW OK, with no further poll.
    EXPECT_EQ(script->StepsTaken(), 3u);
    EXPECT_TRUE(sawMaximisedFrame);
    EXPECT_TRUE(sawClosingWindow);
    // The engine file is gone, so shut-down clean-up ran inside ApplicationMain.
    EXPECT_FALSE(std::filesystem::exists(config_.output + "/tvx.1x1"));
    // The device is taken out before it is deleted, so the event manager never holds a pointer to
    // freed memory.
    App()->eventManager->Subtract(script);
    delete script;
}

}  // namespace
