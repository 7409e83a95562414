#pragma once

#include "kit/Kit.h"

namespace tavrix_test {

/// Takes every window off a window manager and deletes it, last test's windows included.
inline void DeleteEveryWindow(UI_WINDOW_MANAGER* manager) {
    while (!manager->Windows().empty()) {
        UI_WINDOW_OBJECT* window = manager->Windows().front();
        manager->Subtract(window);
        delete window;
    }
}

}  // namespace tavrix_test
