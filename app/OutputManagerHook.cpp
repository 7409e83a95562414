#include "app/OutputManagerHook.h"

#include "app/FrameServices.h"
#include "app/GraphicsHook.h"
#include "app/MenuMasks.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "output/OutputManagerWindow.h"

namespace {

void Put(EVENT_TYPE type) {
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(type), Q_TAIL);
}

void SetPointer(EVENT_TYPE state) {
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->DeviceState(E_POINTER_DEVICE, state);
}

}  // namespace

void OpenOutputManager(FrameServices& frame) {
    if (frame.ShowOpenChild(OutputManagerWindow::kStringId)) return;
    SetPointer(ZEV_POINTER_WAIT);
    // The mask greyed now is the one given back at closing, even when the fresh-start flag
    // changes while the window is open.
    const int mask =
        gComponentTable.freshStart == 1 ? MASK_OUTPUT_MANAGER_FRESH : MASK_OUTPUT_MANAGER;
    frame.GreyMenuItems(mask);
    OutputManagerShell shell;
    shell.addOutputWindow = [&frame](UIW_WINDOW* window) { frame.AddMdiChild(window); };
    shell.closeOutputWindows = [&frame] { frame.CloseOutputWindows(); };
    shell.redisplayFrame = [&frame] { frame.RedisplayFrame(); };
    shell.openGraphIt = [&frame](const std::string& directory, const std::string& objectName) {
        OpenGraphIt(frame, directory, objectName);
    };
    shell.closed = [&frame, mask] {
        frame.RestoreMenuItems(mask);
        Put(CMD_OUTPUT_DONE);
        Put(ZEV_REDISPLAY);
    };
    frame.AddMdiChild(new OutputManagerWindow(std::move(shell)));
    frame.ShowAutoPilotInFront();
    frame.RedisplayFrame();
    SetPointer(ZEV_POINTER_NORMAL);
}
