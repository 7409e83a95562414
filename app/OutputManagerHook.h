#pragma once

class FrameServices;

/// Model > Output Manager: opens the Output Manager as an MDI child of the frame (or brings an
/// open one to the front), greys the main-menu items of its mask while it is open and gives them
/// back, with the AutoPilot notice, when it closes. The wait pointer set for the opening is
/// restored once the window is built.
void OpenOutputManager(FrameServices& frame);
