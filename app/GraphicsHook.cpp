#include "app/GraphicsHook.h"

#include "app/FrameServices.h"
#include "graphics/GraphicsManagerDialog.h"
#include "graphics/GraphicsShell.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "output/OutputManagerWindow.h"

void InstallFrameGraphicsShell(FrameServices& frame) {
    GraphicsShell shell;
    shell.addGraphWindow = [&frame](UIW_WINDOW* window) { frame.AddMdiChild(window); };
    InstallGraphicsShell(std::move(shell));
}

void RemoveFrameGraphicsShell() {
    InstallGraphicsShell({});
}

void OpenGraphIt(FrameServices& frame, const std::string& directory,
                 const std::string& objectName) {
    OpenGraphicsManager(directory, objectName, [&frame] {
        if (UI_WINDOW_OBJECT* manager = frame.FindChild(OutputManagerWindow::kStringId))
            manager->Event(UI_EVENT(CMD_OUTPUT_DIALOG_CLOSED));
    });
}
