#include "widgets/ScrollBarControl.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/Kit.h"
#include "kit/TestDriver.h"
#include "model/Commands.h"

namespace {

class RecordingPane : public UIW_WINDOW {
  public:
    RecordingPane() : UIW_WINDOW(0, 0, 30, 10) {}
    EVENT_TYPE Event(const UI_EVENT& event) override {
        if (event.type >= CMD_SCROLL_BOTTOM && event.type <= CMD_SCROLL_LINE_UP) {
            commands.push_back(event.type);
            return event.type;
        }
        return UIW_WINDOW::Event(event);
    }
    std::vector<EVENT_TYPE> commands;
};

class ScrollBarControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = new UIW_WINDOW(2, 2, 40, 14);
        pane_ = new RecordingPane;
        UI_SCROLL_INFORMATION state;
        state.current = 5;
        state.minimum = 0;
        state.maximum = 20;
        state.showing = 4;
        state.delta = 1;
        bar_ = new ScrollBarControl(state, kScrollVertical);
        pane_->Add(bar_);
        window_->Add(pane_);
        UI_WINDOW_OBJECT::windowManager->Add(window_);
        driver_.RunUntilIdle();
    }
    void TearDown() override {
        UI_WINDOW_OBJECT::windowManager->Subtract(window_);
        delete window_;
        driver_.RunUntilIdle();
    }
    kit::TestDriver driver_;
    UIW_WINDOW* window_ = nullptr;
    RecordingPane* pane_ = nullptr;
    ScrollBarControl* bar_ = nullptr;
};

TEST_F(ScrollBarControlTest, EachScrollActionBecomesOneCommandForThePane) {
    EXPECT_EQ(bar_->scroll.maximum, 20);
    EXPECT_NE(bar_->sbFlags & SBF_FROM_BOTTOM, 0);
    struct Case {
        int scrollCode;
        EVENT_TYPE command;
    };
    const Case cases[] = {
        {SB_LINEDOWN, CMD_SCROLL_LINE_DOWN},
        {SB_LINEUP, CMD_SCROLL_LINE_UP},
        {SB_PAGEDOWN, CMD_SCROLL_PAGE_DOWN},
        {SB_PAGEUP, CMD_SCROLL_PAGE_UP},
        {SB_TOP, CMD_SCROLL_TOP},
        {SB_BOTTOM, CMD_SCROLL_BOTTOM},
        {SB_THUMBPOSITION, CMD_SCROLL_THUMB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scrollCode);
        pane_->commands.clear();
        ASSERT_TRUE(kit::TestDriver::Scroll(bar_, c.scrollCode));
        driver_.RunUntilIdle();
        EXPECT_EQ(pane_->commands, std::vector<EVENT_TYPE>{c.command});
    }
}

TEST_F(ScrollBarControlTest, OnlySelectSendsAndTheCodeComesBack) {
    UI_EVENT action(ZEV_MOVE_DOWN);
    EXPECT_EQ(OnScrollBarAction(bar_, action, ZEV_CURRENT), ZEV_CURRENT);
    UI_EVENT other(ZEV_REDISPLAY);
    EXPECT_EQ(OnScrollBarAction(bar_, other, ZEV_SELECT), ZEV_SELECT);
    EXPECT_TRUE(pane_->commands.empty());
    EXPECT_EQ(OnScrollBarAction(bar_, action, ZEV_SELECT), ZEV_SELECT);
    EXPECT_EQ(pane_->commands, std::vector<EVENT_TYPE>{CMD_SCROLL_LINE_DOWN});
}

TEST_F(ScrollBarControlTest, ClickThatActivatesAnInactiveWindowDoesNotScroll) {
    auto* front = new UIW_WINDOW(10, 10, 20, 6);
    UI_WINDOW_OBJECT::windowManager->Add(front);
    driver_.RunUntilIdle();
    // The window behind is told it is no longer current, as the kit tells a window it leaves.
    window_->Event(UI_EVENT(ZEV_NOT_CURRENT));
    ASSERT_FALSE(window_->IsCurrent());
    const int before = bar_->scroll.current;

    bar_->Event(UI_EVENT::Raw(WM_NCHITTEST));
    EXPECT_EQ(bar_->hitTestInactive, 1);
    bar_->Event(UI_EVENT::Raw(WM_LBUTTONDOWN, 0, (5 << 16) | 5));
    EXPECT_EQ(bar_->hitTestInactive, 0);
    driver_.RunUntilIdle();
    EXPECT_EQ(bar_->scroll.current, before);
    EXPECT_TRUE(pane_->commands.empty());

    UI_WINDOW_OBJECT::windowManager->Subtract(front);
    delete front;
    UI_WINDOW_OBJECT::windowManager->Add(window_);
    driver_.RunUntilIdle();
    window_->Event(UI_EVENT(ZEV_CURRENT));
    ASSERT_TRUE(window_->IsCurrent());
    bar_->Event(UI_EVENT::Raw(WM_NCHITTEST));
    EXPECT_EQ(bar_->hitTestInactive, 0);
}

}  // namespace
