#include "app/AutoPilotWindow.h"

#include "calc/RunTimeManagerWindow.h"
#include "editors/ComponentSelectionWindow.h"
#include "editors/TableauWindow.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/Preferences.h"
#include "model/SpeciesType.h"
#include "output/OutputManagerWindow.h"

namespace {

constexpr int kWidth = 25;
constexpr int kHeight = 7;
constexpr int kPromptWidth = 12;
constexpr int kCancelWidth = 10;
constexpr const char* kTitle = "AutoPilot";
constexpr const char* kStepTexts[AutoPilotWindow::kStepCount] = {" COMPONENTS ", "   TABLEAU  ",
                                                                 "   RUNTIME  ", "   OUTPUT   "};

// The windows of the steps; while one is open the AutoPilot waits for it.
constexpr const char* kStepWindows[] = {ComponentSelectionWindow::kStringId,
                                        TableauWindow::kStringId, RunTimeManagerWindow::kStringId,
                                        OutputManagerWindow::kStringId};

constexpr UI_PALETTE StepPalette(int background) {
    return UI_PALETTE{' ', 1, CLR_WHITE, background};
}
// Every step is written white: a step not done is white on white and its text stays hidden until
// the step is done and takes its colour.
constexpr UI_PALETTE kNotDonePalette = StepPalette(CLR_WHITE);
constexpr UI_PALETTE kDonePalettes[AutoPilotWindow::kStepCount] = {
    StepPalette(CLR_BLUE), StepPalette(CLR_GREEN), StepPalette(CLR_RED), StepPalette(CLR_CYAN)};

void Put(EVENT_TYPE type, UI_QUEUE_PLACE place = Q_TAIL) {
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(type), place);
}

bool AnyStepWindowOpen() {
    if (UI_WINDOW_OBJECT::windowManager == nullptr) return false;
    for (const char* name : kStepWindows) {
        if (UI_WINDOW_OBJECT::windowManager->Get(name) != nullptr) return true;
    }
    return false;
}

unsigned char StepDone(int step) {
    const unsigned char done[] = {gPreferences.componentsDone, gPreferences.tableauDone,
                                  gPreferences.runTimeDone, gPreferences.outputDone};
    return done[step];
}

bool IsSwallowedSystemCommand(const UI_EVENT& event) {
    if (event.type != ZEV_RAW_MESSAGE || event.message.message != WM_SYSCOMMAND) return false;
    const int command = static_cast<int>(event.message.wParam);
    return command == SC_SIZE || command == SC_MINIMIZE || command == SC_MAXIMIZE;
}

}  // namespace

AutoPilotWindow::AutoPilotWindow(AutoPilotShell shell)
    : UIW_WINDOW(0, 0, kWidth, kHeight, WOF_NO_FLAGS, WOAF_NO_SIZE), shell_(std::move(shell)) {
    StringID(kStringId);
    auto* geometry = new UI_GEOMETRY_MANAGER();
    Add(geometry);
    Add(new UIW_BORDER());
    Add(new UIW_SYSTEM_BUTTON());
    Add(new UIW_TITLE(kTitle));
    for (int step = 0; step < kStepCount; ++step) {
        prompts_[step] = new UIW_PROMPT(0, step, kPromptWidth, kStepTexts[step]);
        Add(prompts_[step]);
    }
    auto* cancel = new UIW_BUTTON(0, kStepCount, kCancelWidth, "Cancel",
                                  BTF_NO_TOGGLE | BTF_SEND_MESSAGE, WOF_JUSTIFY_CENTER, CMD_CANCEL);
    Add(cancel);
    SetCancelButton(cancel);
    *geometry + new UI_RELATIVE_CONSTRAINT(cancel, RLCF_HORIZONTAL_CENTER, 50) +
        new UI_ATTACHMENT(cancel, nullptr, ATCF_BOTTOM, 0);
    ColorStepPrompts();
    if (!AnyStepWindowOpen()) StartNextStep();
}

AutoPilotWindow::~AutoPilotWindow() = default;

EVENT_TYPE AutoPilotWindow::TableauCommand(int startTableauType) {
    switch (startTableauType) {
        case kSpeciesAqueous:
            return CMD_TABLEAU_AQUEOUS;
        case kSpeciesFixed:
            return CMD_TABLEAU_FIXED;
        case kSpeciesDissolvedSolid:
            return CMD_TABLEAU_DISSOLVED_SOLIDS;
        case kSpeciesNotConsidered:
            return CMD_TABLEAU_NOT_CONSIDERED;
        default:
            return 0;
    }
}

void AutoPilotWindow::StartNextStep() {
    Preferences& p = gPreferences;
    if (p.componentsDone == 0) {
        // At the head, so that the selection opens before anything queued already.
        Put(CMD_SELECT_COMPONENTS, Q_HEAD);
    } else if (p.tableauDone == 1 || p.viewTableau == 0) {
        if (p.runTimeDone == 0) {
            Put(CMD_CALCULATE);
        } else if (p.outputDone == 1) {
            // Starting over clears every step, so that no later window takes an old step as
            // done (a run-time close would otherwise open the Output Manager at once).
            p.componentsDone = 0;
            p.tableauDone = 0;
            p.runTimeDone = 0;
            p.outputDone = 0;
            ColorStepPrompts();
            Put(CMD_SELECT_COMPONENTS);
        } else {
            Put(CMD_OUTPUT_MANAGER);
        }
    } else if (EVENT_TYPE tableau = TableauCommand(p.startTableauType); tableau != 0) {
        Put(tableau);
    }
}

void AutoPilotWindow::ColorStepPrompts() {
    for (int step = 0; step < kStepCount; ++step) {
        prompts_[step]->SetPalette(StepDone(step) == 1 ? kDonePalettes[step] : kNotDonePalette);
    }
    Event(UI_EVENT(CMD_AUTOPILOT_REFRESH));
}

UIW_PROMPT* AutoPilotWindow::StepPrompt(int step) const {
    return step >= 0 && step < kStepCount ? prompts_[step] : nullptr;
}

void AutoPilotWindow::RestoreIfMinimized() {
    if (IsMinimized()) UIW_WINDOW::Event(UI_EVENT(ZEV_RESTORE));
}

// The AutoPilot closes itself, never whichever child the frame has current.
void AutoPilotWindow::CloseSelf() {
    UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE_MDI_CHILD));
}

EVENT_TYPE AutoPilotWindow::Event(const UI_EVENT& event) {
    if (IsSwallowedSystemCommand(event)) return 1;
    if (event.type == ZEV_RAW_MESSAGE && event.message.message == WM_INITMENU) {
        for (int command : {SC_MAXIMIZE, SC_MINIMIZE, SC_SIZE})
            EnableSystemMenuItem(command, false);
        return 0;
    }
    switch (event.type) {
        case CMD_CANCEL:
            CloseSelf();
            return ZEV_CLOSE_MDI_CHILD;
        case CMD_COMPONENTS_DONE:
            RestoreIfMinimized();
            if (gPreferences.viewTableau == 1) {
                const EVENT_TYPE tableau = TableauCommand(gPreferences.startTableauType);
                if (tableau == 0) {
                    ColorStepPrompts();
                    return 0;
                }
                Put(tableau);
            } else {
                Put(CMD_CALCULATE);
            }
            ColorStepPrompts();
            return ZEV_UNHANDLED;
        case CMD_TABLEAU_DONE:
            RestoreIfMinimized();
            Put(CMD_TABLEAU_SWITCH);
            ColorStepPrompts();
            return ZEV_UNHANDLED;
        case CMD_RUNTIME_DONE:
            RestoreIfMinimized();
            if (gPreferences.runTimeDone == 1) Put(CMD_OUTPUT_MANAGER);
            ColorStepPrompts();
            return ZEV_UNHANDLED;
        case CMD_OUTPUT_DONE:
            RestoreIfMinimized();
            CloseSelf();
            ColorStepPrompts();
            return ZEV_CLOSE_MDI_CHILD;
        case CMD_TABLEAU_SWITCH_DECLINED:
            Put(CMD_CALCULATE);
            return ZEV_UNHANDLED;
        case ZEV_DEINITIALIZE:
            if (shell_.toggleAutoPilotMenu) shell_.toggleAutoPilotMenu();
            return UIW_WINDOW::Event(event);
        default:
            return UIW_WINDOW::Event(event);
    }
}
