// The RunTime Manager driven headless: options into the configuration, Run to a data object.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calc/CalcShell.h"
#include "calc/RunTimeManagerWindow.h"
#include "calc/TvdDescriptor.h"
#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"
#include "model/RunConfiguration.h"
#include "tests/calc/CalcFixtures.h"
#include "tests/model/RecordsTestSupport.h"
#include "tests/support/ScratchDirectory.h"

namespace calctest {
namespace {

namespace fs = std::filesystem;
using kit::TestDriver;

class RunTimeManager : public ::testing::Test {
  protected:
    void SetUp() override {
        records_test::ResetRecords(scratch_.path());
        UseBuildFolder(gRunConfiguration.storagePath, "TAVRIX_STORAGE_SEED_DIR",
                       TAVRIX_BINARY_DIR "/storage-seed");
        ASSERT_TRUE(gComponentTable.Load());
        fs::create_directories(out_);
        std::snprintf(gRunConfiguration.outputPath, sizeof gRunConfiguration.outputPath, "%s",
                      out_.c_str());
        BuildCarbonateProblem();
        frame_ = new UIW_WINDOW(0, 0, 110, 30, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
        frame_->Add(new UIW_TITLE("Frame"));
        UI_WINDOW_OBJECT::windowManager->Add(frame_);
        CalcShell shell;
        shell.showMessage = [this](const std::string& text) { messages_.push_back(text); };
        InstallCalcShell(shell);
    }
    void TearDown() override {
        InstallCalcShell({});
        UI_WINDOW_MANAGER* manager = UI_WINDOW_OBJECT::windowManager;
        while (!manager->Windows().empty()) {
            UI_WINDOW_OBJECT* window = manager->Windows().front();
            manager->Subtract(window);
            delete window;
        }
        UI_WINDOW_OBJECT::eventManager->Clear();
        gSpeciesTable.Clear();
    }
    RunTimeManagerWindow* Open() {
        RunTimeManagerShell shell;
        shell.greyEditorMenus = [this] { ++greyed_; };
        shell.restoreEditorMenus = [this] { --greyed_; };
        shell.runSucceeded = [this] { ++succeeded_; };
        auto* window = new RunTimeManagerWindow(shell);
        frame_->Add(window);
        driver_.RunUntilIdle();
        return window;
    }
    bool IsOpen() const { return TestDriver::Find(RunTimeManagerWindow::kStringId) != nullptr; }
    void Press(RunTimeManagerWindow* window, const char* text) {
        UI_WINDOW_OBJECT* button = TestDriver::FindByText(window, text);
        ASSERT_NE(button, nullptr) << text;
        ASSERT_TRUE(TestDriver::Click(button)) << text;
        driver_.RunUntilIdle();
    }

    tavrix_test::ScratchDirectory scratch_;
    std::string out_ = scratch_ / "out";
    UIW_WINDOW* frame_ = nullptr;
    TestDriver driver_;
    std::vector<std::string> messages_;
    int greyed_ = 0;
    int succeeded_ = 0;
};

TEST_F(RunTimeManager, OptionsGoToTheConfigurationAndRunMakesTheDataObject) {
    RunTimeManagerWindow* window = Open();
    EXPECT_EQ(greyed_, 1);
    EXPECT_FALSE(TestDriver::IsSelectable(window->IonicStrengthField()));
    EXPECT_FALSE(TestDriver::IsSelectable(window->OptionsButton()));
    Press(window, "Fixed");
    EXPECT_EQ(gRunConfiguration.ionicStrengthMode, kIonicStrengthFixed);
    EXPECT_TRUE(TestDriver::IsSelectable(window->IonicStrengthField()));
    Press(window, "Fixed");
    EXPECT_TRUE(TestDriver::IsSelectable(window->IonicStrengthField()));
    ASSERT_TRUE(TestDriver::Type(window->IonicStrengthField(), "1.00E-02"));
    Press(window, "Calculated");
    EXPECT_FALSE(TestDriver::IsSelectable(window->IonicStrengthField()));
    ASSERT_TRUE(TestDriver::Choose(window->ModelList(), 1));
    driver_.RunUntilIdle();
    EXPECT_EQ(gRunConfiguration.surfaceModel, kSurfaceTripleLayer);
    EXPECT_TRUE(TestDriver::IsSelectable(window->OptionsButton()));
    ASSERT_TRUE(TestDriver::Choose(window->ModelList(), 0));
    driver_.RunUntilIdle();
    EXPECT_FALSE(TestDriver::IsSelectable(window->OptionsButton()));
    Press(window, "On");
    ASSERT_TRUE(TestDriver::Type(window->TemperatureField(), "30"));
    ASSERT_TRUE(TestDriver::Type(window->OutputNameField(), "Lake"));

    const fs::path shots = fs::path(TAVRIX_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    EXPECT_TRUE(TestDriver::Screenshot(window, (shots / "runtime_manager.png").string()));

    Press(window, "Run");
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(succeeded_, 1);
    EXPECT_EQ(greyed_, 0);
    EXPECT_DOUBLE_EQ(gRunConfiguration.temperature, 30.0);
    EXPECT_DOUBLE_EQ(gRunConfiguration.fixedIonicStrength, 1e-2);
    TvdDescriptor d;
    EXPECT_EQ(ReadTvdDescriptor(d, out_ + "/Lake.TVD"), TvdStatus::kRead);
    EXPECT_EQ(d.tableCount, 8);
}

TEST_F(RunTimeManager, AFailedRunKeepsTheWindowAndItsValues) {
    RunTimeManagerWindow* window = Open();
    ASSERT_TRUE(TestDriver::Type(window->OutputNameField(), "a|b"));
    Press(window, "Run");
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(succeeded_, 0);
    EXPECT_TRUE(fs::is_empty(out_));
    Press(window, "Cancel");
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(greyed_, 0);
}

}  // namespace
}  // namespace calctest
