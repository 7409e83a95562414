/*
 * Builds the modal dialog that adds one MultiRun variable. The kind combo box chooses among
 * component totals, log K, delta H and special variables, and SelectVariableKind refills the
 * candidate list with the entries that are not yet variables. Highlighting a candidate runs
 * OnCandidateSelect, which calls SelectCandidate to record the candidate's index and name and to
 * set the range of the start and end fields. On OK the fields are checked first, then
 * AddMultiRunVariable is called. A non-empty answer from it is shown and keeps the dialog open.
 */
#include "calc/SelectVariablesDialog.h"

#include <algorithm>
#include <cstdio>

#include "calc/MultiRunDialogParts.h"
#include "calc/MultiRunManagerWindow.h"
#include "calc/MultiRunVariables.h"
#include "kit/FieldCheck.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileFormat.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/SpeciesType.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/ShowMessage.h"

using multirun::AddDialogButtons;
using multirun::AddDialogDressing;
using multirun::kThreeDecimals;
using multirun::kThreeDigits;
using multirun::ListItem;
using multirun::QueueClose;
using multirun::SetUsable;
using multirun::ShowHelp;

namespace {

// Order matches the kind values SelectVariableKind takes (0 totals, 1 log K, 2 delta H, 3
// specials), and each combo item carries its position as its value.
constexpr const char* kVariableKindNames[4] = {"Total Concentration", "Log K", "Delta H",
                                               "Special"};

// Specials other than temperature are offered only under the triple-layer, two-layer or
// constant-capacitance surface model, and only when at least one selected component is a surface
// component. The scan stops at selectedCount or kMaxProblemComponents, whichever comes first.
bool SurfaceSpecialsOffered() {
    const int model = gRunConfiguration.surfaceModel;
    if (model != kSurfaceTripleLayer && model != kSurface2Layer &&
        model != kSurfaceConstCapacitance)
        return false;
    for (int c = 0; c < gComponentTable.selectedCount && c < kMaxProblemComponents; ++c) {
        const int id = gComponentTable.componentIds[c];
        if (IsSurfaceComponent(id)) return true;
    }
    return false;
}

}  // namespace

SelectVariablesDialog::SelectVariablesDialog()
    : UIW_WINDOW(0, 0, 75, 14, WOF_NO_FLAGS, WOAF_MODAL, MultiRunManagerWindow::kHelpContext) {
    StringID(kStringId);
    const MultiRunSettings& s = gMultiRunSettings;
    // The points field is bound to pointsValue_, so it opens showing the titration points already
    // in the settings.
    pointsValue_ = s.titrationPoints;
    AddDialogDressing(this, "Select Variables for MultiRun", 75);
    char number[40];
    // With two variables already defined, the prompt reads "Variable No. 3: ".
    std::snprintf(number, sizeof number, "Variable No. %d: ", s.variableCount + 1);
    auto* numberPrompt = new UIW_PROMPT(1, 1, 17, number);
    numberPrompt->SetPalette(gSelectedPalette);
    // Starts as "NONE"; SelectVariableKind resets it and SelectCandidate replaces it with the
    // chosen candidate's name.
    nameShown_ = new UIW_PROMPT(18, 1, 30, name_.c_str());
    nameShown_->SetPalette(gSelectedPalette);
    Add(numberPrompt);
    Add(nameShown_);
    Add(new UIW_PROMPT(1, 3, 28, "Type of Variable to Select:"));
    kinds_ = new UIW_COMBO_BOX(29, 3, 24, 4);
    // Only the first item is marked selected, which agrees with SetCurrentIndex(0) and with
    // SelectVariableKind(0) at the end of the constructor.
    for (int value = 0; value < 4; ++value) {
        auto* item = new UIW_BUTTON(0, 0, 22, kVariableKindNames[value], BTF_NO_FLAGS, WOF_NO_FLAGS,
                                    value, "", OnVariableKindSelect);
        item->SetSelected(value == 0);
        kinds_->Add(item);
    }
    Add(kinds_);
    kinds_->SetCurrentIndex(0);
    candidates_ = multirun::VariableList(1, 5, 6);
    Add(candidates_);
    auto* startPrompt = new UIW_PROMPT(38, 5, 16, "Starting Value:");
    auto* endPrompt = new UIW_PROMPT(38, 7, 16, "Ending Value:");
    auto* pointsPrompt = new UIW_PROMPT(38, 9, 16, "No. of Points:");
    // The start and end fields are bound to startValue_ and endValue_. Their initial range "0.0.."
    // is replaced by SelectVariableKind and SelectCandidate.
    start_ = new UIW_REAL(55, 5, 14, &startValue_, "0.0..", kThreeDecimals);
    end_ = new UIW_REAL(55, 7, 14, &endValue_, "0.0..", kThreeDecimals);
    points_ = new UIW_INTEGER(55, 9, 8, &pointsValue_, multirun::PointsRange());
    Add(startPrompt);
    Add(start_);
    Add(endPrompt);
    Add(end_);
    Add(pointsPrompt);
    Add(points_);
    AddDialogButtons(this, 75, 12);
    // In a titration only the first variable sets the number of points, so the field is disabled
    // for every later variable.
    if (s.kind == kTitration && s.variableCount > 0) SetUsable(points_, pointsPrompt, false);
    // Field data takes no start, end or point values, so all three fields are disabled and OK
    // passes whatever they hold.
    if (s.kind == kFieldData) {
        SetUsable(start_, startPrompt, false);
        SetUsable(end_, endPrompt, false);
        SetUsable(points_, pointsPrompt, false);
    }
    // Fills the list with component totals so the dialog opens with candidates to choose from.
    SelectVariableKind(0);
}

void SelectVariablesDialog::SelectVariableKind(int v) {
    const MultiRunSettings& s = gMultiRunSettings;
    kind_ = v;
    // Changing the kind drops any chosen candidate. OK then falls back to the list's current
    // index.
    candidate_ = -1;
    // The old items are taken out of the list and deleted before the refill.
    for (UI_WINDOW_OBJECT* item : candidates_->Items()) {
        candidates_->Subtract(item);
        delete item;
    }
    // An item's value is its candidate index; choosing it selects its place in the list.
    auto add = [this](const std::string& text, int index) {
        candidates_->Add(ListItem(text, index, OnCandidateSelect));
        candidateIndex_.push_back(index);
        candidateName_.push_back(text);
    };
    // Cleared before any add call, so list position i always matches candidateIndex_[i] and
    // candidateName_[i]. SelectCandidate relies on this.
    candidateIndex_.clear();
    candidateName_.clear();
    if (v == kRowComponentTotal) {
        for (int c = 0; c < gComponentTable.selectedCount && c < kMaxProblemComponents; ++c) {
            // Only components that are not yet a variable are listed, and the candidate index is
            // the problem column c.
            if (s.componentVariables[c].variable == 0)
                add(std::string("Total Conc. of ") + gComponentTable.problemNames[c].Text(), c);
        }
    } else if (v == kRowLogK || v == kRowEnthalpy) {
        // Species indexes run up to lastIndex inclusive. Empty and deleted records are skipped, as
        // are species whose log K (or delta H) is already a variable.
        for (int k = 0; k <= gSpeciesTable.lastIndex; ++k) {
            const SpeciesRecord* r = gSpeciesTable.records[k].get();
            if (r == nullptr || r->type == kSpeciesDeleted) continue;
            if ((v == kRowLogK ? r->logKVariable : r->deltaHVariable) != 0) continue;
            add(std::string(v == kRowLogK ? "LogK of " : "DelH of ") + r->name, k);
        }
    } else if (v == kRowSpecial) {
        // When one more variable would exceed kLargestSpecialVariable, no special is listed at
        // all.
        const bool fits = s.variableCount + 1 <= kLargestSpecialVariable;
        for (int k = 0; k < kSpecialVariableCount; ++k) {
            if (s.specialVariables[k].variable != 0 || !fits) continue;
            // Temperature passes this test whenever it is unused and fits; the other specials need
            // SurfaceSpecialsOffered.
            if (k != kSpecialTemperature && !SurfaceSpecialsOffered()) continue;
            add(kSpecialVariableNames[k], k);
        }
    }
    // No candidate is chosen after a refill, so the shown name returns to "NONE".
    name_ = "NONE";
    nameShown_->SetText(name_);
    if (s.kind != kFieldData) {
        // Totals are shown with three decimals and the other kinds with three digits. The fields
        // are left alone for field data because they are disabled there.
        const int form = v == kRowComponentTotal ? kThreeDecimals : kThreeDigits;
        start_->nmFlags = end_->nmFlags = form;
        // The fields show their values again in the new form at once, not when next touched.
        start_->Information(INFO_CHANGED_FLAGS);
        end_->Information(INFO_CHANGED_FLAGS);
        // Only totals keep the non-negative range "0.0.."; the other kinds get an empty range
        // until SelectCandidate sets one.
        const std::string range = v == kRowSpecial ? "" : "0.0..";
        start_->SetRange(v == kRowComponentTotal ? range : "");
        end_->SetRange(v == kRowComponentTotal ? range : "");
    }
}

void SelectVariablesDialog::SelectCandidate(int listIndex) {
    // An index outside the list, such as -1 from an empty list, leaves the current choice
    // unchanged.
    if (listIndex < 0 || listIndex >= static_cast<int>(candidateIndex_.size())) return;
    candidate_ = candidateIndex_[listIndex];
    name_ = candidateName_[listIndex];
    nameShown_->SetText(name_);
    // VariableRange is told about temperature only when the special temperature variable is the
    // one chosen.
    const bool temperature = kind_ == kRowSpecial && candidate_ == kSpecialTemperature;
    const std::string range = multirun::VariableRange(name_, temperature);
    start_->SetRange(range);
    end_->SetRange(range);
}

EVENT_TYPE SelectVariablesDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK:
            // The variable takes the values the fields show, or none.
            if (!kit::CheckFields(this)) return event.type;
            // Items put into the list after it was shown may highlight without telling.
            if (candidate_ < 0) SelectCandidate(candidates_->CurrentIndex());
            // With no candidate at all, OK closes the dialog without adding a variable.
            if (candidate_ >= 0) {
                refusal_ = AddMultiRunVariable(kind_, candidate_, name_, start_->Value(),
                                               end_->Value(), points_->Value());
                // The refusal stays readable through Refusal(), and the dialog stays open so the
                // user can change the values.
                if (!refusal_.empty()) {
                    ShowMessage(refusal_);
                    return event.type;
                }
            }
            QueueClose(true);
            return ZEV_CLOSE;
        case CMD_CANCEL:
            QueueClose(true);
            return ZEV_CLOSE;
        case CMD_DIALOG_HELP:
            ShowHelp(MultiRunManagerWindow::kHelpContext);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

// Only ZEV_SELECT acts; the chosen item's index becomes the kind.
EVENT_TYPE OnVariableKindSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    if (ccode != ZEV_SELECT) return ccode;
    if (auto* dialog = EnclosingWindow<SelectVariablesDialog>(object))
        dialog->SelectVariableKind(ChosenIndex(object));
    return ccode;
}

EVENT_TYPE OnCandidateSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    // Acts on highlight codes only. The item's position among the list's items is the index that
    // SelectCandidate expects.
    if (!multirun::IsHighlightCode(ccode)) return ccode;
    auto* dialog = EnclosingWindow<SelectVariablesDialog>(object);
    if (dialog == nullptr) return ccode;
    const std::vector<UI_WINDOW_OBJECT*> items = dialog->Candidates()->Items();
    const auto at = std::find(items.begin(), items.end(), object);
    if (at != items.end()) dialog->SelectCandidate(static_cast<int>(at - items.begin()));
    return ccode;
}
