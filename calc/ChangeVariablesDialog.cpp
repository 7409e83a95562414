/*
 * Builds the modal dialog that either de-selects or edits one MultiRun variable. The constructor
 * lists the summary rows of gMultiRunSettings that hold a variable, each tagged with its summary
 * line and the dialog's own user function. Highlighting a row reaches SelectVariable, which shows
 * the name and, when editing, loads the range, start, end and points from the variable's slot. OK
 * checks the fields, then edits or removes the chosen line and closes; Cancel closes without a
 * change.
 */
#include "calc/ChangeVariablesDialog.h"

#include "calc/MultiRunDialogParts.h"
#include "calc/MultiRunVariables.h"
#include "kit/FieldCheck.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/MultiRunSettings.h"
#include "widgets/EnclosingWindow.h"

using multirun::AddDialogButtons;
using multirun::AddDialogDressing;
using multirun::kThreeDecimals;
using multirun::kThreeDigits;
using multirun::ListItem;
using multirun::QueueClose;
using multirun::SetUsable;
using multirun::ShowHelp;

namespace {

// The name is characters 10 to 39 of the row text, with trailing blanks and line ends cut: a
// 45-character text gives characters 10 to 39, and a text of 10 or fewer characters gives an empty
// name.
std::string NamePart(const MultiRunSummaryRow& row) {
    const std::string text(row.text);
    if (text.size() <= 10) return {};
    std::string name = text.substr(10, 30);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\n'))
        name.pop_back();
    return name;
}

}  // namespace

// The last argument is the same number ShowHelp gets for this dialog.
ChangeVariablesDialog::ChangeVariablesDialog(bool edit)
    : UIW_WINDOW(0, 0, edit ? 80 : 85, edit ? 12 : 10, WOF_NO_FLAGS, WOAF_MODAL, edit ? 80 : 130),
      edit_(edit) {
    const int width = edit ? 80 : 85;
    StringID(edit ? kEditId : kDeselectId);
    AddDialogDressing(
        this, edit ? "Edit Variables for MultiRun" : "De-Select Variables for MultiRun", width);
    Add(new UIW_PROMPT(1, 1, 20, "Selected Variables:"));
    variables_ = multirun::VariableList(1, 2, edit ? 6 : 5);
    const MultiRunSettings& s = gMultiRunSettings;
    // Rows of kind kRowNone are skipped, but each item keeps its summary line, so list positions
    // and lines may differ.
    for (int line = 0; line < s.variableCount; ++line) {
        if (s.summaryRows[line].kind == kRowNone) continue;
        variables_->Add(
            ListItem(NamePart(s.summaryRows[line]), line, edit ? OnEditChoice : OnDeselectChoice));
    }
    Add(variables_);
    auto* label =
        new UIW_PROMPT(38, 1, 24, edit ? "Variable to be Edited: " : "Variable to De-Select: ");
    label->SetPalette(gSelectedPalette);
    nameShown_ = new UIW_PROMPT(38, 2, 30, "NONE");
    nameShown_->SetPalette(gSelectedPalette);
    Add(label);
    Add(nameShown_);
    if (edit) {
        Add(new UIW_PROMPT(38, 4, 16, "Starting Value:"));
        Add(new UIW_PROMPT(38, 6, 16, "Ending Value:"));
        pointsPrompt_ = new UIW_PROMPT(38, 8, 16, "No. of Points:");
        Add(pointsPrompt_);
        start_ = new UIW_REAL(55, 4, 14, &startValue_, "", kThreeDecimals);
        end_ = new UIW_REAL(55, 6, 14, &endValue_, "", kThreeDecimals);
        points_ = new UIW_INTEGER(55, 8, 8, &pointsValue_, multirun::PointsRange());
        Add(start_);
        Add(end_);
        Add(points_);
    }
    AddDialogButtons(this, width, edit ? 10 : 8);
}

void ChangeVariablesDialog::SelectVariable(int line) {
    const MultiRunSettings& s = gMultiRunSettings;
    // An out-of-range line is ignored and the earlier choice stays.
    if (line < 0 || line >= s.variableCount) return;
    line_ = line;
    const MultiRunSummaryRow& row = s.summaryRows[line];
    const std::string name = NamePart(row);
    nameShown_->SetText(name);
    if (!edit_) return;
    const VariableSlot slot = SlotOf(row.kind, row.index);
    // Without a number slot the name is shown, but the fields keep their earlier values.
    if (slot.number == nullptr) return;
    const std::string range =
        multirun::VariableRange(name, row.kind == kRowSpecial && row.index == kSpecialTemperature);
    start_->SetRange(range);
    end_->SetRange(range);
    // Component totals get three decimals; every other row gets kThreeDigits.
    start_->nmFlags = end_->nmFlags =
        row.kind == kRowComponentTotal ? kThreeDecimals : kThreeDigits;
    start_->SetValue(*slot.start);
    end_->SetValue(*slot.end);
    points_->SetValue(*slot.points);
    SetUsable(points_, pointsPrompt_, s.kind != kTitration || line == 0);
}

EVENT_TYPE ChangeVariablesDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK:
            // A failed field check keeps the dialog open.
            if (!kit::CheckFields(this)) return event.type;
            // line_ stays -1 until a variable is highlighted, so OK with no choice closes without
            // a change.
            if (line_ >= 0) {
                if (edit_) {
                    EditMultiRunVariable(line_, start_->Value(), end_->Value(), points_->Value());
                } else {
                    RemoveVariable(line_);
                }
            }
            QueueClose(true);
            return ZEV_CLOSE;
        case CMD_CANCEL:
            QueueClose(true);
            return ZEV_CLOSE;
        case CMD_DIALOG_HELP:
            ShowHelp(edit_ ? 80 : 130);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

// Each function acts only inside its own kind of dialog and passes ccode on unchanged.
EVENT_TYPE OnDeselectChoice(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    auto* dialog = EnclosingWindow<ChangeVariablesDialog>(object);
    if (multirun::IsHighlightCode(ccode) && dialog != nullptr && !dialog->IsEdit())
        dialog->SelectVariable(ChosenIndex(object));
    return ccode;
}

EVENT_TYPE OnEditChoice(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    auto* dialog = EnclosingWindow<ChangeVariablesDialog>(object);
    if (multirun::IsHighlightCode(ccode) && dialog != nullptr && dialog->IsEdit())
        dialog->SelectVariable(ChosenIndex(object));
    return ccode;
}
