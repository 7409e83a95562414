#pragma once

#include <string>

namespace platform {

/// Shows an HTML page in the help viewer window (one window, made at the first request and reused),
/// brought to the front over the owner (the QWidget behind a native handle, or null);
/// false when the page cannot be read or there is no GUI application.
bool ShowHelpPage(void* owner, const std::string& pagePath);

/// Full path of the page the help viewer shows; empty while it is not shown.
std::string CurrentHelpPage();

/// Closes the help viewer window when it is open.
void CloseHelpViewer();

/// True while the help viewer is shown and no modal window blocks it. Help asked for from a modal
/// window rides on that window, so that it can be used at once; it stays open on its own when the
/// modal window goes.
bool HelpViewerUsable();

}  // namespace platform
