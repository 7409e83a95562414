// The kit's widget classes: client areas, frames, groups, list items, lists and tool bars.
#include "kit/KitWidgets.h"
#include "kit/KitAdapter.h"

#include "kit/FontTable.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_VT_LIST.h"
#include "platform/DeviceContextQt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include "kit/UI_EVENT_MANAGER.h"

#include <algorithm>

namespace kit {

namespace {

// Every list row is this tall: Restack places rows at multiples of it, so the third item's widget
// sits at y = 32.
constexpr int kItemHeight = 16;
// Gap before the first tool bar button and between neighbouring buttons in ToolBarWidget::Restack.
constexpr int kToolBarSpacing = 4;
// An item's text or tick box starts this far in; the list's frame is one pixel wide.
constexpr int kItemMargin = 3;
constexpr int kListFrame = 1;
// The focus frame of a push button lies this many pixels inside its edge, a list item's this many.
constexpr int kFocusInset = 3;
constexpr int kItemFocusInset = 1;

// The dotted frame of the control with the focus, inset pixels inside its edge.
void DrawFocusFrame(QPainter& painter, const QRect& edge, int inset, const QColor& colour) {
    QPen pen(colour);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The right and bottom edges come in one pixel further because a one-pixel outline covers
    // width + 1 pixels. For an 80x24 edge with inset 3, the rectangle is (3,3)–(75,19), and the
    // dots run from pixel 3 to 76 across and 3 to 20 down: 3 pixels in on every side.
    painter.drawRect(edge.adjusted(inset, inset, -inset - 1, -inset - 1));
}

}  // namespace

ClientWidget::ClientWidget(UI_WINDOW_OBJECT* o, QWidget* parent) : QWidget(parent), owner(o) {}

void ClientWidget::paintEvent(QPaintEvent*) {
    // Only owner-drawn objects paint here. All other client areas leave painting to their children
    // and the base widget.
    if (owner == nullptr || (owner->woStatus & WOS_OWNERDRAW) == 0) return;
    ObjectNative* n = Internals::Native(owner);
    if (n == nullptr) return;
    // The cached image is redrawn only when it is marked, missing or a different size from the
    // widget (as after a resize); otherwise the last drawing is copied as it stands.
    if (n->needsDraw || !n->backing || n->backing->size() != size()) Internals::DrawOwner(owner);
    QPainter painter(this);
    // DrawOwner may still leave no image, so this is checked again before copying.
    if (n->backing) painter.drawImage(0, 0, *n->backing);
}

void ClientWidget::resizeEvent(QResizeEvent* event) {
    if (owner == nullptr) return;
    // Marks the cached image stale, so the next paint redraws it at the new size.
    if (ObjectNative* n = Internals::Native(owner)) n->needsDraw = true;
    if (auto* window = dynamic_cast<UIW_WINDOW*>(owner)) Internals::Layout(window);
    // ZEV_RESIZE goes out only for a change from an earlier valid size, so the first resize, whose
    // old size is invalid, sends none.
    if (event->oldSize().isValid() && event->oldSize() != event->size()) {
        Internals::Dispatch(owner, UI_EVENT(ZEV_RESIZE));
    }
}

namespace {
std::intptr_t MousePosition(const QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    // Packs the position as a 32-bit word: x in the low 16 bits, y in the high 16, each masked.
    // (5,7) gives 7 << 16 | 5 = 458757; x = -1 becomes 0xFFFF.
    return (static_cast<std::intptr_t>(p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF);
}
}  // namespace

void ClientWidget::mousePressEvent(QMouseEvent* event) {
    if (owner == nullptr) return;
    // The click takes the focus first, where the focus policy allows clicks, so keys pressed
    // afterwards come to this widget.
    if ((focusPolicy() & Qt::ClickFocus) != 0 && !hasFocus()) setFocus(Qt::MouseFocusReason);
    // Every button other than the right one is reported as a left-button press.
    int message = event->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    Internals::Dispatch(owner, UI_EVENT::Raw(message, 0, MousePosition(event)));
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Only left-button releases are passed on; no right-button release message is sent.
    if (owner == nullptr || event->button() != Qt::LeftButton) return;
    Internals::Dispatch(owner, UI_EVENT::Raw(WM_LBUTTONUP, 0, MousePosition(event)));
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (owner == nullptr) return;
    // A double click of any button is reported as a left double click.
    Internals::Dispatch(owner, UI_EVENT::Raw(WM_LBUTTONDBLCLK, 0, MousePosition(event)));
}

void ClientWidget::keyPressEvent(QKeyEvent* event) {
    auto* pane = dynamic_cast<UIW_WINDOW*>(owner);
    // The key goes to the base handler, which passes it on to the parent, unless the owner is a
    // window that scrolls by keys and KeyScroll used it.
    if (pane == nullptr || !ScrollsByKeys(pane) || !KeyScroll(pane, event))
        QWidget::keyPressEvent(event);
}

void ClientWidget::wheelEvent(QWheelEvent* event) {
    auto* window = dynamic_cast<UIW_WINDOW*>(owner);
    // An ignored wheel event is passed on by Qt to the parent widget.
    if (window == nullptr || !WheelScroll(window, nullptr, event)) event->ignore();
}

FrameWidget::FrameWidget(UIW_WINDOW* o, QWidget* parent)
    : QWidget(parent), owner(o), layout(new QVBoxLayout(this)) {
    // No margins or spacing, so the menu bar, tool bars and client area meet with no gaps between
    // them.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    // Qt's own close is refused in every case; the kit decides through UserClose whether the
    // window goes. This is skipped once the object has no native part.
    event->ignore();
    if (owner != nullptr && Internals::Native(owner) != nullptr) Internals::UserClose(owner);
}

void FrameWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && owner != nullptr) {
        // An MDI child's minimised or maximised state belongs to its sub-window, not to the
        // top-level widget that window() returns.
        QWidget* outer = window();
        if (ObjectNative* n = Internals::Native(owner); n != nullptr && n->subWindow)
            outer = n->subWindow;
        // Both flags are cleared before being set from the current state, so restoring the window
        // clears them.
        owner->woStatus &= ~(WOS_MINIMIZED | WOS_MAXIMIZED);
        if (outer->isMinimized()) owner->woStatus |= WOS_MINIMIZED;
        if (outer->isMaximized()) owner->woStatus |= WOS_MAXIMIZED;
    }
    QWidget::changeEvent(event);
}

bool FrameWidget::event(QEvent* event) {
    return QWidget::event(event);
}

void FrameWidget::keyPressEvent(QKeyEvent* event) {
    int key = VirtualKey(event->key());
    // The keypad modifier is dropped, so a key from the keypad counts as having no modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == VK_F4 && modifiers == Qt::ControlModifier && owner != nullptr) {
        CloseActiveChild(owner);
        event->accept();
        return;
    }
    bool dialogKey =
        (key == VK_RETURN || key == VK_ESCAPE || key == VK_F1) && modifiers == Qt::NoModifier;
    // Other keys, keys with modifiers, or no event manager: the base handler passes the key on.
    if (owner == nullptr || !dialogKey || UI_WINDOW_OBJECT::eventManager == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The key is queued at the tail of the event manager's queue as a raw key-down carrying its
    // virtual key, so it is handled later, in turn with other events, not during this call.
    UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT::Raw(WM_KEYDOWN, static_cast<std::uintptr_t>(key)),
                                        Q_TAIL);
    event->accept();
}

// Ctrl+F4 closes the active child window of the frame, as its close button does: the MDI child the
// keys were in, or the frame's current child when the frame itself has them.
void FrameWidget::CloseActiveChild(UIW_WINDOW* window) {
    UIW_WINDOW* child = window;
    // A window that is not itself an MDI child must be an MDI frame whose current child is one;
    // otherwise nothing is closed.
    if (!Internals::IsMdiChild(child)) {
        child = window->IsMdiFrame() ? dynamic_cast<UIW_WINDOW*>(window->Current()) : nullptr;
        if (child == nullptr || !Internals::IsMdiChild(child)) return;
    }
    Internals::UserClose(child);
}

void PushButton::paintEvent(QPaintEvent* event) {
    // The base button draws first, and the dotted frame is drawn over it.
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    DrawFocusFrame(painter, rect(), kFocusInset, palette().color(QPalette::ButtonText));
}

GroupWidget::GroupWidget(UIW_WINDOW* o, QWidget* parent) : QGroupBox(parent), owner(o) {}

void GroupWidget::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    // The kit lays out the group's children after the base class has taken the new size.
    if (owner != nullptr) Internals::Layout(owner);
}

ItemWidget::ItemWidget(UI_WINDOW_OBJECT* o, QWidget* parent) : QWidget(parent), owner(o) {
    // Items take the focus from clicks only, not from Tab; a clicked item then gets the list keys
    // in keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
}

void ItemWidget::paintEvent(QPaintEvent*) {
    if (owner == nullptr) return;
    QPainter painter(this);
    bool current = owner->IsCurrent();
    const UI_PALETTE* palette = owner->Palette();
    QColor fg = palette != nullptr ? KitColour(palette->foreground) : QColor(Qt::black);
    QColor bg = palette != nullptr ? KitColour(palette->background) : QColor(Qt::white);
    // The current item's selected colours override its own palette.
    if (current) {
        fg = KitColour(gSelectedPalette.foreground);
        bg = KitColour(gSelectedPalette.background);
    }
    // This runs after the current-item colours are set, so a current non-selectable item with no
    // palette also gets light grey text.
    if ((owner->woFlags & WOF_NON_SELECTABLE) != 0 && palette == nullptr)
        fg = KitColour(CLR_LIGHTGRAY);
    painter.fillRect(rect(), bg);
    int x = kItemMargin;
    auto* button = dynamic_cast<UIW_BUTTON*>(owner);
    bool checkable = button != nullptr &&
                     (button->btFlags & (BTF_CHECK_BOX | BTF_TWO_STATE | BTF_RADIO_BUTTON)) != 0;
    if (checkable) {
        // A 10x10 box, centred vertically: in a 16-pixel row its top is at y = 3.
        QRect box(x, (height() - 10) / 2, 10, 10);
        // On the highlight the box keeps a white ground and a dark mark, so that a tick shows
        // as plainly as on a plain row (white on the highlight's blue it hardly did).
        const QColor mark = current ? KitColour(gNormalPalette.foreground) : fg;
        if (current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(KitColour(gNormalPalette.background));
            if ((button->btFlags & BTF_RADIO_BUTTON) != 0)
                painter.drawEllipse(box);
            else
                painter.drawRect(box);
        }
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        if ((button->btFlags & BTF_RADIO_BUTTON) != 0)
            painter.drawEllipse(box);
        else
            painter.drawRect(box);
        // The tick fills the box less 2 pixels at the top and left and 1 at the bottom and right.
        // With the box at (3,3), the outline covers pixels 3 to 13 and the fill 5 to 11, leaving a
        // one-pixel gap on every side.
        if (button->IsSelected()) painter.fillRect(box.adjusted(2, 2, -1, -1), mark);
        // The text of a checkable item starts at the list's column for such text, moved left by
        // the list frame because the item widget lies inside that frame.
        x = UIW_VT_LIST::kCheckItemTextLeft - kListFrame;
    }
    QPixmap image = button != nullptr ? StoragePixmap(button->ImageName()) : QPixmap();
    if (!image.isNull()) {
        painter.drawPixmap(x, (height() - image.height()) / 2, image);
        // An image is followed by a 3-pixel gap before the text.
        x += image.width() + 3;
    }
    painter.setPen(fg);
    // A non-zero font number is looked up in the font table; 0 keeps the widget's own font.
    painter.setFont(owner->Font() != 0 ? platform::MakeQFont(gFontTable.Get(owner->Font()))
                                       : font());
    // Hotkey marks are removed: each "&&" is first swapped for character 1 so the removal of
    // single '&' spares it, then turned back into one '&'. So "Save && &Quit" shows as "Save &
    // Quit".
    QString text = ToQt(owner->Text())
                       .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                       .remove(QLatin1Char('&'))
                       .remove(QLatin1Char('~'))
                       .replace(QChar(1), QLatin1Char('&'));
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    // The current item of a list with the focus is framed, dotted, as a focused button is.
    const auto* list = dynamic_cast<const ListWidget*>(Internals::Widget(owner->Parent()));
    if (current && list != nullptr && list->HasFocusWithin())
        DrawFocusFrame(painter, rect(), kItemFocusInset, fg);
}

void ItemWidget::mousePressEvent(QMouseEvent* event) {
    if (owner == nullptr || event->button() != Qt::LeftButton) return;
    if ((owner->woFlags & WOF_NON_SELECTABLE) != 0) return;
    // The object is kept in a local and checked after MakeCurrent. If MakeCurrent left it with no
    // native part, nothing more is sent.
    UI_WINDOW_OBJECT* object = owner;
    Internals::MakeCurrent(object, true);
    if (Internals::Native(object) == nullptr) return;
    Internals::Dispatch(object, UI_EVENT(ZEV_END_SELECT));
    Internals::Sync(object);
}

void ItemWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (owner == nullptr || event->button() != Qt::LeftButton) return;
    if ((owner->woFlags & WOF_NON_SELECTABLE) != 0) return;
    Internals::Dispatch(owner, UI_EVENT(ZEV_DOUBLE_CLICK));
}

namespace {

// A tick box in a list in a window with a default button: space ticks it, and Enter is the
// window's, as on a tick box outside a list.
bool LeavesEnterToTheWindow(const UIW_VT_LIST* list, const UI_WINDOW_OBJECT* item) {
    auto* button = dynamic_cast<const UIW_BUTTON*>(item);
    // Only check boxes and two-state buttons qualify; a radio button in a list takes Enter itself.
    if (button == nullptr || (button->btFlags & (BTF_CHECK_BOX | BTF_TWO_STATE)) == 0) return false;
    // Walks up from the list through its parents. The window-level object is itself examined for a
    // default button before the walk stops there, so windows above it are never asked.
    for (const UI_WINDOW_OBJECT* up = list; up != nullptr; up = up->Parent()) {
        auto* window = dynamic_cast<const UIW_WINDOW*>(up);
        if (window != nullptr && window->DefaultButton() != nullptr) return true;
        if (Internals::IsWindowLevel(up)) break;
    }
    return false;
}

// The keys of a vertical list, whether one of its items or the list itself has the focus: the
// arrows move the current item and bring it into view, Enter and space select it (the item with
// the focus while none is current). False for any other key, and for Enter on a tick box that
// leaves it to its window.
bool ListKey(UIW_VT_LIST* list, UI_WINDOW_OBJECT* focused, QKeyEvent* event) {
    // The index can be -1 when no item is current: Up then aims at -2 and is ignored, Down aims at
    // 0.
    int index = list->CurrentIndex();
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            int target = event->key() == Qt::Key_Up ? index - 1 : index + 1;
            // A move past either end is still consumed, so Down on the last item does nothing and
            // the key goes no further.
            if (target < 0 || target >= list->Count()) return true;
            list->SetCurrentIndex(target);
            auto* area = dynamic_cast<ListWidget*>(Internals::Widget(list));
            QWidget* item = Internals::Widget(list->Item(target));
            if (area != nullptr && item != nullptr) area->ensureWidgetVisible(item, 0, 0);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            UI_WINDOW_OBJECT* object = index >= 0 ? list->Item(index) : focused;
            // Returning false lets Enter on such a tick box go on to the frame, which queues it as
            // a dialog key.
            if (event->key() != Qt::Key_Space && LeavesEnterToTheWindow(list, object)) return false;
            // Enter or space on a non-selectable item, or with no item at all, is consumed without
            // any event.
            if (object != nullptr && (object->woFlags & WOF_NON_SELECTABLE) == 0) {
                Internals::Dispatch(
                    object,
                    UI_EVENT(ZEV_SELECT, event->key() == Qt::Key_Space ? VK_SPACE : VK_RETURN));
                Internals::Sync(object);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void ItemWidget::keyPressEvent(QKeyEvent* event) {
    if (owner == nullptr) return;
    auto* list = dynamic_cast<UIW_VT_LIST*>(owner->Parent());
    if (list == nullptr) return;
    // Returning without calling the base handler leaves the key accepted, so an item outside a
    // vertical list swallows its keys.
    if (!ListKey(list, owner, event)) QWidget::keyPressEvent(event);
}

ListWidget::ListWidget(UIW_WINDOW* o, QWidget* parent)
    : QScrollArea(parent), owner(o), column(new QWidget) {
    setWidget(column);
    // The column is sized by Restack, not by the scroll area.
    setWidgetResizable(false);
    setFrameShape(QFrame::Box);
    column->setAutoFillBackground(true);
    column->setBackgroundRole(QPalette::Base);
    // Any focus change into, out of, or within the list or its items updates the ring and the item
    // frames. The connection ends with the list, which is its context object.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        const auto within = [this](QWidget* w) { return w == this || isAncestorOf(w); };
        if (within(from) || within(to)) ShowFocus();
    });
}

bool ListWidget::HasFocusWithin() const {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == this || isAncestorOf(focus));
}

void ListWidget::ShowFocus() {
    const bool within = HasFocusWithin();
    // The ring is created the first time the focus comes in, covering the whole list; afterwards
    // it is only hidden and shown, never deleted.
    if (within && ring_ == nullptr) {
        ring_ = new FocusRing(this);
        ring_->setGeometry(rect());
    }
    if (ring_ != nullptr) {
        ring_->setVisible(within);
        // Raised so it lies above the viewport and scroll bars, which are also children of the
        // list.
        if (within) ring_->raise();
    }
    // Repaints each item widget so the current item's dotted frame appears or goes with the focus.
    for (QWidget* item : column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) item->update();
}

FocusRing::FocusRing(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitColour(gSelectedPalette.background));
    const QRect r = rect();
    // Four bars of kRingWidth along the edges, the middle left unpainted: a 200x100 list gets bars
    // at y = 0 and y = 98 and at x = 0 and x = 198. WA_NoSystemBackground leaves the middle
    // see-through, and clicks pass through to the items.
    painter.drawRect(0, 0, r.width(), kRingWidth);
    painter.drawRect(0, r.height() - kRingWidth, r.width(), kRingWidth);
    painter.drawRect(0, 0, kRingWidth, r.height());
    painter.drawRect(r.width() - kRingWidth, 0, kRingWidth, r.height());
}

void ListWidget::Restack() {
    auto* list = dynamic_cast<UIW_VT_LIST*>(owner);
    if (list == nullptr) return;
    std::vector<UI_WINDOW_OBJECT*> items = list->Items();
    bool hasBar = false;
    for (UI_WINDOW_OBJECT* child : list->Children())
        hasBar |= dynamic_cast<UIW_SCROLL_BAR*>(child) != nullptr;
    // A vertical bar appears, as needed, only if the kit list has a scroll bar child; a horizontal
    // bar never does.
    setVerticalScrollBarPolicy(hasBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int width = viewport()->width();
    int y = 0;
    QWidget* currentWidget = nullptr;
    for (UI_WINDOW_OBJECT* item : items) {
        QWidget* w = Internals::Widget(item);
        // Items with no widget are skipped and take no row.
        if (w == nullptr) continue;
        w->setGeometry(0, y, width, kItemHeight);
        w->show();
        if (item == list->Current()) currentWidget = w;
        y += kItemHeight;
    }
    // The column is at least as tall as the viewport, so its background fills the space below the
    // items: 3 items (48 pixels) in a 100-pixel viewport give a 100-pixel column.
    column->resize(width, std::max(y, viewport()->height()));
    if (currentWidget != nullptr) ensureWidgetVisible(currentWidget, 0, 0);
}

void ListWidget::keyPressEvent(QKeyEvent* event) {
    auto* list = dynamic_cast<UIW_VT_LIST*>(owner);
    // With no focused item, Enter or space when no item is current is consumed and does nothing.
    if (list == nullptr || !ListKey(list, nullptr, event)) QScrollArea::keyPressEvent(event);
}

void ListWidget::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The ring follows the new size before the items are restacked.
    if (ring_ != nullptr) ring_->setGeometry(rect());
    Restack();
}

ToolBarWidget::ToolBarWidget(UIW_WINDOW* o, QWidget* parent) : QWidget(parent), owner(o) {}

void ToolBarWidget::Restack() {
    if (owner == nullptr) return;
    // Buttons go left to right in child order, 2 pixels from the top. A width from the kit's
    // rectangle wins over the size hint; the height is the larger of the two. The bar is the
    // tallest button plus 4, at least 8, so buttons 24 and 30 high give a 34-pixel bar.
    int x = kToolBarSpacing;
    int height = 0;
    for (UI_WINDOW_OBJECT* child : owner->Children()) {
        QWidget* w = Internals::Widget(child);
        if (w == nullptr) continue;
        QRect r = Internals::PixelRect(child);
        int h = std::max(r.height(), w->sizeHint().height());
        w->setGeometry(x, 2, r.width() > 0 ? r.width() : w->sizeHint().width(), h);
        x += w->width() + kToolBarSpacing;
        height = std::max(height, h + 4);
    }
    setFixedHeight(std::max(height, 8));
}

}  // namespace kit
