/*
 * Builds the modal Tableau Switch dialog, which proposes the next species type's tableau and
 * reports the answer as a command queued after the dialog's close. The radio buttons only update
 * chosen_. YES and NO go through Finish, which queues ZEV_CLOSE, releases the dialog's entry in
 * gDataWindows and then queues either the tableau command or the decline command. The destructor
 * releases the entry again for closes that do not pass through Finish.
 */
#include "editors/TableauSwitchDialog.h"

#include "editors/EditorEvents.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "widgets/WindowSlots.h"

namespace {

constexpr int kHelpContext = 150;
// kTypes, kTypeCommands, kTableauCommands and kTypeTexts are parallel by slot: slot i always
// describes type kTypes[i].
constexpr int kTypes[] = {2, 3, 5, 6};
constexpr EVENT_TYPE kTypeCommands[] = {CMD_TYPE_AQUEOUS, CMD_TYPE_FIXED, CMD_TYPE_DISSOLVED_SOLIDS,
                                        CMD_TYPE_NOT_CONSIDERED};
constexpr EVENT_TYPE kTableauCommands[] = {CMD_TABLEAU_AQUEOUS, CMD_TABLEAU_FIXED,
                                           CMD_TABLEAU_DISSOLVED_SOLIDS,
                                           CMD_TABLEAU_NOT_CONSIDERED};
constexpr const char* kTypeTexts[] = {"Aqueous Complexes", "Fixed Entities", "Dissolved Solids",
                                      "Species Not Considered"};

// Returns the slot of a species type, or -1 for any type other than 2, 3, 5 and 6.
int Slot(int type) {
    for (int i = 0; i < 4; ++i) {
        if (kTypes[i] == type) return i;
    }
    return -1;
}

}  // namespace

TableauSwitchDialog::TableauSwitchDialog(int currentType)
    : UIW_WINDOW(0, 0, 60, 12, WOF_NO_FLAGS, WOAF_MODAL) {
    const int current = Slot(currentType);
    // The next slot wraps around: from Type VI, slot 3 becomes (3 + 1) % 4 = 0, which offers Type
    // II. An unknown type also offers Type II.
    chosen_ = kTypes[current < 0 ? 0 : (current + 1) % 4];
    Add(new UIW_BORDER);
    Add(new UIW_TITLE("Tableau Switch"));
    Add(new UIW_PROMPT(2, 0, 56, "Do you want to view data for another species type?"));
    auto* group = new UIW_GROUP(2, 1, 40, 6, "Species Type:");
    for (int i = 0; i < 4; ++i) {
        buttons_[i] =
            new UIW_BUTTON(1, i + 1, 36, kTypeTexts[i], BTF_RADIO_BUTTON | BTF_SEND_MESSAGE,
                           WOF_NO_FLAGS, kTypeCommands[i]);
        buttons_[i]->SetSelected(kTypes[i] == chosen_);
        group->Add(buttons_[i]);
        // The dialog opens with the focus on the type offered, where the arrows choose another.
        if (kTypes[i] == chosen_) group->SetCurrent(buttons_[i]);
    }
    Add(group);
    SetCurrent(group);
    Add(new UIW_BUTTON(45, 1, 12, "Help", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_HELP, "help"));
    auto* yes =
        new UIW_BUTTON(45, 3, 12, "YES", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_ACCEPT, "check");
    Add(yes);
    // Enter takes the type chosen, Escape declines.
    SetDefaultButton(yes);
    auto* no =
        new UIW_BUTTON(45, 5, 12, "NO", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_CANCEL, "cancel");
    Add(no);
    SetCancelButton(no);
}

TableauSwitchDialog::~TableauSwitchDialog() {
    // Compared with this so that another dialog held in the slot is left in place.
    if (gDataWindows[kTableauSwitchSlot] == this) gDataWindows[kTableauSwitchSlot] = nullptr;
}

UIW_BUTTON* TableauSwitchDialog::TypeButton(int type) const {
    const int slot = Slot(type);
    return slot >= 0 ? buttons_[slot] : nullptr;
}

void TableauSwitchDialog::Finish(EVENT_TYPE command) {
    // ZEV_CLOSE is queued before the command, so it reaches the queue ahead of the command.
    editors::PutAtTail(ZEV_CLOSE);
    if (gDataWindows[kTableauSwitchSlot] == this) gDataWindows[kTableauSwitchSlot] = nullptr;
    editors::PutAtTail(command);
}

EVENT_TYPE TableauSwitchDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_TYPE_AQUEOUS:
        case CMD_TYPE_FIXED:
        case CMD_TYPE_DISSOLVED_SOLIDS:
        case CMD_TYPE_NOT_CONSIDERED:
            // The subtraction is correct only while the four type commands are consecutive and in
            // kTypes order.
            chosen_ = kTypes[event.type - CMD_TYPE_AQUEOUS];
            return event.type;
        case CMD_ACCEPT:
            // chosen_ is always one of kTypes, so Slot never returns -1 here.
            Finish(kTableauCommands[Slot(chosen_)]);
            return event.type;
        case CMD_CANCEL:
            Finish(CMD_TABLEAU_SWITCH_DECLINED);
            return event.type;
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kHelpContext);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}
