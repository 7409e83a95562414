// The shell's start-up connects the text window's Clip Board to the system clipboard and the
// problem file's dialogs to the platform's common dialogs; these tests go through that wiring.
#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Commands.h"
#include "app/ConfirmExit.h"
#include "model/DbfTable.h"
#include "model/RunConfiguration.h"
#include "platform/Clipboard.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "tablekit/ScopedTable.h"
#include "tablekit/TableKit.h"
#include "tests/app/ShellFixture.h"
#include "vgl/Device.h"
#include "widgets/TextWindow.h"

using kit::TestDriver;
using tavrix_test::ReadWhole;
using namespace std::string_literals;

namespace {

class ShellServicesTest : public tavrix_test::ShellTest {
  protected:
    ShellServicesTest() : startDirectory_(platform::CurrentDirectory()) {
        platform::StopScriptingFileDialogs();
        // These tests work the frame itself: no AutoPilot at start-up.
        config_.dir.Write("storage/prefer.cfg",
                          std::string(1, '\0') + std::string(4, '\1') + "2" + std::string(3, '\1'));
        StartApplication(App());
        // The driver answers the error reporter that the start-up has just made.
        driver_ = std::make_unique<TestDriver>();
        driver_->RunUntilIdle();
        // The user starts once the start screen has gone.
        if (UI_WINDOW_OBJECT* startScreen = TestDriver::Find("START_SCREEN"))
            startScreen->Event(UI_EVENT(ZEV_CLOSE));
        driver_->RunUntilIdle();
        driver_->ClearRecords();
    }
    ~ShellServicesTest() override {
        // The clean-up after the event loops, unless the test ran it.
        if (gDefaultStorage != nullptr) FinishApplication();
        platform::StopScriptingFileDialogs();
        platform::ChangeDirectory(startDirectory_);
    }
    /// Opens a text window on a file of the Output Path, as the openers do.
    TextWindow* OpenTextWindow(const std::string& name, const std::string& content) {
        const std::string path = config_.dir.Write("output/" + name, content);
        auto* window = new TextWindow(path, 0, name);
        gMainFrame->Add(window);
        driver_->RunUntilIdle();
        return window;
    }
    std::vector<std::string> ReportTexts() const {
        std::vector<std::string> texts;
        for (const UI_ERROR_REPORT& r : driver_->Reports()) texts.push_back(r.text);
        return texts;
    }

    std::string startDirectory_;
    std::unique_ptr<TestDriver> driver_;
};

std::string Lines(int count, int width) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(static_cast<std::size_t>(width), 'a' + i % 26) + "\n";
    return text;
}

TEST_F(ShellServicesTest, ClipBoardPutsTheFileTextOnTheSystemClipboard) {
    ASSERT_EQ(platform::SetClipboardText("before"), platform::ClipboardStatus::Copied);
    const std::string report = "Alkalinity report\nLake  7.25\r\nlast line without end";
    TextWindow* window = OpenTextWindow("report.txt", report);
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(window, "Clip Board")));
    driver_->RunUntilIdle();
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_EQ(platform::ClipboardText(),
              std::optional<std::string>("Alkalinity report\nLake  7.25\nlast line without end\n"));
}

TEST_F(ShellServicesTest, ClipBoardTakesExactlyTheLimitAndRefusesOneByteMore) {
    // (999 lines + 1) x 100 characters = 100000: copied whole.
    const std::string limit = Lines(999, 99);
    TextWindow* atLimit = OpenTextWindow("limit.txt", limit);
    atLimit->Event(UI_EVENT(CMD_CLIPBOARD));
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_EQ(platform::ClipboardText(), std::optional<std::string>(limit));

    // (9090 lines + 1) x 11 characters = 100001: refused, the clipboard keeps its text.
    TextWindow* over = OpenTextWindow("over.txt", Lines(9090, 10));
    over->Event(UI_EVENT(CMD_CLIPBOARD));
    EXPECT_EQ(ReportTexts(), (std::vector<std::string>{
                                 "Unable to copy data to clipboard. TAVRIX+ limits clipboard "
                                 "memory to 100K."}));
    EXPECT_EQ(platform::ClipboardText(), std::optional<std::string>(limit));
}

TEST_F(ShellServicesTest, SaveAsThroughThePlatformDialogWritesTheProblemFile) {
    const std::string input = config_.input;
    const std::string locked = config_.dir.Write("input/locked.TVF", "someone else's problem");
    ASSERT_TRUE(platform::SetReadOnly(locked, true));
    platform::ChangeDirectory(config_.output);
    platform::ScriptFileDialogs({platform::FileDialogAnswer::Choose("locked"),
                                 platform::FileDialogAnswer::Choose("therm.dbf"),
                                 platform::FileDialogAnswer::Choose("lake")});
    driver_->ScriptAnswers({ERA_OK});
    driver_->Queue(CMD_SAVE_PROBLEM_AS);
    driver_->RunUntilIdle();

    const std::string saved = input + "/lake.TVF";
    ASSERT_TRUE(std::filesystem::exists(saved)) << "the problem file is written";
    EXPECT_EQ(ReadWhole(saved).substr(0, 2), "3\n") << "format version line";
    EXPECT_EQ(std::filesystem::path(gRunConfiguration.problemPath), std::filesystem::path(saved));
    EXPECT_EQ(ReadWhole(locked), "someone else's problem");
    EXPECT_EQ(platform::PendingFileDialogAnswers(), 0u);
    EXPECT_EQ(platform::UnexpectedFileDialogs(), 0);

    // The read-only file is refused by the dialog itself, the reserved name by Save As.
    ASSERT_EQ(platform::FileDialogNotices().size(), 1u);
    EXPECT_NE(platform::FileDialogNotices()[0].find("read-only"), std::string::npos);
    ASSERT_EQ(ReportTexts().size(), 1u);
    EXPECT_NE(ReportTexts()[0].find("is reserved by TAVRIX+ for internal use"), std::string::npos);

    ASSERT_EQ(platform::ScriptedFileDialogs().size(), 3u);
    const platform::FileDialogOptions& shown = platform::ScriptedFileDialogs()[0];
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.filter, "TAVRIX Files (*.TVF)\0*.tvf\0"s);
    EXPECT_EQ(shown.defaultExtension, "TVF");
    EXPECT_EQ(std::filesystem::path(shown.initialDirectory), std::filesystem::path(input + "/"));
    EXPECT_EQ(shown.flags, platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY |
                               platform::OFN_NOCHANGEDIR | platform::OFN_EXTENSIONDIFFERENT |
                               platform::OFN_PATHMUSTEXIST | platform::OFN_NOREADONLYRETURN);
    EXPECT_EQ(std::filesystem::path(platform::CurrentDirectory()),
              std::filesystem::path(config_.output))
        << "Save As keeps the current directory";
}

TEST_F(ShellServicesTest, OpenThroughThePlatformDialogNeedsAnExistingFile) {
    const std::string problem = config_.input + "/river.TVF";
    platform::ScriptFileDialogs({platform::FileDialogAnswer::Choose("river")});
    driver_->Queue(CMD_SAVE_PROBLEM_AS);
    driver_->RunUntilIdle();
    ASSERT_TRUE(std::filesystem::exists(problem));

    platform::StopScriptingFileDialogs();
    platform::ScriptFileDialogs({platform::FileDialogAnswer::Choose("missing.TVF"),
                                 platform::FileDialogAnswer::Choose("river.TVF")});
    gRunConfiguration.problemPath[0] = '\0';
    driver_->Queue(CMD_OPEN_PROBLEM);
    driver_->RunUntilIdle();
    EXPECT_EQ(std::filesystem::path(gRunConfiguration.problemPath), std::filesystem::path(problem));
    ASSERT_EQ(platform::FileDialogNotices().size(), 1u);
    EXPECT_NE(platform::FileDialogNotices()[0].find("file does not exist"), std::string::npos);
    ASSERT_FALSE(platform::ScriptedFileDialogs().empty());
    const platform::FileDialogOptions& shown = platform::ScriptedFileDialogs()[0];
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.flags, platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST |
                               platform::OFN_FILEMUSTEXIST);
}

TEST_F(ShellServicesTest, ExitOkTellsTheClosedBoxItsFlagsChangedWithoutShowingItAgain) {
    driver_->Queue(ZEV_EXIT_REQUEST);
    driver_->RunUntilIdle();
    UI_WINDOW_OBJECT* box = TestDriver::Find(kExitBoxName);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(box, "~OK")));
    EXPECT_EQ(driver_->RunUntilIdle(), ZEV_EXIT);
    EXPECT_EQ(TestDriver::Find(kExitBoxName), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(widget->isVisible() &&
                     widget->windowTitle() ==
                         QStringLiteral("TAVRIX+ Chemical Equilibrium Modeling System"))
            << "the confirmation came back";
    }
    EXPECT_TRUE(App()->windowManager->Contains(gMainFrame));
    FinishApplication();
}

// What the table kit and the drawing library have to tell the user reaches the error reporter
// once the shell has started, as every message of the windows does.
TEST_F(ShellServicesTest, TableKitFailuresToOpenOrCreateAreShownInTheErrorReporter) {
    config_.dir.Write("application/damaged.dbf", std::string(40, 'x'));
    {
        DbfTable damaged("damaged.dbf", 0);
        EXPECT_EQ(damaged.openFlag, 0);
    }
    ASSERT_EQ(driver_->Reports().size(), 1u) << "the damaged table is reported once";
    const UI_ERROR_REPORT& report = driver_->Reports()[0];
    EXPECT_EQ(report.flags, ERF_OK);
    EXPECT_EQ(report.caption, "Error") << "no caption of its own";
    EXPECT_NE(report.text.find("damaged.dbf"), std::string::npos) << report.text;

    // A missing table is no failure of the kit's: the table object looks before it opens.
    driver_->ClearRecords();
    { DbfTable missing("missing.dbf", 0); }
    EXPECT_TRUE(ReportTexts().empty());

    // A table that cannot be created is shown as well.
    CODE4 settings;
    code4init(&settings);
    const FIELD4INFO fields[] = {{"Obs", 'N', 11, 0, 0}, {nullptr, 0, 0, 0, 0}};
    const std::string nowhere = config_.output + "/no such folder/new.dbf";
    EXPECT_EQ(d4create(&settings, nowhere.c_str(), fields, nullptr), nullptr);
    code4initUndo(&settings);
    ASSERT_EQ(driver_->Reports().size(), 1u);
    EXPECT_EQ(driver_->Reports()[0].text, settings.errorText);

    // A user that words the failure itself keeps the kit from repeating it.
    driver_->ClearRecords();
    tablekit::ScopedTable table;
    EXPECT_FALSE(table.Open(config_.application + "/damaged.dbf"));
    EXPECT_FALSE(table.KitError().empty());
    EXPECT_TRUE(ReportTexts().empty());
}

TEST_F(ShellServicesTest, DrawingLibraryWarningsKeepTheirCaptionInTheErrorReporter) {
    int status = 0;
    vgl_open_device(99, nullptr, &status);
    vgl_close_device();
    ASSERT_FALSE(driver_->Reports().empty());
    EXPECT_EQ(driver_->Reports()[0].caption, "VGL ERROR");
    EXPECT_EQ(driver_->Reports()[0].flags, ERF_OK);
}

}  // namespace
