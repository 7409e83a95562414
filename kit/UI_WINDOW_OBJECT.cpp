#include "kit/UI_WINDOW_OBJECT.h"

#include "kit/KitNative.h"
#include "kit/UIW_WINDOW.h"
#include "kit/UI_DISPLAY.h"

#include <QApplication>
#include <QKeyEvent>

UI_DISPLAY* UI_WINDOW_OBJECT::display = nullptr;
UI_EVENT_MANAGER* UI_WINDOW_OBJECT::eventManager = nullptr;
UI_WINDOW_MANAGER* UI_WINDOW_OBJECT::windowManager = nullptr;

UI_WINDOW_OBJECT::UI_WINDOW_OBJECT(int left, int top, int width, int height, int flags,
                                   int advancedFlags)
    : woFlags(flags), woAdvancedFlags(advancedFlags) {
    relative_ = UI_REGION{left, top, left + width - 1, top + height - 1};
}

UI_WINDOW_OBJECT::~UI_WINDOW_OBJECT() {
    if (native_ != nullptr) kit::Internals::DestroyNative(this, false);
    kit::Internals::Detach(this);
}

EVENT_TYPE UI_WINDOW_OBJECT::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_SELECT:
        case ZEV_END_SELECT:
        case ZEV_DOUBLE_CLICK:
        case ZEV_CURRENT:
        case ZEV_NOT_CURRENT:
            NoteToUser(event);
            if (event.type == ZEV_SELECT || event.type == ZEV_NOT_CURRENT)
                kit::Internals::TellRecordOfField(this, event.type);
            return event.type;
        case ZEV_REDISPLAY:
            Redisplay();
            return event.type;
        case ZEV_RECREATE:
            kit::Internals::Sync(this);
            return event.type;
        case ZEV_CREATE:
        case ZEV_DEINITIALIZE:
        case ZEV_RESIZE:
            return event.type;
        case ZEV_RAW_MESSAGE:
            return 0;
        default:
            return ZEV_UNHANDLED;
    }
}

EVENT_TYPE UI_WINDOW_OBJECT::NoteToUser(const UI_EVENT& event) {
    if (event.type == ZEV_CURRENT) woStatus |= WOS_CURRENT;
    if (event.type == ZEV_NOT_CURRENT) woStatus &= ~WOS_CURRENT;
    UserFunction(event, event.type);
    return event.type;
}

void* UI_WINDOW_OBJECT::Information(int request, void* data) {
    switch (request) {
        case INFO_FIND_OBJECT: {
            const char* name = static_cast<const char*>(data);
            return (name != nullptr && stringID_ == name) ? this : nullptr;
        }
        case INFO_FIND_NUMBER_ID: {
            const int* id = static_cast<const int*>(data);
            return (id != nullptr && numberID_ == *id) ? this : nullptr;
        }
        case INFO_CHANGED_FLAGS:
            kit::Internals::Sync(this);
            return this;
        case INFO_CLIENT_REGION: {
            auto* region = static_cast<UI_REGION*>(data);
            if (region == nullptr) return nullptr;
            UI_REGION r = TrueRegion();
            *region = UI_REGION{0, 0, r.Width() - 1, r.Height() - 1};
            return region;
        }
        default:
            return nullptr;
    }
}

EVENT_TYPE UI_WINDOW_OBJECT::DrawItem(const UI_EVENT&, EVENT_TYPE) {
    return 0;
}

EVENT_TYPE UI_WINDOW_OBJECT::LogicalEvent(const UI_EVENT& event) const {
    if (event.type != ZEV_RAW_MESSAGE) return event.type;
    switch (event.message.message) {
        case WM_LBUTTONUP:
            return ZEV_SELECT;
        case WM_LBUTTONDBLCLK:
            return ZEV_DOUBLE_CLICK;
        case WM_KEYDOWN:
            switch (event.message.wParam) {
                case VK_RETURN:
                    return ZEV_SELECT;
                case VK_PRIOR:
                    return ZEV_PAGE_UP;
                case VK_NEXT:
                    return ZEV_PAGE_DOWN;
                case VK_HOME:
                    return ZEV_MOVE_FIRST;
                case VK_END:
                    return ZEV_MOVE_LAST;
                case VK_UP:
                    return ZEV_MOVE_UP;
                case VK_DOWN:
                    return ZEV_MOVE_DOWN;
                default:
                    return event.type;
            }
        default:
            return event.type;
    }
}

EVENT_TYPE UI_WINDOW_OBJECT::UserFunction(const UI_EVENT& event, EVENT_TYPE ccode) {
    if (!userFunction) return ccode;
    UI_EVENT copy = event;
    USER_FUNCTION function = userFunction;
    return function(this, copy, ccode);
}

std::string UI_WINDOW_OBJECT::Text() const {
    return {};
}
void UI_WINDOW_OBJECT::SetText(const std::string&) {}

UI_WINDOW_OBJECT* UI_WINDOW_OBJECT::Root() {
    UI_WINDOW_OBJECT* object = this;
    while (object->parent_ != nullptr) object = object->parent_;
    return object;
}

void UI_WINDOW_OBJECT::SetRegion(int left, int top, int width, int height) {
    relative_ = UI_REGION{left, top, left + width - 1, top + height - 1};
    if (native_ != nullptr) {
        if (parent_ != nullptr) {
            kit::Internals::Layout(parent_);
        } else if (QWidget* w = kit::Internals::Widget(this)) {
            QRect r = kit::Internals::PixelRect(this);
            w->setGeometry(r);
        }
    }
}

UI_REGION UI_WINDOW_OBJECT::TrueRegion() const {
    QRect r;
    if (native_ != nullptr && native_->subWindow) {
        r = native_->subWindow->geometry();
    } else if (native_ != nullptr && native_->widget && native_->widget->isWindow()) {
        r = native_->widget->geometry();
    } else if (native_ != nullptr && native_->widget) {
        r = native_->widget->geometry();
    } else {
        r = kit::Internals::PixelRect(this);
    }
    return UI_REGION{r.left(), r.top(), r.right(), r.bottom()};
}

bool UI_WINDOW_OBJECT::SetSelectable(bool selectable) {
    if (selectable == IsSelectable()) return false;
    woFlags ^= WOF_NON_SELECTABLE;
    Information(INFO_CHANGED_FLAGS);
    return true;
}

void UI_WINDOW_OBJECT::SetPalette(const UI_PALETTE& palette) {
    palette_ = palette;
    hasPalette_ = true;
    kit::Internals::Sync(this);
}

void UI_WINDOW_OBJECT::SetFont(int fontIndex) {
    font_ = fontIndex;
    kit::Internals::Sync(this);
}

void UI_WINDOW_OBJECT::Redisplay() {
    if (native_ == nullptr) return;
    if ((woStatus & WOS_OWNERDRAW) != 0) native_->needsDraw = true;
    if (QWidget* w = kit::Internals::Widget(this)) w->update();
}

platform::DeviceContext* UI_WINDOW_OBJECT::BeginDrawing() {
    if (native_ == nullptr) {
        // Without a native window the drawing goes to a scratch picture, so callers need no checks.
        static std::unique_ptr<platform::DeviceContext> scratch;
        UI_REGION r = TrueRegion();
        scratch =
            platform::DeviceContext::CreateImage(std::max(1, r.Width()), std::max(1, r.Height()));
        return scratch.get();
    }
    if (!native_->inPaint && native_->needsDraw && (woStatus & WOS_OWNERDRAW) != 0) {
        // A partial redraw (a growing bar) needs the whole picture under it first.
        kit::Internals::DrawOwner(this);
    }
    QWidget* w = kit::Internals::Widget(this);
    QSize size = w != nullptr ? w->size() : QSize(1, 1);
    size = size.expandedTo(QSize(1, 1));
    if (!native_->backing || native_->backing->size() != size) {
        native_->drawing.reset();
        native_->backing = std::make_unique<QImage>(size, QImage::Format_RGB32);
        native_->backing->fill(Qt::white);
    }
    if (!native_->drawing)
        native_->drawing = platform::DeviceContext::ForPaintDevice(native_->backing.get());
    return native_->drawing.get();
}

void UI_WINDOW_OBJECT::EndDrawing() {
    if (native_ == nullptr) return;
    native_->drawing.reset();
    native_->needsDraw = false;
    if (!native_->inPaint) {
        if (QWidget* w = kit::Internals::Widget(this)) w->repaint();
    }
}

void* UI_WINDOW_OBJECT::NativeHandle() const {
    for (const UI_WINDOW_OBJECT* object = this; object != nullptr; object = object->parent_) {
        if (QWidget* w = kit::Internals::Widget(object)) return w;
    }
    return nullptr;
}
