#include "app/CalcShellHook.h"

#include <memory>

#include "calc/CalcShell.h"
#include "kit/Kit.h"
#include "widgets/ProgressWindow.h"

namespace {

// The progress window while a long step runs; owned by the window manager while it is added.
ProgressWindow* gCalcProgress = nullptr;

void CloseProgress() {
    if (gCalcProgress == nullptr) return;
    if (UI_WINDOW_OBJECT::windowManager != nullptr)
        UI_WINDOW_OBJECT::windowManager->Subtract(gCalcProgress);
    delete gCalcProgress;
    gCalcProgress = nullptr;
}

}  // namespace

void InstallFrameCalcShell() {
    CalcShell shell;
    shell.showMessage = [](const std::string& text) {
        if (gErrorSystem != nullptr)
            gErrorSystem->ReportError(UI_WINDOW_OBJECT::windowManager, ERF_OK, text);
    };
    shell.openProgress = [](const std::string& message) {
        UI_WINDOW_MANAGER* windowManager = UI_WINDOW_OBJECT::windowManager;
        if (windowManager == nullptr) return;
        CloseProgress();
        gCalcProgress = new ProgressWindow(message);
        windowManager->Center(gCalcProgress);
        windowManager->Add(gCalcProgress);
    };
    shell.setProgress = [](int percent) {
        if (gCalcProgress != nullptr) gCalcProgress->SetValue(percent);
    };
    shell.closeProgress = CloseProgress;
    InstallCalcShell(std::move(shell));
}

void RemoveFrameCalcShell() {
    CloseProgress();
    InstallCalcShell({});
}
