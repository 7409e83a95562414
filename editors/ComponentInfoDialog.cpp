/*
 * A modal dialog that shows one component's id, name and ionic charge from gComponentTable, and
 * lets the user edit the last two for ids above kLastPredefinedComponentId. The constructor copies
 * the charge into charge_, which the integer field edits in place, and fills the name field from
 * the table. OK first runs the kit's field checks. Accept then checks the trimmed name with
 * CheckName, writes the name and charge back to the table, relabels the matching two-state button
 * in an open selection window, and queues ZEV_CLOSE. Cancel only queues ZEV_CLOSE and leaves the
 * table as it was.
 */
#include "editors/ComponentInfoDialog.h"

#include <cctype>
#include <cstdio>

#include "editors/ComponentSelectionWindow.h"
#include "kit/FieldCheck.h"
#include "kit/Kit.h"
#include "model/ComponentTable.h"
#include "widgets/ColorPanel.h"
#include "widgets/ShowMessage.h"

namespace {

constexpr int kWidth = 50;
constexpr int kHeight = 9;
constexpr int kButtonWidth = 12;
constexpr int kButtonRow = 5;
constexpr int kLabelColumn = 10;
constexpr int kFieldColumn = 25;
constexpr int kFieldWidth = 10;

// Strips leading and trailing blanks and tabs only; e.g. "  ab c\t" gives "ab c", and a string of
// nothing but blanks gives an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Ids up to and including kLastPredefinedComponentId are fixed: their fields are read-only and
// their selection button is not relabelled.
bool Predefined(int id) {
    return id <= kLastPredefinedComponentId;
}

// Left column of a button of the bottom row centred at percent of the dialog's width.
int ButtonColumn(int percent) {
    // Example: at 20 percent, 50 * 20 / 100 - 12 / 2 = 10 - 6 = 4; at 50 it is 19 and at 80 it is
    // 34.
    return kWidth * percent / 100 - kButtonWidth / 2;
}

void AddButton(UIW_WINDOW& window, int percent, const char* text, EVENT_TYPE command,
               const char* image) {
    window.Add(new UIW_BUTTON(ButtonColumn(percent), kButtonRow, kButtonWidth, text,
                              BTF_SEND_MESSAGE, WOF_NO_FLAGS, command, image));
}

// Depth-first search for the first two-state button whose value equals value, recursing only into
// windows. Once found is set, every further call returns at once, and a button is never searched
// into. Send-message buttons fail the two-state test.
void CollectButtons(UI_WINDOW_OBJECT* object, int value, UIW_BUTTON*& found) {
    if (found != nullptr || object == nullptr) return;
    if (auto* button = dynamic_cast<UIW_BUTTON*>(object)) {
        if ((button->btFlags & BTF_TWO_STATE) != 0 && button->value == value) found = button;
        return;
    }
    if (auto* window = dynamic_cast<UIW_WINDOW*>(object)) {
        for (UI_WINDOW_OBJECT* child : window->Children()) CollectButtons(child, value, found);
    }
}

}  // namespace

ComponentInfoDialog::ComponentInfoDialog(int id)
    : UIW_WINDOW(0, 0, kWidth, kHeight, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext), id_(id) {
    // Read before the integer field is built, since that field is bound to charge_ by address and
    // shows its value.
    charge_ = gComponentTable.GetCharge(id_);
    const bool readOnly = Predefined(id_);

    Add(new UIW_BORDER);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_MAXIMIZE_BUTTON);
    Add(new UIW_MINIMIZE_BUTTON);
    Add(new UIW_TITLE("Component Information"));
    Add(new UIW_ICON(0, 0, "atvxIcon", "", ICF_MINIMIZE_OBJECT));
    Add(new ColorPanel(0, 0, kWidth * 10, kHeight * 10, CLR_LIGHTGRAY, CLR_LIGHTGRAY, 0));

    char idText[32];
    std::snprintf(idText, sizeof idText, "ID No.: %d", id_);
    // Two cells wider than the text; for id 146, "ID No.: 146" has 11 characters, so the prompt is
    // 13 wide and starts at (50 - 13) / 2 = 18.
    const int idWidth = static_cast<int>(std::string(idText).size()) + 2;
    auto* idPrompt = new UIW_PROMPT((kWidth - idWidth) / 2, 0, idWidth, idText, WOF_JUSTIFY_CENTER);
    idPrompt->SetPalette(gSelectedPalette);
    Add(idPrompt);

    auto* namePrompt = new UIW_PROMPT(kLabelColumn, 2, "Name:");
    // The field takes as many characters as the component list carries, so a 12-character
    // name is never cut by merely opening and confirming the dialog.
    nameField_ = new UIW_STRING(kFieldColumn, 2, kFieldWidth,
                                gComponentTable.GetComponentName(id_).Text(), kComponentNameLength);
    auto* chargePrompt = new UIW_PROMPT(kLabelColumn, 3, "Ionic Charge:");
    chargeField_ = new UIW_INTEGER(kFieldColumn, 3, kFieldWidth, &charge_);
    // Predefined components are shown dimmed and their fields cannot be selected, so OK stores
    // back the values they were opened with.
    if (readOnly) {
        namePrompt->SetPalette(gDimmedPalette);
        chargePrompt->SetPalette(gDimmedPalette);
        nameField_->woFlags |= WOF_NON_SELECTABLE;
        chargeField_->woFlags |= WOF_NON_SELECTABLE;
    }
    Add(namePrompt);
    Add(nameField_);
    Add(chargePrompt);
    Add(chargeField_);

    AddButton(*this, 20, "OK", CMD_OK, "check");
    AddButton(*this, 50, "Cancel", CMD_CANCEL, "cancel");
    AddButton(*this, 80, "Help", CMD_DIALOG_HELP, "help");
}

// Checks in order: empty after trimming, then any whitespace or control character left inside,
// then length against kComponentNameLength. Only the first failure's message is returned, so "a b"
// reports blanks, not length.
std::string ComponentInfoDialog::CheckName(const std::string& name) {
    const std::string text = Trimmed(name);
    if (text.empty()) return "Please enter a name for the component.";
    for (unsigned char c : text) {
        if (std::isspace(c) != 0 || std::iscntrl(c) != 0) {
            return "A component name cannot contain blanks.\nPlease enter the name as one word.";
        }
    }
    if (text.size() > static_cast<std::size_t>(kComponentNameLength)) {
        return "A component name cannot be longer than " + std::to_string(kComponentNameLength) +
               " characters.";
    }
    return std::string();
}

EVENT_TYPE ComponentInfoDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK:
            // The dialog stays open when the kit checks fail; Accept closes it only when the name
            // passes.
            if (kit::CheckFields(this)) Accept();
            return event.type;
        case CMD_CANCEL:
            if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
            return event.type;
        case CMD_DIALOG_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kHelpContext);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

void ComponentInfoDialog::Accept() {
    const std::string problem = CheckName(nameField_->Text());
    if (!problem.empty()) {
        ShowMessage(problem);
        return;
    }
    // Trimmed again so that the stored name and the relabelled button carry no surrounding blanks,
    // matching what CheckName judged.
    const std::string name = Trimmed(nameField_->Text());
    gComponentTable.names[id_].Assign(name.c_str());
    gComponentTable.charges[id_] = chargeField_->Value();
    // Only user-definable components have their label refreshed in the selection window; the table
    // is written for every id.
    if (!Predefined(id_)) RelabelSelectionButton(name);
    if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
}

void ComponentInfoDialog::RelabelSelectionButton(const std::string& name) const {
    if (windowManager == nullptr) return;
    // Finds the selection window by its string id; when none is open, the table change still
    // stands and nothing is relabelled.
    UI_WINDOW_OBJECT* selection = windowManager->Get(ComponentSelectionWindow::kStringId);
    UIW_BUTTON* button = nullptr;
    // Button i of the selection window stands for component id i + 1.
    CollectButtons(selection, id_ - 1, button);
    if (button == nullptr) return;
    button->SetText(name);
    button->Information(INFO_CHANGED_FLAGS);
}
