// The kit's watch over its widgets: focus, double clicks, raw mouse messages of scroll bars, table
// keys, and the press that brings a window to the front.
#include "kit/KitAdapter.h"
#include "kit/KitWidgets.h"

#include "kit/FieldCheck.h"
#include "kit/NumberField.h"
#include "kit/NumberText.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_INTEGER.h"
#include "kit/UIW_REAL.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_STRING.h"
#include "kit/UIW_TABLE.h"
#include "kit/UIW_TABLE_RECORD.h"
#include "kit/UIW_VT_LIST.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace kit {

namespace {

// A field left with a text it refuses: leaving by Tab tells why at once; a click elsewhere tells it
// once the button is up, unless the click was on a push button, which decides for itself (OK
// checks the fields, Cancel and Help need no good values). Leaving for any other reason only
// leaves the mark.
void TellRefusalOnLeaving(NumberField* field, Qt::FocusReason reason) {
    if (!field->IsRefused()) return;
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        ReportRefusalSoon(field);
    } else if (reason == Qt::MouseFocusReason) {
        if (qobject_cast<QAbstractButton*>(QApplication::focusWidget()) == nullptr ||
            qobject_cast<QCheckBox*>(QApplication::focusWidget()) != nullptr ||
            qobject_cast<QRadioButton*>(QApplication::focusWidget()) != nullptr)
            ReportRefusalSoon(field);
    }
}

// A click into a table's cell or an auto-clear field that does not have the focus yet selects its
// text, so that what is typed replaces it (typing 1 over 0 gives 1, not 10); a click into the
// field with the focus places the cursor as usual. The platform gives a clicked field the focus
// before the press reaches it: a field given the focus by this very press counts as without.
bool SelectsOnClick(const UI_WINDOW_OBJECT* object, QObject* watched, bool focusedByThisPress) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr || (edit->hasFocus() && !focusedByThisPress) || !edit->isEnabled() ||
        edit->isReadOnly())
        return false;
    const bool cell = dynamic_cast<const UIW_TABLE_RECORD*>(object->Parent()) != nullptr;
    return cell || (object->woFlags & WOF_AUTO_CLEAR) != 0;
}

bool IsRadio(const UI_WINDOW_OBJECT* object) {
    auto* button = dynamic_cast<const UIW_BUTTON*>(object);
    return button != nullptr && (button->btFlags & BTF_RADIO_BUTTON) != 0;
}

// The arrows in a group of radio buttons (the radio buttons of one parent): Up and Left go to the
// one before, Down and Right to the one after, round from the last to the first; the one reached
// gets the focus and is chosen, as a click chooses it. False for a button that is no radio button.
bool MoveInRadioGroup(UIW_BUTTON* from, int virtualKey) {
    if (!IsRadio(from) || from->Parent() == nullptr) return false;
    std::vector<UI_WINDOW_OBJECT*> group;
    for (UI_WINDOW_OBJECT* sibling : from->Parent()->Children()) {
        QWidget* w = Internals::Widget(sibling);
        if (IsRadio(sibling) && w != nullptr && w->isEnabled() && w->isVisible())
            group.push_back(sibling);
    }
    const auto at = std::find(group.begin(), group.end(), from);
    if (group.size() < 2 || at == group.end()) return true;
    const bool back = virtualKey == VK_UP || virtualKey == VK_LEFT;
    const std::size_t count = group.size();
    const std::size_t here = static_cast<std::size_t>(at - group.begin());
    auto* target = static_cast<UIW_BUTTON*>(group[(here + (back ? count - 1 : 1)) % count]);
    auto* button = qobject_cast<QAbstractButton*>(Internals::Widget(target));
    if (button == nullptr) return true;
    button->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (!target->IsSelected()) button->click();
    return true;
}

// The window that an object lies in, null for none.
UIW_WINDOW* WindowOf(UI_WINDOW_OBJECT* object) {
    UI_WINDOW_OBJECT* window = object;
    while (window != nullptr && !Internals::IsWindowLevel(window)) window = window->Parent();
    return dynamic_cast<UIW_WINDOW*>(window);
}

// Tab past a table's last cell (Shift+Tab before its first) goes on to the next control of the
// window's Tab order outside the table.
void LeaveTable(UIW_TABLE* table, bool forward) {
    QWidget* tableWidget = Internals::Widget(table);
    UI_WINDOW_OBJECT* window = table;
    while (window->Parent() != nullptr && !Internals::IsWindowLevel(window))
        window = window->Parent();
    QWidget* windowWidget = Internals::Widget(window);
    if (tableWidget == nullptr || windowWidget == nullptr) return;
    QWidget* w = tableWidget;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == nullptr || w == tableWidget) return;
        if (tableWidget->isAncestorOf(w) || !windowWidget->isAncestorOf(w)) continue;
        if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) != 0) break;
    }
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

}  // namespace

class KitFilter : public QObject {
  public:
    static KitFilter* Instance() {
        static KitFilter* filter = new KitFilter(QApplication::instance());
        return filter;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        UI_WINDOW_OBJECT* object = Internals::ObjectOf(watched);
        if (object == nullptr) return false;
        bool windowLevel = dynamic_cast<FrameWidget*>(watched) != nullptr ||
                           qobject_cast<QMdiSubWindow*>(watched) != nullptr;
        if (windowLevel && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            return false;
        switch (event->type()) {
            case QEvent::FocusIn: {
                auto* focus = static_cast<QFocusEvent*>(event);
                focusedByPress_ = focus->reason() == Qt::MouseFocusReason ? watched : nullptr;
                bool inList = dynamic_cast<UIW_VT_LIST*>(object->Parent()) != nullptr;
                if (object->Parent() != nullptr && !inList) Internals::MakeCurrent(object, false);
                object->woStatus |= WOS_CURRENT;
                Internals::FocusChain(object->Parent());
                // A window made active again, or a menu closed, gives the focus back: the control
                // had it all along.
                if (focus->reason() == Qt::ActiveWindowFocusReason ||
                    focus->reason() == Qt::PopupFocusReason)
                    return false;
                FieldEvent(object, UI_EVENT(ZEV_CURRENT));
                if (!inList && Internals::Native(object) != nullptr) Reveal(object);
                return false;
            }
            case QEvent::FocusOut: {
                auto* focus = static_cast<QFocusEvent*>(event);
                if (focusedByPress_ == watched) focusedByPress_ = nullptr;
                if (focus->reason() == Qt::ActiveWindowFocusReason ||
                    focus->reason() == Qt::PopupFocusReason)
                    return false;
                CommitField(object);
                object->woStatus &= ~WOS_CURRENT;
                FieldEvent(object, UI_EVENT(ZEV_NOT_CURRENT));
                if (auto* number = dynamic_cast<NumberField*>(object))
                    TellRefusalOnLeaving(number, focus->reason());
                return false;
            }
            case QEvent::MouseButtonDblClick: {
                auto* button = dynamic_cast<UIW_BUTTON*>(object);
                if (button != nullptr && (button->btFlags & BTF_DOUBLE_CLICK) != 0) {
                    Internals::Dispatch(object, UI_EVENT(ZEV_DOUBLE_CLICK));
                    return true;
                }
                return false;
            }
            case QEvent::MouseButtonPress: {
                const bool focusedByThisPress = focusedByPress_ == watched;
                focusedByPress_ = nullptr;
                if (SelectsOnClick(object, watched, focusedByThisPress)) {
                    auto* edit = static_cast<QLineEdit*>(watched);
                    edit->setFocus(Qt::MouseFocusReason);
                    // This press has given the focus; the next one finds it there.
                    focusedByPress_ = nullptr;
                    edit->selectAll();
                    return true;
                }
                auto* bar = dynamic_cast<UIW_SCROLL_BAR*>(object);
                if (bar == nullptr) return false;
                auto* mouse = static_cast<QMouseEvent*>(event);
                QPoint p = mouse->position().toPoint();
                std::intptr_t position =
                    (static_cast<std::intptr_t>(p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF);
                Internals::swallowPress = false;
                Internals::Dispatch(bar, UI_EVENT::Raw(WM_NCHITTEST, 0, position));
                int message = mouse->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
                Internals::Dispatch(bar, UI_EVENT::Raw(message, 0, position));
                bool swallow = Internals::swallowPress;
                Internals::swallowPress = false;
                return swallow;
            }
            case QEvent::Wheel: {
                auto* bar = dynamic_cast<UIW_SCROLL_BAR*>(object);
                if (bar == nullptr || bar->Parent() == nullptr) return false;
                return WheelScroll(bar->Parent(), bar, static_cast<QWheelEvent*>(event));
            }
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                int virtualKey = VirtualKey(key->key());
                // Ctrl+F4 is the window's, whatever control has the keys: a combo box or a list
                // would take it as a key of its own and the window would stay.
                if (virtualKey == VK_F4 &&
                    (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
                    if (UIW_WINDOW* window = WindowOf(object)) {
                        FrameWidget::CloseActiveChild(window);
                        return true;
                    }
                    return false;
                }
                // Enter on a text the field refuses tells why and goes no further: it neither
                // confirms the field nor presses the window's default button.
                if (auto* number = dynamic_cast<NumberField*>(object);
                    number != nullptr && virtualKey == VK_RETURN) {
                    CommitField(number);
                    if (number->IsRefused()) {
                        ReportRefusal(number);
                        return true;
                    }
                }
                bool arrow = virtualKey == VK_UP || virtualKey == VK_DOWN ||
                             virtualKey == VK_LEFT || virtualKey == VK_RIGHT;
                if (arrow && key->modifiers() == Qt::NoModifier &&
                    dynamic_cast<UIW_BUTTON*>(object) != nullptr &&
                    dynamic_cast<UIW_VT_LIST*>(object->Parent()) == nullptr) {
                    // Arrows move inside a group of radio buttons and choose; between other
                    // buttons they move as the buttons lie on the screen, not in the order they
                    // were added.
                    if (!MoveInRadioGroup(static_cast<UIW_BUTTON*>(object), virtualKey))
                        MoveFocus(object, virtualKey);
                    return true;
                }
                if (dynamic_cast<UIW_SCROLL_BAR*>(object) != nullptr) {
                    Internals::Dispatch(
                        object, UI_EVENT::Raw(WM_KEYDOWN,
                                              static_cast<std::uintptr_t>(VirtualKey(key->key()))));
                    return false;
                }
                UIW_WINDOW* record = object->Parent();
                auto* table =
                    record != nullptr ? dynamic_cast<UIW_TABLE*>(record->Parent()) : nullptr;
                if (table == nullptr || dynamic_cast<UIW_TABLE_RECORD*>(record) == nullptr)
                    return false;
                int current = table->CurrentRecord();
                int target = current;
                switch (key->key()) {
                    case Qt::Key_Up:
                        target = current - table->Columns();
                        break;
                    case Qt::Key_Down:
                        target = current + table->Columns();
                        break;
                    case Qt::Key_Tab:
                        target = current + 1;
                        break;
                    case Qt::Key_Backtab:
                        target = current - 1;
                        break;
                    case Qt::Key_PageUp:
                        Internals::Dispatch(table, UI_EVENT(ZEV_PAGE_UP));
                        return true;
                    case Qt::Key_PageDown:
                        Internals::Dispatch(table, UI_EVENT(ZEV_PAGE_DOWN));
                        return true;
                    default:
                        return false;
                }
                CommitField(object);
                if (auto* number = dynamic_cast<NumberField*>(object);
                    number != nullptr && number->IsRefused()) {
                    ReportRefusal(number);
                    return true;
                }
                const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
                if (tab && (target < 0 || target >= table->RecordCount())) {
                    LeaveTable(table, key->key() == Qt::Key_Tab);
                    return true;
                }
                if (target >= 0 && target < table->RecordCount()) {
                    table->SetCurrentRecord(target);
                    // The next cell's text is selected, so that typing replaces it.
                    if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->selectAll();
                }
                return true;
            }
            default:
                return false;
        }
    }

  private:
    explicit KitFilter(QObject* parent) : QObject(parent) {}

    // The widget that a mouse press has just given the focus, until that press reaches it.
    QPointer<QObject> focusedByPress_;
};

void Attach(UI_WINDOW_OBJECT* object, QWidget* widget) {
    if (widget == nullptr) return;
    widget->setProperty("kitObject", QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    widget->installEventFilter(KitFilter::Instance());
}

bool CommitField(UI_WINDOW_OBJECT* object) {
    QWidget* w = Internals::Widget(object);
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (edit == nullptr) return false;
    std::string typed = FromQt(edit->text());
    if (auto* number = dynamic_cast<NumberField*>(object)) {
        // Only typed text is taken: taking the shown text back would round the stored value to its
        // format. A refused text stays refused until the user types again.
        if (number->IsBeingTyped()) number->SetText(typed);
    } else if (auto* field = dynamic_cast<UIW_STRING*>(object)) {
        if (field->Text() != typed) field->SetText(typed);
    }
    return true;
}

// A press of the mouse in a top-level window behind the front one brings it to the front, and one
// in an MDI child makes it the frame's current child. The platform's own activation notices are not
// followed: they echo the kit's own requests late and would toss the front window back and forth.
class PressFilter : public QObject {
  public:
    static void Install() {
        static PressFilter* filter = nullptr;
        if (filter == nullptr && QApplication::instance() != nullptr) {
            filter = new PressFilter(QApplication::instance());
            QApplication::instance()->installEventFilter(filter);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        if (auto* frame = dynamic_cast<FrameWidget*>(top);
            frame != nullptr && frame->owner != nullptr) {
            Internals::Activated(frame->owner);
        }
        for (QWidget* w = static_cast<QWidget*>(watched); w != nullptr; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                if (UI_WINDOW_OBJECT* child = Internals::ObjectOf(sub)) Internals::Activated(child);
                break;
            }
        }
        return false;
    }

  private:
    explicit PressFilter(QObject* parent) : QObject(parent) {}
};

void InstallPressFilter() {
    PressFilter::Install();
}

}  // namespace kit
