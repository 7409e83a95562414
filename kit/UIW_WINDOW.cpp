#include "kit/UIW_WINDOW.h"

#include "kit/KitNative.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_TITLE.h"
#include "kit/UI_EVENT_MANAGER.h"
#include "kit/UI_GEOMETRY_MANAGER.h"
#include "kit/UI_WINDOW_MANAGER.h"

#include <algorithm>

namespace {

int SystemMenuBit(int scCommand) {
    switch (scCommand) {
        case SC_SIZE:
            return 0x01;
        case SC_MOVE:
            return 0x02;
        case SC_MINIMIZE:
            return 0x04;
        case SC_MAXIMIZE:
            return 0x08;
        case SC_CLOSE:
            return 0x10;
        case SC_RESTORE:
            return 0x20;
        default:
            return 0;
    }
}

}  // namespace

UIW_WINDOW::UIW_WINDOW(int left, int top, int width, int height, int flags, int advancedFlags,
                       int help)
    : UI_WINDOW_OBJECT(left, top, width, height, flags, advancedFlags) {
    helpContext = help;
    objectID = 1007;
}

UIW_WINDOW::~UIW_WINDOW() {
    if (native_ != nullptr) kit::Internals::DestroyNative(this, false);
    kit::Internals::Detach(this);
    activationHistory_.clear();
    std::vector<UI_WINDOW_OBJECT*> children = std::move(children_);
    children_.clear();
    current_ = nullptr;
    for (UI_WINDOW_OBJECT* child : children) {
        kit::Internals::SetParent(child, nullptr);
        delete child;
    }
}

EVENT_TYPE UIW_WINDOW::Event(const UI_EVENT& event) {
    switch (event.type) {
        case ZEV_CLOSE:
            if (windowManager != nullptr && windowManager->MainWindow() == this) {
                return windowManager->Event(UI_EVENT(ZEV_EXIT_REQUEST));
            }
            kit::Internals::CloseWindow(this);
            return event.type;
        case ZEV_CLOSE_MDI_CHILD:
            if (IsMdiFrame()) {
                if (auto* child = dynamic_cast<UIW_WINDOW*>(current_);
                    child != nullptr && kit::Internals::IsMdiChild(child)) {
                    kit::Internals::CloseWindow(child);
                }
            } else if (kit::Internals::IsMdiChild(this)) {
                kit::Internals::CloseWindow(this);
            }
            return event.type;
        case ZEV_MAXIMIZE:
        case ZEV_MINIMIZE:
        case ZEV_RESTORE: {
            QWidget* outer = nullptr;
            if (native_ != nullptr)
                outer = native_->subWindow ? native_->subWindow.data() : native_->widget.data();
            woStatus &= ~(WOS_MAXIMIZED | WOS_MINIMIZED);
            if (event.type == ZEV_MAXIMIZE) woStatus |= WOS_MAXIMIZED;
            if (event.type == ZEV_MINIMIZE) woStatus |= WOS_MINIMIZED;
            if (outer != nullptr) {
                if (event.type == ZEV_MAXIMIZE)
                    outer->showMaximized();
                else if (event.type == ZEV_MINIMIZE)
                    outer->showMinimized();
                else
                    outer->showNormal();
            }
            return event.type;
        }
        case ZEV_REDISPLAY:
            Redisplay();
            for (UI_WINDOW_OBJECT* child : children_) child->Redisplay();
            return event.type;
        case ZEV_REDRAW_ACTIVE:
        case ZEV_REDRAW_INACTIVE:
            Redisplay();
            return event.type;
        case ZEV_CURRENT:
        case ZEV_NOT_CURRENT:
            return NoteToUser(event);
        case ZEV_RECREATE:
            kit::Internals::SyncTree(this);
            return event.type;
        case ZEV_CREATE:
        case ZEV_DEINITIALIZE:
        case ZEV_RESIZE:
            return event.type;
        case ZEV_RAW_MESSAGE:
            if (event.message.message == WM_SYSCOMMAND) {
                switch (static_cast<int>(event.message.wParam)) {
                    case SC_MINIMIZE:
                        Event(UI_EVENT(ZEV_MINIMIZE));
                        return 0;
                    case SC_MAXIMIZE:
                        Event(UI_EVENT(ZEV_MAXIMIZE));
                        return 0;
                    case SC_RESTORE:
                        Event(UI_EVENT(ZEV_RESTORE));
                        return 0;
                    case SC_CLOSE:
                        kit::Internals::UserClose(this);
                        return 0;
                    default:
                        return 0;
                }
            }
            return 0;
        default:
            if (current_ != nullptr) return current_->Event(event);
            return ZEV_UNHANDLED;
    }
}

void* UIW_WINDOW::Information(int request, void* data) {
    switch (request) {
        case INFO_FIND_OBJECT: {
            const char* name = static_cast<const char*>(data);
            return name != nullptr ? Get(std::string(name)) : nullptr;
        }
        case INFO_FIND_NUMBER_ID: {
            const int* id = static_cast<const int*>(data);
            return id != nullptr ? Get(*id) : nullptr;
        }
        case INFO_CHANGED_FLAGS:
            if (native_ != nullptr && kit::Internals::IsWindowLevel(this)) {
                kit::Internals::Recreate(this);
            } else {
                kit::Internals::SyncTree(this);
            }
            return this;
        case INFO_VERTICAL_SCROLL:
        case INFO_HORIZONTAL_SCROLL: {
            int wanted = request == INFO_VERTICAL_SCROLL ? SBF_VERTICAL : SBF_HORIZONTAL;
            for (UI_WINDOW_OBJECT* child : children_) {
                if (auto* bar = dynamic_cast<UIW_SCROLL_BAR*>(child);
                    bar != nullptr && (bar->sbFlags & wanted) != 0) {
                    return bar;
                }
            }
            return nullptr;
        }
        case INFO_CLIENT_REGION: {
            auto* region = static_cast<UI_REGION*>(data);
            if (region == nullptr) return nullptr;
            QSize size = kit::Internals::ClientSize(this);
            *region = UI_REGION{0, 0, size.width() - 1, size.height() - 1};
            return region;
        }
        default:
            return UI_WINDOW_OBJECT::Information(request, data);
    }
}

UI_WINDOW_OBJECT* UIW_WINDOW::Add(UI_WINDOW_OBJECT* object) {
    if (object == nullptr) return nullptr;
    if (object->Parent() == this) {
        if (kit::Internals::IsMdiChild(object)) kit::Internals::MakeCurrent(object, true);
        return object;
    }
    if (object->Parent() != nullptr) object->Parent()->Subtract(object);
    children_.push_back(object);
    kit::Internals::SetParent(object, this);
    if (native_ != nullptr) {
        kit::Internals::CreateChild(object);
        kit::Internals::Layout(this);
        if (!kit::Internals::IsMdiChild(object)) kit::Internals::FollowTabOrder(object);
    }
    return object;
}

UI_WINDOW_OBJECT* UIW_WINDOW::Subtract(UI_WINDOW_OBJECT* object) {
    auto it = std::find(children_.begin(), children_.end(), object);
    if (it == children_.end()) return nullptr;
    bool wasCurrent = current_ == object;
    if (object->native_ != nullptr)
        kit::Internals::DestroyNative(object, kit::Internals::IsWindowLevel(object));
    it = std::find(children_.begin(), children_.end(), object);
    if (it != children_.end()) children_.erase(it);
    if (current_ == object) current_ = nullptr;
    activationHistory_.erase(
        std::remove(activationHistory_.begin(), activationHistory_.end(), object),
        activationHistory_.end());
    kit::Internals::SetParent(object, nullptr);
    object->woStatus &= ~WOS_CURRENT;
    if (wasCurrent && IsMdiFrame() && !activationHistory_.empty()) {
        // Activation returns to the child that was current before the one that went.
        kit::Internals::MakeCurrent(activationHistory_.back(), true);
    }
    if (native_ != nullptr) kit::Internals::Layout(this);
    return object;
}

UIW_WINDOW& UIW_WINDOW::operator+(UI_WINDOW_OBJECT* object) {
    Add(object);
    return *this;
}

UIW_WINDOW& UIW_WINDOW::operator-(UI_WINDOW_OBJECT* object) {
    Subtract(object);
    return *this;
}

void UIW_WINDOW::Destroy() {
    std::vector<UI_WINDOW_OBJECT*> children = children_;
    for (UI_WINDOW_OBJECT* child : children) {
        Subtract(child);
        kit::Internals::DeferDelete(child);
    }
}

UI_WINDOW_OBJECT* UIW_WINDOW::Get(const std::string& stringID) {
    if (StringID() == stringID) return this;
    for (UI_WINDOW_OBJECT* child : children_) {
        if (auto* window = dynamic_cast<UIW_WINDOW*>(child)) {
            if (UI_WINDOW_OBJECT* found = window->Get(stringID)) return found;
        } else if (child->StringID() == stringID) {
            return child;
        }
    }
    return nullptr;
}

UI_WINDOW_OBJECT* UIW_WINDOW::Get(int numberID) {
    if (NumberID() == numberID) return this;
    for (UI_WINDOW_OBJECT* child : children_) {
        if (auto* window = dynamic_cast<UIW_WINDOW*>(child)) {
            if (UI_WINDOW_OBJECT* found = window->Get(numberID)) return found;
        } else if (child->NumberID() == numberID) {
            return child;
        }
    }
    return nullptr;
}

void UIW_WINDOW::SetCurrent(UI_WINDOW_OBJECT* child) {
    if (child == nullptr || child->Parent() != this) return;
    kit::Internals::MakeCurrent(child, true);
}

void UIW_WINDOW::ShowInFront(UI_WINDOW_OBJECT* child) {
    if (child == nullptr || child->Parent() != this) return;
    kit::Internals::RaiseMdiChild(child);
}

std::string UIW_WINDOW::Text() const {
    for (UI_WINDOW_OBJECT* child : children_) {
        if (auto* title = dynamic_cast<UIW_TITLE*>(child)) return title->Text();
    }
    return {};
}

void UIW_WINDOW::SetText(const std::string& text) {
    for (UI_WINDOW_OBJECT* child : children_) {
        if (auto* title = dynamic_cast<UIW_TITLE*>(child)) {
            title->SetText(text);
            return;
        }
    }
}

bool UIW_WINDOW::IsMdiFrame() const {
    return (woAdvancedFlags & WOAF_MDI_OBJECT) != 0 && Parent() == nullptr;
}

void UIW_WINDOW::EnableSystemMenuItem(int scCommand, bool enabled) {
    int bit = SystemMenuBit(scCommand);
    if (enabled)
        systemMenuDisabled_ &= ~bit;
    else
        systemMenuDisabled_ |= bit;
}

bool UIW_WINDOW::IsSystemMenuItemEnabled(int scCommand) const {
    return (systemMenuDisabled_ & SystemMenuBit(scCommand)) == 0;
}
