/*
 * Builds the two modal species dialogs of the tableau editor and turns their button commands into
 * calls of the callback each dialog is given. SpeciesInsertDialog pairs a radio group with a combo
 * box of the problem's selected components. The group chooses between an empty species and a
 * component, and that mode decides whether OK passes zero or the component's id and column.
 * SpeciesMoverDialog offers the four target types as radio buttons and makes unselectable those
 * its constructor rules out for the species' current type and id. On Move it passes the first
 * target that is both selected and selectable. Both dialogs queue ZEV_CLOSE rather than closing
 * themselves.
 */
#include "editors/SpeciesDialogs.h"

#include <utility>

#include "editors/EditorEvents.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/SpeciesTable.h"
#include "model/SpeciesType.h"

namespace {

constexpr int kInsertHelpContext = 110;

// Dims the object as well as disabling it, so a field that cannot take focus also looks
// unavailable.
void ShowSelectable(UI_WINDOW_OBJECT* object, bool selectable) {
    object->SetSelectable(selectable);
    object->SetPalette(selectable ? gNormalPalette : gDimmedPalette);
}

UIW_BUTTON* SendButton(int left, int top, int width, const char* text, EVENT_TYPE command,
                       const char* image) {
    return new UIW_BUTTON(left, top, width, text, BTF_SEND_MESSAGE, WOF_NO_FLAGS, command, image);
}

}  // namespace

// ---- SpeciesInsertDialog

SpeciesInsertDialog::SpeciesInsertDialog(std::function<void(std::uint32_t, int)> insert)
    : UIW_WINDOW(10, 4, 50, 9, WOF_NO_FLAGS, WOAF_MODAL), insert_(std::move(insert)) {
    Add(new UIW_BORDER);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_TITLE("SPECIES INSERT"));

    auto* group = new UIW_GROUP(1, 0, 30, 4, "Insertion Type:");
    auto* nullSpecies =
        new UIW_BUTTON(1, 1, 27, "Insert a NULL Species", BTF_RADIO_BUTTON | BTF_SEND_MESSAGE,
                       WOF_NO_FLAGS, CMD_INSERT_NULL_SPECIES);
    // Preselected to match the SetMode(0) call at the end of the constructor, so the radio button
    // and the mode agree when the dialog opens.
    nullSpecies->SetSelected(true);
    group->Add(nullSpecies);
    group->Add(new UIW_BUTTON(1, 2, 27, "Insert a Component as a Species",
                              BTF_RADIO_BUTTON | BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                              CMD_INSERT_COMPONENT_SPECIES));
    Add(group);

    prompt_ = new UIW_PROMPT(32, 1, 16, "Component:");
    Add(prompt_);
    combo_ = new UIW_COMBO_BOX(32, 2, 16, 4);
    combo_->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    // Adds one item per selected problem component, in column order. With no component selected
    // the box stays empty and column_ stays 0.
    for (int column = 0; column < gComponentTable.selectedCount; ++column) {
        combo_->Add(new UIW_BUTTON(0, 0, 16, gComponentTable.GetProblemComponentName(column).Text(),
                                   BTF_NO_3D, WOF_NO_FLAGS, column, "",
                                   [this](UI_WINDOW_OBJECT* item, UI_EVENT&, EVENT_TYPE code) {
                                       if (code == ZEV_SELECT || code == ZEV_END_SELECT) {
                                           // The item's value, the column it was built with,
                                           // becomes the chosen column. Both a select and an end
                                           // of select record it.
                                           ChooseColumn(static_cast<int>(item->value));
                                       }
                                       return code;
                                   }));
    }
    // Makes the first component current so the box shows a name before any choice is made.
    if (combo_->Count() > 0) combo_->SetCurrentIndex(0);
    Add(combo_);

    Add(SendButton(4, 5, 12, "&Help", CMD_HELP, "help"));
    UIW_BUTTON* ok = SendButton(19, 5, 12, "&OK", CMD_ACCEPT, "check");
    Add(ok);
    UIW_BUTTON* cancel = SendButton(34, 5, 12, "&Cancel", CMD_CANCEL, "cancel");
    Add(cancel);
    // Enter inserts the species chosen and Escape cancels, wherever the focus is.
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    SetMode(0);
}

void SpeciesInsertDialog::SetMode(int mode) {
    mode_ = mode;
    // The combo box takes focus only in component mode; the prompt is only recoloured and
    // redisplayed.
    ShowSelectable(combo_, mode == 1);
    prompt_->SetPalette(mode == 1 ? gNormalPalette : gDimmedPalette);
    prompt_->Redisplay();
}

EVENT_TYPE SpeciesInsertDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_INSERT_NULL_SPECIES:
            SetMode(0);
            return 0;
        case CMD_INSERT_COMPONENT_SPECIES:
            SetMode(1);
            return 0;
        case CMD_ACCEPT:
            if (insert_) {
                // Component mode looks up the id at the position one above the 0-based column
                // (column 0 is looked up at 1) and passes the column along. Empty mode passes 0
                // for both.
                if (mode_ == 1) {
                    insert_(
                        static_cast<std::uint32_t>(gComponentTable.FindIdAtPosition(column_ + 1)),
                        column_);
                } else {
                    insert_(0, 0);
                }
            }
            // The dialog closes after OK even when no callback was given; the close is queued, not
            // done here.
            editors::PutAtTail(ZEV_CLOSE);
            return event.type;
        case CMD_CANCEL:
            editors::PutAtTail(ZEV_CLOSE);
            return event.type;
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kInsertHelpContext);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

// ---- SpeciesMoverDialog

SpeciesMoverDialog::SpeciesMoverDialog(int typeMask, std::uint32_t id,
                                       std::function<void(int)> move)
    : UIW_WINDOW(0, 0, 40, 12, WOF_NO_FLAGS, WOAF_MODAL), move_(std::move(move)) {
    Add(new UIW_BORDER);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_TITLE("Species Mover"));
    auto* group = new UIW_GROUP(2, 0, 35, 6, "Move to:");
    const char* texts[] = {"Aqueous Complexes (Type II)", "Fixed Entites (Type III)",
                           "Dissolved Solids (Type V)", "Species Not Considered (Type VI)"};
    for (int i = 0; i < 4; ++i) {
        targets_[i] = new UIW_BUTTON(1, i + 1, 33, texts[i], BTF_RADIO_BUTTON);
        group->Add(targets_[i]);
    }
    Add(group);
    UIW_BUTTON* moveButton = SendButton(3, 7, 12, "&Move", CMD_MOVER_OK, "check");
    Add(moveButton);
    UIW_BUTTON* cancel = SendButton(17, 7, 12, "&Cancel", CMD_MOVER_CANCEL, "cancel");
    Add(cancel);
    // Enter moves to the type chosen with the arrows and Escape cancels, as the buttons do.
    SetDefaultButton(moveButton);
    SetCancelButton(cancel);

    // The database's solids and gases: neither may become an aqueous complex.
    const bool solidRange = IsDatabaseSolidId(id) || IsDatabaseGasId(id);
    const bool gas = IsDatabaseGasId(id);
    bool blocked[4] = {};  // II, III, V, VI
    // typeMask follows 1 << (type - 2): Type II is 1, Type III 2, Type V 8 and Type VI 16. Types
    // II and V may go only to III or VI, and any other mask blocks nothing.
    switch (typeMask) {
        case 1:
        case 8:
            blocked[0] = blocked[2] = true;
            break;
        case 2:
        case 16:
            // Type III and Type VI block their own slot. For example, a Type VI gas gets VI, V and
            // II blocked, which leaves only Type III.
            blocked[typeMask == 2 ? 1 : 3] = true;
            // A gas is no solid, though its id lies in the database's solid range.
            if (id < kFirstSolidId || gas) blocked[2] = true;
            if (solidRange) blocked[0] = true;
            break;
        default:
            break;
    }
    for (int i = 0; i < 4; ++i) {
        if (blocked[i]) targets_[i]->woFlags |= WOF_NON_SELECTABLE;
    }
}

UIW_BUTTON* SpeciesMoverDialog::TargetButton(int type) const {
    switch (type) {
        case 2:
            return targets_[0];
        case 3:
            return targets_[1];
        case 5:
            return targets_[2];
        case 6:
            return targets_[3];
        default:
            return nullptr;
    }
}

EVENT_TYPE SpeciesMoverDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_MOVER_OK: {
            // The close is queued first, so the dialog closes even when no target is chosen or the
            // callback is empty.
            editors::PutAtTail(ZEV_CLOSE);
            const int types[] = {2, 3, 5, 6};
            for (int i = 0; i < 4; ++i) {
                // Only the first button that is both selected and selectable counts; if none
                // qualifies, the callback is not called.
                if (targets_[i]->IsSelected() && targets_[i]->IsSelectable()) {
                    if (move_) move_(types[i]);
                    break;
                }
            }
            return event.type;
        }
        case CMD_MOVER_CANCEL:
            editors::PutAtTail(ZEV_CLOSE);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}
