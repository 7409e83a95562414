#pragma once

#include <string>

class MainFrameWindow;

/// Installs the graphics shell of the frame: graph windows become MDI children of the frame,
/// shown active.
void InstallFrameGraphicsShell(MainFrameWindow* frame);
/// Restores the default shell (the frame is going).
void RemoveFrameGraphicsShell();

/// Graph IT of the Output Manager: the Graphics Manager over an object of a directory; when it
/// closes, the Output Manager hears CMD_OUTPUT_DIALOG_CLOSED.
void OpenGraphIt(const std::string& directory, const std::string& objectName);
