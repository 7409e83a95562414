#pragma once

#include <string>

namespace platform {

/// Opens the menu of a window's menu bar (the window: the QWidget behind a native handle), and with
/// `subMenuItem` >= 0 the sub-menu of that item as well, as a user's clicks do; false when the
/// window has no menu bar or no such menu.
bool OpenMenuBarMenu(void* window, int menuIndex, int subMenuItem = -1);

/// Closes every open menu of the application.
void CloseOpenMenus();

/// Saves what the screen shows over a top-level window as a PNG: the window and every open menu or
/// pop-up on top of it, at their places; false when the window cannot be drawn or the file written.
bool SaveWindowWithMenusPng(void* window, const std::string& pngPath);

}  // namespace platform
