// Building and removing the native sides of top-level windows, MDI children and their children.
#include "kit/KitAdapter.h"
#include "kit/KitWidgets.h"

#include "kit/ImageStorage.h"
#include "kit/UIW_BORDER.h"
#include "kit/UIW_MAXIMIZE_BUTTON.h"
#include "kit/UIW_MINIMIZE_BUTTON.h"
#include "kit/UIW_NOTEBOOK.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_SYSTEM_BUTTON.h"
#include "kit/UIW_TITLE.h"
#include "kit/UI_WINDOW_MANAGER.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

namespace kit {

namespace {

// Room a window manager takes in a caption beside its text: the icon, three buttons and margins.
constexpr int kCaptionButtonsWidth = 110;
// How long a new top-level window may take to be mapped before it is drawn anyway.
constexpr int kExposeWaitMilliseconds = 500;

// A window opens with its first control's focus shown (the desktop shows the focus frame only once
// a key has moved it) and the text of an auto-clear field selected, so that typing replaces it.
void GiveFirstFocus(QWidget* first) {
    if (first == nullptr) return;
    first->setFocus(Qt::OtherFocusReason);
    first->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
    if (auto* edit = qobject_cast<QLineEdit*>(first)) {
        UI_WINDOW_OBJECT* object = Internals::ObjectOf(edit);
        if (object != nullptr && (object->woFlags & WOF_AUTO_CLEAR) != 0) edit->selectAll();
    }
}

template <typename T>
bool HasChild(const UIW_WINDOW* window) {
    for (UI_WINDOW_OBJECT* child : window->Children()) {
        if (dynamic_cast<T*>(child) != nullptr) return true;
    }
    return false;
}

// Keeps an MDI child that must not move where the kit placed it: a drag of its title puts it back.
class StayFilter : public QObject {
  public:
    StayFilter(UIW_WINDOW* window, QObject* parent) : QObject(parent), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Move) return false;
        auto* sub = static_cast<QWidget*>(watched);
        if (sub->isMaximized() || sub->isMinimized() || Internals::Native(window_) == nullptr)
            return false;
        QPoint place = Internals::PixelRect(window_).topLeft();
        if (sub->pos() != place) sub->move(place);
        return false;
    }

  private:
    UIW_WINDOW* window_;
};

Qt::WindowFlags WindowFlagsOf(const UIW_WINDOW* window, bool mdiChild) {
    bool title = HasChild<UIW_TITLE>(window);
    bool border = HasChild<UIW_BORDER>(window);
    bool modal = !mdiChild && (window->woAdvancedFlags & WOAF_MODAL) != 0;
    Qt::WindowFlags flags = mdiChild ? Qt::SubWindow : modal ? Qt::Dialog : Qt::Window;
    if (!title && !border) return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (HasChild<UIW_SYSTEM_BUTTON>(window))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (HasChild<UIW_MINIMIZE_BUTTON>(window)) flags |= Qt::WindowMinimizeButtonHint;
    bool sizable = (window->woAdvancedFlags & WOAF_NO_SIZE) == 0;
    if (HasChild<UIW_MAXIMIZE_BUTTON>(window) && sizable) flags |= Qt::WindowMaximizeButtonHint;
    // Given no button hints at all, the window system offers every button (minimize and maximize
    // too); a modal dialog names its close button, so that the others stay off.
    if (modal) flags |= Qt::WindowCloseButtonHint;
    return flags;
}

// A modal dialog without a maximize button has no use for more room than it was built with: its
// size is fixed, so the window system draws no resize handle along its bottom edge.
bool FixedSize(const UIW_WINDOW* window) {
    if ((window->woAdvancedFlags & WOAF_NO_SIZE) != 0) return true;
    return (window->woAdvancedFlags & WOAF_MODAL) != 0 && !HasChild<UIW_MAXIMIZE_BUTTON>(window);
}

// Releases the widgets of an object and its descendants; the outermost widget goes later, since a
// signal of one of them may still be running.
void Release(UI_WINDOW_OBJECT* object, std::vector<QObject*>& outermost, bool isRoot) {
    if (auto* window = dynamic_cast<UIW_WINDOW*>(object)) {
        for (UI_WINDOW_OBJECT* child : window->Children()) Release(child, outermost, false);
    }
    ObjectNative* n = Internals::Native(object);
    if (n == nullptr) return;
    for (QObject* q : std::initializer_list<QObject*>{
             n->widget.data(), n->client.data(), n->action.data(), n->menu.data(),
             n->subWindow.data(), n->menuBar.data(), n->toolArea.data(), n->mdiArea.data()}) {
        if (q == nullptr) continue;
        q->setProperty("kitObject", QVariant());
        QObject::disconnect(q, nullptr, nullptr, nullptr);
        if (auto* w = dynamic_cast<OwnedWidget*>(q)) w->Forget();
        if (auto* w = qobject_cast<QWidget*>(q)) OrphanTableWidget(w);
    }
    if (isRoot) {
        if (n->subWindow)
            outermost.push_back(n->subWindow.data());
        else if (n->action && !n->menu)
            outermost.push_back(n->action.data());
        else if (n->menu && n->action)
            outermost.push_back(n->action.data());
        else if (n->widget)
            outermost.push_back(n->widget.data());
        else if (n->menuBar)
            outermost.push_back(n->menuBar.data());
        else if (n->toolArea)
            outermost.push_back(n->toolArea.data());
        if (n->menu) outermost.push_back(n->menu.data());
    } else if (n->menu && !n->menu->parent()) {
        outermost.push_back(n->menu.data());
    }
    Internals::SetNative(object, nullptr);
    delete n;
}

// A window manager cuts a caption that does not fit beside its buttons. A top-level window narrower
// than its title needs grows on both sides; its client keeps its size and place in the middle.
QRect WithRoomForTitle(UIW_WINDOW* window, FrameWidget* frame, QRect place) {
    if (window->IsMdiFrame() || window->Text().empty() || (window->woStatus & WOS_MAXIMIZED) != 0)
        return place;
    QFont font = QApplication::font();
    font.setBold(true);
    int needed = QFontMetrics(font).horizontalAdvance(ToQt(window->Text())) + kCaptionButtonsWidth;
    int extra = needed - place.width();
    if (extra <= 0) return place;
    frame->layout->setContentsMargins(extra / 2, 0, extra - extra / 2, 0);
    return QRect(std::max(0, place.left() - extra / 2), place.top(), needed, place.height());
}

// Lets the window system map a new top-level window (user input stays queued), for a short while at
// most.
void WaitUntilExposed(QWidget* frame) {
    QWindow* handle = frame->windowHandle();
    if (handle == nullptr) return;
    QElapsedTimer clock;
    clock.start();
    while (!handle->isExposed() && clock.elapsed() < kExposeWaitMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
}

}  // namespace

QPixmap StoragePixmap(const std::string& name) {
    if (name.empty() || gDefaultStorage == nullptr) return QPixmap();
    const UI_IMAGE* image = gDefaultStorage->Find(name);
    if (image == nullptr || image->IsEmpty()) return QPixmap();
    QImage q(reinterpret_cast<const uchar*>(image->pixels.data()), image->width, image->height,
             image->width * 4, QImage::Format_ARGB32);
    return QPixmap::fromImage(q.copy());
}

void Internals::CreateTopLevel(UIW_WINDOW* window) {
    InstallPressFilter();
    if (window->native_ != nullptr) {
        if (QWidget* w = Widget(window)) w->show();
        return;
    }
    auto* n = new ObjectNative;
    n->topLevel = true;
    window->native_ = n;
    auto* frame = new FrameWidget(window, nullptr);
    frame->setWindowFlags(WindowFlagsOf(window, false));
    n->widget = frame;
    if (window->IsMdiFrame()) {
        auto* area = new QMdiArea(frame);
        area->setBackground(QBrush(QColor(128, 128, 128)));
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        n->mdiArea = area;
        n->client = area;
    } else {
        n->client = new ClientWidget(window, frame);
    }
    frame->layout->addWidget(n->client, 1);
    Attach(window, frame);
    frame->setGeometry(WithRoomForTitle(window, frame, PixelRect(window)));
    if (FixedSize(window)) frame->setFixedSize(frame->size());
    if ((window->woAdvancedFlags & WOAF_MODAL) != 0) frame->setWindowModality(Qt::ApplicationModal);
    BuildChildren(window);
    SyncTree(window);
    // The keyboard gets the first control when the window becomes active.
    QPointer<QWidget> first = FirstControl(window);
    frame->show();
    Layout(window);
    GiveFirstFocus(first);
    if ((window->woStatus & WOS_MAXIMIZED) != 0) frame->showMaximized();
    // A window shown before a long call that gives the loop no turn must be drawn already: on a
    // desktop the window manager maps it first, so the window system gets a short while to show it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    WaitUntilExposed(frame);
    frame->repaint();
    if (shownLog != nullptr) {
        QWindow* handle = frame->windowHandle();
        std::string line = handle != nullptr && handle->isExposed() ? "exposed" : "not exposed";
        line += "|" + window->Text();
        for (UI_WINDOW_OBJECT* child : window->Children()) {
            if (dynamic_cast<UIW_PROMPT*>(child) != nullptr) line += "|" + child->Text();
        }
        shownLog->push_back(line);
    }
    Dispatch(window, UI_EVENT(ZEV_CREATE));
}

void CreateMdiChild(UIW_WINDOW* frameWindow, UIW_WINDOW* child) {
    ObjectNative* fn = Internals::Native(frameWindow);
    auto* n = new ObjectNative;
    Internals::SetNative(child, n);
    auto* frame = new FrameWidget(child, nullptr);
    n->widget = frame;
    n->client = new ClientWidget(child, frame);
    frame->layout->addWidget(n->client, 1);
    Attach(child, frame);
    bool saved = Internals::activationSuppressed;
    Internals::activationSuppressed = true;
    QMdiSubWindow* sub = fn->mdiArea->addSubWindow(frame, WindowFlagsOf(child, true));
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    n->subWindow = sub;
    Attach(child, sub);
    auto* menu = new QMenu(sub);
    struct Entry {
        const char* label;
        int command;
    };
    for (Entry e : {Entry{"&Restore", SC_RESTORE}, Entry{"&Move", SC_MOVE}, Entry{"&Size", SC_SIZE},
                    Entry{"Mi&nimize", SC_MINIMIZE}, Entry{"Ma&ximize", SC_MAXIMIZE},
                    Entry{"&Close", SC_CLOSE}}) {
        if (e.command == SC_CLOSE) menu->addSeparator();
        QAction* action = menu->addAction(QString::fromLatin1(e.label));
        action->setData(e.command);
        QObject::connect(action, &QAction::triggered, [child, e] {
            Internals::Dispatch(
                child, UI_EVENT::Raw(WM_SYSCOMMAND, static_cast<std::uintptr_t>(e.command)));
        });
    }
    QObject::connect(menu, &QMenu::aboutToShow, [child, menu] {
        Internals::Dispatch(child, UI_EVENT::Raw(WM_INITMENU));
        for (QAction* action : menu->actions()) {
            if (action->data().isValid())
                action->setEnabled(child->IsSystemMenuItemEnabled(action->data().toInt()));
        }
    });
    sub->setSystemMenu(menu);
    QRect r = Internals::PixelRect(child);
    sub->setGeometry(r);
    if ((child->woAdvancedFlags & WOAF_NO_SIZE) != 0) sub->setFixedSize(r.size());
    if ((child->woAdvancedFlags & WOAF_NO_MOVE) != 0)
        sub->installEventFilter(new StayFilter(child, sub));
    BuildChildren(child);
    Internals::SyncTree(child);
    QPointer<QWidget> first = FirstControl(child);
    sub->show();
    Internals::Layout(child);
    Internals::activationSuppressed = saved;
    Internals::Dispatch(child, UI_EVENT(ZEV_CREATE));
    Internals::MakeCurrent(child, true);
    GiveFirstFocus(first);
}

void Internals::DestroyNative(UI_WINDOW_OBJECT* object, bool notify) {
    if (object->native_ == nullptr) return;
    if (notify && dynamic_cast<UIW_WINDOW*>(object) != nullptr) {
        Dispatch(object, UI_EVENT(ZEV_DEINITIALIZE));
        Dispatch(object, UI_EVENT::Raw(WM_DESTROY));
        if (object->native_ == nullptr) return;
    }
    ObjectNative* n = object->native_;
    QMdiSubWindow* sub = n->subWindow.data();
    std::vector<QObject*> outermost;
    bool saved = activationSuppressed;
    activationSuppressed = true;
    if (sub != nullptr) {
        if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
    }
    Release(object, outermost, true);
    for (QObject* q : outermost) {
        if (auto* w = qobject_cast<QWidget*>(q)) {
            w->hide();
            w->setParent(nullptr);
        }
        if (auto* action = qobject_cast<QAction*>(q)) {
            for (QObject* owner : action->associatedObjects()) {
                if (auto* widget = qobject_cast<QWidget*>(owner)) widget->removeAction(action);
            }
        }
        q->deleteLater();
    }
    activationSuppressed = saved;
    if (UIW_WINDOW* parent = object->Parent()) parent->NativeAdapter().ChildrenChanged(parent);
}

void Internals::RaiseMdiChild(UI_WINDOW_OBJECT* child) {
    ObjectNative* n = child->native_;
    if (n != nullptr && n->subWindow) n->subWindow->raise();
}

void Internals::Recreate(UIW_WINDOW* window) {
    UIW_WINDOW* parent = window->Parent();
    bool wasFront = UI_WINDOW_OBJECT::windowManager != nullptr &&
                    UI_WINDOW_OBJECT::windowManager->First() == window;
    int status = window->woStatus;
    DestroyNative(window, true);
    bool saved = activationSuppressed;
    activationSuppressed = true;
    if (parent == nullptr) {
        if (UI_WINDOW_OBJECT::windowManager != nullptr &&
            UI_WINDOW_OBJECT::windowManager->Contains(window)) {
            CreateTopLevel(window);
            if (wasFront) {
                if (QWidget* w = Widget(window)) {
                    w->raise();
                    w->activateWindow();
                }
            }
        }
    } else if (parent->native_ != nullptr) {
        UI_WINDOW_OBJECT* current = parent->current_;
        if (IsMdiChild(window)) {
            CreateMdiChild(parent, window);
            if (current != nullptr && current != window) MakeCurrent(current, false);
        } else {
            CreateChild(window);
            Layout(parent);
        }
    }
    window->woStatus = (window->woStatus & ~WOS_CURRENT) | (status & WOS_CURRENT);
    activationSuppressed = saved;
}

void Internals::NotebookPage(UIW_NOTEBOOK* notebook, int index) {
    if (index < 0 || index >= notebook->PageCount()) return;
    notebook->currentPage_ = index;
    notebook->current_ = notebook->children_[static_cast<std::size_t>(index)];
}

}  // namespace kit
