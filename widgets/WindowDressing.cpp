#include "widgets/WindowDressing.h"

#include "kit/Flags.h"
#include "kit/UIW_BORDER.h"
#include "kit/UIW_ICON.h"
#include "kit/UIW_MAXIMIZE_BUTTON.h"
#include "kit/UIW_MINIMIZE_BUTTON.h"
#include "kit/UIW_SYSTEM_BUTTON.h"
#include "kit/UIW_TITLE.h"
#include "kit/UIW_WINDOW.h"

void AddWindowDressing(UIW_WINDOW* window, const char* title) {
    window->Add(new UIW_BORDER);
    window->Add(new UIW_MAXIMIZE_BUTTON);
    window->Add(new UIW_MINIMIZE_BUTTON);
    window->Add(new UIW_SYSTEM_BUTTON);
    window->Add(new UIW_TITLE(title));
    window->Add(new UIW_ICON(0, 0, "atvxIcon", "", ICF_MINIMIZE_OBJECT));
}
