/*
 * Lets headless tests work the kit the way a user would. The driver hooks the error reporter so
 * that each report is recorded and answered from a script, and it records what the window manager
 * answers. Events put in with Queue reach windows only through RunUntilIdle or RunFor, which take
 * them from the event manager, route them to the window manager and then collect garbage. The
 * static helpers act on objects either through their Qt widgets, by sending synthetic mouse, key
 * and wheel events, or by dispatching kit events directly through Internals.
 */
#include "kit/TestDriver.h"

#include "kit/FieldCheck.h"
#include "kit/KitAdapter.h"
#include "kit/KitNative.h"
#include "kit/NumberField.h"
#include "kit/NumberText.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_COMBO_BOX.h"
#include "kit/UIW_INTEGER.h"
#include "kit/UIW_POP_UP_MENU.h"
#include "kit/UIW_PULL_DOWN_MENU.h"
#include "kit/UIW_REAL.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_STRING.h"
#include "kit/UIW_TEXT.h"
#include "kit/UIW_VT_LIST.h"
#include "kit/UIW_WINDOW.h"
#include "kit/UI_EVENT_MANAGER.h"
#include "kit/UI_WINDOW_MANAGER.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

namespace kit {

namespace {
// The live driver; the constructor sets it, and the destructor clears it only while it still
// points at that driver.
TestDriver* gDriver = nullptr;

// An object counts as a list item when its parent is a UIW_VT_LIST; Click and PressKey make such
// an item current before acting on it.
bool IsListItem(const UI_WINDOW_OBJECT* object) {
    return dynamic_cast<const UIW_VT_LIST*>(object->Parent()) != nullptr;
}

// A left-button press and release in the middle of an object's widget.
bool PressMouse(UI_WINDOW_OBJECT* object) {
    // Without a widget there is nothing to press, and false tells Click that the object cannot be
    // clicked.
    QWidget* w = Internals::Widget(object);
    if (w == nullptr) return false;
    // The guard becomes null if handling the press deletes the widget, and the release is then
    // skipped.
    QPointer<QWidget> guard(w);
    // Both positions come from the widget's centre: a 100x40 widget gets the local point (50, 20),
    // which is mapped to screen coordinates for the global one.
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    const QPointF global(w->mapToGlobal(local));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    if (guard) {
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(guard, &release);
    }
    // Runs what the two events posted, such as repaints, before the caller checks the result.
    QApplication::processEvents();
    return true;
}
}  // namespace

// Points the kit's shown-window log at shown_, so ShownWindows fills while the driver lives; from
// here on every error report goes to Answer.
TestDriver::TestDriver() {
    gDriver = this;
    Internals::shownLog = &shown_;
    UI_ERROR_SYSTEM::SetAnswerHook(
        [this](const UI_ERROR_REPORT& report) { return Answer(report); });
}

// The log and the global pointer are reset only where they still point at this driver.
TestDriver::~TestDriver() {
    UI_ERROR_SYSTEM::SetAnswerHook({});
    if (Internals::shownLog == &shown_) Internals::shownLog = nullptr;
    if (gDriver == this) gDriver = nullptr;
}

// Each report is recorded before it is answered, and scripted answers are used front first.
// ScriptAnswers({ERA_CANCEL, ERA_OK}) answers the first report ERA_CANCEL and the second ERA_OK; a
// third report finds the script empty, gets ERA_OK and raises UnexpectedReports to 1.
int TestDriver::Answer(const UI_ERROR_REPORT& report) {
    reports_.push_back(report);
    if (script_.empty()) {
        ++unexpected_;
        return ERA_OK;
    }
    int answer = script_.front();
    script_.pop_front();
    return answer;
}

// Without an event manager the event is dropped without notice.
void TestDriver::Queue(const UI_EVENT& event) {
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->Put(event, Q_TAIL);
}

void TestDriver::Queue(EVENT_TYPE type, int rawCode) {
    Queue(UI_EVENT(type, rawCode));
}

EVENT_TYPE TestDriver::RunUntilIdle(int maxEvents) {
    UI_EVENT_MANAGER* events = UI_WINDOW_OBJECT::eventManager;
    UI_WINDOW_MANAGER* windows = UI_WINDOW_OBJECT::windowManager;
    // Answers 0 without routing anything when the kit has no event manager or no window manager.
    if (events == nullptr || windows == nullptr) return 0;
    EVENT_TYPE code = 0;
    UI_EVENT event;
    for (int routed = 0; routed < maxEvents; ++routed) {
        // A nonzero result from Get with Q_NO_WAIT ends the loop; the queue is treated as empty
        // and is never waited on.
        if (events->Get(event, Q_NO_WAIT) != 0) break;
        // The type and the answer are recorded in step, so Routed()[i] and Answers()[i] belong to
        // the same event.
        routed_.push_back(event.type);
        code = windows->Event(event);
        answers_.push_back(code);
        // ZEV_EXIT or ZEV_NO_WINDOW stops routing even with events still queued, and those events
        // stay for the next run.
        if (code == ZEV_EXIT || code == ZEV_NO_WINDOW) break;
    }
    // Garbage is collected after every pass, whether the pass stopped on an empty queue, on an
    // exit code or on maxEvents.
    Internals::CollectGarbage();
    return code;
}

// Alternates routing the queued events with up to 5 ms of Qt event processing, so timers and
// posted events can queue more kit events between passes.
EVENT_TYPE TestDriver::RunFor(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    EVENT_TYPE code = 0;
    while (clock.elapsed() < milliseconds) {
        EVENT_TYPE last = RunUntilIdle();
        // Keeps the last nonzero code, so a later pass that routes nothing and answers 0 does not
        // wipe out an earlier ZEV_EXIT.
        if (last != 0) code = last;
        if (code == ZEV_EXIT || code == ZEV_NO_WINDOW) break;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return code;
}

// Leaves script_ alone, so answers scripted for later reports survive a clear; the shown-window
// log is emptied too.
void TestDriver::ClearRecords() {
    answers_.clear();
    routed_.clear();
    reports_.clear();
    shown_.clear();
    unexpected_ = 0;
}

void TestDriver::ScriptAnswers(const std::vector<int>& answers) {
    for (int answer : answers) script_.push_back(answer);
}

UI_WINDOW_OBJECT* TestDriver::Find(const std::string& stringID) {
    return UI_WINDOW_OBJECT::windowManager != nullptr
               ? UI_WINDOW_OBJECT::windowManager->Get(stringID)
               : nullptr;
}

// Searches depth first, parent before its children and the children in the order Children() gives
// them. Only UIW_WINDOW objects are descended into, and the first match in that order wins.
UI_WINDOW_OBJECT* TestDriver::FindByText(UI_WINDOW_OBJECT* root, const std::string& text) {
    if (root == nullptr) return nullptr;
    if (root->Text() == text) return root;
    if (auto* window = dynamic_cast<UIW_WINDOW*>(root)) {
        for (UI_WINDOW_OBJECT* child : window->Children()) {
            if (UI_WINDOW_OBJECT* found = FindByText(child, text)) return found;
        }
    }
    return nullptr;
}

std::string TestDriver::Text(const UI_WINDOW_OBJECT* object) {
    return object != nullptr ? object->Text() : std::string();
}

// Walks from the object up through every parent, and one WOF_NON_SELECTABLE anywhere on the chain
// makes it unusable. A null object skips the loop and is refused by the final test.
bool TestDriver::IsSelectable(const UI_WINDOW_OBJECT* object) {
    for (const UI_WINDOW_OBJECT* o = object; o != nullptr; o = o->Parent()) {
        if ((o->woFlags & WOF_NON_SELECTABLE) != 0) return false;
    }
    return object != nullptr;
}

// Answers a copy, falling back to gNormalPalette for a null object or for one without a palette of
// its own.
UI_PALETTE TestDriver::PaletteOf(const UI_WINDOW_OBJECT* object) {
    return object != nullptr && object->Palette() != nullptr ? *object->Palette() : gNormalPalette;
}

bool TestDriver::Click(UI_WINDOW_OBJECT* object) {
    if (object == nullptr || !IsSelectable(object)) return false;
    // The cases are tried in this order. Menu items get ZEV_SELECT directly. An object that is not
    // a button can only be clicked when it is owner-drawn, by a real mouse press. A button that is
    // a list item is made current and gets ZEV_END_SELECT. A button with a Qt button widget is
    // clicked through Qt. Any other button gets a kit event that depends on its kind.
    if (dynamic_cast<UIW_POP_UP_ITEM*>(object) != nullptr ||
        dynamic_cast<UIW_PULL_DOWN_ITEM*>(object) != nullptr) {
        Internals::Dispatch(object, UI_EVENT(ZEV_SELECT));
        return true;
    }
    auto* button = dynamic_cast<UIW_BUTTON*>(object);
    if (button == nullptr) return (object->woStatus & WOS_OWNERDRAW) != 0 && PressMouse(object);
    if (IsListItem(object)) {
        Internals::MakeCurrent(object, true);
        Internals::Dispatch(object, UI_EVENT(ZEV_END_SELECT));
        Internals::Sync(object);
        return true;
    }
    // Clicking the Qt widget runs its own signals as a real click would, and the function returns
    // without also dispatching a kit event.
    if (auto* widget = qobject_cast<QAbstractButton*>(Internals::Widget(object))) {
        widget->click();
        return true;
    }
    // Push buttons get ZEV_SELECT, while radio buttons, check boxes and two-state buttons get
    // ZEV_END_SELECT.
    bool push = (button->btFlags & (BTF_RADIO_BUTTON | BTF_CHECK_BOX | BTF_TWO_STATE)) == 0;
    Internals::Dispatch(object, UI_EVENT(push ? ZEV_SELECT : ZEV_END_SELECT));
    return true;
}

bool TestDriver::Select(UI_WINDOW_OBJECT* object) {
    if (object == nullptr || !IsSelectable(object)) return false;
    // VK_RETURN is the raw code that a select from the keyboard carries.
    Internals::Dispatch(object, UI_EVENT(ZEV_SELECT, VK_RETURN));
    Internals::Sync(object);
    return true;
}

bool TestDriver::Focus(UI_WINDOW_OBJECT* object) {
    // An object without a parent cannot become current there, so it is refused.
    if (object == nullptr || object->Parent() == nullptr || !IsSelectable(object)) return false;
    UIW_WINDOW* parent = object->Parent();
    UI_WINDOW_OBJECT* old = parent->Current();
    // CommitField runs on the old current object before the switch; the focus chain is applied
    // even when the object was already current.
    if (old != object) {
        if (old != nullptr) CommitField(old);
        Internals::MakeCurrent(object, true);
    }
    Internals::FocusChain(parent);
    return true;
}

bool TestDriver::Type(UI_WINDOW_OBJECT* field, const std::string& text) {
    if (field == nullptr || !IsSelectable(field)) return false;
    // Only number, string and text fields take typed text.
    auto* number = dynamic_cast<NumberField*>(field);
    if (number == nullptr && dynamic_cast<UIW_STRING*>(field) == nullptr &&
        dynamic_cast<UIW_TEXT*>(field) == nullptr)
        return false;
    // With a line edit, the text goes in through Qt, a number field also notes the raw typed text,
    // and the field is committed. Without one, SetText sets the text directly and those steps are
    // skipped.
    if (auto* edit = qobject_cast<QLineEdit*>(Internals::Widget(field))) {
        edit->setText(ToQt(text));
        if (number != nullptr) number->NoteTyped(text);
        CommitField(field);
    } else {
        field->SetText(text);
    }
    // Enter on a refused text tells why, as on the screen, and confirms nothing.
    if (number != nullptr && number->IsRefused()) {
        ReportRefusal(number);
        return false;
    }
    // Only text that was not refused gets the confirming Enter.
    Internals::Dispatch(field, UI_EVENT(ZEV_SELECT, VK_RETURN));
    return true;
}

bool TestDriver::TypeKeys(UI_WINDOW_OBJECT* field, const std::string& text, bool replace) {
    auto* edit = qobject_cast<QLineEdit*>(Internals::Widget(field));
    if (edit == nullptr || !IsSelectable(field)) return false;
    // Focus is given only when the line edit lacks it, and pending events run so that the focus-in
    // handling finishes before any key arrives.
    if (!edit->hasFocus()) {
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    if (replace) edit->selectAll();
    QPointer<QLineEdit> guard(edit);
    // Replacing with an empty text must still clear the field, so a Delete key removes the
    // selection; with a non-empty text, the first typed key replaces the selection itself.
    if (replace && text.empty() && edit->hasSelectedText()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        if (guard != nullptr) QApplication::sendEvent(guard, &release);
    }
    // Each character becomes a press and a release that carry it as text: typing 'a' sends the key
    // 'A' (0x41) with the text "a".
    for (char c : text) {
        // Stops with false once an earlier key has destroyed the line edit.
        if (guard == nullptr) return false;
        const QString typed = QString(QChar::fromLatin1(c));
        // Qt's key codes of the printable Latin-1 keys are their upper-case characters.
        const int key = typed.toUpper().at(0).unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(guard, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        if (guard != nullptr) QApplication::sendEvent(guard, &release);
    }
    QApplication::processEvents();
    return true;
}

bool TestDriver::Choose(UI_WINDOW_OBJECT* comboBox, int index) {
    auto* combo = dynamic_cast<UIW_COMBO_BOX*>(comboBox);
    // Indexes out of range are refused: with 3 items, only 0, 1 and 2 reach SelectIndex.
    if (combo == nullptr || !IsSelectable(combo) || index < 0 || index >= combo->Count())
        return false;
    combo->SelectIndex(index);
    return true;
}

bool TestDriver::Scroll(UI_WINDOW_OBJECT* scrollBar, int scrollCode) {
    auto* bar = dynamic_cast<UIW_SCROLL_BAR*>(scrollBar);
    // Only the object's type is checked, not whether it is selectable; the scroll code is passed
    // on as given.
    if (bar == nullptr) return false;
    Internals::ScrollAction(bar, scrollCode);
    return true;
}

bool TestDriver::PressKey(UI_WINDOW_OBJECT* target, int virtualKey, int modifiers) {
    QWidget* w = Internals::Widget(target);
    int key = QtKey(virtualKey);
    // QtKey answers 0 for a virtual key it cannot map, and such a key is refused like a missing
    // widget.
    if (w == nullptr || key == 0) return false;
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if ((modifiers & kShift) != 0) held |= Qt::ShiftModifier;
    if ((modifiers & kControl) != 0) held |= Qt::ControlModifier;
    // Shift with Tab is sent as Qt's Backtab key, which moves the focus backwards.
    if (key == Qt::Key_Tab && (modifiers & kShift) != 0) key = Qt::Key_Backtab;
    // For a window-level UIW_WINDOW, the key goes to the focused widget inside it, if there is
    // one, and otherwise to the window's own widget. Any other target takes the focus itself
    // first.
    if (dynamic_cast<UIW_WINDOW*>(target) != nullptr && Internals::IsWindowLevel(target)) {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && (focus == w || w->isAncestorOf(focus))) w = focus;
    } else {
        // A list item takes the focus only from the click that makes it current.
        if (IsListItem(target)) Internals::MakeCurrent(target, true);
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // As in PressMouse, the release is skipped when handling the press destroyed the widget.
    QPointer<QWidget> guard(w);
    QKeyEvent press(QEvent::KeyPress, key, held);
    QApplication::sendEvent(w, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, held);
        QApplication::sendEvent(guard, &release);
    }
    QApplication::processEvents();
    return true;
}

bool TestDriver::Wheel(UI_WINDOW_OBJECT* over, int notches) {
    QWidget* w = Internals::Widget(over);
    if (w == nullptr) return false;
    // One notch is a 120-unit angle delta, so 2 notches send 240 upwards and negative notches
    // scroll down. Each widget on the way gets the fixed global centre, mapped into its own
    // coordinates.
    QPoint global = w->mapToGlobal(w->rect().center());
    // A wheel turn the user makes travels up to the parents until one takes it; one sent does not.
    for (QPointer<QWidget> target = w; target != nullptr; target = target->parentWidget()) {
        QPointF local = target->mapFromGlobal(QPointF(global));
        QWheelEvent wheel(local, QPointF(global), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        // The walk stops at the first widget that accepts the event, at a widget destroyed while
        // handling it, or at the top-level window.
        if (wheel.isAccepted() || target == nullptr || target->isWindow()) break;
    }
    QApplication::processEvents();
    return true;
}

std::vector<UI_WINDOW_OBJECT*> TestDriver::FrontToBack(UIW_WINDOW* frame) {
    std::vector<UI_WINDOW_OBJECT*> order;
    ObjectNative* n = frame != nullptr ? Internals::Native(frame) : nullptr;
    if (n == nullptr || !n->mdiArea) return order;
    // Qt lists StackingOrder from bottom to top, so the reverse walk puts the front window first.
    // Subwindows without a kit object are skipped, and a null frame or a frame without an MDI area
    // gives an empty list.
    const QList<QMdiSubWindow*> stacked = n->mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        if (UI_WINDOW_OBJECT* child = Internals::ObjectOf(*it)) order.push_back(child);
    }
    return order;
}

UI_WINDOW_OBJECT* TestDriver::FocusedObject() {
    // Climbs from the focus widget through its parents, so focus inside a composite widget maps to
    // the nearest widget that has a kit object.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (UI_WINDOW_OBJECT* object = Internals::ObjectOf(w)) return object;
    }
    return nullptr;
}

bool TestDriver::BusyPointerShown() {
    const QCursor* cursor = QApplication::overrideCursor();
    // Only a wait cursor on top of the application's override-cursor stack counts.
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

UI_REGION TestDriver::ShownRegion(const UI_WINDOW_OBJECT* object) {
    QWidget* w = Internals::Widget(object);
    if (w == nullptr || !w->isVisible()) return UI_REGION{};
    QRect r = w->geometry();
    // A QRect's right and bottom are inclusive: a 100x20 widget at (10, 5) gives left 10, top 5,
    // right 109 and bottom 24.
    return UI_REGION{r.left(), r.top(), r.right(), r.bottom()};
}

bool TestDriver::Screenshot(UI_WINDOW_OBJECT* window, const std::string& pngPath) {
    if (window == nullptr) return false;
    ObjectNative* n = Internals::Native(window);
    if (n == nullptr) return false;
    // An object with a subwindow is grabbed through it, so the subwindow's frame is in the
    // picture; otherwise the object's own widget is grabbed.
    QWidget* w = n->subWindow ? static_cast<QWidget*>(n->subWindow.data()) : n->widget.data();
    if (w == nullptr) return false;
    // Pending paints run first, so the grab shows the current state.
    QApplication::processEvents();
    QPixmap picture = w->grab();
    if (picture.isNull()) return false;
    auto* top = dynamic_cast<UIW_WINDOW*>(window);
    // A caption is added only for top-level UIW_WINDOW objects whose widget is not frameless.
    bool caption = n->topLevel && top != nullptr && !(w->windowFlags() & Qt::FramelessWindowHint);
    if (caption) {
        // The offscreen platform draws no window frames; the picture gets a plain caption bar
        // instead.
        constexpr int kCaptionHeight = 22;
        // The result has a 1-pixel dark grey border all round, with the caption filling rows 1 to
        // 21 and the grab drawn at (1, 22). A 200x100 grab gives a 202x123 image.
        QImage framed(picture.width() + 2, picture.height() + kCaptionHeight + 1,
                      QImage::Format_RGB32);
        framed.fill(QColor(64, 64, 64));
        QPainter painter(&framed);
        painter.fillRect(1, 1, picture.width(), kCaptionHeight - 1, QColor(0, 0, 128));
        QFont font = QApplication::font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // The title starts 8 pixels in from the left, leaves 8 pixels free at the right and is
        // centred vertically in the caption.
        painter.drawText(QRect(8, 1, picture.width() - 16, kCaptionHeight - 1),
                         Qt::AlignVCenter | Qt::AlignLeft, ToQt(top->Text()));
        painter.drawPixmap(1, kCaptionHeight, picture);
        // Ending the painter before saving finishes all drawing into the image.
        painter.end();
        return framed.save(QString::fromStdString(pngPath), "PNG");
    }
    return picture.save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace kit
