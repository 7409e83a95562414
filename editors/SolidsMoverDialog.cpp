/*
 * Runs the Solids Mover page. The constructor lists the species of the dissolved-solid and
 * not-considered groups that pass Listed and have at least two components. For each it remembers
 * the id, the trimmed name, the group it started in (included) and the state the user edits
 * (wanted). Each row has a two-state button whose callback flips wanted, and All ON and All OFF
 * set every row and button. Accept moves each species whose wanted state differs from its starting
 * group, finding it again by id.
 */
#include "editors/SolidsMoverDialog.h"

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/SpeciesTable.h"
#include "model/SpeciesType.h"

namespace {

// Species with fewer than two components are never listed.
constexpr int kMinComponents = 2;

constexpr int kListLeft = 1;
constexpr int kListTop = 3;
constexpr int kListWidth = 25;
constexpr int kListHeight = 8;
constexpr int kRowWidth = 22;
constexpr int kButtonLeft = 270;  // mini-cells
constexpr int kButtonWidth = 180;
constexpr int kAllOnTop = 50;
constexpr int kAllOffTop = 70;

// Type V species from kFirstSolidId on; from Type VI the database's solids and the personal
// species: the gases and the species made in the system are never offered, so All ON cannot make
// a gas or the wizard's own CO2 (g) and O2 (g) a dissolved solid.
bool Listed(int type, std::uint32_t id) {
    // Ids below kFirstSolidId are never listed, in either group.
    if (id < kFirstSolidId) return false;
    return type == kSpeciesDissolvedSolid || (!IsDatabaseGasId(id) && id < kFirstSystemId);
}

// Strips leading and trailing spaces, so "  Calcite " becomes "Calcite". An all-blank name gives
// an empty string.
std::string Trimmed(const char* name) {
    std::string text = name;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

SolidsMoverDialog::SolidsMoverDialog(const WizardProblem& problem)
    : WizardPage("Solids Mover", problem) {
    const SpeciesTable& table = problem.species;
    for (int type : {kSpeciesDissolvedSolid, kSpeciesNotConsidered}) {
        const int start = table.GroupStart(type);
        // The loop is bounded by both the group count and lastIndex, and empty records are
        // skipped.
        for (int i = start; i < start + table.counts[type] && i <= table.lastIndex; ++i) {
            const SpeciesRecord* species = table.records[i].get();
            if (species == nullptr || !Listed(type, species->id) ||
                table.CountSpeciesComponents(i) < kMinComponents)
                continue;
            // wanted starts equal to included, so Accept skips rows the user never touched.
            const int included = type == kSpeciesDissolvedSolid ? 1 : 0;
            rows_.push_back(Row{species->id, Trimmed(species->name), included, included});
        }
    }
    // With nothing listed the page is inactive and list_ stays null, which Refresh and SetAll
    // check.
    if (rows_.empty()) {
        ShowNotice(kNotice);
        return;
    }
    active_ = true;
    auto* heading =
        new UIW_PROMPT(10, 10, 0, "Solids to be included in this problem (TYPE 5),", WOF_MINICELL);
    auto* second =
        new UIW_PROMPT(10, 18, 0, "otherwise, listed as Not Considered (TYPE 6)", WOF_MINICELL);
    heading->SetPalette(gWizardPalette);
    second->SetPalette(gWizardPalette);
    *this + heading + second;
    list_ = new UIW_VT_LIST(kListLeft, kListTop, kListWidth, kListHeight, WOF_BORDER);
    list_->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // The event value is the row index, which the callback reads back through item->value to
        // flip that row.
        auto* button = new UIW_BUTTON(0, 0, kRowWidth, rows_[row].name, BTF_TWO_STATE, WOF_NO_FLAGS,
                                      static_cast<EVENT_TYPE>(row), "",
                                      [this](UI_WINDOW_OBJECT* item, UI_EVENT&, EVENT_TYPE code) {
                                          if (code == ZEV_SELECT || code == ZEV_END_SELECT)
                                              ToggleRow(static_cast<int>(item->value));
                                          return code;
                                      });
        // A button starts selected when its species is in the dissolved-solid group.
        button->SetSelected(rows_[row].wanted != 0);
        buttons_.push_back(button);
        list_->Add(button);
    }
    Add(list_);
    allOn_ = MakeCommandButton(kAllOnTop, "All ON", CMD_ALL_ON, "selectall");
    allOff_ = MakeCommandButton(kAllOffTop, "All OFF", CMD_ALL_OFF, "deselectall");
    // The initial refresh makes the first row current and scrolls to it.
    Event(UI_EVENT(CMD_REFRESH));
}

// The buttons send their command to the page itself: a queued command would reach the wizard,
// the front window, and not its notebook page.
UIW_BUTTON* SolidsMoverDialog::MakeCommandButton(int top, const char* text, EVENT_TYPE command,
                                                 const char* image) {
    auto* button =
        new UIW_BUTTON(kButtonLeft, top, kButtonWidth, text, BTF_NO_FLAGS, WOF_MINICELL, command,
                       image, [this, command](UI_WINDOW_OBJECT*, UI_EVENT&, EVENT_TYPE code) {
                           if (code == ZEV_SELECT || code == ZEV_END_SELECT)
                               Event(UI_EVENT(command));
                           return code;
                       });
    Add(button);
    return button;
}

// Returns nullptr for an index outside the buttons.
UIW_BUTTON* SolidsMoverDialog::RowButton(int row) const {
    return row >= 0 && row < static_cast<int>(buttons_.size()) ? buttons_[row] : nullptr;
}

void SolidsMoverDialog::ToggleRow(int row) {
    // XOR flips wanted between 0 and 1. Indexes outside the rows do nothing.
    if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[row].wanted ^= 1;
}

EVENT_TYPE SolidsMoverDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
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
            return WizardPage::Event(event);
    }
}

void SolidsMoverDialog::SetAll(bool wanted) {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        rows_[row].wanted = wanted ? 1 : 0;
        // Each button and then the list are told their flags changed after the selection is set.
        buttons_[row]->SetSelected(wanted);
        buttons_[row]->Information(INFO_CHANGED_FLAGS);
    }
    if (list_ != nullptr) list_->Information(INFO_CHANGED_FLAGS);
}

void SolidsMoverDialog::Refresh() {
    if (list_ == nullptr) return;
    // The current index is moved away and then back to 0 before scrolling to it.
    list_->SetCurrentIndex(-1);
    list_->SetCurrentIndex(0);
    list_->Event(UI_EVENT(ZEV_SCROLL_TO_CURRENT));
    list_->Information(INFO_CHANGED_FLAGS);
}

// Each species is looked up by id in the group it is in now: the other pages' OK and the earlier
// moves of this loop shift the groups; a species gone since the page was built is left alone.
void SolidsMoverDialog::Accept() {
    SpeciesTable& table = problem_.species;
    for (const Row& row : rows_) {
        if (row.wanted == row.included) continue;
        // For example, a row that started included (1) with wanted 0 moves from dissolved solid to
        // not considered.
        const int from = row.included != 0 ? kSpeciesDissolvedSolid : kSpeciesNotConsidered;
        const int to = row.included != 0 ? kSpeciesNotConsidered : kSpeciesDissolvedSolid;
        const int start = table.GroupStart(from);
        // The lookup is by id in the group the species was in at build. If it is not found there,
        // nothing is moved.
        for (int i = start; i < start + table.counts[from] && i <= table.lastIndex; ++i) {
            const SpeciesRecord* species = table.records[i].get();
            if (species != nullptr && species->id == row.id) {
                table.ChangeSpeciesType(i, from, to);
                break;
            }
        }
    }
}
