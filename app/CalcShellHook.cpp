#include "app/CalcShellHook.h"

#include <memory>

#include "app/FrameServices.h"
#include "app/MenuMasks.h"
#include "calc/CalcShell.h"
#include "calc/MultiRunManagerWindow.h"
#include "calc/RunTimeManagerWindow.h"
#include "kit/Kit.h"
#include "model/Preferences.h"
#include "widgets/ProgressWindow.h"
#include "widgets/ShowMessage.h"
#include "widgets/TextWindow.h"
#include "widgets/WindowSlots.h"

namespace {

// The progress window while a long step runs; owned by the window manager while it is added.
ProgressWindow* gCalcProgress = nullptr;
// The notice shown while the engine runs.
UIW_WINDOW* gCalcNotice = nullptr;

constexpr int kNoticeWidth = 50;
constexpr int kNoticeHeight = 7;

void HideNotice() {
    if (gCalcNotice == nullptr) return;
    if (UI_WINDOW_OBJECT::windowManager != nullptr)
        UI_WINDOW_OBJECT::windowManager->Subtract(gCalcNotice);
    delete gCalcNotice;
    gCalcNotice = nullptr;
}

void ShowNotice(const std::string& text) {
    UI_WINDOW_MANAGER* windowManager = UI_WINDOW_OBJECT::windowManager;
    if (windowManager == nullptr) return;
    HideNotice();
    gCalcNotice = new UIW_WINDOW(0, 0, kNoticeWidth, kNoticeHeight);
    auto* geometry = new UI_GEOMETRY_MANAGER();
    gCalcNotice->Add(geometry);
    auto* prompt = new UIW_PROMPT(0, 0, text);
    gCalcNotice->Add(prompt);
    geometry->Add(new UI_ATTACHMENT(prompt, nullptr, ATCF_TOP, 1));
    geometry->Add(new UI_RELATIVE_CONSTRAINT(prompt, RLCF_HORIZONTAL_CENTER, 50));
    windowManager->AddCentered(gCalcNotice);
}

void CloseProgress() {
    if (gCalcProgress == nullptr) return;
    if (UI_WINDOW_OBJECT::windowManager != nullptr)
        UI_WINDOW_OBJECT::windowManager->Subtract(gCalcProgress);
    delete gCalcProgress;
    gCalcProgress = nullptr;
}

}  // namespace

void InstallFrameCalcShell(FrameServices& frame) {
    CalcShell shell;
    shell.openProgress = [](const std::string& message) {
        UI_WINDOW_MANAGER* windowManager = UI_WINDOW_OBJECT::windowManager;
        if (windowManager == nullptr) return;
        CloseProgress();
        gCalcProgress = new ProgressWindow(message);
        windowManager->AddCentered(gCalcProgress);
    };
    shell.setProgress = [](int percent) {
        if (gCalcProgress != nullptr) gCalcProgress->SetValue(percent);
    };
    shell.closeProgress = CloseProgress;
    shell.ask = [](const std::string& text, const std::string& caption) {
        return AskQuestion(text, caption) ? ERA_OK : ERA_CANCEL;
    };
    shell.showNotice = ShowNotice;
    shell.hideNotice = HideNotice;
    shell.showRunLog = [&frame](const std::string& path, const std::string& title) {
        frame.CloseRunLog();
        auto* log = new TextWindow(path, kRunLogSlot, title);
        gRunLogWindow = log;
        frame.AddMdiChild(log);
    };
    InstallCalcShell(std::move(shell));
}

void RemoveFrameCalcShell() {
    CloseProgress();
    HideNotice();
    InstallCalcShell({});
}

void OpenMultiRunManager() {
    UI_WINDOW_MANAGER* windowManager = UI_WINDOW_OBJECT::windowManager;
    if (windowManager == nullptr) return;
    auto* window = new MultiRunManagerWindow();
    windowManager->AddCentered(window);
}

void OpenRunTimeManager(FrameServices& frame) {
    if (frame.ShowOpenChild(RunTimeManagerWindow::kStringId)) return;
    RunTimeManagerShell shell;
    shell.greyEditorMenus = [&frame] { frame.GreyMenuItems(MASK_EDITOR); };
    shell.restoreEditorMenus = [&frame] { frame.RestoreMenuItems(MASK_EDITOR); };
    shell.closeRunLog = [&frame] { frame.CloseRunLog(); };
    shell.runSucceeded = [] { gPreferences.runTimeDone = 1; };
    shell.openWizard = [&frame] { frame.OpenWizard(); };
    frame.AddMdiChild(new RunTimeManagerWindow(std::move(shell)));
    frame.ShowAutoPilotInFront();
}
