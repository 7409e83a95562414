#include "kit/Kit.h"
#include "kit/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr EVENT_TYPE kQueuedFirst = 10001;
constexpr EVENT_TYPE kCommand = 10500;

std::vector<EVENT_TYPE> QueuedTypes() {
    std::vector<EVENT_TYPE> types;
    for (const UI_EVENT& e : UI_WINDOW_OBJECT::eventManager->Queue()) types.push_back(e.type);
    return types;
}

EVENT_TYPE QueueAtTail(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    if (ccode == ZEV_SELECT) UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(object->value), Q_TAIL);
    return 0;
}

class EventQueue : public ::testing::Test {
  protected:
    void SetUp() override { UI_WINDOW_OBJECT::eventManager->Clear(); }
    void TearDown() override {
        for (UI_WINDOW_OBJECT* w :
             std::vector<UI_WINDOW_OBJECT*>(UI_WINDOW_OBJECT::windowManager->Windows())) {
            UI_WINDOW_OBJECT::windowManager->Subtract(w);
            delete w;
        }
        UI_WINDOW_OBJECT::eventManager->Clear();
    }
    kit::TestDriver driver;
};

TEST_F(EventQueue, PutPlacesAtHeadOrTail) {
    UI_EVENT_MANAGER& events = *UI_WINDOW_OBJECT::eventManager;
    events.Put(UI_EVENT(1), Q_TAIL);
    events.Put(UI_EVENT(2), Q_TAIL);
    events.Put(UI_EVENT(3), Q_HEAD);
    EXPECT_EQ(QueuedTypes(), (std::vector<EVENT_TYPE>{3, 1, 2}));
    UI_EVENT e;
    ASSERT_EQ(events.Get(e, Q_NO_WAIT), 0);
    EXPECT_EQ(e.type, 3);
}

TEST_F(EventQueue, GetWithoutWaitAnswersMinusOneWhenEmpty) {
    UI_EVENT e;
    EXPECT_EQ(UI_WINDOW_OBJECT::eventManager->Get(e, Q_NO_WAIT), -1);
}

struct SelectCase {
    const char* name;
    std::function<UI_WINDOW_OBJECT*(UIW_WINDOW& window)> build;
    std::vector<EVENT_TYPE> expectedQueue;
};

TEST_F(EventQueue, SelectQueuesTheValueWhereTheObjectSays) {
    const SelectCase cases[] = {
        {"menu item with send-message: tail",
         [](UIW_WINDOW& w) {
             auto* menu = new UIW_PULL_DOWN_MENU;
             auto* file = new UIW_PULL_DOWN_ITEM("&File");
             auto* item = new UIW_POP_UP_ITEM("&Open", MNIF_SEND_MESSAGE, BTF_NO_FLAGS,
                                              WOF_NO_FLAGS, {}, kCommand);
             *file + item;
             *menu + file;
             w + menu;
             return item;
         },
         {kQueuedFirst, kCommand}},
        {"menu item with send-message and user function: the function only, once",
         [](UIW_WINDOW& w) {
             auto* menu = new UIW_PULL_DOWN_MENU;
             auto* file = new UIW_PULL_DOWN_ITEM("&File");
             auto* item = new UIW_POP_UP_ITEM("&Open", MNIF_SEND_MESSAGE, BTF_SEND_MESSAGE,
                                              WOF_NO_FLAGS, QueueAtTail, kCommand);
             *file + item;
             *menu + file;
             w + menu;
             return item;
         },
         {kQueuedFirst, kCommand}},
        {"send-message button: head",
         [](UIW_WINDOW& w) {
             auto* button =
                 new UIW_BUTTON(1, 1, 10, "~OK", BTF_SEND_MESSAGE, WOF_NO_FLAGS, kCommand);
             w + button;
             return button;
         },
         {kCommand, kQueuedFirst}},
        {"send-message button with user function: the function decides",
         [](UIW_WINDOW& w) {
             auto* button = new UIW_BUTTON(1, 1, 10, "~OK", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                           kCommand, "", QueueAtTail);
             w + button;
             return button;
         },
         {kQueuedFirst, kCommand}},
        {"plain button: nothing",
         [](UIW_WINDOW& w) {
             auto* button = new UIW_BUTTON(1, 1, 10, "Plain", BTF_NO_FLAGS, WOF_NO_FLAGS, kCommand);
             w + button;
             return button;
         },
         {kQueuedFirst}},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* window = new UIW_WINDOW(1, 1, 30, 8);
        UI_WINDOW_OBJECT* target = c.build(*window);
        UI_WINDOW_OBJECT::windowManager->Add(window);
        UI_WINDOW_OBJECT::eventManager->Clear();
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(kQueuedFirst), Q_TAIL);
        ASSERT_TRUE(kit::TestDriver::Click(target));
        EXPECT_EQ(QueuedTypes(), c.expectedQueue);
        UI_WINDOW_OBJECT::windowManager->Subtract(window);
        delete window;
        UI_WINDOW_OBJECT::eventManager->Clear();
    }
}

TEST_F(EventQueue, GreyedMenuItemAndButtonQueueNothing) {
    auto* window = new UIW_WINDOW(1, 1, 30, 8);
    auto* menu = new UIW_PULL_DOWN_MENU;
    auto* file = new UIW_PULL_DOWN_ITEM("&File");
    auto* item = new UIW_POP_UP_ITEM("&Open", MNIF_SEND_MESSAGE, BTF_NO_FLAGS, WOF_NON_SELECTABLE,
                                     {}, kCommand);
    auto* button = new UIW_BUTTON(1, 1, 10, "~OK", BTF_SEND_MESSAGE, WOF_NON_SELECTABLE, kCommand);
    *file + item;
    *menu + file;
    *window + menu + button;
    UI_WINDOW_OBJECT::windowManager->Add(window);
    UI_WINDOW_OBJECT::eventManager->Clear();
    EXPECT_FALSE(kit::TestDriver::Click(item));
    EXPECT_FALSE(kit::TestDriver::Click(button));
    EXPECT_EQ(UI_WINDOW_OBJECT::eventManager->Count(), 0);
    item->woFlags &= ~WOF_NON_SELECTABLE;
    item->Information(INFO_CHANGED_FLAGS);
    EXPECT_TRUE(kit::TestDriver::Click(item));
    EXPECT_EQ(QueuedTypes(), (std::vector<EVENT_TYPE>{kCommand}));
}

TEST_F(EventQueue, TimerTicksAreQueuedAsEvent70OnlyWhileOn) {
    auto* timer = new UI_TIMER_DEVICE(ZEV_DEVICE_OFF, 20, TMF_QUEUE_TICKS);
    UI_WINDOW_OBJECT::eventManager->Add(timer);
    auto* window = new UIW_WINDOW(1, 1, 20, 5);
    UI_WINDOW_OBJECT::windowManager->Add(window);
    driver.ClearRecords();
    driver.RunFor(120);
    EXPECT_EQ(std::count(driver.Routed().begin(), driver.Routed().end(), ZEV_TIMER_TICK), 0);

    timer->Event(UI_EVENT(ZEV_DEVICE_ON));
    driver.RunFor(150);
    timer->Event(UI_EVENT(ZEV_DEVICE_OFF));
    // A tick queued just before the switch is still routed; count after the queue drains.
    driver.RunUntilIdle();
    long ticks = std::count(driver.Routed().begin(), driver.Routed().end(), ZEV_TIMER_TICK);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(ticks, timer->TickCount());

    driver.ClearRecords();
    driver.RunFor(100);
    EXPECT_EQ(std::count(driver.Routed().begin(), driver.Routed().end(), ZEV_TIMER_TICK), 0);
    UI_WINDOW_OBJECT::eventManager->Subtract(timer);
    delete timer;
}

TEST_F(EventQueue, TimerFirstTickComesOneIntervalAfterSwitchingOn) {
    UI_TIMER_DEVICE timer(ZEV_DEVICE_OFF, 1500);
    timer.Event(UI_EVENT(ZEV_DEVICE_ON));
    EXPECT_GT(timer.MillisecondsToNextPoll(), 1400);
    timer.ResetClock();
    EXPECT_GT(timer.MillisecondsToNextPoll(), 1400);
    timer.Poll(*UI_WINDOW_OBJECT::eventManager);
    EXPECT_EQ(UI_WINDOW_OBJECT::eventManager->Count(), 0);
}

}  // namespace
