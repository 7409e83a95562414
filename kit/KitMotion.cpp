// Moving about a window: docked scroll bars, the wheel, arrow keys between controls, and bringing
// the control with the focus into view.
#include "kit/KitAdapter.h"

#include "kit/UIW_BUTTON.h"
#include "kit/UIW_NOTEBOOK.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_TABLE.h"
#include "kit/UIW_VT_LIST.h"
#include "kit/UIW_WINDOW.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace kit {

namespace {

// One notch of a wheel in Qt's eighths of a degree.
constexpr int kWheelNotch = 120;
// Bringing a control into view stops after this many scroll steps.
constexpr int kRevealSteps = 1000;

bool IsDocked(const UIW_SCROLL_BAR* bar) {
    return (bar->woFlags & WOF_SUPPORT_OBJECT) != 0 || bar->Relative().Width() <= 0 ||
           bar->Relative().Height() <= 0;
}

}  // namespace

DockedBars DockedBarsOf(const UIW_WINDOW* window) {
    DockedBars bars;
    for (UI_WINDOW_OBJECT* child : window->Children()) {
        auto* bar = dynamic_cast<UIW_SCROLL_BAR*>(child);
        if (bar == nullptr || !IsDocked(bar)) continue;
        if ((bar->sbFlags & SBF_CORNER) != 0)
            bars.corner = bar;
        else if ((bar->sbFlags & SBF_HORIZONTAL) != 0)
            bars.horizontal = bar;
        else
            bars.vertical = bar;
    }
    return bars;
}

bool KitRunsBar(const UIW_SCROLL_BAR* bar) {
    return !bar->userFunction && (bar->sbFlags & SBF_CORNER) == 0 && IsDocked(bar);
}

QRect VisibleArea(const UIW_WINDOW* window) {
    ObjectNative* n = Internals::Native(window);
    if (n == nullptr || !n->client) return QRect();
    QRect area = n->client->rect();
    DockedBars bars = DockedBarsOf(window);
    if (QWidget* v = bars.vertical != nullptr ? Internals::Widget(bars.vertical) : nullptr;
        v != nullptr && !v->isHidden()) {
        area.setRight(std::min(area.right(), v->x() - 1));
    }
    if (QWidget* h = bars.horizontal != nullptr ? Internals::Widget(bars.horizontal) : nullptr;
        h != nullptr && !h->isHidden()) {
        area.setBottom(std::min(area.bottom(), h->y() - 1));
    }
    return area;
}

bool WheelScroll(UIW_WINDOW* window, UIW_SCROLL_BAR* bar, QWheelEvent* event) {
    QPoint delta = event->angleDelta();
    int amount = 0;
    if (bar == nullptr) {
        bool vertical = delta.y() != 0 && (event->modifiers() & Qt::ShiftModifier) == 0;
        DockedBars bars = DockedBarsOf(window);
        bar = vertical ? bars.vertical : bars.horizontal;
        amount = vertical ? delta.y() : (delta.x() != 0 ? delta.x() : delta.y());
    } else {
        amount = delta.y() != 0 ? delta.y() : delta.x();
    }
    if (bar == nullptr || Internals::Native(bar) == nullptr) return false;
    event->accept();
    // Fine-grained wheels send parts of a notch: the parts add up until a whole notch is reached.
    static int pending = 0;
    pending += amount;
    int notches = pending / kWheelNotch;
    pending -= notches * kWheelNotch;
    int lines = std::abs(notches) * QApplication::wheelScrollLines();
    int code = KitScrollCode(bar, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
    for (int i = 0; i < lines && Internals::Native(bar) != nullptr; ++i)
        Internals::ScrollAction(bar, code);
    return true;
}

bool ScrollsByKeys(const UI_WINDOW_OBJECT* object) {
    auto* pane = dynamic_cast<const UIW_WINDOW*>(object);
    if (pane == nullptr || (pane->woStatus & WOS_OWNERDRAW) == 0 ||
        (pane->woFlags & WOF_NON_SELECTABLE) != 0 || Internals::IsWindowLevel(pane))
        return false;
    DockedBars bars = DockedBarsOf(pane);
    return bars.vertical != nullptr || bars.horizontal != nullptr;
}

bool KeyScroll(UIW_WINDOW* pane, QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !control) return false;
    DockedBars bars = DockedBarsOf(pane);
    // Each key's actions as the bars show them (up is towards the first line).
    struct Step {
        UIW_SCROLL_BAR* bar;
        int code;
    } steps[2] = {{nullptr, 0}, {nullptr, 0}};
    switch (event->key()) {
        case Qt::Key_Up:
            steps[0] = {bars.vertical, SB_LINEUP};
            break;
        case Qt::Key_Down:
            steps[0] = {bars.vertical, SB_LINEDOWN};
            break;
        case Qt::Key_PageUp:
            steps[0] = {bars.vertical, SB_PAGEUP};
            break;
        case Qt::Key_PageDown:
            steps[0] = {bars.vertical, SB_PAGEDOWN};
            break;
        case Qt::Key_Home:
            steps[0] = {bars.vertical, SB_TOP};
            if (control) steps[1] = {bars.horizontal, SB_TOP};
            break;
        case Qt::Key_End:
            steps[0] = {bars.vertical, SB_BOTTOM};
            break;
        case Qt::Key_Left:
            steps[0] = {bars.horizontal, SB_LINEUP};
            break;
        case Qt::Key_Right:
            steps[0] = {bars.horizontal, SB_LINEDOWN};
            break;
        default:
            return false;
    }
    if (control && event->key() != Qt::Key_Home && event->key() != Qt::Key_End) return false;
    bool scrolled = false;
    for (const Step& step : steps) {
        if (step.bar == nullptr || Internals::Native(step.bar) == nullptr) continue;
        Internals::ScrollAction(step.bar, KitScrollCode(step.bar, step.code));
        scrolled = true;
    }
    return scrolled;
}

bool MoveFocus(UI_WINDOW_OBJECT* from, int virtualKey) {
    UIW_WINDOW* parent = from->Parent();
    QWidget* origin = Internals::Widget(from);
    if (parent == nullptr || origin == nullptr) return false;
    int dx = virtualKey == VK_RIGHT ? 1 : virtualKey == VK_LEFT ? -1 : 0;
    int dy = virtualKey == VK_DOWN ? 1 : virtualKey == VK_UP ? -1 : 0;
    if (dx == 0 && dy == 0) return false;
    QPoint here = origin->geometry().center();
    QWidget* best = nullptr;
    long bestScore = std::numeric_limits<long>::max();
    for (UI_WINDOW_OBJECT* sibling : parent->Children()) {
        QWidget* w = Internals::Widget(sibling);
        if (sibling == from || w == nullptr || w->parentWidget() != origin->parentWidget())
            continue;
        if (!w->isEnabled() || w->isHidden() || (w->focusPolicy() & Qt::TabFocus) == 0) continue;
        QPoint offset = w->geometry().center() - here;
        int along = offset.x() * dx + offset.y() * dy;
        int across = std::abs(dx != 0 ? offset.y() : offset.x());
        if (along <= 0) continue;
        // Straight on wins over a nearer control off to the side.
        long score = static_cast<long>(along) + 4L * across;
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    if (best == nullptr) return false;
    best->setFocus(Qt::TabFocusReason);
    return true;
}

namespace {

bool TakesTab(const QWidget* w, const QWidget* window) {
    return w != nullptr && w->isEnabled() && w->isVisibleTo(window) &&
           (w->focusPolicy() & Qt::TabFocus) != 0;
}

bool InSupportObject(const UI_WINDOW_OBJECT* object) {
    for (const UI_WINDOW_OBJECT* o = object; o != nullptr; o = o->Parent()) {
        if ((o->woFlags & WOF_SUPPORT_OBJECT) != 0) return true;
    }
    return false;
}

}  // namespace

QWidget* FirstControl(UIW_WINDOW* window) {
    QWidget* top = Internals::Widget(window);
    if (top == nullptr) return nullptr;
    UI_WINDOW_OBJECT* chosen = window->Current();
    while (auto* inner = dynamic_cast<UIW_WINDOW*>(chosen)) chosen = inner->Current();
    QWidget* target = chosen != nullptr ? Internals::Widget(chosen) : nullptr;
    if (TakesTab(target, top) && top->isAncestorOf(target)) return target;
    for (QWidget* w = top->nextInFocusChain(); w != nullptr && w != top;
         w = w->nextInFocusChain()) {
        UI_WINDOW_OBJECT* object = Internals::ObjectOf(w);
        if (object == nullptr || object == window || !top->isAncestorOf(w)) continue;
        // A notebook's tabs only turn its pages: the first control is on the page. A table is no
        // first control either: a key pressed by chance would change a cell.
        if (dynamic_cast<UIW_NOTEBOOK*>(object) != nullptr ||
            dynamic_cast<UIW_TABLE*>(object) != nullptr)
            continue;
        if (TakesTab(w, top) && !InSupportObject(object)) return w;
    }
    return nullptr;
}

namespace {

// The widget of a control that the Tab key stops at (a notebook's tabs for the notebook), null
// when none.
QWidget* TabStop(const UI_WINDOW_OBJECT* object) {
    if (Internals::IsMdiChild(object)) return nullptr;
    QWidget* w = Internals::Widget(object);
    while (w != nullptr && w->focusProxy() != nullptr) w = w->focusProxy();
    return w != nullptr && w->focusPolicy() != Qt::NoFocus ? w : nullptr;
}

// The controls inside a window that Tab visits in their own right (a list's items and a table's
// cells are their own widget's business), null for none.
const UIW_WINDOW* TabContainer(const UI_WINDOW_OBJECT* object) {
    if (Internals::IsMdiChild(object) || dynamic_cast<const UIW_VT_LIST*>(object) != nullptr ||
        dynamic_cast<const UIW_TABLE*>(object) != nullptr)
        return nullptr;
    return dynamic_cast<const UIW_WINDOW*>(object);
}

// The Tab stops of an object and of what it holds, in the kit's order of children, depth first.
void CollectTabStops(const UI_WINDOW_OBJECT* object, std::vector<QWidget*>& order) {
    if (QWidget* w = TabStop(object)) order.push_back(w);
    if (const UIW_WINDOW* inner = TabContainer(object)) {
        for (UI_WINDOW_OBJECT* child : inner->Children()) CollectTabStops(child, order);
    }
}

// The last Tab stop inside a window before an object in the kit's order (left as it was when
// there is none); true once the object was reached.
bool LastStopBefore(const UIW_WINDOW* window, const UI_WINDOW_OBJECT* object, QWidget*& last) {
    for (UI_WINDOW_OBJECT* child : window->Children()) {
        if (child == object) return true;
        if (QWidget* w = TabStop(child)) last = w;
        const UIW_WINDOW* inner = TabContainer(child);
        if (inner != nullptr && LastStopBefore(inner, object, last)) return true;
    }
    return false;
}

void Chain(const std::vector<QWidget*>& order) {
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace

void Internals::FollowTabOrder(UI_WINDOW_OBJECT* added) {
    UI_WINDOW_OBJECT* top = added;
    while (top->Parent() != nullptr && !IsWindowLevel(top)) top = top->Parent();
    auto* window = dynamic_cast<UIW_WINDOW*>(top);
    if (window == nullptr || top == added) return;
    std::vector<QWidget*> order;
    CollectTabStops(added, order);
    if (order.empty()) return;
    // The window's stops are in the kit's order already: the new ones go in after the stop before
    // them. With none before them the whole order is laid again.
    QWidget* before = nullptr;
    LastStopBefore(window, added, before);
    if (before == nullptr) {
        order.clear();
        for (UI_WINDOW_OBJECT* child : window->Children()) CollectTabStops(child, order);
    } else {
        order.insert(order.begin(), before);
    }
    Chain(order);
}

void Reveal(UI_WINDOW_OBJECT* object) {
    UIW_WINDOW* parent = object->Parent();
    if (parent == nullptr || Internals::Widget(object) == nullptr) return;
    DockedBars bars = DockedBarsOf(parent);
    for (UIW_SCROLL_BAR* bar : {bars.vertical, bars.horizontal}) {
        if (bar == nullptr) continue;
        bool vertical = bar == bars.vertical;
        for (int step = 0; step < kRevealSteps; ++step) {
            QWidget* w = Internals::Widget(object);
            if (w == nullptr || Internals::Native(bar) == nullptr) return;
            QRect r = w->geometry();
            QRect view = VisibleArea(parent);
            int start = vertical ? r.top() - view.top() : r.left() - view.left();
            int end = vertical ? r.bottom() - view.bottom() : r.right() - view.right();
            int code;
            if (start < 0)
                code = SB_LINEUP;
            else if (end > 0 && start > 0)
                code = SB_LINEDOWN;
            else
                break;
            int before = bar->scroll.current;
            Internals::ScrollAction(bar, KitScrollCode(bar, code));
            if (bar->scroll.current == before) break;
        }
    }
}

}  // namespace kit
