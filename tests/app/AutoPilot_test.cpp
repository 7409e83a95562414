/*
 * Tests the AutoPilot window inside a freshly built main frame, where the AutoPilot decides which
 * step window to open next from four progress flags held in gPreferences. The fixture resets the
 * preferences and builds the frame for every test, then empties the event queue, so each test sees
 * only what the AutoPilot itself queues or routes. SetProgress and Progress translate between
 * those flags and a four-character string, with the component step first and the output step last.
 * Most tests set the progress, open the AutoPilot through the frame's CMD_AUTOPILOT command, and
 * then check the commands left in the queue, the colours of the step prompts, or the frame's
 * windows and menu. The screenshot tests count pixels in the step prompts to tell whether their
 * white text shows against the background.
 */
#include "app/AutoPilotWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CalcShellHook.h"
#include "app/MenuMasks.h"
#include "app/OutputManagerHook.h"
#include "calc/RunTimeManagerWindow.h"
#include "model/Commands.h"
#include "model/Preferences.h"
#include "output/OutputManagerWindow.h"
#include "tests/app/ShellFixture.h"

using kit::TestDriver;

namespace {

/// The progress bytes "1100" as components, tableau, run time and output.
void SetProgress(const char* bytes) {
    // Any character other than '1' clears its flag, and bytes must hold at least four characters.
    gPreferences.componentsDone = bytes[0] == '1';
    gPreferences.tableauDone = bytes[1] == '1';
    gPreferences.runTimeDone = bytes[2] == '1';
    gPreferences.outputDone = bytes[3] == '1';
}

// Reads the flags back in the same order, counting any nonzero byte as done, so a string written
// by SetProgress reads back unchanged.
std::string Progress() {
    std::string bytes;
    for (unsigned char done : {gPreferences.componentsDone, gPreferences.tableauDone,
                               gPreferences.runTimeDone, gPreferences.outputDone})
        bytes += done != 0 ? '1' : '0';
    return bytes;
}

class AutoPilotTest : public tavrix_test::ShellTest {
  protected:
    AutoPilotTest() {
        // Resets every preference so that the progress, viewTableau and startTableauType set by
        // one test never carry over into the next; the destructor resets them again.
        gPreferences = Preferences{};
        gMainFrame = new MainFrameWindow();
        App()->windowManager->Add(gMainFrame);
        App()->windowManager->SetMainWindow(gMainFrame);
        frame_ = gMainFrame;
        // Lets the frame handle its own startup events before the queue is cleared, so every test
        // starts with an empty queue.
        driver_.RunUntilIdle();
        App()->eventManager->Clear();
    }
    ~AutoPilotTest() override {
        gPreferences = Preferences{};
        App()->windowManager->SetMainWindow(nullptr);
    }

    /// The queued commands, head first, without the refresh the frame asks for when it becomes
    /// current.
    std::vector<EVENT_TYPE> Queued() const {
        std::vector<EVENT_TYPE> types;
        // Skips CMD_REFRESH because the frame queues it whenever it becomes current, which depends
        // on window activation and not on the AutoPilot's choice of step.
        for (const UI_EVENT& e : App()->eventManager->Queue())
            if (e.type != CMD_REFRESH) types.push_back(e.type);
        return types;
    }

    /// Opens the AutoPilot in the frame as the frame's own command does and leaves the queue as
    /// the window's construction left it.
    AutoPilotWindow* Open() {
        // Sends the command straight to the frame instead of running it through the driver, so the
        // queue is never run afterwards and holds exactly what building the AutoPilot put there;
        // the lookup gives nullptr if no AutoPilot opened.
        frame_->Event(UI_EVENT(CMD_AUTOPILOT));
        return dynamic_cast<AutoPilotWindow*>(frame_->Get(AutoPilotWindow::kStringId));
    }

    TestDriver driver_;
    MainFrameWindow* frame_ = nullptr;
};

TEST_F(AutoPilotTest, OpeningQueuesTheCommandOfTheNextStep) {
    struct Case {
        const char* progress;
        unsigned char viewTableau;
        int tableauType;
        std::vector<EVENT_TYPE> queued;  ///< with CMD_OPEN_PROBLEM queued before the opening
        const char* progressAfter;
    };
    // Each row gives the flags before opening, the tableau settings, the expected queue and the
    // flags after. With "0000", CMD_SELECT_COMPONENTS lands ahead of CMD_OPEN_PROBLEM, while every
    // later step lands behind it. With "1000", the tableau type picks the tableau command, type 4
    // queues nothing, and viewTableau 0 skips straight to CMD_CALCULATE.
    const Case cases[] = {
        {"0000", 1, 2, {CMD_SELECT_COMPONENTS, CMD_OPEN_PROBLEM}, "0000"},
        {"1000", 1, 5, {CMD_OPEN_PROBLEM, CMD_TABLEAU_DISSOLVED_SOLIDS}, "1000"},
        {"1000", 1, 2, {CMD_OPEN_PROBLEM, CMD_TABLEAU_AQUEOUS}, "1000"},
        {"1000", 1, 3, {CMD_OPEN_PROBLEM, CMD_TABLEAU_FIXED}, "1000"},
        {"1000", 1, 6, {CMD_OPEN_PROBLEM, CMD_TABLEAU_NOT_CONSIDERED}, "1000"},
        {"1000", 0, 2, {CMD_OPEN_PROBLEM, CMD_CALCULATE}, "1000"},
        {"1100", 1, 2, {CMD_OPEN_PROBLEM, CMD_CALCULATE}, "1100"},
        {"1110", 1, 2, {CMD_OPEN_PROBLEM, CMD_OUTPUT_MANAGER}, "1110"},
        {"1010", 0, 2, {CMD_OPEN_PROBLEM, CMD_OUTPUT_MANAGER}, "1010"},
        // After the last step the guide starts over with every step cleared.
        {"1111", 1, 2, {CMD_OPEN_PROBLEM, CMD_SELECT_COMPONENTS}, "0000"},
        {"1000", 1, 4, {CMD_OPEN_PROBLEM}, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.progress) + " view " + std::to_string(c.viewTableau) + " type " +
                     std::to_string(c.tableauType));
        SetProgress(c.progress);
        gPreferences.viewTableau = c.viewTableau;
        gPreferences.startTableauType = c.tableauType;
        App()->eventManager->Clear();
        // CMD_OPEN_PROBLEM is queued first so that the expected lists show whether the AutoPilot
        // put its command at the head or at the tail of the queue.
        App()->eventManager->Put(UI_EVENT(CMD_OPEN_PROBLEM), Q_TAIL);
        AutoPilotWindow* pilot = Open();
        ASSERT_NE(pilot, nullptr);
        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(Progress(), c.progressAfter);
        // The AutoPilot is removed and deleted in every round, so the next Open builds a new
        // window whose construction queues its command again.
        frame_->Subtract(pilot);
        delete pilot;
    }
}

TEST_F(AutoPilotTest, AnOpenStepWindowMakesTheAutoPilotWait) {
    // A window carrying the component step's string id is already open, so the AutoPilot waits for
    // it and queues nothing.
    auto* selection = new UIW_WINDOW(0, 0, 20, 5);
    selection->StringID("KVB_COMPONENTS");
    frame_->AddMdiChild(selection);
    App()->eventManager->Clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(AutoPilotTest, StepEventsQueueTheNextStep) {
    struct Case {
        const char* what;
        EVENT_TYPE event;
        const char* progress;
        unsigned char viewTableau;
        int tableauType;
        EVENT_TYPE answer;
        std::vector<EVENT_TYPE> queued;
    };
    const Case cases[] = {
        {"components, tableau viewed",
         CMD_COMPONENTS_DONE,
         "1000",
         1,
         3,
         ZEV_UNHANDLED,
         {CMD_TABLEAU_FIXED}},
        {"components, tableau not viewed",
         CMD_COMPONENTS_DONE,
         "1000",
         0,
         3,
         ZEV_UNHANDLED,
         {CMD_CALCULATE}},
        {"components, no tableau of that type", CMD_COMPONENTS_DONE, "1000", 1, 4, 0, {}},
        {"tableau", CMD_TABLEAU_DONE, "1100", 1, 2, ZEV_UNHANDLED, {CMD_TABLEAU_SWITCH}},
        {"failed run", CMD_RUNTIME_DONE, "1100", 1, 2, ZEV_UNHANDLED, {}},
        {"run", CMD_RUNTIME_DONE, "1110", 1, 2, ZEV_UNHANDLED, {CMD_OUTPUT_MANAGER}},
        {"switch declined",
         CMD_TABLEAU_SWITCH_DECLINED,
         "1100",
         1,
         2,
         ZEV_UNHANDLED,
         {CMD_CALCULATE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened while a step window is open, so that the opening itself queues nothing.
        auto* step = new UIW_WINDOW(0, 0, 20, 5);
        step->StringID("RUNTIME");
        frame_->AddMdiChild(step);
        AutoPilotWindow* pilot = Open();
        ASSERT_NE(pilot, nullptr);
        // The queue is cleared after Open and the flags are set afterwards, so the queue then
        // holds only the command that the step event queues under this row's flags.
        App()->eventManager->Clear();
        SetProgress(c.progress);
        gPreferences.viewTableau = c.viewTableau;
        gPreferences.startTableauType = c.tableauType;
        // A CMD_RUNTIME_DONE that arrives while the run flag is still clear ("1100") queues
        // nothing, while the same event with "1110" queues the Output Manager.
        EXPECT_EQ(pilot->Event(UI_EVENT(c.event)), c.answer);
        EXPECT_EQ(Queued(), c.queued);
        // Every row has the component flag set, so after the event the first prompt shows the
        // component step's done colour.
        EXPECT_EQ(TestDriver::PaletteOf(pilot->StepPrompt(0)).background, CLR_BLUE);
        frame_->Subtract(pilot);
        delete pilot;
        frame_->Subtract(step);
        delete step;
    }
}

TEST_F(AutoPilotTest, PromptsShowTheStepsDone) {
    SetProgress("1100");
    AutoPilotWindow* pilot = Open();
    ASSERT_NE(pilot, nullptr);
    // With "1100" the two done steps show their own colours and the two undone steps stay white;
    // every prompt's text is white.
    const int background[] = {CLR_BLUE, CLR_GREEN, CLR_WHITE, CLR_WHITE};
    for (int step = 0; step < AutoPilotWindow::kStepCount; ++step) {
        SCOPED_TRACE(step);
        UI_PALETTE palette = TestDriver::PaletteOf(pilot->StepPrompt(step));
        EXPECT_EQ(palette.background, background[step]);
        EXPECT_EQ(palette.foreground, CLR_WHITE);
    }
    gPreferences.runTimeDone = 1;
    gPreferences.outputDone = 1;
    // The flags changed above show in the prompts once ColorStepPrompts recolours them.
    pilot->ColorStepPrompts();
    EXPECT_EQ(TestDriver::PaletteOf(pilot->StepPrompt(2)).background, CLR_RED);
    EXPECT_EQ(TestDriver::PaletteOf(pilot->StepPrompt(3)).background, CLR_CYAN);
    EXPECT_EQ(TestDriver::PaletteOf(pilot->StepPrompt(0)).background, CLR_BLUE);
    EXPECT_EQ(TestDriver::Text(pilot->StepPrompt(0)), " COMPONENTS ");
    EXPECT_EQ(pilot->Text(), "AutoPilot");

    // The picture is written under the build directory given by TAVRIX_BINARY_DIR.
    const std::filesystem::path folder = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(TestDriver::Screenshot(pilot, (folder / "autopilot.png").string()));
}

// Pixel counts from one screenshot, used to tell whether a prompt's white text is visible against
// its background.
struct Shot {
    QColor background;  ///< left edge, half-way down
    int white = 0;      ///< pixels of the kit's white
    int ink = 0;        ///< pixels far from the background
    int pixels = 0;
};

Shot TakeShot(UI_WINDOW_OBJECT* object, const std::filesystem::path& png) {
    Shot shot;
    // A failed screenshot or an image that cannot be loaded returns all counts at zero, which the
    // caller's pixels > 0 assertion catches.
    if (!TestDriver::Screenshot(object, png.string())) return shot;
    const QImage image(QString::fromStdString(png.string()));
    if (image.isNull()) return shot;
    // The background is sampled one pixel in from the left edge, half-way down the image, where no
    // text is expected.
    shot.background = image.pixelColor(1, image.height() / 2);
    shot.pixels = image.width() * image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(255, 255, 255)) ++shot.white;
            // This is the sum of the red, green and blue differences. For example, a white pixel
            // (255,255,255) on a (0,0,128) background is 255+255+127 = 637 away, so it counts as
            // ink.
            const int distance = std::abs(c.red() - shot.background.red()) +
                                 std::abs(c.green() - shot.background.green()) +
                                 std::abs(c.blue() - shot.background.blue());
            if (distance > 200) ++shot.ink;
        }
    return shot;
}

// Turns a kit colour number into the QColor the screenshot holds, so it can be compared with the
// sampled background.
QColor Kit(int colour) {
    const platform::Rgb rgb = KitColourRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A step not done is white on white: not one pixel of its text shows. A done step shows its
// white text on the step's colour. The Cancel button shows from the start.
TEST_F(AutoPilotTest, StepTextsShowOnlyOnceTheStepIsDone) {
    SetProgress("0000");
    const std::filesystem::path folder = std::filesystem::path(TAVRIX_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    driver_.Queue(CMD_AUTOPILOT);
    driver_.RunUntilIdle();
    auto* pilot = dynamic_cast<AutoPilotWindow*>(frame_->Get(AutoPilotWindow::kStringId));
    ASSERT_NE(pilot, nullptr);
    ASSERT_TRUE(TestDriver::Screenshot(pilot, (folder / "autopilot-start.png").string()));
    const int colours[] = {CLR_BLUE, CLR_GREEN, CLR_RED, CLR_CYAN};
    const std::filesystem::path png = folder / "autopilot-step.png";
    for (const char* progress : {"0000", "1100", "1111"}) {
        SetProgress(progress);
        pilot->ColorStepPrompts();
        for (int step = 0; step < AutoPilotWindow::kStepCount; ++step) {
            SCOPED_TRACE(std::string(progress) + " step " + std::to_string(step));
            UIW_PROMPT* prompt = pilot->StepPrompt(step);
            // A prompt with no visible height would give an empty picture, so its visibility is
            // checked before the shot is taken.
            ASSERT_GT(TestDriver::ShownRegion(prompt).Height(), 0);
            const Shot shot = TakeShot(prompt, png);
            ASSERT_GT(shot.pixels, 0);
            // An undone step is white text on a white background, so every pixel in its picture
            // must be white.
            if (progress[step] == '0') {
                EXPECT_EQ(shot.white, shot.pixels);
                continue;
            }
            EXPECT_EQ(shot.background, Kit(colours[step]));
            // The ink must cover between 3% and 60% of the prompt: enough to show that text is
            // there, but not so much that the whole prompt has changed colour.
            const double text = static_cast<double>(shot.ink) / shot.pixels;
            EXPECT_GT(text, 0.03);
            EXPECT_LT(text, 0.6);
        }
    }
    UI_WINDOW_OBJECT* cancel = TestDriver::FindByText(pilot, "Cancel");
    ASSERT_NE(cancel, nullptr);
    const Shot shot = TakeShot(cancel, png);
    // Cancel must show ink on more than one pixel in fifty; a 100×20 button, for example, needs
    // more than 40 ink pixels.
    EXPECT_GT(shot.ink, shot.pixels / 50);
    // Every shot reuses the same png file, which is removed here at the end.
    std::filesystem::remove(png);
}

TEST_F(AutoPilotTest, CancelAndTheOutputStepCloseTheAutoPilotItselfAndFreeItsMenuItem) {
    for (EVENT_TYPE closing : {CMD_CANCEL, CMD_OUTPUT_DONE}) {
        SCOPED_TRACE(closing);
        SetProgress("1110");
        ASSERT_NE(Open(), nullptr);
        // While the AutoPilot is open, the frame's menu item at (1, 6) is held exactly once and
        // cannot be selected.
        EXPECT_EQ(frame_->MenuItemHoldCount(1, 6), 1);
        EXPECT_FALSE(TestDriver::IsSelectable(frame_->MenuItem(1, 6)));
        // Another child is current: the close must still take the AutoPilot, not that child.
        auto* other = new UIW_WINDOW(30, 0, 20, 5);
        other->StringID("OTHER");
        frame_->AddMdiChild(other);
        ASSERT_EQ(frame_->Current(), other);
        auto* pilot = frame_->Get(AutoPilotWindow::kStringId);
        // The AutoPilot answers both closing events with ZEV_CLOSE_MDI_CHILD, and running the
        // queue then closes the AutoPilot even though "OTHER" is the current child.
        EXPECT_EQ(pilot->Event(UI_EVENT(closing)), ZEV_CLOSE_MDI_CHILD);
        driver_.RunUntilIdle();
        EXPECT_EQ(frame_->Get(AutoPilotWindow::kStringId), nullptr);
        EXPECT_NE(frame_->Get("OTHER"), nullptr);
        EXPECT_EQ(frame_->MenuItemHoldCount(1, 6), 0);
        EXPECT_TRUE(TestDriver::IsSelectable(frame_->MenuItem(1, 6)));
        frame_->Subtract(other);
        delete other;
    }
}

TEST_F(AutoPilotTest, CancelButtonReachesTheAutoPilotThroughTheFrame) {
    SetProgress("1110");
    driver_.Queue(CMD_AUTOPILOT);
    driver_.RunUntilIdle();
    UI_WINDOW_OBJECT* pilot = frame_->Get(AutoPilotWindow::kStringId);
    ASSERT_NE(pilot, nullptr);
    // A second CMD_AUTOPILOT while one is open must leave the hold count on the menu item at one.
    driver_.Queue(CMD_AUTOPILOT);
    driver_.RunUntilIdle();
    EXPECT_EQ(frame_->MenuItemHoldCount(1, 6), 1) << "a second opening does nothing";
    // The click goes through the frame's event routing, not through a direct call to the
    // AutoPilot.
    ASSERT_TRUE(TestDriver::Click(TestDriver::FindByText(pilot, "Cancel")));
    driver_.RunUntilIdle();
    EXPECT_EQ(frame_->Get(AutoPilotWindow::kStringId), nullptr);
    EXPECT_EQ(frame_->MenuItemHoldCount(1, 6), 0);
}

// Escape presses the Cancel button (it did nothing) and closes the AutoPilot.
TEST_F(AutoPilotTest, EscapeIsTheCancelButton) {
    SetProgress("1110");
    AutoPilotWindow* pilot = Open();
    ASSERT_NE(pilot, nullptr);
    App()->eventManager->Clear();  // the next step's window stays shut
    driver_.RunUntilIdle();
    ASSERT_EQ(frame_->Current(), pilot);
    ASSERT_TRUE(TestDriver::PressKey(TestDriver::FindByText(pilot, "Cancel"), VK_ESCAPE));
    driver_.RunUntilIdle();
    EXPECT_EQ(frame_->Get(AutoPilotWindow::kStringId), nullptr);
    EXPECT_EQ(frame_->MenuItemHoldCount(1, 6), 0);
}

TEST_F(AutoPilotTest, StepDoneQueuedByAClosingStepWindowReachesTheAutoPilot) {
    SetProgress("1000");
    gPreferences.viewTableau = 0;
    auto* step = new UIW_WINDOW(0, 0, 20, 5);
    step->StringID("TABLEAU");
    frame_->AddMdiChild(step);
    driver_.Queue(CMD_AUTOPILOT);
    driver_.RunUntilIdle();
    ASSERT_NE(frame_->Get(AutoPilotWindow::kStringId), nullptr);
    // The step window is made current so that the queued ZEV_CLOSE_MDI_CHILD closes it rather than
    // the AutoPilot.
    frame_->SetCurrent(step);
    // The step window closes, which gives activation back to the AutoPilot, and then its
    // "done" arrives through the frame.
    driver_.Queue(ZEV_CLOSE_MDI_CHILD);
    driver_.Queue(CMD_TABLEAU_SWITCH_DECLINED);
    // Clears the driver's records so that the search below sees only the events routed from this
    // point on.
    driver_.ClearRecords();
    driver_.RunUntilIdle();
    EXPECT_EQ(frame_->Get("TABLEAU"), nullptr);
    const std::vector<EVENT_TYPE>& routed = driver_.Routed();
    // With progress "1000" and viewTableau 0, the declined switch must route CMD_CALCULATE on to
    // the frame.
    EXPECT_NE(std::find(routed.begin(), routed.end(), CMD_CALCULATE), routed.end());
}

// The AutoPilot comes back in front when the RunTime Manager or the Output Manager opens over it;
// the window just opened keeps the keys and the commands, and the AutoPilot gets its step events
// again once that window has closed.
TEST_F(AutoPilotTest, ComesBackInFrontOfTheRunTimeAndOutputManagers) {
    struct Case {
        const char* name;
        void (*open)(FrameServices&);
        const char* stringId;
        bool closesThePilot;  // the output step is the last: its end closes the AutoPilot
    } cases[] = {
        {"RunTime Manager", OpenRunTimeManager, RunTimeManagerWindow::kStringId, false},
        {"Output Manager", OpenOutputManager, OutputManagerWindow::kStringId, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProgress("1100");
        AutoPilotWindow* pilot = Open();
        ASSERT_NE(pilot, nullptr);
        // The first clear drops the step command queued by opening the AutoPilot; the second drops
        // whatever opening the manager queued.
        App()->eventManager->Clear();
        driver_.RunUntilIdle();
        c.open(*frame_);
        App()->eventManager->Clear();
        driver_.RunUntilIdle();
        UI_WINDOW_OBJECT* opened = frame_->Get(c.stringId);
        ASSERT_NE(opened, nullptr);
        // The AutoPilot must be first in front-to-back order, and the manager just opened second,
        // while the manager stays the current child.
        const std::vector<UI_WINDOW_OBJECT*> order = TestDriver::FrontToBack(frame_);
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[0], pilot) << "the AutoPilot is behind";
        EXPECT_EQ(order[1], opened);
        EXPECT_EQ(frame_->Current(), opened);
        UI_WINDOW_OBJECT* focused = TestDriver::FocusedObject();
        bool keysInOpened = false;
        // Walks up the parents from the focused object to see whether the window just opened
        // contains it.
        for (UI_WINDOW_OBJECT* o = focused; o != nullptr; o = o->Parent())
            keysInOpened = keysInOpened || o == opened;
        EXPECT_TRUE(keysInOpened) << "the keys left the window just opened";
        // Making the manager current ensures the queued ZEV_CLOSE_MDI_CHILD closes the manager and
        // not the AutoPilot.
        frame_->SetCurrent(opened);
        driver_.Queue(ZEV_CLOSE_MDI_CHILD);
        driver_.RunUntilIdle();
        EXPECT_EQ(frame_->Get(c.stringId), nullptr);
        if (c.closesThePilot) {
            EXPECT_EQ(frame_->Get(AutoPilotWindow::kStringId), nullptr)
                << "the output step's event did not reach the AutoPilot";
            continue;
        }
        // Once the RunTime Manager has closed, the AutoPilot becomes current again. Its progress
        // stops at the run step, so it stays open and is removed here by hand.
        EXPECT_EQ(frame_->Current(), pilot);
        App()->eventManager->Clear();
        frame_->Subtract(pilot);
        delete pilot;
        driver_.RunUntilIdle();
    }
}

TEST_F(AutoPilotTest, SystemMenuCannotSizeMinimiseOrMaximise) {
    SetProgress("1110");
    AutoPilotWindow* pilot = Open();
    ASSERT_NE(pilot, nullptr);
    // WM_INITMENU is answered with 0, and after it the size, minimise and maximise items are
    // disabled.
    EXPECT_EQ(pilot->Event(UI_EVENT::Raw(WM_INITMENU)), 0);
    for (int command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(pilot->IsSystemMenuItemEnabled(command));
        // Each blocked system command is answered with 1 and leaves the window neither minimised
        // nor maximised.
        EXPECT_EQ(pilot->Event(UI_EVENT::Raw(WM_SYSCOMMAND, static_cast<std::uintptr_t>(command))),
                  1);
        EXPECT_EQ(pilot->woStatus & (WOS_MINIMIZED | WOS_MAXIMIZED), 0);
    }
    EXPECT_TRUE(pilot->IsSystemMenuItemEnabled(SC_MOVE));
    EXPECT_NE(pilot->woAdvancedFlags & WOAF_NO_SIZE, 0);
}

TEST_F(AutoPilotTest, MouseCannotResizeTheAutoPilot) {
    SetProgress("1110");
    AutoPilotWindow* pilot = Open();
    ASSERT_NE(pilot, nullptr);
    QWidget* widget = static_cast<QWidget*>(pilot->NativeHandle());
    QMdiSubWindow* sub = nullptr;
    // Walks up the parents of the native widget to the QMdiSubWindow that frames it, because the
    // resize handles belong to that sub-window.
    for (QWidget* w = widget; w != nullptr && sub == nullptr; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(w);
    ASSERT_NE(sub, nullptr);
    const QSize before = sub->size();
    const QPointF corner(sub->width() - 2, sub->height() - 2);
    const QPointF moved = corner + QPointF(60, 40);
    // The sub-window picks its resize operation from where the pointer hovers before the press.
    QMouseEvent hover(QEvent::MouseMove, corner, sub->mapToGlobal(corner), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, corner, sub->mapToGlobal(corner), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, moved, sub->mapToGlobal(moved), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, moved, sub->mapToGlobal(moved), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sub, &hover);
    QApplication::sendEvent(sub, &press);
    QApplication::sendEvent(sub, &move);
    QApplication::sendEvent(sub, &release);
    // A drag of 60 by 40 pixels from the bottom-right corner must leave the sub-window's size
    // unchanged.
    EXPECT_EQ(sub->size(), before);
}

}  // namespace
