#pragma once

#include <functional>
#include <string>

namespace platform {

/// Receives the text and caption of each platform message box in place of showing it.
using MessageBoxHook = std::function<void(const std::string& text, const std::string& caption)>;

/// Shows a modal platform message box with an OK button over the owner (the QWidget behind a
/// native window handle, or null) and returns when it is closed. Without a GUI application the
/// text goes to the standard error stream.
void ShowMessageBox(void* owner, const std::string& text, const std::string& caption);

/// Routes every later message box to the hook (headless tests); an empty hook restores the boxes.
void SetMessageBoxHook(MessageBoxHook hook);

/// Carries a message of the layers under the GUI kit (the table object, the drawing library) to
/// the user; the application points it at the kit's error reporter, through which every other
/// message goes.
using MessageRoute = std::function<void(const std::string& text, const std::string& caption)>;

/// Shows text under caption (empty: the reporter's own, "Error") along the route; without one,
/// in a platform message box.
void ReportMessage(const std::string& text, const std::string& caption = "");

/// Sets the route of ReportMessage; an empty route restores the platform's boxes.
void SetMessageRoute(MessageRoute route);

}  // namespace platform
