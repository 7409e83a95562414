/*
 * Tests how the window manager routes events and handles closing. Each test checks which window
 * gets an event, how closing a window or an MDI child changes the order and the current window,
 * how exit requests reach the exit hook, and how a deleted window drops out. RecordingWindow logs
 * "name type" for each event it gets and "name deleted" when it is destroyed, so most tests assert
 * on that log. Some events go straight to windows().Event. Others are queued through driver.Queue
 * and run by RunUntilIdle, whose return value is the event that ended the loop.
 */
#include "KitTestSupport.h"

namespace {

using kittest::Contains;
using kittest::IndexOf;
using kittest::KitTest;
using kittest::RecordingWindow;

// A plain command that no window here answers unless a test puts it in handled.
constexpr EVENT_TYPE kCommand = 10400;

using WindowManager = KitTest;

TEST_F(WindowManager, AnswersNoWindowWhenEmpty) {
    EXPECT_EQ(windows().Event(UI_EVENT(kCommand)), ZEV_NO_WINDOW);
    EXPECT_EQ(windows().Event(UI_EVENT(ZEV_EXIT_REQUEST)), ZEV_NO_WINDOW);
}

// Add puts a window in front, and only the front window gets an event, so only B logs. Adding A
// again moves it to the front without a second entry and sends A ZEV_CURRENT. Adding the window
// already in front sends nothing.
TEST_F(WindowManager, FrontWindowGetsEventsAndAddBringsAnAttachedWindowToFront) {
    auto* a = new RecordingWindow("A", &log);
    auto* b = new RecordingWindow("B", &log);
    windows().Add(a);
    windows().Add(b);
    EXPECT_EQ(windows().First(), b);
    log.clear();
    windows().Event(UI_EVENT(kCommand));
    EXPECT_EQ(log, (std::vector<std::string>{"B " + std::to_string(kCommand)}));

    log.clear();
    windows().Add(a);
    EXPECT_EQ(windows().First(), a);
    EXPECT_EQ(windows().Windows().size(), 2u);
    EXPECT_TRUE(Contains(log, "A " + std::to_string(ZEV_CURRENT)));
    log.clear();
    windows().Add(a);
    EXPECT_FALSE(Contains(log, "A " + std::to_string(ZEV_CURRENT)))
        << "re-adding the front window is no news";
}

// In an MDI frame the child added last becomes current. An event the frame does not answer goes on
// to that child, frame first in the log. Once the command is in the frame's handled set, the child
// never sees it.
TEST_F(WindowManager, UnhandledEventsGoToTheCurrentChild) {
    auto* frame = new RecordingWindow("FRAME", &log, WOAF_MDI_OBJECT);
    windows().Add(frame);
    auto* first = new RecordingWindow("FIRST", &log);
    auto* second = new RecordingWindow("SECOND", &log);
    frame->Add(first);
    frame->Add(second);
    EXPECT_EQ(frame->Current(), second);
    log.clear();
    windows().Event(UI_EVENT(kCommand));
    EXPECT_EQ(log, (std::vector<std::string>{"FRAME " + std::to_string(kCommand),
                                             "SECOND " + std::to_string(kCommand)}));

    frame->handled.insert(kCommand);
    log.clear();
    windows().Event(UI_EVENT(kCommand));
    EXPECT_EQ(log, (std::vector<std::string>{"FRAME " + std::to_string(kCommand)}));
}

// ZEV_CLOSE runs before the queued command. FRONT gets ZEV_DEINITIALIZE and is deleted, then BACK
// becomes current and front, so the command that follows reaches BACK.
TEST_F(WindowManager, CloseFromTheQueueDeletesTheFrontWindowAndTheOneBehindBecomesCurrent) {
    auto* back = new RecordingWindow("BACK", &log);
    auto* front = new RecordingWindow("FRONT", &log);
    windows().Add(back);
    windows().Add(front);
    log.clear();
    driver.Queue(ZEV_CLOSE);
    driver.Queue(kCommand);
    driver.RunUntilIdle();
    EXPECT_TRUE(Contains(log, "FRONT deleted"));
    EXPECT_TRUE(Contains(log, "FRONT " + std::to_string(ZEV_DEINITIALIZE)));
    EXPECT_TRUE(Contains(log, "BACK " + std::to_string(ZEV_CURRENT)))
        << ::testing::PrintToString(log);
    EXPECT_TRUE(Contains(log, "BACK " + std::to_string(kCommand)));
    EXPECT_EQ(windows().First(), back);
}

// Closing the only window leaves none, and RunUntilIdle ends with ZEV_NO_WINDOW.
TEST_F(WindowManager, ClosingTheLastWindowEndsTheLoop) {
    windows().Add(new UIW_WINDOW(1, 1, 10, 5));
    driver.Queue(ZEV_CLOSE);
    EXPECT_EQ(driver.RunUntilIdle(), ZEV_NO_WINDOW);
}

// ZEV_EXIT stops the loop at once, so the command queued after it is still waiting.
TEST_F(WindowManager, ExitEventEndsTheLoop) {
    windows().Add(new UIW_WINDOW(1, 1, 10, 5));
    driver.Queue(ZEV_EXIT);
    driver.Queue(kCommand);
    EXPECT_EQ(driver.RunUntilIdle(), ZEV_EXIT);
    EXPECT_EQ(QueuedTypes(), (std::vector<EVENT_TYPE>{kCommand}));
}

struct ExitCase {
    const char* name;
    // What the hook returns; it is read only when hasHook is set.
    EVENT_TYPE hookAnswer;
    bool hasHook;
    // Queued to start the case; expected is what RunUntilIdle must return.
    EVENT_TYPE viaEvent;
    EVENT_TYPE expected;
};

TEST_F(WindowManager, ExitRequestGoesToTheExitHook) {
    const ExitCase cases[] = {
        {"hook refuses", ZEV_EXIT_REFUSED, true, ZEV_EXIT_REQUEST, ZEV_EXIT_REFUSED},
        {"hook accepts", ZEV_EXIT, true, ZEV_EXIT_REQUEST, ZEV_EXIT},
        {"no hook exits", 0, false, ZEV_EXIT_REQUEST, ZEV_EXIT},
        {"close of the main window is an exit request", ZEV_EXIT_REFUSED, true, ZEV_CLOSE,
         ZEV_EXIT_REFUSED},
    };
    // Each case builds its own main window and removes it again, because the fixture's SetUp and
    // TearDown run only once for all cases.
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new UIW_WINDOW(0, 0, 40, 10);
        windows().Add(frame);
        windows().SetMainWindow(frame);
        // Counting calls shows the hook runs exactly once per request and gets this manager.
        int calls = 0;
        UI_WINDOW_MANAGER* seen = nullptr;
        if (c.hasHook) {
            // The lambda holds references to this iteration's locals. Each case overwrites
            // exitFunction, and TearDown clears it, so no later call reaches them.
            windows().exitFunction = [&](UI_DISPLAY* display, UI_EVENT_MANAGER* events,
                                         UI_WINDOW_MANAGER* manager) {
                ++calls;
                seen = manager;
                EXPECT_EQ(display, UI_WINDOW_OBJECT::display);
                EXPECT_EQ(events, UI_WINDOW_OBJECT::eventManager);
                return c.hookAnswer;
            };
        } else {
            windows().exitFunction = {};
        }
        driver.Queue(c.viaEvent);
        EXPECT_EQ(driver.RunUntilIdle(), c.expected);
        EXPECT_EQ(calls, c.hasHook ? 1 : 0);
        if (c.hasHook) {
            EXPECT_EQ(seen, &windows());
        }
        EXPECT_TRUE(windows().Contains(frame)) << "the frame stays until the loop ends";
        windows().SetMainWindow(nullptr);
        windows().Subtract(frame);
        delete frame;
    }
}

// ZEV_CLOSE sent straight to the main window's Event, without the queue, still returns the hook's
// refusal, and the frame stays attached.
TEST_F(WindowManager, FrameCloseSentDirectlyIsAnExitRequest) {
    auto* frame = new UIW_WINDOW(0, 0, 40, 10);
    windows().Add(frame);
    windows().SetMainWindow(frame);
    windows().exitFunction = [](UI_DISPLAY*, UI_EVENT_MANAGER*, UI_WINDOW_MANAGER*) {
        return ZEV_EXIT_REFUSED;
    };
    EXPECT_EQ(frame->Event(UI_EVENT(ZEV_CLOSE)), ZEV_EXIT_REFUSED);
    EXPECT_TRUE(windows().Contains(frame));
}

// Only the frame's current child closes, which is the newer one because it was added last. The
// older child then becomes current.
TEST_F(WindowManager, CloseMdiChildClosesTheFramesCurrentChild) {
    auto* frame = new UIW_WINDOW(0, 0, 60, 20, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    auto* older = new RecordingWindow("OLDER", &log);
    auto* newer = new RecordingWindow("NEWER", &log);
    frame->Add(older);
    frame->Add(newer);
    driver.Queue(ZEV_CLOSE_MDI_CHILD);
    driver.RunUntilIdle();
    EXPECT_TRUE(Contains(log, "NEWER deleted"));
    EXPECT_FALSE(Contains(log, "OLDER deleted"));
    EXPECT_EQ(frame->Current(), older);
    EXPECT_EQ(frame->Get("NEWER"), nullptr);
}

// Current follows the order of activation, not the order of adding. After SetCurrent(a) and then
// SetCurrent(b), closing b gives current back to a rather than to c, which was added last. The
// queued command then reaches a only.
TEST_F(WindowManager, ClosingAnMdiChildGivesActivationBackToThePreviousOne) {
    auto* frame = new UIW_WINDOW(0, 0, 60, 20, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    auto* a = new RecordingWindow("A", &log);
    auto* b = new RecordingWindow("B", &log);
    auto* c = new RecordingWindow("C", &log);
    *frame + a + b + c;
    frame->SetCurrent(a);
    frame->SetCurrent(b);
    log.clear();
    driver.Queue(ZEV_CLOSE_MDI_CHILD);
    driver.Queue(kCommand);
    driver.RunUntilIdle();
    EXPECT_EQ(frame->Current(), a) << ::testing::PrintToString(log);
    EXPECT_TRUE(Contains(log, "A " + std::to_string(ZEV_CURRENT)));
    EXPECT_TRUE(Contains(log, "A " + std::to_string(kCommand)));
    EXPECT_FALSE(Contains(log, "C " + std::to_string(kCommand)));
}

// A window deleted while attached leaves its frame and the manager. The frame keeps no child and
// no current, the frame is front again, and an event it cannot pass on comes back ZEV_UNHANDLED
// rather than ZEV_NO_WINDOW.
TEST_F(WindowManager, AWindowDeletedWhileAttachedIsForgotten) {
    auto* frame = new UIW_WINDOW(0, 0, 60, 20, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    auto* child = new UIW_WINDOW(1, 1, 20, 5);
    child->StringID("TABLEAU");
    frame->Add(child);
    delete child;
    EXPECT_EQ(frame->Get("TABLEAU"), nullptr);
    EXPECT_EQ(frame->Current(), nullptr);
    EXPECT_TRUE(frame->Children().empty());
    auto* top = new UIW_WINDOW(1, 1, 20, 5);
    windows().Add(top);
    delete top;
    EXPECT_EQ(windows().First(), frame);
    EXPECT_EQ(windows().Event(UI_EVENT(kCommand)), ZEV_UNHANDLED);
}

TEST_F(WindowManager, CenterPlacesTheWindowInTheMiddleOfTheScreen) {
    UI_DISPLAY& d = *UI_WINDOW_OBJECT::display;
    auto* box = new UIW_WINDOW(0, 0, 44, 6);
    windows().Center(box);
    // Integer halves of the free room. On a screen 80 columns wide, a 44-wide window would start
    // at column 18. The window is never attached, so the test deletes it itself.
    EXPECT_EQ(box->Relative().left, (d.Columns() - 44) / 2);
    EXPECT_EQ(box->Relative().top, (d.Rows() - 6) / 2);
    EXPECT_EQ(box->Relative().Width(), 44);
    delete box;
}

}  // namespace
