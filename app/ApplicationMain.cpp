#include "app/ApplicationMain.h"

#include <string>

#include "app/ClosingWindow.h"
#include "app/Commands.h"
#include "app/ConfirmExit.h"
#include "app/ExchangeFiles.h"
#include "app/HelpSystem.h"
#include "app/MainFrameWindow.h"
#include "app/SplashTimer.h"
#include "kit/Kit.h"
#include "model/ComponentTable.h"
#include "model/OutputPathRecovery.h"
#include "model/Preferences.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "tablekit/TableKit.h"
#include "widgets/ShowMessage.h"
#include "widgets/TextClipboard.h"
#include "widgets/WindowSlots.h"

BoldLogFont gBoldLogFont;

namespace {

constexpr const char* kImageStorageFile = "tvx1.dat";

void ShowTableKitFailure(void*, const char* message) {
    ShowMessage(message);
}

void InstallPlatformServices() {
    SetTextClipboardSink([](const std::string& text) {
        return platform::SetClipboardText(text) == platform::ClipboardStatus::Copied;
    });
}

// The component list is saved at exit; a list that cannot be written is reported (while the
// error reporter still stands) so that nobody believes their changes kept.
void SaveComponentList() {
    if (gComponentTable.listPath[0] == '\0') return;
    std::string failure;
    if (gComponentTable.Save(&failure)) return;
    const std::string text = "The component list " + std::string(gComponentTable.listPath) +
                             " could not be saved: " + failure + ".";
    ShowMessage(text);
}

}  // namespace

void RouteMessagesToTheUser() {
    platform::SetMessageRoute(
        [](const std::string& text, const std::string& caption) { ShowMessage(text, caption); });
    error4setUserSink(ShowTableKitFailure, nullptr);
}

void UnrouteMessages() {
    platform::SetMessageRoute({});
    error4setUserSink(nullptr, nullptr);
}

void StartApplication(UI_APPLICATION* application) {
    UI_WINDOW_MANAGER* windowManager = application->windowManager;
    UI_EVENT_MANAGER* eventManager = application->eventManager;

    windowManager->exitFunction = ConfirmExit;
    gErrorSystem = new UI_ERROR_SYSTEM();
    RouteMessagesToTheUser();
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
    // A run that ended with the program (killed, or the machine down) may have left the object
    // it replaced set aside; unless another copy is running there, it is settled now. What the
    // settling found there that is not this program's is left alone, and the user told of it.
    std::vector<std::string> notes;
    SettleOutputPath(gRunConfiguration.outputPath, false, &notes);
    if (!notes.empty()) {
        std::string text;
        for (const std::string& note : notes) text += (text.empty() ? "" : "\n") + note;
        ShowMessage(text);
    }

    if (gPreferences.autoPilotAtStartup != 0) eventManager->Put(UI_EVENT(CMD_AUTOPILOT), Q_TAIL);
    eventManager->Put(UI_EVENT(CMD_STARTUP), Q_TAIL);

    gSplashTimer = new SplashTimer();
    eventManager->Add(gSplashTimer);

    platform::SetApplicationIcon(platform::kMainIconResource);
}

void RunClosingWindow(UI_APPLICATION* application) {
    auto* closing = new ClosingWindow();
    application->windowManager->AddCentered(closing);
    application->Control();
}

void FinishApplication() {
    SaveComponentList();
    gFontTable.Clear(FNT_BOLD_FONT);
    delete gHelpSystem;
    gHelpSystem = nullptr;
    delete gDefaultStorage;
    gDefaultStorage = nullptr;
    UnrouteMessages();
    delete gErrorSystem;
    gErrorSystem = nullptr;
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
