#pragma once

#include <functional>

class UIW_WINDOW;

/// Commands of the graphics windows.
enum : int {
    CMD_GRAPHICS_NOP = 10328,  ///< handled by the Graphics Manager, nothing done
    CMD_EDIT_AXES = 10329,     ///< a graph window's Edit button
};

/// What the graphics windows ask of the main frame; `app/` installs it when the frame is built.
struct GraphicsShell {
    /// Adds a new graph window to the frame as an MDI child and shows it active. Empty: the
    /// window is added to the window manager as a top-level window.
    std::function<void(UIW_WINDOW* window)> addGraphWindow;
};

/// Installs the shell (an empty shell restores the default).
void InstallGraphicsShell(GraphicsShell shell);
/// The installed shell.
const GraphicsShell& GetGraphicsShell();
