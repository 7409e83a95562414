// Model > Output Manager through the main frame: the window opens over the Output Path, greys
// the menu items of its mask while open and gives them back when it closes.
#include <gtest/gtest.h>

#include "app/MainFrameWindow.h"
#include "model/Commands.h"
#include "output/ColumnExtractDialog.h"
#include "output/DataWindow.h"
#include "output/OutputManagerWindow.h"
#include "output/RecordView.h"
#include "platform/FileSystem.h"
#include "tests/app/ShellFixture.h"
#include "tests/output/OutputFixture.h"
#include "widgets/TextWindow.h"

namespace {

using kit::TestDriver;

constexpr int kModelMenu = 1;
constexpr int kCalculateItem = 2;
constexpr int kOutputManagerItem = 3;

class OutputManagerMenu : public tavrix_test::ShellTest {
  public:
    OutputManagerMenu() {
        gMainFrame = new MainFrameWindow();
        App()->windowManager->Add(gMainFrame);
        App()->windowManager->SetMainWindow(gMainFrame);
        output_test::MakeObject(calctest::FixtureRuns()[0], "Lake Erie", config_.output);
    }
    ~OutputManagerMenu() override { App()->windowManager->SetMainWindow(nullptr); }

    static OutputManagerWindow* Manager() {
        return dynamic_cast<OutputManagerWindow*>(TestDriver::Find(OutputManagerWindow::kStringId));
    }
    int Holds(int item) const { return gMainFrame->MenuItemHoldCount(kModelMenu, item); }

    TestDriver driver_;
};

TEST_F(OutputManagerMenu, OpensOverTheOutputPathAndGivesTheMenuBackWhenItCloses) {
    gComponentTable.freshStart = 0;
    gComponentTable.selectedCount = 2;
    const int calculateBefore = Holds(kCalculateItem);
    driver_.Queue(CMD_OUTPUT_MANAGER);
    driver_.RunUntilIdle();
    OutputManagerWindow* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Parent(), gMainFrame);
    EXPECT_EQ(manager->ObjectNames(), std::vector<std::string>{"Lake Erie.TVD"});
    EXPECT_EQ(Holds(kOutputManagerItem), 1);
    EXPECT_EQ(Holds(kCalculateItem), calculateBefore + 1);
    // The wait pointer of the opening is gone once the window stands.
    EXPECT_EQ(App()->eventManager->DeviceState(E_POINTER_DEVICE), ZEV_POINTER_NORMAL);
    // A second request brings the open window forward instead of opening another.
    gMainFrame->Event(UI_EVENT(CMD_OUTPUT_MANAGER));
    driver_.RunUntilIdle();
    EXPECT_EQ(Manager(), manager);
    EXPECT_EQ(Holds(kOutputManagerItem), 1);

    // The header window is a child of the frame in the first text slot.
    manager->Event(UI_EVENT(CMD_OK));
    driver_.RunUntilIdle();
    ASSERT_NE(gTextWindows[0], nullptr);
    EXPECT_EQ(gTextWindows[0]->Parent(), gMainFrame);

    // The fresh-start flag changes while the window is open: the mask greyed at opening is the
    // one given back.
    gComponentTable.freshStart = 1;
    driver_.ClearRecords();
    driver_.ScriptAnswers({ERA_OK});
    manager->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();
    EXPECT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_EQ(gTextWindows[0], nullptr);
    EXPECT_EQ(Holds(kOutputManagerItem), 0);
    EXPECT_EQ(Holds(kCalculateItem), calculateBefore);
    const auto& routed = driver_.Routed();
    EXPECT_NE(std::find(routed.begin(), routed.end(), CMD_OUTPUT_DONE), routed.end());
    EXPECT_EQ(gPreferences.outputDone, 1);
}

TEST_F(OutputManagerMenu, DataWindowsAndColumnExtractionsOpenOnTheFrameAndCloseWithTheManager) {
    driver_.Queue(CMD_OUTPUT_MANAGER);
    driver_.RunUntilIdle();
    OutputManagerWindow* manager = Manager();
    ASSERT_NE(manager, nullptr);
    manager->SelectOutputType(OutputManagerWindow::kComponentGroups);
    manager->SelectLayout(OutputManagerWindow::kSpeciesByVariables);
    manager->Event(UI_EVENT(CMD_OK));
    driver_.RunUntilIdle();
    auto* species = dynamic_cast<DataWindow*>(gDataWindows[0]);
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(species->Parent(), gMainFrame);
    const std::string scratch = species->Records()->TablePath();
    EXPECT_TRUE(platform::FileExists(scratch));

    species->Event(UI_EVENT(CMD_COLUMN_EXTRACT));
    driver_.RunUntilIdle();
    ColumnExtractDialog* dialog = nullptr;
    for (UI_WINDOW_OBJECT* window : App()->windowManager->Windows())
        if (auto* found = dynamic_cast<ColumnExtractDialog*>(window)) dialog = found;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TestDriver::Click(dialog->Boxes()[0]));
    dialog->Event(UI_EVENT(CMD_OK));
    driver_.RunUntilIdle();
    auto* extracted = dynamic_cast<DataWindow*>(gDataWindows[1]);
    ASSERT_NE(extracted, nullptr);
    EXPECT_EQ(extracted->Parent(), gMainFrame);
    EXPECT_EQ(extracted->Text(), "Column Extract");
    const std::string extractedTable = extracted->Records()->TablePath();

    // Closing the manager closes its output windows, and their scratch tables go with them.
    driver_.ScriptAnswers({ERA_OK});
    manager->Event(UI_EVENT(CMD_CANCEL));
    driver_.RunUntilIdle();
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_EQ(gDataWindows[0], nullptr);
    EXPECT_EQ(gDataWindows[1], nullptr);
    EXPECT_FALSE(platform::FileExists(scratch));
    EXPECT_FALSE(platform::FileExists(extractedTable));
}

}  // namespace
