/*
 * Keeps one process-wide GraphicsShell, which InstallGraphicsShell replaces whole and
 * GetGraphicsShell reads.
 */
#include "graphics/GraphicsShell.h"

#include <utility>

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
