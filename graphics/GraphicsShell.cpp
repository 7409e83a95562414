#include "graphics/GraphicsShell.h"

#include <cstdio>
#include <utility>

#include "kit/Kit.h"

namespace {
GraphicsShell& Shell() {
    static GraphicsShell shell;
    return shell;
}
}  // namespace

void InstallGraphicsShell(GraphicsShell shell) {
    Shell() = std::move(shell);
}

const GraphicsShell& GetGraphicsShell() {
    return Shell();
}

void ShowGraphicsMessage(const char* text) {
    if (gErrorSystem != nullptr) {
        gErrorSystem->ReportError(UI_WINDOW_OBJECT::windowManager, ERF_OK, text);
        return;
    }
    std::fprintf(stderr, "%s\n", text);
}
