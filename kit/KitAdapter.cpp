/*
 * Routes the kit's native calls for each window object to the adapter its class answers.
 * Internals::CreateChild first offers a child to its parent's adapter through Adopt, and otherwise
 * calls the child's own Create; the default Create, CreateControl, builds the widget, records it
 * in a new ObjectNative, builds the children, places, syncs and shows it. Internals::Sync and
 * Internals::Layout return early for objects without a native record (or, for Layout, without a
 * client), then hand on to the adapter, whose Sync fans out to ShowAction, ShowFrame or Show. Also
 * mirrors scroll positions and codes for bars counted from the bottom, and maps Qt keys to virtual
 * keys.
 */
#include "kit/KitAdapter.h"

#include "kit/KitWidgets.h"
#include "kit/UIW_SCROLL_BAR.h"

#include <QKeyEvent>

namespace kit {

// ---- the base adapter: a plain object (owner-drawn objects paint into a client widget)

void WidgetAdapter::Create(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const {
    CreateControl(object, parent);
}

// The widget goes into the parent's client when there is one, else into its widget. With neither,
// or when Build answers null, the object gets no native record. The record is set before the
// children are built, since CreateChild needs the parent's record; ZEV_CREATE comes after show and
// layout, and the parent's ChildrenChanged comes last.
void WidgetAdapter::CreateControl(UI_WINDOW_OBJECT* object, UIW_WINDOW* parent) const {
    ObjectNative* pn = Internals::Native(parent);
    QWidget* container = pn->client ? pn->client.data() : pn->widget.data();
    if (container == nullptr) return;
    QWidget* w = Build(object, container);
    if (w == nullptr) return;
    auto* n = new ObjectNative;
    Internals::SetNative(object, n);
    n->widget = w;
    n->client = ClientOf(w);
    Attach(object, w);
    auto* window = dynamic_cast<UIW_WINDOW*>(object);
    if (window != nullptr) BuildChildren(window);
    w->setGeometry(Internals::PixelRect(object));
    Internals::Sync(object);
    w->show();
    if (window != nullptr) {
        Internals::SyncTree(window);
        Internals::Layout(window);
        Internals::Dispatch(window, UI_EVENT(ZEV_CREATE));
    }
    parent->NativeAdapter().ChildrenChanged(parent);
}

QWidget* WidgetAdapter::Build(UI_WINDOW_OBJECT* object, QWidget* container) const {
    // By default only owner-drawn objects get a widget, a ClientWidget to paint into; other
    // objects get none.
    if ((object->woStatus & WOS_OWNERDRAW) != 0) return new ClientWidget(object, container);
    return nullptr;
}

QWidget* WidgetAdapter::ClientOf(QWidget*) const {
    return nullptr;
}

bool WidgetAdapter::Adopt(UIW_WINDOW*, UI_WINDOW_OBJECT*) const {
    return false;
}

void WidgetAdapter::ChildrenChanged(UIW_WINDOW*) const {}

void WidgetAdapter::Sync(UI_WINDOW_OBJECT* object, ObjectNative* n) const {
    bool enabled = (object->woFlags & WOF_NON_SELECTABLE) == 0;
    // Menu entries are actions: they get the enabled state and ShowAction, and none of the widget
    // steps below.
    if (n->action) {
        n->action->setEnabled(enabled);
        ShowAction(object, n->action.data());
        return;
    }
    QWidget* w = n->widget.data();
    if (w == nullptr) return;
    // Top-level windows and sub-windows get their title and icon from ShowFrame and are not
    // disabled here.
    if (n->topLevel || n->subWindow)
        ShowFrame(object, n);
    else
        w->setEnabled(enabled);
    Internals::ApplyLook(object, w);
    if ((object->woStatus & WOS_OWNERDRAW) != 0) {
        // A pane with bars of its own takes the focus from a click or Tab, and then the keys.
        if (auto* pane = dynamic_cast<ClientWidget*>(w))
            pane->setFocusPolicy(ScrollsByKeys(object) ? Qt::StrongFocus : Qt::NoFocus);
        // Marks the widget for a fresh draw before the repaint is queued.
        n->needsDraw = true;
        w->update();
    }
    Show(object, w);
}

void WidgetAdapter::Show(UI_WINDOW_OBJECT*, QWidget*) const {}

void WidgetAdapter::ShowAction(UI_WINDOW_OBJECT*, QAction*) const {}

void WidgetAdapter::ShowFrame(UI_WINDOW_OBJECT*, ObjectNative*) const {}

void WidgetAdapter::Layout(UIW_WINDOW*) const {}

const WidgetAdapter& WidgetAdapter::Plain() {
    // Built once, on the first call.
    static const WidgetAdapter plain;
    return plain;
}

// ---- the kit's entry points, each handed to the object's adapter

void Internals::CreateChild(UI_WINDOW_OBJECT* object) {
    UIW_WINDOW* parent = object->Parent();
    // Skipped when there is no parent, when the object already has a native record (so repeated
    // calls create nothing twice), or when the parent has none yet; building the parent's children
    // will reach it later.
    if (parent == nullptr || object->native_ != nullptr || parent->native_ == nullptr) return;
    if (parent->NativeAdapter().Adopt(parent, object)) return;
    object->NativeAdapter().Create(object, parent);
}

void Internals::Sync(UI_WINDOW_OBJECT* object) {
    if (syncSuppressed || object == nullptr || object->native_ == nullptr) return;
    object->NativeAdapter().Sync(object, object->native_);
}

void Internals::Layout(UIW_WINDOW* window) {
    ObjectNative* n = window->native_;
    // Windows whose record has no client never reach their adapter's Layout.
    if (n == nullptr || !n->client) return;
    window->NativeAdapter().Layout(window);
}

QWidget* BuildControl(UI_WINDOW_OBJECT* object, QWidget* container) {
    return object->NativeAdapter().Build(object, container);
}

void BuildChildren(UIW_WINDOW* window) {
    for (UI_WINDOW_OBJECT* child : window->Children()) Internals::CreateChild(child);
}

void FieldEvent(UI_WINDOW_OBJECT* field, const UI_EVENT& event) {
    Internals::Dispatch(field, event);
}

// ---- scroll bars counted from the bottom

bool CountsFromBottom(const UIW_SCROLL_BAR* bar) {
    // Only vertical bars flagged SBF_FROM_BOTTOM count from the bottom.
    return (bar->sbFlags & SBF_FROM_BOTTOM) != 0 && (bar->sbFlags & SBF_HORIZONTAL) == 0;
}

int ShownPosition(const UIW_SCROLL_BAR* bar, int position) {
    if (!CountsFromBottom(bar)) return position;
    // Mirrors the position within the range: with minimum 0 and maximum 100, position 30 is shown
    // as 70.
    return bar->scroll.maximum + bar->scroll.minimum - position;
}

int KitScrollCode(const UIW_SCROLL_BAR* bar, int code) {
    // For bars counted from the bottom, each direction is swapped with its opposite; any other
    // code passes through unchanged.
    if (!CountsFromBottom(bar)) return code;
    switch (code) {
        case SB_LINEDOWN:
            return SB_LINEUP;
        case SB_LINEUP:
            return SB_LINEDOWN;
        case SB_PAGEDOWN:
            return SB_PAGEUP;
        case SB_PAGEUP:
            return SB_PAGEDOWN;
        case SB_TOP:
            return SB_BOTTOM;
        case SB_BOTTOM:
            return SB_TOP;
        default:
            return code;
    }
}

// ---- keys

int VirtualKey(int qtKey) {
    // Tab and Backtab both give VK_TAB, and Return and Enter both give VK_RETURN; keys not listed
    // give 0.
    switch (qtKey) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_F1:
            return VK_F1;
        case Qt::Key_F4:
            return VK_F4;
        default:
            return 0;
    }
}

int QtKey(int virtualKey) {
    // Reverse lookup by search. Where two Qt keys share a virtual key, the one in this list (Tab,
    // Return) is answered; an unmatched virtual key gives 0.
    for (int key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_PageUp,
                    Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up,
                    Qt::Key_Right, Qt::Key_Down, Qt::Key_F1, Qt::Key_F4}) {
        if (VirtualKey(key) == virtualKey) return key;
    }
    return 0;
}

}  // namespace kit

// Objects of any class that does not answer its own adapter use the plain base adapter.
const kit::WidgetAdapter& UI_WINDOW_OBJECT::NativeAdapter() const {
    return kit::WidgetAdapter::Plain();
}
