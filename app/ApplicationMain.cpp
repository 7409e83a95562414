#include "app/ApplicationMain.h"

#include <optional>
#include <string>

#include "app/ClosingWindow.h"
#include "app/Commands.h"
#include "app/ConfirmExit.h"
#include "app/ExchangeFiles.h"
#include "app/HelpSystem.h"
#include "app/MainFrameWindow.h"
#include "app/SplashTimer.h"
#include "widgets/WindowSlots.h"
#include "kit/Kit.h"
#include "model/ComponentTable.h"
#include "model/Preferences.h"
#include "model/ProblemFileDialogs.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "platform/Clipboard.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "widgets/TextClipboard.h"

BoldLogFont gBoldLogFont;

namespace {

constexpr const char* kImageStorageFile = "tvx1.dat";

/// The platform's common dialog for a request of the problem file or a window's Save: open
/// dialogs check that the file exists and make its folder current; save dialogs keep the current
/// directory and refuse read-only files.
std::optional<std::string> AskPlatformFileDialog(const FileDialogRequest& request) {
    platform::FileDialogOptions options;
    options.save = request.save;
    options.filter = request.filter;
    options.defaultExtension = request.defaultExtension;
    options.initialDirectory = request.initialDirectory;
    options.flags = platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST;
    if (request.save) options.flags |= platform::OFN_NOCHANGEDIR | platform::OFN_NOREADONLYRETURN;
    if (request.save && !request.defaultExtension.empty())
        options.flags |= platform::OFN_EXTENSIONDIFFERENT;
    if (request.overwritePrompt) options.flags |= platform::OFN_OVERWRITEPROMPT;
    if (request.fileMustExist) options.flags |= platform::OFN_FILEMUSTEXIST;
    std::optional<platform::FileDialogChoice> choice = platform::ShowFileDialog(options);
    if (!choice) return std::nullopt;
    return choice->path;
}

void InstallPlatformServices() {
    SetTextClipboardSink([](const std::string& text) {
        return platform::SetClipboardText(text) == platform::ClipboardStatus::Copied;
    });
    SetFileDialogHook(AskPlatformFileDialog);
}

}  // namespace

void StartApplication(UI_APPLICATION* application) {
    UI_WINDOW_MANAGER* windowManager = application->windowManager;
    UI_EVENT_MANAGER* eventManager = application->eventManager;

    windowManager->exitFunction = ConfirmExit;
    gErrorSystem = new UI_ERROR_SYSTEM();
    InstallPlatformServices();
    gDefaultStorage =
        new UI_STORAGE(std::string(gRunConfiguration.storagePath) + kImageStorageFile, UIS_READ);
    gHelpSystem = new HelpSystem(
        std::string(gRunConfiguration.applicationPath) + kHelpFolder + kHelpIndexFile, 3);

    gFontTable.Set(FNT_FIXED_FONT, UI_FONT_TABLE::StockFixedFont());
    gDataWindows[kCalculationWizardSlot] = nullptr;
    gDataWindows[kTableauSwitchSlot] = nullptr;
    gBoldLogFont = BoldLogFont{};
    gFontTable.Set(FNT_BOLD_FONT,
                   UI_FONT_TABLE::FromLogFont(gBoldLogFont.height, gBoldLogFont.width,
                                              gBoldLogFont.weight, gBoldLogFont.pitchAndFamily));

    gMainFrame = new MainFrameWindow();
    windowManager->Add(gMainFrame);
    windowManager->SetMainWindow(gMainFrame);

    gComponentTable.Load();
    InitPreferences(gPreferences);

    if (gPreferences.autoPilotAtStartup != 0) eventManager->Put(UI_EVENT(CMD_AUTOPILOT), Q_TAIL);
    eventManager->Put(UI_EVENT(CMD_STARTUP), Q_TAIL);

    gSplashTimer = new SplashTimer();
    eventManager->Add(gSplashTimer);

    platform::SetApplicationIcon(platform::kMainIconResource);
}

void RunClosingWindow(UI_APPLICATION* application) {
    auto* closing = new ClosingWindow();
    application->windowManager->Center(closing);
    application->windowManager->Add(closing);
    application->Control();
}

void FinishApplication() {
    gFontTable.Clear(FNT_BOLD_FONT);
    delete gHelpSystem;
    gHelpSystem = nullptr;
    delete gDefaultStorage;
    gDefaultStorage = nullptr;
    delete gErrorSystem;
    gErrorSystem = nullptr;
    gComponentTable.Save();
    gSpeciesTable.Clear();
    DeleteExchangeFiles(gRunConfiguration.outputPath);
}

int ApplicationMain(UI_APPLICATION* application) {
    StartApplication(application);
    application->Control();
    RunClosingWindow(application);
    FinishApplication();
    return 0;
}
