#pragma once

class UIW_WINDOW;

/// Gives a window the frame the system's windows share: border, maximize, minimize and system
/// buttons, the title and the icon it shows when minimized.
void AddWindowDressing(UIW_WINDOW* window, const char* title);
