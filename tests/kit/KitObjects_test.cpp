/*
 * Tests for the kit's window objects, run under the KitTest fixture. They cover lookup by string
 * and number id, what INFO_CHANGED_FLAGS does to a shown window, a control and an MDI child,
 * deletion deferred past the handler that closed a window, the nested modal loop, and the error
 * reporter's scripted answers. Each test builds a tree with the + operator or Add and shows its
 * top window through windows(). It then drives events with the fixture's driver or kit::TestDriver
 * and checks the results in the returned objects, the RecordingWindow log or the driver's queue.
 */
#include "KitTestSupport.h"

#include <memory>

namespace {

using kittest::Contains;
using kittest::IndexOf;
using kittest::KitTest;
using kittest::RecordingWindow;

// A user command code that tests queue through the driver and then look for in handlers and in the
// log.
constexpr EVENT_TYPE kCommand = 10400;

// ---- find by name

using FindByName = KitTest;

// Each case is looked up four ways: INFO_FIND_OBJECT on the window, the window's Get,
// windows().Get and TestDriver::Find. All four must agree, including nullptr for a name no object
// carries.
TEST_F(FindByName, FindsTheObjectItselfAndNestedChildrenOrNothing) {
    auto* window = new UIW_WINDOW(1, 1, 40, 10);
    window->StringID("MAINMENU");
    auto* group = new UIW_GROUP(1, 1, 20, 5, "Group");
    auto* field = new UIW_STRING(1, 1, 10, "", 20);
    field->StringID("DATA_FIELD");
    auto* prompt = new UIW_PROMPT(1, 3, "text");
    prompt->StringID("HEADER_PROMPT");
    *group + field;
    *window + group + prompt;
    windows().Add(window);
    struct Case {
        std::string name;
        UI_WINDOW_OBJECT* expected;
    } cases[] = {{"MAINMENU", window},
                 {"DATA_FIELD", field},
                 {"HEADER_PROMPT", prompt},
                 {"TABLEAU", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window->Information(INFO_FIND_OBJECT, const_cast<char*>(c.name.c_str())),
                  c.expected);
        EXPECT_EQ(window->Get(c.name), c.expected);
        EXPECT_EQ(windows().Get(c.name), c.expected);
        EXPECT_EQ(kit::TestDriver::Find(c.name), c.expected);
    }
    // Asked directly, a field finds itself by its own id.
    EXPECT_EQ(field->Information(INFO_FIND_OBJECT, const_cast<char*>("DATA_FIELD")), field);
    // A null name finds nothing rather than matching any object.
    EXPECT_EQ(window->Information(INFO_FIND_OBJECT, nullptr), nullptr);
}

// The window is never added to windows(), so the test deletes it itself.
TEST_F(FindByName, FindsTheTitleByItsNumberId) {
    auto* window = new UIW_WINDOW(1, 1, 40, 10);
    auto* title = new UIW_TITLE("TAVRIX+ Version 4.6 - [No File]", 5);
    *window + new UIW_BORDER + title;
    // INFO_FIND_NUMBER_ID takes a pointer to the id, so the id must live in a variable.
    int id = NUMID_TITLE;
    EXPECT_EQ(window->Information(INFO_FIND_NUMBER_ID, &id), title);
    // The window's Text comes from its title, so changing the title's text changes what the window
    // reports.
    EXPECT_EQ(window->Text(), "TAVRIX+ Version 4.6 - [No File]");
    static_cast<UIW_TITLE*>(window->Get(NUMID_TITLE))
        ->SetText("TAVRIX+ Version 4.6 - [/tmp/a.tvf]");
    EXPECT_EQ(window->Text(), "TAVRIX+ Version 4.6 - [/tmp/a.tvf]");
    delete window;
}

// ---- flags changed

using FlagsChanged = KitTest;

// The log must show the window deinitialized, then its native window destroyed, then created
// again. Its two children and their state must survive the round trip.
TEST_F(FlagsChanged, ReCreatesAShownWindowWithItsChildrenIntactAndKeepsState) {
    auto* window = new RecordingWindow("PANE", &log);
    double total = 2.5;
    auto* field = new UIW_REAL(1, 1, 12, &total, "0.0..100.0", 0x320);
    auto* check = new UIW_BUTTON(1, 2, 20, "Check", BTF_CHECK_BOX);
    *window + field + check;
    windows().Add(window);
    check->SetSelected(true);
    bool childSeenAtDestroy = false;
    // Clearing both records leaves only the re-creation's entries, so the three indexes compare
    // only that sequence.
    window->handled.clear();
    log.clear();
    window->Information(INFO_CHANGED_FLAGS);
    int deinit = IndexOf(log, "PANE " + std::to_string(ZEV_DEINITIALIZE));
    int destroy = IndexOf(log, "PANE 1 raw " + std::to_string(WM_DESTROY));
    int create = IndexOf(log, "PANE " + std::to_string(ZEV_CREATE));
    ASSERT_GE(deinit, 0);
    EXPECT_GT(destroy, deinit);
    EXPECT_GT(create, destroy);
    childSeenAtDestroy = window->Children().size() == 2;
    EXPECT_TRUE(childSeenAtDestroy);
    EXPECT_NE(window->NativeHandle(), nullptr);
    // The real field shows the bound value 2.5 again after re-creation, in its own format.
    EXPECT_EQ(field->Text(), "2.500E+00");
    EXPECT_TRUE(check->IsSelected());
    EXPECT_TRUE(windows().Contains(window));
    EXPECT_EQ(windows().First(), window);
}

// A changed flag on a control must take effect without tearing down the parent. While
// non-selectable, a click is refused. Once restored, one click queues exactly one kCommand.
TEST_F(FlagsChanged, OnAControlReReadsFlagsWithoutReCreating) {
    auto* window = new RecordingWindow("PANE", &log);
    auto* button = new UIW_BUTTON(1, 1, 10, "OK", BTF_SEND_MESSAGE, WOF_NO_FLAGS, kCommand);
    *window + button;
    windows().Add(window);
    log.clear();
    button->woFlags |= WOF_NON_SELECTABLE;
    button->Information(INFO_CHANGED_FLAGS);
    EXPECT_FALSE(Contains(log, "PANE " + std::to_string(ZEV_DEINITIALIZE)));
    EXPECT_FALSE(kit::TestDriver::IsSelectable(button));
    EXPECT_FALSE(kit::TestDriver::Click(button));
    button->woFlags &= ~WOF_NON_SELECTABLE;
    button->Information(INFO_CHANGED_FLAGS);
    EXPECT_TRUE(kit::TestDriver::Click(button));
    EXPECT_EQ(QueuedTypes(), (std::vector<EVENT_TYPE>{kCommand}));
}

// The re-created MDI child stays the frame's current object without activating its sibling. It
// also still receives events queued after the re-creation.
TEST_F(FlagsChanged, OnAnMdiChildReCreatesItInsideTheFrame) {
    auto* frame = new UIW_WINDOW(0, 0, 80, 25, WOF_NO_FLAGS, WOAF_MDI_OBJECT);
    windows().Add(frame);
    auto* other = new RecordingWindow("OTHER", &log);
    auto* child = new RecordingWindow("RUNTIME", &log, WOAF_MDI_OBJECT);
    frame->Add(other);
    frame->Add(child);
    log.clear();
    child->Information(INFO_CHANGED_FLAGS);
    EXPECT_TRUE(Contains(log, "RUNTIME 1 raw " + std::to_string(WM_DESTROY)));
    EXPECT_EQ(frame->Current(), child);
    EXPECT_FALSE(Contains(log, "OTHER " + std::to_string(ZEV_CURRENT)))
        << "re-creation moves no activation";
    driver.Queue(kCommand);
    log.clear();
    driver.RunUntilIdle();
    EXPECT_TRUE(Contains(log, "RUNTIME " + std::to_string(kCommand)));
}

// ---- deferred deletion

class SelfClosingWindow : public UIW_WINDOW {
  public:
    // Records in the caller's flags whether the object exists: true from construction and false
    // once destroyed.
    SelfClosingWindow(bool* alive, bool* aliveAfterClose)
        : UIW_WINDOW(1, 1, 20, 5), alive_(alive), after_(aliveAfterClose) {
        *alive_ = true;
    }
    ~SelfClosingWindow() override { *alive_ = false; }
    // On kCommand the window closes itself and then keeps using itself. after_ is true only if the
    // object is still alive, with its StringID readable, after the close, showing that deletion
    // waits for the handler to return.
    EVENT_TYPE Event(const UI_EVENT& event) override {
        if (event.type == kCommand) {
            UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
            Information(INFO_CHANGED_FLAGS);
            *after_ = *alive_ && StringID().empty();
            return kCommand;
        }
        return UIW_WINDOW::Event(event);
    }

  private:
    bool* alive_;
    bool* after_;
};

using DeferredDeletion = KitTest;

// After the run the window must be destroyed and gone from windows(), even though it was alive
// inside its own handler.
TEST_F(DeferredDeletion, AWindowClosedInItsOwnHandlerGoesAfterTheHandlerReturns) {
    bool alive = false, aliveAfterClose = false;
    auto* window = new SelfClosingWindow(&alive, &aliveAfterClose);
    windows().Add(new UIW_WINDOW(1, 1, 40, 10));
    windows().Add(window);
    driver.Queue(kCommand);
    driver.RunUntilIdle();
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(windows().Contains(window));
}

// User function for list items that, on select or end-select, empties its own list and fills it
// with three new items. That includes the item whose handler is running. Any other code passes
// through unchanged.
EVENT_TYPE RebuildOwnList(UI_WINDOW_OBJECT* item, UI_EVENT&, EVENT_TYPE ccode) {
    if (ccode != ZEV_END_SELECT && ccode != ZEV_SELECT) return ccode;
    // The item's parent is taken to be the UIW_VT_LIST it was added to.
    auto* list = static_cast<UIW_VT_LIST*>(item->Parent());
    list->Destroy();
    for (int i = 0; i < 3; ++i) {
        list->Add(new UIW_BUTTON(0, 0, 20, "item " + std::to_string(i),
                                 BTF_NO_3D | BTF_DOUBLE_CLICK, WOF_NO_FLAGS, i, "",
                                 RebuildOwnList));
    }
    // The item that was clicked must still be usable here.
    EXPECT_EQ(item->Text().substr(0, 5), "item ");
    return ccode;
}

// The first click rebuilds the list from inside item 1's handler. The second click hits item 0 of
// the rebuilt list and rebuilds it again, so exactly three fresh items remain.
TEST_F(DeferredDeletion, AListRebuiltFromItsOwnItemsUserFunctionStaysSound) {
    auto* window = new UIW_WINDOW(1, 1, 40, 10);
    auto* list = new UIW_VT_LIST(1, 1, 25, 5);
    list->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    for (int i = 0; i < 2; ++i) {
        list->Add(new UIW_BUTTON(0, 0, 20, "item " + std::to_string(i), BTF_NO_3D, WOF_NO_FLAGS, i,
                                 "", RebuildOwnList));
    }
    *window + list;
    windows().Add(window);
    ASSERT_TRUE(kit::TestDriver::Click(list->Item(1)));
    ASSERT_TRUE(kit::TestDriver::Click(list->Item(0)));
    driver.RunUntilIdle();
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(2)->Text(), "item 2");
}

// ---- modal loop

using ModalLoop = KitTest;

// Modal runs its own loop over the shared queue. Both queued commands go to the modal BOX, not to
// BEHIND. The device then presses Cancel, whose ZEV_CLOSE ends the loop, becomes Modal's result
// and removes the box.
TEST_F(ModalLoop, RunsOverTheSameQueueUntilTheWindowCloses) {
    auto* behind = new RecordingWindow("BEHIND", &log);
    windows().Add(behind);
    auto* box = new RecordingWindow("BOX", &log, WOAF_MODAL);
    auto* ok = new UIW_BUTTON(2, 2, 10, "~Cancel", BTF_SEND_MESSAGE, WOF_NO_FLAGS, ZEV_CLOSE);
    *box + ok;
    driver.Queue(kCommand);
    driver.Queue(UI_EVENT(kCommand + 1));
    // The box's Cancel is pressed while the nested loop runs, after the two commands.
    struct Presser : UI_DEVICE {
        // The 99 and ZEV_DEVICE_ON are handed to UI_DEVICE as given.
        explicit Presser(UIW_BUTTON* b) : UI_DEVICE(99, ZEV_DEVICE_ON), button(b) {}
        void Poll(UI_EVENT_MANAGER& events) override {
            // It presses only once the queue is empty, so both commands are handled first. The
            // pointer is cleared before clicking so that later polls do nothing.
            if (button != nullptr && events.Count() == 0) {
                UIW_BUTTON* b = button;
                button = nullptr;
                kit::TestDriver::Click(b);
            }
        }
        UIW_BUTTON* button;
    };
    auto* presser = new Presser(ok);
    events().Add(presser);
    EVENT_TYPE code = windows().Modal(box);
    // The device is removed before it is deleted, so the event manager holds no dangling pointer.
    events().Subtract(presser);
    delete presser;
    EXPECT_EQ(code, ZEV_CLOSE);
    EXPECT_TRUE(Contains(log, "BOX " + std::to_string(kCommand)));
    EXPECT_TRUE(Contains(log, "BOX " + std::to_string(kCommand + 1)));
    EXPECT_FALSE(Contains(log, "BEHIND " + std::to_string(kCommand)));
    EXPECT_FALSE(windows().Contains(box));
    EXPECT_EQ(windows().First(), behind);
}

// ZEV_EXIT inside the modal loop ends that loop with ZEV_EXIT and is also what the outer run
// returns, so the exit is not swallowed.
TEST_F(ModalLoop, AnExitInsideEndsItAndReachesTheOuterLoop) {
    windows().Add(new UIW_WINDOW(1, 1, 40, 10));
    auto* box = new UIW_WINDOW(5, 5, 20, 5, WOF_NO_FLAGS, WOAF_MODAL);
    driver.Queue(ZEV_EXIT);
    EXPECT_EQ(windows().Modal(box), ZEV_EXIT);
    EXPECT_EQ(driver.RunUntilIdle(), ZEV_EXIT);
}

// ---- error reporter

using ErrorReporter = KitTest;

// Answers are taken from the script in order: ERA_OK, then ERA_CANCEL. The third report finds the
// script empty, still returns ERA_OK and is counted as unexpected. With no caption passed, its
// caption is "Error".
TEST_F(ErrorReporter, AnswersFromTheScriptAndShowsTheDefaultCaption) {
    UI_ERROR_SYSTEM errors;
    driver.ScriptAnswers({ERA_OK, ERA_CANCEL});
    EXPECT_EQ(errors.ReportError(&windows(), ERF_OK_CANCEL, "Delete this Object and Continue?",
                                 "Duplicate Data Object"),
              ERA_OK);
    EXPECT_EQ(errors.ReportError(&windows(), ERF_OK_CANCEL, "Reset?", "Problem Reset"), ERA_CANCEL);
    EXPECT_EQ(errors.ReportError(&windows(), ERF_OK, "At least one component must be selected"),
              ERA_OK);
    ASSERT_EQ(driver.Reports().size(), 3u);
    EXPECT_EQ(driver.Reports()[0].caption, "Duplicate Data Object");
    EXPECT_EQ(driver.Reports()[1].flags, ERF_OK_CANCEL);
    EXPECT_EQ(driver.Reports()[2].caption, "Error");
    EXPECT_EQ(driver.Reports()[2].text, "At least one component must be selected");
    EXPECT_EQ(driver.UnexpectedReports(), 1);
}

}  // namespace
