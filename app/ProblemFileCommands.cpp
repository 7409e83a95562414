#include "app/ProblemFileCommands.h"

#include <cstring>
#include <optional>
#include <string>

#include "app/AutoPilotWindow.h"
#include "app/MenuMasks.h"
#include "kit/UI_EVENT.h"
#include "kit/UI_EVENT_MANAGER.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "kit/UI_WINDOW_OBJECT.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/Preferences.h"
#include "model/ProblemFile.h"
#include "model/ProblemReset.h"
#include "model/ReservedNames.h"
#include "model/RunConfiguration.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "widgets/ShowMessage.h"

namespace {

constexpr const char* kProblemExtension = "TVF";
constexpr const char* kMissingFieldDataText =
    "Error: The file you have specified for your field data is not present. Re-check the file "
    "name.";

ProblemCommandShell& Shell() {
    static ProblemCommandShell shell;
    return shell;
}

std::optional<std::string> ProblemFilter() {
    return platform::DialogFilter(
        platform::LoadResourceString(platform::kProblemFileFilterResource));
}

void QueueAtTail(EVENT_TYPE type) {
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(type), Q_TAIL);
}

bool AutoPilotIsOpen() {
    return UI_WINDOW_OBJECT::windowManager != nullptr &&
           UI_WINDOW_OBJECT::windowManager->Get(AutoPilotWindow::kStringId) != nullptr;
}

void SetProblemPath(RunConfiguration& configuration, const std::string& path) {
    std::memset(configuration.problemPath, 0, sizeof configuration.problemPath);
    std::strncpy(configuration.problemPath, path.c_str(), sizeof configuration.problemPath - 1);
}

// Writes the problem to its problem path; a failure is shown naming the file and the reason
// (a save that did not reach the disk must never look like one that did).
bool WriteProblem(RunConfiguration& configuration) {
    std::string failure;
    const int result = WriteProblemFile(configuration, configuration.problemPath, 0, failure);
    if (result == 1) {
        if (Shell().showSaveProgress) Shell().showSaveProgress();
        return true;
    }
    if (result == MSG_DEVICE_ERROR) {
        ShowMessage("The problem could not be saved in " + std::string(configuration.problemPath) +
                    ": " + failure + ".");
    } else {
        ShowMessage(ProblemWriteFailureText(result));
    }
    return false;
}

}  // namespace

void SetProblemCommandShell(ProblemCommandShell shell) {
    Shell() = std::move(shell);
}

void OpenProblemFile(RunConfiguration& configuration) {
    std::optional<std::string> filter = ProblemFilter();
    if (!filter) return;
    platform::FileDialogOptions options;
    options.filter = *filter;
    options.initialDirectory = configuration.inputPath;
    options.flags =
        platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST | platform::OFN_FILEMUSTEXIST;
    std::optional<platform::FileDialogChoice> chosen = platform::ShowFileDialog(options);
    if (!chosen || chosen->path.empty()) return;

    // The mask is taken back once only: a file that then fails to read must not grey the items
    // again at the next opening.
    if (gComponentTable.freshStart != 0) {
        if (Shell().toggleMenuItems) Shell().toggleMenuItems(MASK_NO_COMPONENTS);
        gComponentTable.freshStart = 0;
    }
    ResetProblem(configuration, SelectionReset::WaterAndProton);
    SetProblemPath(configuration, chosen->path);
    if (const std::string failure = ReadProblemFile(configuration, configuration.problemPath);
        !failure.empty())
        ShowMessage(failure);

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

void SaveProblem(RunConfiguration& configuration) {
    WriteProblem(configuration);
}

void SaveProblemAs(RunConfiguration& configuration) {
    std::optional<std::string> filter = ProblemFilter();
    if (!filter) return;
    if (IsFieldDataFilePresent() == 0) {
        ShowMessage(kMissingFieldDataText);
        return;
    }
    platform::FileDialogOptions options;
    options.save = true;
    options.filter = *filter;
    options.defaultExtension = kProblemExtension;
    options.initialDirectory = configuration.inputPath;
    options.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY |
                    platform::OFN_NOCHANGEDIR | platform::OFN_EXTENSIONDIFFERENT |
                    platform::OFN_PATHMUSTEXIST | platform::OFN_NOREADONLYRETURN;
    while (true) {
        std::optional<platform::FileDialogChoice> chosen = platform::ShowFileDialog(options);
        if (!chosen || chosen->path.empty()) return;
        if (IsReservedFileName(chosen->path)) {
            ShowMessage(ReservedFileNameMessage(chosen->path));
            continue;
        }
        // The problem keeps the file it came from unless the new one was really written.
        const std::string former = configuration.problemPath;
        SetProblemPath(configuration, chosen->path);
        if (!WriteProblem(configuration)) SetProblemPath(configuration, former);
        return;
    }
}
