#include "kit/UI_WINDOW_MANAGER.h"

#include "kit/KitNative.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_WINDOW.h"
#include "kit/UI_DISPLAY.h"
#include "kit/UI_EVENT_MANAGER.h"
#include "kit/UI_HELP_SYSTEM.h"

#include <algorithm>

UI_WINDOW_MANAGER::UI_WINDOW_MANAGER(UI_DISPLAY* display, UI_EVENT_MANAGER* eventManager)
    : display_(display), eventManager_(eventManager) {}

UI_WINDOW_MANAGER::~UI_WINDOW_MANAGER() {
    std::vector<UI_WINDOW_OBJECT*> windows = std::move(windows_);
    windows_.clear();
    mainWindow_ = nullptr;
    for (UI_WINDOW_OBJECT* window : windows) delete window;
    kit::Internals::CollectGarbage(true);
}

void UI_WINDOW_MANAGER::Add(UI_WINDOW_OBJECT* object) {
    auto* window = dynamic_cast<UIW_WINDOW*>(object);
    if (window == nullptr) return;
    if (Contains(window)) {
        BringToFront(window, true);
        return;
    }
    if (window->Parent() != nullptr) window->Parent()->Subtract(window);
    windows_.insert(windows_.begin(), window);
    kit::Internals::CreateTopLevel(window);
    BringToFront(window, true);
}

void UI_WINDOW_MANAGER::BringToFront(UI_WINDOW_OBJECT* window, bool notify) {
    auto it = std::find(windows_.begin(), windows_.end(), window);
    if (it == windows_.end()) return;
    windows_.erase(it);
    windows_.insert(windows_.begin(), window);
    if (QWidget* w = kit::Internals::Widget(window)) {
        w->raise();
        w->activateWindow();
    }
    for (UI_WINDOW_OBJECT* other : windows_) {
        if (other != window) other->woStatus &= ~WOS_CURRENT;
    }
    bool wasCurrent = (window->woStatus & WOS_CURRENT) != 0;
    window->woStatus |= WOS_CURRENT;
    if (notify && !wasCurrent) kit::Internals::Dispatch(window, UI_EVENT(ZEV_CURRENT));
}

void UI_WINDOW_MANAGER::Subtract(UI_WINDOW_OBJECT* window) {
    auto it = std::find(windows_.begin(), windows_.end(), window);
    if (it == windows_.end()) return;
    bool wasFront = it == windows_.begin();
    if (kit::Internals::Native(window) != nullptr) kit::Internals::DestroyNative(window, true);
    it = std::find(windows_.begin(), windows_.end(), window);
    if (it != windows_.end()) windows_.erase(it);
    window->woStatus &= ~WOS_CURRENT;
    if (window == mainWindow_) mainWindow_ = nullptr;
    if (wasFront && !windows_.empty()) BringToFront(windows_.front(), true);
}

UI_WINDOW_MANAGER& UI_WINDOW_MANAGER::operator+(UI_WINDOW_OBJECT* window) {
    Add(window);
    return *this;
}

UI_WINDOW_MANAGER& UI_WINDOW_MANAGER::operator-(UI_WINDOW_OBJECT* window) {
    Subtract(window);
    return *this;
}

void UI_WINDOW_MANAGER::AddCentered(UI_WINDOW_OBJECT* window) {
    Center(window);
    Add(window);
}

void ShowCentered(UI_WINDOW_OBJECT* window) {
    if (UI_WINDOW_OBJECT::windowManager == nullptr) {
        delete window;
        return;
    }
    UI_WINDOW_OBJECT::windowManager->AddCentered(window);
}

void UI_WINDOW_MANAGER::Center(UI_WINDOW_OBJECT* window) {
    if (window == nullptr || display_ == nullptr) return;
    QRect r = kit::Internals::PixelRect(window);
    int left = (display_->columns - r.width()) / 2;
    int top = (display_->lines - r.height()) / 2;
    const UI_REGION& rel = window->Relative();
    int width = rel.Width();
    int height = rel.Height();
    if ((window->woFlags & WOF_PIXEL) != 0) {
        window->SetRegion(std::max(0, left), std::max(0, top), width, height);
    } else if ((window->woFlags & WOF_MINICELL) != 0) {
        window->SetRegion(std::max(0, left * 10 / display_->cellWidth),
                          std::max(0, top * 10 / display_->cellHeight), width, height);
    } else {
        window->SetRegion(std::max(0, left / display_->cellWidth),
                          std::max(0, top / display_->cellHeight), width, height);
    }
}

EVENT_TYPE UI_WINDOW_MANAGER::Event(const UI_EVENT& event) {
    if (windows_.empty()) return ZEV_NO_WINDOW;
    switch (event.type) {
        case ZEV_EXIT:
            return ZEV_EXIT;
        case ZEV_EXIT_REQUEST:
            if (exitFunction) {
                EXIT_FUNCTION hook = exitFunction;
                return hook(display_, eventManager_, this);
            }
            return ZEV_EXIT;
        case ZEV_CLOSE: {
            UI_WINDOW_OBJECT* front = windows_.front();
            if (front == mainWindow_) return Event(UI_EVENT(ZEV_EXIT_REQUEST));
            CloseWindow(front);
            return windows_.empty() ? ZEV_NO_WINDOW : ZEV_CLOSE;
        }
        case ZEV_RAW_MESSAGE:
            if (event.message.message == WM_KEYDOWN &&
                (event.message.wParam == VK_RETURN || event.message.wParam == VK_ESCAPE ||
                 event.message.wParam == VK_F1)) {
                return DialogKey(static_cast<int>(event.message.wParam));
            }
            return kit::Internals::Dispatch(windows_.front(), event);
        case ZEV_CLOSE_MDI_CHILD: {
            UI_WINDOW_OBJECT* target = nullptr;
            for (UI_WINDOW_OBJECT* window : windows_) {
                auto* w = dynamic_cast<UIW_WINDOW*>(window);
                if (w != nullptr && w->IsMdiFrame()) {
                    target = w;
                    break;
                }
            }
            if (target == nullptr) return ZEV_UNHANDLED;
            return kit::Internals::Dispatch(target, event);
        }
        default:
            return kit::Internals::Dispatch(windows_.front(), event);
    }
}

namespace {

bool Usable(const UI_WINDOW_OBJECT* object) {
    for (const UI_WINDOW_OBJECT* o = object; o != nullptr; o = o->Parent()) {
        if ((o->woFlags & WOF_NON_SELECTABLE) != 0) return false;
    }
    return object != nullptr && kit::Internals::Native(object) != nullptr;
}

bool IsPushButton(const UI_WINDOW_OBJECT* object) {
    auto* button = dynamic_cast<const UIW_BUTTON*>(object);
    return button != nullptr &&
           (button->btFlags & (BTF_CHECK_BOX | BTF_RADIO_BUTTON | BTF_TWO_STATE)) == 0;
}

// The control with the keyboard focus inside a window: the chain of current children down to a
// leaf.
UI_WINDOW_OBJECT* FocusedControl(UIW_WINDOW* window) {
    UI_WINDOW_OBJECT* object = window->Current();
    while (auto* inner = dynamic_cast<UIW_WINDOW*>(object)) {
        if (inner->Current() == nullptr) break;
        object = inner->Current();
    }
    return object != nullptr && object->IsCurrent() ? object : nullptr;
}

// A label without its hotkey marks and the blanks at its ends.
std::string PlainText(const std::string& label) {
    std::string plain;
    for (char c : label) {
        if (c != '&' && c != '~') plain += c;
    }
    const std::size_t begin = plain.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return plain.substr(begin, plain.find_last_not_of(' ') - begin + 1);
}

// The window's Help button: a usable push button labelled Help, its tool bars and groups
// included; null when it has none.
UI_WINDOW_OBJECT* HelpButton(const UIW_WINDOW* window) {
    for (UI_WINDOW_OBJECT* child : window->Children()) {
        if (IsPushButton(child) && Usable(child) && PlainText(child->Text()) == "Help")
            return child;
        auto* inner = dynamic_cast<const UIW_WINDOW*>(child);
        if (inner == nullptr || kit::Internals::IsWindowLevel(inner)) continue;
        if (UI_WINDOW_OBJECT* found = HelpButton(inner)) return found;
    }
    return nullptr;
}

EVENT_TYPE Press(UI_WINDOW_OBJECT* button, int virtualKey) {
    kit::Internals::Dispatch(button, UI_EVENT(ZEV_SELECT, virtualKey));
    kit::Internals::Sync(button);
    return ZEV_SELECT;
}

}  // namespace

EVENT_TYPE UI_WINDOW_MANAGER::DialogKey(int virtualKey) {
    if (windows_.empty()) return ZEV_NO_WINDOW;
    auto* window = dynamic_cast<UIW_WINDOW*>(windows_.front());
    if (window != nullptr && window->IsMdiFrame()) {
        auto* child = dynamic_cast<UIW_WINDOW*>(window->Current());
        window = child != nullptr && kit::Internals::IsMdiChild(child) ? child : nullptr;
    }
    if (window == nullptr) return ZEV_UNHANDLED;
    if (virtualKey == VK_F1) {
        // F1 is the window's Help button; a window without one shows its own help context.
        if (UI_WINDOW_OBJECT* help = HelpButton(window)) return Press(help, virtualKey);
        if (window->helpContext != 0 && gHelpSystem != nullptr) {
            gHelpSystem->DisplayHelp(window, window->helpContext);
            return ZEV_SELECT;
        }
        return ZEV_UNHANDLED;
    }
    if (virtualKey == VK_RETURN) {
        UI_WINDOW_OBJECT* focused = FocusedControl(window);
        if (IsPushButton(focused) && Usable(focused)) return Press(focused, virtualKey);
        if (Usable(window->DefaultButton())) return Press(window->DefaultButton(), virtualKey);
        return ZEV_UNHANDLED;
    }
    if (virtualKey != VK_ESCAPE) return ZEV_UNHANDLED;
    if (Usable(window->CancelButton())) return Press(window->CancelButton(), virtualKey);
    if ((window->woAdvancedFlags & WOAF_MODAL) != 0) {
        kit::Internals::UserClose(window);
        return ZEV_CLOSE;
    }
    return ZEV_UNHANDLED;
}

void UI_WINDOW_MANAGER::CloseWindow(UI_WINDOW_OBJECT* window) {
    if (!Contains(window)) return;
    Subtract(window);
    if ((window->woAdvancedFlags & WOAF_NO_DESTROY) == 0) kit::Internals::DeferDelete(window);
}

EVENT_TYPE UI_WINDOW_MANAGER::Modal(UI_WINDOW_OBJECT* window) {
    Add(window);
    EVENT_TYPE code = 0;
    UI_EVENT event;
    while (Contains(window)) {
        // The window may close from a click handled while waiting, so the wait is checked each time
        // round.
        if (eventManager_->Get(event, Q_NO_WAIT) != 0) {
            eventManager_->Wait();
            continue;
        }
        code = Event(event);
        if (code == ZEV_EXIT || code == ZEV_NO_WINDOW) {
            if (code == ZEV_EXIT) eventManager_->Put(UI_EVENT(ZEV_EXIT), Q_HEAD);
            break;
        }
    }
    return code;
}

UI_WINDOW_OBJECT* UI_WINDOW_MANAGER::First() const {
    return windows_.empty() ? nullptr : windows_.front();
}

bool UI_WINDOW_MANAGER::Contains(const UI_WINDOW_OBJECT* window) const {
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

UI_WINDOW_OBJECT* UI_WINDOW_MANAGER::Get(const std::string& stringID) const {
    for (UI_WINDOW_OBJECT* window : windows_) {
        if (auto* w = dynamic_cast<UIW_WINDOW*>(window)) {
            if (UI_WINDOW_OBJECT* found = w->Get(stringID)) return found;
        }
    }
    return nullptr;
}
