#include "kit/UI_HELP_SYSTEM.h"

UI_HELP_SYSTEM* gHelpSystem = nullptr;

void UI_HELP_SYSTEM::DisplayHelp(UI_WINDOW_MANAGER*, int) {}
void UI_HELP_SYSTEM::DisplayHelp(UI_WINDOW_OBJECT*, int) {}
