#pragma once

#include <string>

class FrameServices;

/// Installs the graphics shell of the frame: graph windows become MDI children of the frame,
/// shown active.
void InstallFrameGraphicsShell(FrameServices& frame);
/// Restores the default shell (the frame is going).
void RemoveFrameGraphicsShell();

/// Graph IT of the Output Manager: the Graphics Manager over an object of a directory; when it
/// closes, the frame's Output Manager hears CMD_OUTPUT_DIALOG_CLOSED.
void OpenGraphIt(FrameServices& frame, const std::string& directory, const std::string& objectName);
