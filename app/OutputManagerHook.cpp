#include "app/OutputManagerHook.h"

#include "app/GraphicsHook.h"
#include "app/MainFrameWindow.h"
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

void OpenOutputManager(MainFrameWindow& frame) {
    if (auto* open = dynamic_cast<UIW_WINDOW*>(frame.Get(OutputManagerWindow::kStringId))) {
        frame.Add(open);
        return;
    }
    SetPointer(ZEV_POINTER_WAIT);
    // The mask greyed now is the one given back at closing, even when the fresh-start flag
    // changes while the window is open.
    const int mask =
        gComponentTable.freshStart == 1 ? MASK_OUTPUT_MANAGER_FRESH : MASK_OUTPUT_MANAGER;
    frame.GreyMenuItems(mask);
    OutputManagerShell shell;
    shell.addOutputWindow = [](UIW_WINDOW* window) {
        if (gMainFrame != nullptr) gMainFrame->AddMdiChild(window);
    };
    shell.closeOutputWindows = [] {
        if (gMainFrame != nullptr) gMainFrame->Event(UI_EVENT(CMD_CLOSE_OUTPUT_WINDOWS));
    };
    shell.redisplayFrame = [] {
        if (gMainFrame != nullptr) gMainFrame->Event(UI_EVENT(ZEV_REDISPLAY));
    };
    shell.openGraphIt = OpenGraphIt;
    shell.closed = [mask] {
        // At the end of the application the frame is gone before its children.
        if (gMainFrame == nullptr) return;
        gMainFrame->RestoreMenuItems(mask);
        Put(CMD_OUTPUT_DONE);
        Put(ZEV_REDISPLAY);
    };
    frame.AddMdiChild(new OutputManagerWindow(std::move(shell)));
    frame.Event(UI_EVENT(ZEV_REDISPLAY));
    SetPointer(ZEV_POINTER_NORMAL);
}
