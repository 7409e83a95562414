#include "app/PreferencesWindow.h"

#include "app/UserConfiguration.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/RunConfiguration.h"
#include "platform/Registry.h"
#include "widgets/ShowMessage.h"

namespace {

constexpr int kWidth = 65;
constexpr int kHeight = 20;
constexpr int kLeft = 2;
constexpr int kCheckWidth = 50;
constexpr int kGroupRow = 6;
constexpr int kGroupWidth = 40;
constexpr int kGroupHeight = 6;
constexpr int kRadioWidth = 30;
// The group's title takes its first row.
constexpr int kFirstRadioRow = 1;
constexpr int kButtonRow = 16;
constexpr int kButtonWidth = 12;
constexpr int kButtonStep = 15;
constexpr const char* kTitle = "Preferences";
constexpr const char* kGroupTitle = "Start with Tableau Type:";
constexpr const char* kSaveCaption = "Preferences";

struct TableauChoice {
    EVENT_TYPE command;
    int type;
    const char* text;
};
constexpr TableauChoice kTableauChoices[] = {
    {CMD_TYPE_AQUEOUS, 2, "Aqueous Complexes"},
    {CMD_TYPE_FIXED, 3, "Fixed Entities"},
    {CMD_TYPE_DISSOLVED_SOLIDS, 5, "Dissolved Solids"},
    {CMD_TYPE_NOT_CONSIDERED, 6, "Species Not Considered"},
};

struct OptionRow {
    EVENT_TYPE command;
    unsigned char Preferences::*byte;
};
constexpr OptionRow kOptionBytes[] = {
    {CMD_PREF_AUTOPILOT_AT_STARTUP, &Preferences::autoPilotAtStartup},
    {CMD_PREF_AUTOPILOT_AFTER_OPEN, &Preferences::autoPilotAfterOpen},
    {CMD_PREF_GO_TO_COMPONENTS, &Preferences::goToComponents},
    {CMD_PREF_SEARCH_DEFAULT_DB, &Preferences::searchDefaultDatabase},
    {CMD_PREF_SEARCH_PERSONAL_DB, &Preferences::searchPersonalDatabase},
    {CMD_PREF_VIEW_TABLEAU, &Preferences::viewTableau},
    {CMD_PREF_GO_TO_RUNTIME, &Preferences::goToRunTime},
    {CMD_PREF_VIEW_OUTPUT, &Preferences::viewOutput},
};

unsigned char Preferences::*ByteOf(EVENT_TYPE command) {
    for (const OptionRow& row : kOptionBytes) {
        if (row.command == command) return row.byte;
    }
    return nullptr;
}

UIW_BUTTON* MakeButton(int index, const char* text, EVENT_TYPE value, const char* image) {
    return new UIW_BUTTON(kLeft + index * kButtonStep, kButtonRow, kButtonWidth, text,
                          BTF_NO_TOGGLE | BTF_SEND_MESSAGE, WOF_JUSTIFY_CENTER, value, image);
}

void SetSelected(UI_WINDOW_OBJECT* object, bool selected) {
    if (selected) {
        object->woStatus |= WOS_SELECTED;
    } else {
        object->woStatus &= ~WOS_SELECTED;
    }
}

}  // namespace

std::string SaveUserPreferences(const Preferences& preferences, const std::string& outputPath,
                                const std::string& inputPath) {
    std::string problems;
    if (!WritePreferences(preferences)) {
        problems += "The preferences could not be saved in \"" +
                    JoinDirectoryAndName(gRunConfiguration.storagePath, Preferences::kFileName) +
                    "\".";
    }
    if (!SaveUserPaths(outputPath, inputPath)) {
        if (!problems.empty()) problems += "\n";
        problems += "The Output Path and the Input Path could not be saved in \"" +
                    platform::RegistryFilePath(platform::RegistryRoot::CurrentUser) + "\".";
    }
    return problems;
}

PreferencesWindow::PreferencesWindow()
    : UIW_WINDOW(0, 0, kWidth, kHeight, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext),
      copy_(gPreferences),
      outputPath_(gRunConfiguration.outputPath),
      inputPath_(gRunConfiguration.inputPath) {
    StringID(kStringId);
    Add(new UI_GEOMETRY_MANAGER());
    AddCheckBox(0, CMD_PREF_AUTOPILOT_AT_STARTUP, "Use AutoPilot at Startup", true);
    AddCheckBox(1, CMD_PREF_AUTOPILOT_AFTER_OPEN, "Use AutoPilot after opening new problem", true);
    // These two steps cannot be switched off here; the boxes only show the setting.
    AddCheckBox(2, CMD_PREF_GO_TO_COMPONENTS, "Go to Select Components", false);
    AddCheckBox(3, CMD_PREF_SEARCH_DEFAULT_DB, "Search Default Thermodynamic Database", true);
    AddCheckBox(4, CMD_PREF_SEARCH_PERSONAL_DB, "Search Personal Thermodynamic Database", true);
    AddCheckBox(5, CMD_PREF_VIEW_TABLEAU, "View Data in Tableau", true);
    group_ = new UIW_GROUP(kLeft, kGroupRow, kGroupWidth, kGroupHeight, kGroupTitle);
    for (int i = 0; i < 4; ++i) {
        const TableauChoice& choice = kTableauChoices[i];
        tableauButtons_[i] =
            new UIW_BUTTON(1, kFirstRadioRow + i, kRadioWidth, choice.text,
                           BTF_RADIO_BUTTON | BTF_SEND_MESSAGE, WOF_NO_FLAGS, choice.command);
        group_->Add(tableauButtons_[i]);
    }
    Add(group_);
    AddCheckBox(kGroupRow + kGroupHeight, CMD_PREF_GO_TO_RUNTIME, "Go to RunTime Manager", false);
    AddCheckBox(kGroupRow + kGroupHeight + 1, CMD_PREF_VIEW_OUTPUT, "View Output", true);
    Add(new UIW_PROMPT(kLeft, kGroupRow + kGroupHeight + 2, 1, ""));
    UIW_BUTTON* ok = MakeButton(0, "OK", CMD_ACCEPT, "check");
    UIW_BUTTON* cancel = MakeButton(2, "Cancel", CMD_CANCEL, "cancel");
    Add(ok);
    Add(MakeButton(1, "Save", CMD_PREF_SAVE, "copy"));
    Add(cancel);
    Add(MakeButton(3, "Help", CMD_HELP, "help"));
    // Enter on a check box or radio button is OK, Escape is Cancel.
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    Add(new UIW_ICON(0, 0, "atvxIcon", "", ICF_MINIMIZE_OBJECT));
    Add(new UIW_TITLE(kTitle));
    Add(new UIW_BORDER());

    for (int i = 0; i < 4; ++i) {
        SetSelected(tableauButtons_[i], kTableauChoices[i].type == copy_.startTableauType);
    }
    ShowTableauGroupState();
}

void PreferencesWindow::AddCheckBox(int row, EVENT_TYPE command, const char* text,
                                    bool selectable) {
    auto* box = new UIW_BUTTON(kLeft, row, kCheckWidth, text,
                               BTF_CHECK_BOX | BTF_TWO_STATE | BTF_SEND_MESSAGE,
                               selectable ? WOF_NO_FLAGS : WOF_NON_SELECTABLE, command);
    unsigned char Preferences::*byte = ByteOf(command);
    SetSelected(box, copy_.*byte != 0);
    options_[optionCount_++] = Option{command, byte, box};
    Add(box);
}

PreferencesWindow::Option* PreferencesWindow::FindOption(EVENT_TYPE command) {
    for (int i = 0; i < optionCount_; ++i) {
        if (options_[i].command == command) return &options_[i];
    }
    return nullptr;
}

UIW_BUTTON* PreferencesWindow::CheckBox(EVENT_TYPE command) const {
    for (int i = 0; i < optionCount_; ++i) {
        if (options_[i].command == command) return options_[i].box;
    }
    return nullptr;
}

UIW_BUTTON* PreferencesWindow::TableauButton(int type) const {
    for (int i = 0; i < 4; ++i) {
        if (kTableauChoices[i].type == type) return tableauButtons_[i];
    }
    return nullptr;
}

// The tableau types mean something only while the tableau is viewed.
void PreferencesWindow::ShowTableauGroupState() {
    const bool on = copy_.viewTableau != 0;
    for (UIW_BUTTON* button : tableauButtons_)
        button->SetPalette(on ? gNormalPalette : gDimmedPalette);
    group_->SetSelectable(on);
}

void PreferencesWindow::Apply() {
    Preferences& target = gPreferences;
    for (const OptionRow& row : kOptionBytes) target.*(row.byte) = copy_.*(row.byte);
    target.startTableauType = copy_.startTableauType;
}

void PreferencesWindow::Close() {
    UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
}

EVENT_TYPE PreferencesWindow::Event(const UI_EVENT& event) {
    if (Option* option = FindOption(event.type)) {
        copy_.*(option->byte) = (option->box->woStatus & WOS_SELECTED) != 0 ? 1 : 0;
        if (event.type == CMD_PREF_VIEW_TABLEAU) ShowTableauGroupState();
        return event.type;
    }
    for (const TableauChoice& choice : kTableauChoices) {
        if (choice.command == event.type) {
            copy_.startTableauType = choice.type;
            return event.type;
        }
    }
    switch (event.type) {
        case CMD_ACCEPT:
            Apply();
            Close();
            return event.type;
        case CMD_PREF_SAVE: {
            Apply();
            const std::string problems = SaveUserPreferences(gPreferences, outputPath_, inputPath_);
            if (!problems.empty()) {
                // Not saved: the user sees why and may try again or leave with OK or Cancel.
                ShowMessage(problems, kSaveCaption);
                return event.type;
            }
            Close();
            return event.type;
        }
        case CMD_CANCEL:
            Close();
            return event.type;
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(windowManager, kHelpContext);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}
