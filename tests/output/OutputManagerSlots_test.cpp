// The Output Manager's own limits: Graph IT and the Special Reports dialog open only while one of
// the first five graph or text slots is free, and hold the window's buttons while they are open;
// and the window's size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Kit.h"
#include "model/Commands.h"
#include "output/OutputManagerWindow.h"
#include "output/SpecialReportsDialog.h"
#include "tests/output/OutputFixture.h"
#include "widgets/WindowSlots.h"

namespace output_test {
namespace {

using kit::TestDriver;

constexpr const char* kImages[] = {"check", "X-YPLOT", "cancel", "copy", "CLOSE", "help"};
constexpr const char* kGreyed[] = {"check2", "X-YPLOT2", "cancel2", "copy2", "CLOSE2", "help2"};

class OutputManagerSlots : public OutputManagerTest {
  protected:
    ~OutputManagerSlots() override {
        for (UIW_WINDOW** table : {gTextWindows, gGraphWindows})
            for (int slot = 0; slot < kWindowSlots; ++slot)
                for (const auto& w : stand_ins_)
                    if (table[slot] == w.get()) table[slot] = nullptr;
    }

    OutputManagerWindow* Open() {
        OutputManagerShell shell;
        shell.addOutputWindow = [this](UIW_WINDOW* window) { frame_->Add(window); };
        shell.openGraphIt = [this](const std::string&, const std::string& name) {
            graphItFor_.push_back(name);
        };
        auto* window = new OutputManagerWindow(shell);
        frame_->Add(window);
        driver_.RunUntilIdle();
        return window;
    }

    /// Takes the given slots of a table with windows that stand for open output windows.
    void Occupy(UIW_WINDOW** table, std::initializer_list<int> slots) {
        for (int slot : slots) {
            stand_ins_.push_back(std::make_unique<UIW_WINDOW>(0, 0, 10, 5));
            table[slot] = stand_ins_.back().get();
        }
    }

    static std::string ImageOf(UI_WINDOW_OBJECT* button) {
        return *static_cast<std::string*>(button->Information(INFO_GET_IMAGE));
    }

    /// Every button selectable with its own picture (held false: none, with its greyed one).
    static void ExpectButtons(OutputManagerWindow* window, bool free) {
        for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b) {
            SCOPED_TRACE(kImages[b]);
            EXPECT_EQ(TestDriver::IsSelectable(window->ButtonAt(b)), free);
            EXPECT_EQ(ImageOf(window->ButtonAt(b)), free ? kImages[b] : kGreyed[b]);
        }
    }

    std::vector<std::string> graphItFor_;
    std::vector<std::unique_ptr<UIW_WINDOW>> stand_ins_;
};

TEST_F(OutputManagerSlots, GraphItNeedsAFreeGraphSlotAmongTheFirstFive) {
    OutputManagerWindow* window = Open();
    ASSERT_EQ(window->Kind(), 2);
    Occupy(gGraphWindows, {0, 1, 2, 3, 4});
    ASSERT_TRUE(TestDriver::Click(window->ButtonAt(OutputManagerWindow::kGraphIt)));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text,
              "Sorry, no more than 5 graphic windows can be open at one time");
    EXPECT_TRUE(graphItFor_.empty());
    ExpectButtons(window, true);

    // A free slot among the first five, whatever the later ones hold: a maximised window is
    // restored, its buttons are held, and the Graphics Manager opens.
    gGraphWindows[3] = nullptr;
    Occupy(gGraphWindows, {5, 6, 7});
    window->Event(UI_EVENT(ZEV_MAXIMIZE));
    driver_.RunUntilIdle();
    ASSERT_NE(window->woStatus & WOS_MAXIMIZED, 0);
    ASSERT_TRUE(TestDriver::Click(window->ButtonAt(OutputManagerWindow::kGraphIt)));
    driver_.RunUntilIdle();
    EXPECT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(graphItFor_, std::vector<std::string>{"Lake Erie.TVD"});
    EXPECT_EQ(window->woStatus & WOS_MAXIMIZED, 0);
    ExpectButtons(window, false);

    window->Event(UI_EVENT(CMD_OUTPUT_DIALOG_CLOSED));
    driver_.RunUntilIdle();
    ExpectButtons(window, true);
}

TEST_F(OutputManagerSlots, SpecialReportsNeedAFreeTextSlotAmongTheFirstFive) {
    OutputManagerWindow* window = Open();
    ASSERT_TRUE(TestDriver::Click(window->TypeRadio(OutputManagerWindow::kSpecialReports)));
    driver_.RunUntilIdle();
    Occupy(gTextWindows, {0, 1, 2, 3, 4});
    ASSERT_TRUE(TestDriver::Click(window->ButtonAt(OutputManagerWindow::kView)));
    driver_.RunUntilIdle();
    ASSERT_EQ(driver_.Reports().size(), 1u);
    EXPECT_EQ(driver_.Reports()[0].text,
              "Sorry, no more than 5 text windows can be open at one time");
    EXPECT_EQ(TestDriver::Find(SpecialReportsDialog::kStringId), nullptr);
    ExpectButtons(window, true);

    gTextWindows[2] = nullptr;
    ASSERT_TRUE(TestDriver::Click(window->ButtonAt(OutputManagerWindow::kView)));
    driver_.RunUntilIdle();
    auto* dialog = TestDriver::Find(SpecialReportsDialog::kStringId);
    ASSERT_NE(dialog, nullptr);
    ExpectButtons(window, false);
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(dialog, "&Cancel")));
    driver_.RunUntilIdle();
    EXPECT_EQ(TestDriver::Find(SpecialReportsDialog::kStringId), nullptr);
    ExpectButtons(window, true);
    EXPECT_EQ(driver_.Reports().size(), 1u);
}

// 185 mini-cells high, and the bottom row of buttons and the value lists stand whole inside it.
TEST_F(OutputManagerSlots, ItsControlsFitIn185MiniCells) {
    OutputManagerWindow* window = Open();
    const UI_REGION client = TestDriver::ShownRegion(window);
    EXPECT_EQ(window->Relative().Height(), 185);
    EXPECT_EQ(window->Relative().Width(), 850);
    std::vector<UI_WINDOW_OBJECT*> controls;
    for (int b = 0; b < OutputManagerWindow::kButtonCount; ++b)
        controls.push_back(window->ButtonAt(b));
    for (int layout = 0; layout < 3; ++layout) controls.push_back(window->ValueList(layout));
    for (UI_WINDOW_OBJECT* control : controls) {
        SCOPED_TRACE(TestDriver::Text(control));
        const UI_REGION shown = TestDriver::ShownRegion(control);
        ASSERT_GT(shown.Height(), 0);
        EXPECT_LE(shown.bottom, client.Height() - 2);
        EXPECT_LE(shown.right, client.Width());
    }
}

}  // namespace
}  // namespace output_test
