#include "editors/SpeciesDialogs.h"

#include <utility>

#include "editors/EditorEvents.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/SpeciesTable.h"

namespace {

constexpr int kInsertHelpContext = 110;
constexpr std::uint32_t kFirstSolidId = 175900;
constexpr std::uint32_t kFirstGasId = 390000;
constexpr std::uint32_t kFirstOwnId = 400000;
constexpr int kSolidsMinComponents = 2;

void ShowSelectable(UI_WINDOW_OBJECT* object, bool selectable) {
    if (selectable) {
        object->woFlags &= ~WOF_NON_SELECTABLE;
    } else {
        object->woFlags |= WOF_NON_SELECTABLE;
    }
    object->SetPalette(selectable ? gNormalPalette : gDimmedPalette);
    object->Information(INFO_CHANGED_FLAGS);
}

UIW_BUTTON* SendButton(int left, int top, int width, const char* text, EVENT_TYPE command,
                       const char* image) {
    return new UIW_BUTTON(left, top, width, text, BTF_SEND_MESSAGE, WOF_NO_FLAGS, command, image);
}

bool DatabaseSolid(std::uint32_t id) {
    return id > kFirstSolidId && id < kFirstGasId;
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
    for (int column = 0; column < gComponentTable.selectedCount; ++column) {
        combo_->Add(new UIW_BUTTON(0, 0, 16, gComponentTable.GetProblemComponentName(column).Text(),
                                   BTF_NO_3D, WOF_NO_FLAGS, column, "",
                                   [this](UI_WINDOW_OBJECT* item, UI_EVENT&, EVENT_TYPE code) {
                                       if (code == ZEV_SELECT || code == ZEV_END_SELECT) {
                                           ChooseColumn(static_cast<int>(item->value));
                                       }
                                       return code;
                                   }));
    }
    if (combo_->Count() > 0) combo_->SetCurrentIndex(0);
    Add(combo_);

    Add(SendButton(4, 5, 12, "&Help", CMD_HELP, "help"));
    Add(SendButton(19, 5, 12, "&OK", CMD_ACCEPT, "check"));
    Add(SendButton(34, 5, 12, "&Cancel", CMD_CANCEL, "cancel"));
    SetMode(0);
}

void SpeciesInsertDialog::SetMode(int mode) {
    mode_ = mode;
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
                if (mode_ == 1) {
                    insert_(
                        static_cast<std::uint32_t>(gComponentTable.FindIdAtPosition(column_ + 1)),
                        column_);
                } else {
                    insert_(0, 0);
                }
            }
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
    Add(SendButton(3, 7, 12, "&Move", CMD_MOVER_OK, "check"));
    Add(SendButton(17, 7, 12, "&Cancel", CMD_MOVER_CANCEL, "cancel"));

    const bool solid = id >= kFirstSolidId && id < kFirstOwnId;
    const bool gas = id >= kFirstGasId && id < kFirstOwnId;
    bool blocked[4] = {};  // II, III, V, VI
    switch (typeMask) {
        case 1:
        case 8:
            blocked[0] = blocked[2] = true;
            break;
        case 2:
        case 16:
            blocked[typeMask == 2 ? 1 : 3] = true;
            // A gas is no solid, though its id lies in the database's solid range.
            if (id < kFirstSolidId || gas) blocked[2] = true;
            if (solid) blocked[0] = true;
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
            editors::PutAtTail(ZEV_CLOSE);
            const int types[] = {2, 3, 5, 6};
            for (int i = 0; i < 4; ++i) {
                if (targets_[i]->IsSelected() && (targets_[i]->woFlags & WOF_NON_SELECTABLE) == 0) {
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

// ---- SolidsMoverDialog

SolidsMoverDialog::SolidsMoverDialog() : UIW_WINDOW(10, 4, 50, 13) {
    Add(new UIW_TITLE("Solids Mover"));
    for (int type : {kSpeciesDissolvedSolid, kSpeciesNotConsidered}) {
        const int start = gSpeciesTable.GroupStart(type);
        for (int i = start; i < start + gSpeciesTable.counts[type] && i <= gSpeciesTable.lastIndex;
             ++i) {
            const SpeciesRecord* species = gSpeciesTable.records[i].get();
            if (species == nullptr ||
                gSpeciesTable.CountSpeciesComponents(i) < kSolidsMinComponents)
                continue;
            const bool listed = type == kSpeciesDissolvedSolid ? species->id > kFirstSolidId
                                                               : DatabaseSolid(species->id);
            if (!listed) continue;
            const int included = type == kSpeciesDissolvedSolid ? 1 : 0;
            rows_.push_back(Row{species->id, species->name, included, included});
        }
    }
    if (rows_.empty()) {
        Add(new UIW_PROMPT(2, 1, 40, "There aren't any solids to move."));
        return;
    }
    Add(new UIW_PROMPT(1, 0, 46, "Solids to be included in this problem (TYPE 5),"));
    Add(new UIW_PROMPT(1, 1, 46, "otherwise, listed as Not Considered (TYPE 6)"));
    list_ = new UIW_VT_LIST(1, 3, 25, 8, WOF_BORDER);
    list_->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        auto* button = new UIW_BUTTON(0, 0, 24, rows_[row].name, BTF_TWO_STATE, WOF_NO_FLAGS,
                                      static_cast<EVENT_TYPE>(row), "",
                                      [this](UI_WINDOW_OBJECT* item, UI_EVENT&, EVENT_TYPE code) {
                                          if (code == ZEV_SELECT || code == ZEV_END_SELECT) {
                                              ToggleRow(static_cast<int>(item->value));
                                          }
                                          return code;
                                      });
        button->SetSelected(rows_[row].wanted != 0);
        buttons_.push_back(button);
        list_->Add(button);
    }
    Add(list_);
    Add(new UIW_BUTTON(29, 4, 18, "All ON", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_ALL_ON,
                       "selectall"));
    Add(new UIW_BUTTON(29, 6, 18, "All OFF", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_ALL_OFF,
                       "deselectall"));
}

UIW_BUTTON* SolidsMoverDialog::RowButton(int row) const {
    return row >= 0 && row < static_cast<int>(buttons_.size()) ? buttons_[row] : nullptr;
}

void SolidsMoverDialog::ToggleRow(int row) {
    if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].wanted ^= 1;
}

EVENT_TYPE SolidsMoverDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK:
            Apply();
            return event.type;
        case CMD_ALL_ON:
            SetAll(true);
            Refresh();
            return event.type;
        case CMD_ALL_OFF:
            SetAll(false);
            return event.type;
        case CMD_REFRESH:
            Refresh();
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

void SolidsMoverDialog::SetAll(bool wanted) {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        rows_[row].wanted = wanted ? 1 : 0;
        buttons_[row]->SetSelected(wanted);
        buttons_[row]->Information(INFO_CHANGED_FLAGS);
    }
    if (list_ != nullptr) list_->Information(INFO_CHANGED_FLAGS);
}

void SolidsMoverDialog::Refresh() {
    if (list_ == nullptr) return;
    list_->SetCurrentIndex(0);
    list_->Event(UI_EVENT(ZEV_SCROLL_TO_CURRENT));
    list_->Information(INFO_CHANGED_FLAGS);
}

// Each species is looked up by id in the group it is in now: an earlier move in this loop shifts
// the groups.
void SolidsMoverDialog::Apply() {
    if (list_ == nullptr) return;
    for (const Row& row : rows_) {
        if (row.wanted == row.included) continue;
        const int from = row.included != 0 ? kSpeciesDissolvedSolid : kSpeciesNotConsidered;
        const int to = row.included != 0 ? kSpeciesNotConsidered : kSpeciesDissolvedSolid;
        const int start = gSpeciesTable.GroupStart(from);
        for (int i = start; i < start + gSpeciesTable.counts[from] && i <= gSpeciesTable.lastIndex;
             ++i) {
            const SpeciesRecord* species = gSpeciesTable.records[i].get();
            if (species != nullptr && species->id == row.id) {
                gSpeciesTable.ChangeSpeciesType(i, from, to);
                break;
            }
        }
    }
}
