/*
 * Connects the kit's window objects to their Qt widgets. It converts text and colours, maps
 * objects to widgets and back, turns the kit's cell, minicell or pixel regions into pixel
 * rectangles, and applies palettes and fonts. A shared dispatch depth, raised by Dispatch and
 * DrawOwner, lets CollectGarbage delete the objects queued by DeferDelete only when no kit call is
 * running, unless it is forced. Detach, MakeCurrent and FocusChain keep each parent's current_
 * pointer, activation history and WOS_CURRENT flags consistent. MakeCurrent also sets
 * activationSuppressed, so that Activated ignores the activation Qt reports back.
 */
#include "kit/KitNative.h"

#include "kit/FontTable.h"
#include "kit/ImageStorage.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_COMBO_BOX.h"
#include "kit/UIW_ICON.h"
#include "kit/UIW_INTEGER.h"
#include "kit/UIW_NOTEBOOK.h"
#include "kit/UIW_POP_UP_MENU.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_PULL_DOWN_MENU.h"
#include "kit/UIW_REAL.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_STRING.h"
#include "kit/UIW_TABLE.h"
#include "kit/UIW_TABLE_HEADER.h"
#include "kit/UIW_TABLE_RECORD.h"
#include "kit/UIW_TEXT.h"
#include "kit/UIW_TOOL_BAR.h"
#include "kit/UIW_VT_LIST.h"
#include "kit/UI_DISPLAY.h"
#include "kit/UI_GEOMETRY_MANAGER.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "platform/DeviceContextQt.h"
#include "platform/TextQt.h"

#include <QFontMetrics>
#include <QVariant>

#include <algorithm>

namespace kit {

bool Internals::syncSuppressed = false;
// Activated returns at once while this is set. MakeCurrent sets it around setActiveSubWindow, so
// its own activation does not come back as a second MakeCurrent.
bool Internals::activationSuppressed = false;
bool Internals::swallowPress = false;
std::vector<std::string>* Internals::shownLog = nullptr;

namespace {

// Counts the Dispatch and DrawOwner calls still under way. While it is above zero, CollectGarbage
// without force deletes nothing.
int gDispatchDepth = 0;

// A function-local static, built on first use. It holds the objects waiting for deletion, each at
// most once, because DeferDelete checks before adding.
std::vector<UI_WINDOW_OBJECT*>& Pending() {
    static std::vector<UI_WINDOW_OBJECT*> pending;
    return pending;
}

// Falls back to a default-built UI_DISPLAY when no display is set, so PixelRect always has cell
// sizes to multiply by.
const UI_DISPLAY& Display() {
    static UI_DISPLAY fallback;
    return UI_WINDOW_OBJECT::display != nullptr ? *UI_WINDOW_OBJECT::display : fallback;
}

// A prompt, or a radio button or check box outside a list: text on its window's background.
bool StandsOnWindow(const UI_WINDOW_OBJECT* object) {
    if (dynamic_cast<const UIW_PROMPT*>(object) != nullptr) return true;
    const auto* button = dynamic_cast<const UIW_BUTTON*>(object);
    return button != nullptr && dynamic_cast<const UIW_VT_LIST*>(object->Parent()) == nullptr &&
           (button->btFlags & (BTF_RADIO_BUTTON | BTF_CHECK_BOX)) != 0;
}

}  // namespace

QString ToQt(const std::string& text) {
    return platform::ToQString(text);
}

std::string FromQt(const QString& text) {
    return platform::FromQString(text);
}

// Turns the kit's mnemonic markers into Qt's: '~' or a single '&' becomes '&', and "&&" passes
// through as a literal ampersand. For example, "~File && Exit" becomes "&File && Exit".
QString LabelToQt(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            out += "&&";
            ++i;
        } else if (c == '~' || c == '&') {
            out += '&';
        } else {
            out += c;
        }
    }
    return ToQt(out);
}

QColor KitColour(int index) {
    platform::Rgb rgb = KitColourRgb(index);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QWidget* Internals::Widget(const UI_WINDOW_OBJECT* object) {
    if (object == nullptr || object->native_ == nullptr) return nullptr;
    return object->native_->widget.data();
}

// Reads the object pointer stored as a quintptr in the widget's "kitObject" property. A widget
// without that property gives null.
UI_WINDOW_OBJECT* Internals::ObjectOf(const QObject* widget) {
    if (widget == nullptr) return nullptr;
    QVariant v = widget->property("kitObject");
    return v.isValid() ? reinterpret_cast<UI_WINDOW_OBJECT*>(v.value<quintptr>()) : nullptr;
}

// A parentless window counts only if the window manager holds it. A nested window counts only when
// it is an MDI child.
bool Internals::IsWindowLevel(const UI_WINDOW_OBJECT* object) {
    if (dynamic_cast<const UIW_WINDOW*>(object) == nullptr) return false;
    if (object->Parent() == nullptr) {
        return UI_WINDOW_OBJECT::windowManager != nullptr &&
               UI_WINDOW_OBJECT::windowManager->Contains(object);
    }
    return IsMdiChild(object);
}

// True only for a window directly inside an MDI frame that is not a support object, a pull-down
// menu or a tool bar.
bool Internals::IsMdiChild(const UI_WINDOW_OBJECT* object) {
    const UIW_WINDOW* parent = object->Parent();
    if (parent == nullptr || !parent->IsMdiFrame()) return false;
    auto* window = dynamic_cast<const UIW_WINDOW*>(object);
    if (window == nullptr || (object->woFlags & WOF_SUPPORT_OBJECT) != 0) return false;
    return dynamic_cast<const UIW_PULL_DOWN_MENU*>(object) == nullptr &&
           dynamic_cast<const UIW_TOOL_BAR*>(object) == nullptr;
}

UIW_WINDOW* Internals::MdiFrameOf(UI_WINDOW_OBJECT* object) {
    for (UI_WINDOW_OBJECT* o = object; o != nullptr; o = o->Parent()) {
        if (auto* w = dynamic_cast<UIW_WINDOW*>(o); w != nullptr && w->IsMdiFrame()) return w;
    }
    return nullptr;
}

// Maps the region in one of three units: pixels as given, tenths of a cell (minicell), or whole
// cells. For example, a minicell left of 25 with a cell width of 8 gives x = 25*8/10 = 20.
// Type-specific adjustments then follow.
QRect Internals::PixelRect(const UI_WINDOW_OBJECT* object) {
    const UI_DISPLAY& d = Display();
    const UI_REGION& r = object->Relative();
    int x, y, w, h;
    if ((object->woFlags & WOF_PIXEL) != 0) {
        x = r.left;
        y = r.top;
        w = r.Width() > 0 ? r.Width() : d.columns;
        h = r.Height() > 0 ? r.Height() : d.lines;
        // In pixel units, a reversed or overflowing region falls back to the display's columns or
        // lines for that side.
        if (r.right - r.left + 1 < 0 || r.right < r.left) w = d.columns;
        if (r.bottom - r.top + 1 < 0 || r.bottom < r.top) h = d.lines;
    } else if ((object->woFlags & WOF_MINICELL) != 0) {
        x = r.left * d.cellWidth / 10;
        y = r.top * d.cellHeight / 10;
        w = r.Width() * d.cellWidth / 10;
        h = r.Height() * d.cellHeight / 10;
    } else {
        x = r.left * d.cellWidth;
        y = r.top * d.cellHeight;
        w = r.Width() * d.cellWidth;
        h = r.Height() * d.cellHeight;
    }
    bool oneLine = dynamic_cast<const UIW_BUTTON*>(object) != nullptr ||
                   dynamic_cast<const UIW_PROMPT*>(object) != nullptr ||
                   dynamic_cast<const UIW_STRING*>(object) != nullptr ||
                   dynamic_cast<const UIW_REAL*>(object) != nullptr ||
                   dynamic_cast<const UIW_INTEGER*>(object) != nullptr;
    // For a row 16 pixels high, y moves down 1 and h becomes 14. A region shorter than a row is
    // first raised to a full row.
    if (oneLine && (object->woFlags & WOF_PIXEL) == 0) {
        // One-line controls keep a pixel of air above and below inside their row.
        y += 1;
        h = std::max(h, d.cellHeight) - 2;
    }
    // A combo box always gets one row's height less two, whatever its region says.
    if (dynamic_cast<const UIW_COMBO_BOX*>(object) != nullptr) h = d.cellHeight - 2, y += 1;
    // A button showing a known image is at least 8 pixels taller than the image.
    if (const auto* button = dynamic_cast<const UIW_BUTTON*>(object)) {
        if (!button->ImageName().empty() && gDefaultStorage != nullptr) {
            if (const UI_IMAGE* image = gDefaultStorage->Find(button->ImageName()))
                h = std::max(h, image->height + 8);
        }
    }
    // A prompt without a width is sized to its text. For example, two lines, the widest 50 pixels,
    // at a line height of 15 give w = 54 and h = max(h, 32).
    if (const auto* prompt = dynamic_cast<const UIW_PROMPT*>(object); prompt != nullptr && w <= 0) {
        QFontMetrics metrics(platform::MakeQFont(gFontTable.Get(prompt->Font())));
        int widest = 0, lines = 0;
        for (const QString& line : ToQt(prompt->Text()).split(QLatin1Char('\n'))) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
            ++lines;
        }
        w = widest + 4;
        h = std::max(h, lines * metrics.height() + 2);
    }
    // An icon whose image is found takes that image's size exactly, overriding everything above.
    if (const auto* icon = dynamic_cast<const UIW_ICON*>(object)) {
        if (gDefaultStorage != nullptr) {
            if (const UI_IMAGE* image = gDefaultStorage->Find(icon->ImageName())) {
                w = image->width;
                h = image->height;
            }
        }
    }
    // Negative sizes are clamped to zero so the QRect is never inverted.
    return QRect(x, y, std::max(0, w), std::max(0, h));
}

// Before a native exists, the size comes from PixelRect. After that it is the client widget's
// size, then the main widget's, then an empty size.
QSize Internals::ClientSize(const UIW_WINDOW* window) {
    ObjectNative* n = window->native_;
    if (n == nullptr) {
        QRect r = PixelRect(window);
        return r.size();
    }
    if (auto* table = dynamic_cast<const UIW_TABLE*>(window)) {
        (void)table;
    }
    if (n->client) return n->client->size();
    if (n->widget) return n->widget->size();
    return QSize();
}

// Raising the depth around Event makes deletions requested during the call wait until it has
// returned. A null target answers ZEV_UNHANDLED.
EVENT_TYPE Internals::Dispatch(UI_WINDOW_OBJECT* target, const UI_EVENT& event) {
    if (target == nullptr) return ZEV_UNHANDLED;
    ++gDispatchDepth;
    EVENT_TYPE code = target->Event(event);
    --gDispatchDepth;
    return code;
}

int Internals::DispatchDepth() {
    return gDispatchDepth;
}

void Internals::DeferDelete(UI_WINDOW_OBJECT* object) {
    if (object == nullptr) return;
    auto& pending = Pending();
    if (std::find(pending.begin(), pending.end(), object) == pending.end())
        pending.push_back(object);
}

// Returns how many objects were deleted. Unforced, it does nothing inside a dispatch, so an object
// is not deleted while a kit call may still be using it.
int Internals::CollectGarbage(bool force) {
    if (!force && gDispatchDepth > 0) return 0;
    int count = 0;
    auto& pending = Pending();
    while (!pending.empty()) {
        // One at a time: a destructor may delete or revive other waiting objects.
        UI_WINDOW_OBJECT* object = pending.front();
        pending.erase(pending.begin());
        // An object put back into a window or the window manager meanwhile is alive again.
        if (object->Parent() != nullptr) continue;
        if (UI_WINDOW_OBJECT::windowManager != nullptr &&
            UI_WINDOW_OBJECT::windowManager->Contains(object))
            continue;
        delete object;
        ++count;
    }
    return count;
}

// Removes every reference the shown structures keep: the deletion queue, the parent's children,
// activation history and current_, the default and cancel buttons of the parent and every
// ancestor, and the window manager's list and main window. The object itself is not deleted.
void Internals::Detach(UI_WINDOW_OBJECT* object) {
    auto& pending = Pending();
    pending.erase(std::remove(pending.begin(), pending.end(), object), pending.end());
    if (UIW_WINDOW* parent = object->parent_) {
        auto& children = parent->children_;
        children.erase(std::remove(children.begin(), children.end(), object), children.end());
        auto& history = parent->activationHistory_;
        history.erase(std::remove(history.begin(), history.end(), object), history.end());
        if (parent->current_ == object) parent->current_ = nullptr;
        for (UIW_WINDOW* up = parent; up != nullptr; up = up->parent_) {
            if (up->defaultButton_ == object) up->defaultButton_ = nullptr;
            if (up->cancelButton_ == object) up->cancelButton_ = nullptr;
        }
        object->parent_ = nullptr;
    }
    if (UI_WINDOW_MANAGER* manager = UI_WINDOW_OBJECT::windowManager) {
        auto& windows = manager->windows_;
        windows.erase(std::remove(windows.begin(), windows.end(), object), windows.end());
        if (manager->mainWindow_ == object) manager->mainWindow_ = nullptr;
    }
}

// A top-level window closes through the window manager. An MDI child is subtracted and then queued
// for deletion unless it has WOAF_NO_DESTROY. Other nested windows are left as they are.
void Internals::CloseWindow(UIW_WINDOW* window) {
    UI_WINDOW_MANAGER* manager = UI_WINDOW_OBJECT::windowManager;
    if (window->Parent() == nullptr) {
        if (manager != nullptr && manager->Contains(window)) manager->CloseWindow(window);
        return;
    }
    if (IsMdiChild(window)) {
        window->Parent()->Subtract(window);
        if ((window->woAdvancedFlags & WOAF_NO_DESTROY) == 0) DeferDelete(window);
    }
}

void Internals::UserClose(UIW_WINDOW* window) {
    Dispatch(window, UI_EVENT(ZEV_CLOSE));
}

// A top-level window is brought to the front only when it is not already first. An MDI child
// becomes current with notification.
void Internals::Activated(UI_WINDOW_OBJECT* window) {
    if (activationSuppressed || window == nullptr) return;
    UI_WINDOW_MANAGER* manager = UI_WINDOW_OBJECT::windowManager;
    if (window->Parent() == nullptr) {
        if (manager != nullptr && manager->Contains(window) && manager->First() != window) {
            manager->BringToFront(window, true);
        }
    } else if (IsMdiChild(window)) {
        MakeCurrent(window, true);
    }
}

// The old current object loses its flag, gets ZEV_NOT_CURRENT and is synced before the new one is
// marked. The activation history keeps the latest MDI child last, without duplicates.
void Internals::MakeCurrent(UI_WINDOW_OBJECT* child, bool notify) {
    UIW_WINDOW* parent = child != nullptr ? child->Parent() : nullptr;
    if (parent == nullptr) return;
    UI_WINDOW_OBJECT* old = parent->current_;
    // Choosing the current child again only reasserts its flag: no events are sent and nothing is
    // synced.
    if (old == child) {
        child->woStatus |= WOS_CURRENT;
        return;
    }
    parent->current_ = child;
    if (IsMdiChild(child)) {
        auto& history = parent->activationHistory_;
        history.erase(std::remove(history.begin(), history.end(), child), history.end());
        history.push_back(child);
    }
    if (old != nullptr) {
        old->woStatus &= ~WOS_CURRENT;
        if (notify) Dispatch(old, UI_EVENT(ZEV_NOT_CURRENT));
        Sync(old);
    }
    child->woStatus |= WOS_CURRENT;
    if (child->native_ != nullptr && child->native_->subWindow) {
        // The previous value is restored rather than cleared, so a call nested inside another
        // suppressed section keeps suppression on.
        bool saved = activationSuppressed;
        activationSuppressed = true;
        if (QMdiArea* area = child->native_->subWindow->mdiArea())
            area->setActiveSubWindow(child->native_->subWindow);
        activationSuppressed = saved;
    }
    if (notify) Dispatch(child, UI_EVENT(ZEV_CURRENT));
    Sync(child);
}

// Walks upward from the container, making each window current in its parent until it reaches a
// window-level window. Unlike MakeCurrent, it sends no events and syncs nothing.
void Internals::FocusChain(UIW_WINDOW* container) {
    for (UIW_WINDOW* inner = container; inner != nullptr && !IsWindowLevel(inner);
         inner = inner->Parent()) {
        UIW_WINDOW* outer = inner->Parent();
        if (outer == nullptr) return;
        inner->woStatus |= WOS_CURRENT;
        UI_WINDOW_OBJECT* old = outer->current_;
        if (old == inner) continue;
        if (old != nullptr) old->woStatus &= ~WOS_CURRENT;
        outer->current_ = inner;
    }
}

// Depth first, each object synced before its children.
void Internals::SyncTree(UI_WINDOW_OBJECT* object) {
    Sync(object);
    if (auto* window = dynamic_cast<UIW_WINDOW*>(object)) {
        for (UI_WINDOW_OBJECT* child : window->Children()) SyncTree(child);
    }
}

// An object without a palette leaves the widget's palette untouched. A font of 0 leaves the
// widget's font as it is.
void Internals::ApplyLook(UI_WINDOW_OBJECT* object, QWidget* widget) {
    if (widget == nullptr) return;
    if (const UI_PALETTE* p = object->Palette()) {
        // Roles the map does not set come from the parent, as for an object without one.
        QPalette pal;
        const QColor fg = KitColour(p->foreground);
        const QColor bg = KitColour(p->background);
        // On a prompt, radio button or check box, which stand on their window, the normal and
        // dimmed maps colour the text only and leave the window's background, so that a prompt
        // greyed and restored looks like one never greyed. Fields, lists and push buttons have a
        // face of their own, which the map's white fills.
        const bool textOnly =
            StandsOnWindow(object) && (*p == gNormalPalette || *p == gDimmedPalette);
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                pal.setColor(group, role, fg);
            if (textOnly) continue;
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
                pal.setColor(group, role, bg);
        }
        widget->setPalette(pal);
        // With text-only colouring, background filling is switched off so the parent's background
        // shows through.
        widget->setAutoFillBackground(!textOnly);
    }
    if (object->Font() != 0) widget->setFont(platform::MakeQFont(gFontTable.Get(object->Font())));
}

// Paints by handing DrawItem a ZEV_REDISPLAY event over the whole widget. The dispatch depth is
// raised as in Dispatch, and inPaint is set only for the duration. Afterwards the drawing state is
// reset and needsDraw is cleared.
void Internals::DrawOwner(UI_WINDOW_OBJECT* object) {
    ObjectNative* n = object->native_;
    QWidget* w = Widget(object);
    if (n == nullptr || w == nullptr) return;
    n->inPaint = true;
    UI_EVENT event(ZEV_REDISPLAY);
    // The region's bounds are inclusive: a 100 by 20 widget gives 0, 0, 99, 19.
    event.region = UI_REGION{0, 0, w->width() - 1, w->height() - 1};
    ++gDispatchDepth;
    object->DrawItem(event, ZEV_REDISPLAY);
    --gDispatchDepth;
    n->drawing.reset();
    n->needsDraw = false;
    n->inPaint = false;
}

}  // namespace kit
