#include "app/HelpSystem.h"

#include <filesystem>

#include "kit/UI_WINDOW_MANAGER.h"
#include "kit/UI_WINDOW_OBJECT.h"
#include "platform/FileSystem.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"

HelpSystem::HelpSystem(const std::string& helpPath, int value)
    : helpPath_(helpPath), value_(value) {
    (void)reserved_;
    (void)value_;
}

HelpSystem::~HelpSystem() {
    if (owner_ != nullptr) platform::CloseHelpViewer();
}

std::string HelpSystem::PagePath(int helpContext) const {
    if (helpContext == 0) return helpPath_;
    std::filesystem::path page = std::filesystem::path(helpPath_).parent_path() /
                                 ("context-" + std::to_string(helpContext) + ".html");
    return platform::FileExists(page.string()) ? page.string() : helpPath_;
}

void HelpSystem::Show(void* owner, int helpContext) {
    owner_ = owner;
    if (!platform::FileExists(helpPath_) || !platform::ShowHelpPage(owner, PagePath(helpContext))) {
        platform::ShowMessageBox(owner, kNoHelpMessage, "Error");
    }
}

void HelpSystem::DisplayHelp(UI_WINDOW_MANAGER* windowManager, int helpContext) {
    UI_WINDOW_OBJECT* owner = windowManager != nullptr ? windowManager->MainWindow() : nullptr;
    // Help asked for while a modal window is in front rides on that window: a viewer owned by the
    // frame would stay blocked behind it.
    UI_WINDOW_OBJECT* front = windowManager != nullptr ? windowManager->First() : nullptr;
    if (front != nullptr && (front->woAdvancedFlags & WOAF_MODAL) != 0) owner = front;
    Show(owner != nullptr ? owner->NativeHandle() : nullptr, helpContext);
}

void HelpSystem::DisplayHelp(UI_WINDOW_OBJECT* window, int helpContext) {
    Show(window != nullptr ? window->NativeHandle() : nullptr, helpContext);
}
