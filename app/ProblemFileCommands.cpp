#include <cstring>
#include <optional>
#include <string>

#include "app/MainFrameWindow.h"
#include "app/MenuMasks.h"
#include "kit/UI_EVENT.h"
#include "kit/UI_EVENT_MANAGER.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/Preferences.h"
#include "model/ProblemFile.h"
#include "model/ProblemFileDialogs.h"
#include "model/ProblemFileMessages.h"
#include "model/ReservedNames.h"
#include "model/RunConfiguration.h"
#include "platform/Resources.h"

namespace {

constexpr const char* kAutoPilotName = "AUTOPILOT";
constexpr const char* kProblemExtension = "TVF";
constexpr const char* kMissingFieldDataText =
    "Error: The file you have specified for your field data is not present. Re-check the file "
    "name.";

std::optional<std::string> ProblemFilter() {
    return DialogFilter(platform::LoadResourceString(platform::kProblemFileFilterResource));
}

void QueueAtTail(EVENT_TYPE type) {
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(type), Q_TAIL);
}

bool AutoPilotIsOpen() {
    return UI_WINDOW_OBJECT::windowManager != nullptr &&
           UI_WINDOW_OBJECT::windowManager->Get(kAutoPilotName) != nullptr;
}

void SetProblemPath(RunConfiguration& configuration, const std::string& path) {
    std::memset(configuration.problemPath, 0, sizeof configuration.problemPath);
    std::strncpy(configuration.problemPath, path.c_str(), sizeof configuration.problemPath - 1);
}

}  // namespace

namespace {

SaveProgressDisplay& SaveProgress() {
    static SaveProgressDisplay display;
    return display;
}

}  // namespace

void SetSaveProgressDisplay(SaveProgressDisplay display) {
    SaveProgress() = std::move(display);
}

void OpenProblemFile(RunConfiguration& configuration) {
    std::optional<std::string> filter = ProblemFilter();
    if (!filter) return;
    FileDialogRequest request;
    request.filter = *filter;
    request.initialDirectory = configuration.inputPath;
    request.fileMustExist = true;
    std::optional<std::string> chosen = ShowFileDialog(request);
    if (!chosen || chosen->empty()) return;

    // The mask is taken back once only: a file that then fails to read must not grey the items
    // again at the next opening.
    if (gComponentTable.freshStart != 0) {
        if (gMainFrame != nullptr) gMainFrame->ToggleMenuItems(MASK_NO_COMPONENTS);
        gComponentTable.freshStart = 0;
    }
    ResetProblemForOpening(configuration);
    SetProblemPath(configuration, *chosen);
    ReadProblemFile(configuration, configuration.problemPath);

    gPreferences.componentsDone = 1;
    gPreferences.tableauDone = 0;
    gPreferences.runTimeDone = 0;
    gPreferences.outputDone = 0;
    const bool autoPilotOpen = AutoPilotIsOpen();
    if (gPreferences.autoPilotAfterOpen != 0)
        QueueAtTail(autoPilotOpen ? CMD_COMPONENTS_DONE : CMD_AUTOPILOT);
    else if (autoPilotOpen)
        QueueAtTail(CMD_CANCEL);
}

void SaveProblemAs(RunConfiguration& configuration) {
    std::optional<std::string> filter = ProblemFilter();
    if (!filter) return;
    if (IsFieldDataFilePresent() == 0) {
        ShowProblemMessage(kMissingFieldDataText);
        return;
    }
    FileDialogRequest request;
    request.save = true;
    request.filter = *filter;
    request.defaultExtension = kProblemExtension;
    request.initialDirectory = configuration.inputPath;
    request.overwritePrompt = true;
    while (true) {
        std::optional<std::string> chosen = ShowFileDialog(request);
        if (!chosen || chosen->empty()) return;
        if (IsReservedFileName(*chosen)) {
            ShowProblemMessage(ReservedFileNameMessage(*chosen));
            continue;
        }
        SetProblemPath(configuration, *chosen);
        const int result = WriteProblemFile(configuration, configuration.problemPath, 0);
        // A save that did not reach the disk says so instead of showing the progress of one.
        if (result != 1) {
            ShowProblemMessage(ProblemWriteFailureText(result));
            return;
        }
        if (SaveProgress()) SaveProgress()();
        return;
    }
}
