#include "model/ProblemFileDialogs.h"

namespace {

FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) {
    Hook() = std::move(hook);
}

std::optional<std::string> ShowFileDialog(const FileDialogRequest& request) {
    if (Hook()) return Hook()(request);
    // The platform layer offers no file dialog yet; without one every dialog counts as cancelled.
    return std::nullopt;
}

std::optional<std::string> DialogFilter(const std::string& resource) {
    if (resource.empty()) return std::nullopt;
    const char separator = resource.back();
    std::string filter = resource;
    for (char& c : filter)
        if (c == separator) c = '\0';
    return filter;
}
