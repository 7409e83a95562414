/*
 * Builds the MultiRun Manager window and the two dialogs that add, remove and edit the variables
 * of a multi-run calculation, all reading and writing the shared gMultiRunSettings. The manager
 * shows the run kind, the field-data file and a summary text, and its tool buttons open
 * SelectVariablesDialog or ChangeVariablesDialog in de-select or edit mode. The dialogs change the
 * settings through AddMultiRunVariable, RemoveVariable and EditMultiRunVariable, then queue a
 * close followed by a redisplay. List items reach their window through the user functions at the
 * end, which find the enclosing window and call its selection method. Before handling an ordinary
 * event, the manager redraws its summary if pendingButtonUpdate is set.
 */
#include "calc/MultiRunWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "calc/CalcShell.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemLimits.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/SpeciesType.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "widgets/ColorPanel.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/ShowMessage.h"

namespace {

constexpr const char* kKindNames[4] = {"Single Run", "Titration", "2-Way Analysis", "Field Data"};
constexpr const char* kVariableKindNames[4] = {"Total Concentration", "Log K", "Delta H",
                                               "Special"};
constexpr const char* kSpecialNames[3] = {"Temperature", "Surface Area", "Solids Conc."};
// Resource string number of the filter that BrowseFieldDataFile passes to the file dialog.
constexpr int kFieldDataFilter = 13399;
// Highest variable number a special may take, because its number occupies one character (see
// SelectVariableKind).
constexpr int kLargestSingleDigit = 9;
constexpr int kNameBufferSize = 82;
constexpr int kSurfaceSiteId = 6;
// Number format of total-concentration fields: scientific with three digits. Log K, delta H and
// specials use kThreeDigits.
constexpr int kThreeDecimals = NMF_SCIENTIFIC | NMF_DIGITS(3);
constexpr int kThreeDigits = NMF_DIGITS(3);
constexpr int kPanelHeight = 5;
constexpr int kWideScreenPixels = 1024;
constexpr int kWideManagerWidth = 95;
constexpr int kManagerWidth = 87;

// The manager's columns: wider on a screen 1024 pixels wide, where its summary gains the room.
int ManagerWidth() {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    // Without a display, the narrow width is used.
    return display != nullptr && display->columns == kWideScreenPixels ? kWideManagerWidth
                                                                       : kManagerWidth;
}

// A list item is chosen when it is highlighted (current) or selected.
bool IsHighlightCode(EVENT_TYPE ccode) {
    return ccode == ZEV_CURRENT || ccode == ZEV_SELECT;
}

// The Surface Area and Solids Conc. specials are offered only under one of the three surface
// models below, and only if a selected component has the id kSurfaceSiteId or an id from 140 to
// 145. The loop stops at whichever is smaller: selectedCount or kMaxProblemComponents.
bool SurfaceSpecialsOffered() {
    const int model = gRunConfiguration.surfaceModel;
    if (model != kSurfaceTripleLayer && model != kSurface2Layer &&
        model != kSurfaceConstCapacitance)
        return false;
    for (int c = 0; c < gComponentTable.selectedCount && c < kMaxProblemComponents; ++c) {
        const int id = gComponentTable.componentIds[c];
        if (id == kSurfaceSiteId || (id >= 140 && id <= 145)) return true;
    }
    return false;
}

void SetUsable(UI_WINDOW_OBJECT* field, UIW_PROMPT* prompt, bool usable) {
    // Disabling always dims the prompt. Enabling restores the normal palette only if the prompt
    // already has a palette set, so an undecorated prompt keeps its default look.
    if (prompt != nullptr && (!usable || prompt->Palette() != nullptr))
        prompt->SetPalette(usable ? gNormalPalette : gDimmedPalette);
    // The prompt is told its flags changed only when SetSelectable returns true.
    if (field->SetSelectable(usable) && prompt != nullptr) prompt->Information(INFO_CHANGED_FLAGS);
}

// Closes the current dialog through the event queue. With redisplay, ZEV_REDISPLAY is queued after
// ZEV_CLOSE, so the redraw happens once the dialog is gone. Without an event manager, nothing is
// queued.
void QueueClose(bool redisplay) {
    UI_EVENT_MANAGER* events = UI_WINDOW_OBJECT::eventManager;
    if (events == nullptr) return;
    events->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
    if (redisplay) events->Put(UI_EVENT(ZEV_REDISPLAY), Q_TAIL);
}

void ShowHelp(int context) {
    if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(UI_WINDOW_OBJECT::windowManager, context);
}

void AddDialogDressing(UIW_WINDOW* window, const char* title, int width) {
    window->Add(new UIW_BORDER);
    window->Add(new UIW_MAXIMIZE_BUTTON);
    window->Add(new UIW_MINIMIZE_BUTTON);
    window->Add(new UIW_SYSTEM_BUTTON);
    window->Add(new UIW_TITLE(title));
    window->Add(new UIW_ICON(0, 0, "atvxIcon", "", ICF_MINIMIZE_OBJECT));
    // A blue band across the top, width * 10 wide and kPanelHeight high.
    window->Add(new ColorPanel(0, 0, width * 10, kPanelHeight, CLR_BLUE, CLR_BLUE, 0));
}

void AddDialogButtons(UIW_WINDOW* window, int width, int line) {
    const struct {
        const char* text;
        EVENT_TYPE command;
        const char* image;
    } buttons[3] = {{"OK", CMD_OK, "check"},
                    {"Cancel", CMD_CANCEL, "cancel"},
                    {"Help", CMD_DIALOG_HELP, "help"}};
    for (int k = 0; k < 3; ++k) {
        // Each 12-wide button is centred on a quarter point of the width. For width 75: x = 75/4-6
        // = 12, 150/4-6 = 31, 225/4-6 = 50.
        window->Add(new UIW_BUTTON(width * (k + 1) / 4 - 6, line, 12, buttons[k].text,
                                   BTF_SEND_MESSAGE, WOF_NO_FLAGS, buttons[k].command,
                                   buttons[k].image));
    }
}

// A 26-wide list entry in font 3 whose value is the caller's index; chosen is the callback for its
// highlight and select events.
UIW_BUTTON* ListItem(const std::string& text, int value, USER_FUNCTION chosen) {
    auto* item = new UIW_BUTTON(0, 0, 26, text.c_str(), BTF_NO_FLAGS, WOF_NO_FLAGS, value, "",
                                std::move(chosen));
    item->SetFont(3);
    return item;
}

// Takes the variable's name from a summary row: up to 30 characters from column 10, with trailing
// spaces, CR and LF stripped. A row of 10 characters or fewer gives an empty name.
std::string NamePart(const MultiRunSummaryRow& row) {
    const std::string text(row.text);
    if (text.size() <= 10) return {};
    std::string name = text.substr(10, 30);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r' || name.back() == '\n'))
        name.pop_back();
    return name;
}

bool TotalAllowsNegative(const std::string& name) {
    // rfind(x, 0) == 0 tests for a prefix. Every name that is not a total allows negatives, as
    // does the total of H(+). "Total Conc. of Ca" gives false, so its range starts at 0; "LogK of
    // X" gives true.
    return name.rfind("Total Conc.", 0) != 0 || name.rfind("Total Conc. of H(+)", 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

MultiRunManagerWindow::MultiRunManagerWindow()
    : UIW_WINDOW(0, 0, ManagerWidth(), 13, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext) {
    StringID(kStringId);
    MultiRunSettings& s = gMultiRunSettings;
    // Species without a coefficient are not in the engine input: they and their variables go.
    for (int row = gSpeciesTable.lastIndex; row >= 0; --row) {
        SpeciesRecord* record = gSpeciesTable.records[row].get();
        if (record == nullptr || gSpeciesTable.CountSpeciesComponents(row) != 0) continue;
        for (int kind : {kRowLogK, kRowEnthalpy}) {
            const VariableSlot slot = SlotOf(kind, row);
            // Variable numbers start at 1, while RemoveVariable takes a 0-based summary line.
            if (*slot.number > 0) RemoveVariable(*slot.number - 1);
        }
        gSpeciesTable.DeleteSpecies(row, record->type);
    }
    // Outside a field-data run the stored file name is blanked, so the field opens empty.
    if (s.kind != kFieldData) std::memset(s.fieldDataFile, 0, kNameBufferSize);

    const int width = ManagerWidth();
    AddDialogDressing(this, "MultiRun Manager", width);
    auto* bar = new UIW_TOOL_BAR(0, 0, 59, 1);
    // The three tool buttons start non-selectable; ShowSummary enables those the settings allow.
    select_ = new UIW_BUTTON(0, 0, 20, " Select Variable", BTF_SEND_MESSAGE, WOF_NON_SELECTABLE,
                             CMD_SELECT_VARIABLE, "select2");
    deselect_ = new UIW_BUTTON(20, 0, 20, " Deselect Variable", BTF_SEND_MESSAGE,
                               WOF_NON_SELECTABLE, CMD_DESELECT_VARIABLE, "desel2");
    edit_ = new UIW_BUTTON(40, 0, 16, " Edit Variable", BTF_SEND_MESSAGE, WOF_NON_SELECTABLE,
                           CMD_EDIT, "edit2");
    bar->Add(select_);
    bar->Add(deselect_);
    bar->Add(edit_);
    Add(bar);

    Add(new UIW_PROMPT(1, 2, 21, "Type of Calculation:"));
    kinds_ = new UIW_COMBO_BOX(22, 2, 17, 4);
    for (int value = 0; value < 4; ++value) {
        auto* item = new UIW_BUTTON(0, 0, 15, kKindNames[value], BTF_NO_FLAGS, WOF_NO_FLAGS, value,
                                    "", OnMultiRunKindSelect);
        item->SetSelected(value == s.kind);
        kinds_->Add(item);
    }
    Add(kinds_);
    // The kind list's positions equal the kind values 0 to 3, so the stored kind is also its
    // index.
    kinds_->SetCurrentIndex(s.kind);
    fieldDataPrompt_ = new UIW_PROMPT(42, 2, 26, "Input File for Field Data:");
    fieldData_ = new UIW_STRING(42, 3, 34, s.fieldDataFile, kFieldDataPathLength);
    browse_ =
        new UIW_BUTTON(77, 3, 8, "Browse", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_BROWSE_FIELD_DATA);
    Add(fieldDataPrompt_);
    Add(fieldData_);
    Add(browse_);
    summary_ =
        new UIW_TEXT(1, 4, width - 3, 5, summaryText_, sizeof summaryText_ - 1, WOF_VIEW_ONLY);
    summary_->SetFont(3);
    Add(summary_);
    Add(new UIW_BUTTON(25, 10, 12, "OK", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_ACCEPT, "check"));
    Add(new UIW_BUTTON(50, 10, 12, "Help", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_MULTIRUN_HELP,
                       "help"));
    // The file field and Browse are usable only for a field-data run.
    SetUsable(fieldData_, fieldDataPrompt_, s.kind == kFieldData);
    SetUsable(browse_, nullptr, s.kind == kFieldData);
    ShowSummary();
}

void MultiRunManagerWindow::ShowSummary() {
    const MultiRunSettings& s = gMultiRunSettings;
    const std::string text = MultiRunSummaryText();
    // Summaries longer than the buffer are cut at 1999 characters.
    std::snprintf(summaryText_, sizeof summaryText_, "%s", text.c_str());
    summary_->SetText(summaryText_);
    // Each button pairs an active image with a grey one (the same name ending in "2"), and its
    // selectability follows that choice.
    auto enable = [](UIW_BUTTON* button, bool on, const char* active, const char* grey) {
        button->Information(INFO_SET_IMAGE, const_cast<char*>(on ? active : grey));
        SetUsable(button, nullptr, on);
    };
    const bool any = s.variableCount > 0;
    // Select is usable in every kind except a single run. Deselect needs at least one variable.
    // Edit also needs a kind other than field data.
    enable(select_, s.kind != kSingleRun, "select", "select2");
    enable(deselect_, any, "desel", "desel2");
    enable(edit_, any && s.kind != kFieldData, "edit", "edit2");
}

void MultiRunManagerWindow::ApplyRefresh() {
    // A dialog leaves changes behind it. Event calls this before passing on any command it does
    // not handle, so the summary catches up on the manager's next ordinary event, and the flag is
    // cleared afterwards.
    if (gMultiRunSettings.pendingButtonUpdate == 0) return;
    ShowSummary();
    gMultiRunSettings.pendingButtonUpdate = 0;
}

void MultiRunManagerWindow::SelectKind(int value) {
    MultiRunSettings& s = gMultiRunSettings;
    // Reset clears every variable before the new kind is stored. The file field then shows
    // whatever name Reset left.
    s.Reset();
    s.kind = value;
    SetUsable(fieldData_, fieldDataPrompt_, value == kFieldData);
    SetUsable(browse_, nullptr, value == kFieldData);
    fieldData_->SetText(s.fieldDataFile);
    ShowSummary();
    // ShowSummary has just run, so any pending refresh request is dropped.
    s.pendingButtonUpdate = 0;
}

void MultiRunManagerWindow::BrowseFieldDataFile() {
    platform::FileDialogOptions options;
    options.filter = platform::DialogFilter(platform::LoadResourceString(kFieldDataFilter))
                         .value_or(std::string());
    options.flags =
        platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    const auto choice = platform::ShowFileDialog(options);
    // A cancelled dialog leaves the settings unchanged.
    if (!choice) return;
    const std::string& path = choice->path;
    // Paths longer than the name field can hold, and paths containing '%', are refused with a
    // message; the stored name is kept.
    if (path.size() > kFieldDataPathLength || path.find('%') != std::string::npos) {
        ShowMessage(MessageText(MSG_BAD_FIELD_DATA_FILE));
        return;
    }
    // The whole buffer is zeroed before the copy, so no bytes of a longer earlier name remain
    // after the terminator.
    std::memset(gMultiRunSettings.fieldDataFile, 0, sizeof gMultiRunSettings.fieldDataFile);
    std::snprintf(gMultiRunSettings.fieldDataFile, sizeof gMultiRunSettings.fieldDataFile, "%s",
                  path.c_str());
    fieldData_->SetText(path);
}

EVENT_TYPE MultiRunManagerWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_MULTIRUN_HELP:
            ShowHelp(kHelpContext);
            return event.type;
        case CMD_ACCEPT:
            // OK only queues the window's close; the settings were already changed by the dialogs.
            if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
            return event.type;
        case CMD_BROWSE_FIELD_DATA:
            BrowseFieldDataFile();
            return event.type;
        case CMD_SELECT_VARIABLE: {
            // Checked before the dialog is built, so the dialog never opens once the current kind
            // has its full count of variables.
            const std::string refusal = MoreVariablesRefusal();
            if (!refusal.empty()) {
                ShowMessage(refusal);
                return event.type;
            }
            ShowCentered(new SelectVariablesDialog());
            return event.type;
        }
        case CMD_DESELECT_VARIABLE:
            ShowCentered(new ChangeVariablesDialog(false));
            return event.type;
        case CMD_EDIT:
            ShowCentered(new ChangeVariablesDialog(true));
            return event.type;
        default:
            // Pending refresh requests are applied before the base window sees the event.
            ApplyRefresh();
            return UIW_WINDOW::Event(event);
    }
}

// ---------------------------------------------------------------------------------------------

SelectVariablesDialog::SelectVariablesDialog()
    : UIW_WINDOW(0, 0, 75, 14, WOF_NO_FLAGS, WOAF_MODAL, MultiRunManagerWindow::kHelpContext) {
    StringID(kStringId);
    const MultiRunSettings& s = gMultiRunSettings;
    // The points field starts from the titration's shared point count.
    pointsValue_ = s.titrationPoints;
    AddDialogDressing(this, "Select Variables for MultiRun", 75);
    char number[40];
    // Shows the number the new variable will take: with 2 variables, "Variable No. 3: ".
    std::snprintf(number, sizeof number, "Variable No. %d: ", s.variableCount + 1);
    auto* numberPrompt = new UIW_PROMPT(1, 1, 17, number);
    numberPrompt->SetPalette(gSelectedPalette);
    nameShown_ = new UIW_PROMPT(18, 1, 30, name_.c_str());
    nameShown_->SetPalette(gSelectedPalette);
    Add(numberPrompt);
    Add(nameShown_);
    Add(new UIW_PROMPT(1, 3, 28, "Type of Variable to Select:"));
    kinds_ = new UIW_COMBO_BOX(29, 3, 24, 4);
    for (int value = 0; value < 4; ++value) {
        auto* item = new UIW_BUTTON(0, 0, 22, kVariableKindNames[value], BTF_NO_FLAGS, WOF_NO_FLAGS,
                                    value, "", OnVariableKindSelect);
        item->SetSelected(value == 0);
        kinds_->Add(item);
    }
    Add(kinds_);
    kinds_->SetCurrentIndex(0);
    candidates_ = new UIW_VT_LIST(1, 5, 35, 6);
    Add(candidates_);
    auto* startPrompt = new UIW_PROMPT(38, 5, 16, "Starting Value:");
    auto* endPrompt = new UIW_PROMPT(38, 7, 16, "Ending Value:");
    auto* pointsPrompt = new UIW_PROMPT(38, 9, 16, "No. of Points:");
    start_ = new UIW_REAL(55, 5, 14, &startValue_, "0.0..", kThreeDecimals);
    end_ = new UIW_REAL(55, 7, 14, &endValue_, "0.0..", kThreeDecimals);
    points_ = new UIW_INTEGER(55, 9, 8, &pointsValue_, "2..9999");
    Add(startPrompt);
    Add(start_);
    Add(endPrompt);
    Add(end_);
    Add(pointsPrompt);
    Add(points_);
    AddDialogButtons(this, 75, 12);
    // In a titration the first variable fixes the points for all variables, so later additions
    // cannot set their own.
    if (s.kind == kTitration && s.variableCount > 0) SetUsable(points_, pointsPrompt, false);
    // A field-data variable takes no range here: start, end and points are all disabled.
    if (s.kind == kFieldData) {
        SetUsable(start_, startPrompt, false);
        SetUsable(end_, endPrompt, false);
        SetUsable(points_, pointsPrompt, false);
    }
    // Opens on kind 0, the component totals.
    SelectVariableKind(0);
}

void SelectVariablesDialog::SelectVariableKind(int v) {
    const MultiRunSettings& s = gMultiRunSettings;
    kind_ = v;
    // Clearing the choice lets OK fall back to the list's current highlight.
    candidate_ = -1;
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
    candidateIndex_.clear();
    candidateName_.clear();
    if (v == kRowComponentTotal) {
        for (int c = 0; c < gComponentTable.selectedCount && c < kMaxProblemComponents; ++c) {
            // Only components not already varied are offered.
            if (s.componentVariables[c].variable == 0)
                add(std::string("Total Conc. of ") + gComponentTable.problemNames[c].Text(), c);
        }
    } else if (v == kRowLogK || v == kRowEnthalpy) {
        for (int k = 0; k <= gSpeciesTable.lastIndex; ++k) {
            const SpeciesRecord* r = gSpeciesTable.records[k].get();
            if (r == nullptr || r->type == kSpeciesDeleted) continue;
            // A species is offered for log K or delta H only while that quantity is not yet a
            // variable.
            if ((v == kRowLogK ? r->logKVariable : r->deltaHVariable) != 0) continue;
            add(std::string(v == kRowLogK ? "LogK of " : "DelH of ") + r->name, k);
        }
    } else if (v == kRowSpecial) {
        // A special's number is written in one character of the engine input.
        const bool fits = s.variableCount + 1 <= kLargestSingleDigit;
        for (int k = 0; k < 3; ++k) {
            // Once 9 variables exist, no special is offered. Temperature is offered whenever it is
            // free; the other two also need SurfaceSpecialsOffered.
            if (s.specialVariables[k].variable != 0 || !fits) continue;
            if (k != kSpecialTemperature && !SurfaceSpecialsOffered()) continue;
            add(kSpecialNames[k], k);
        }
    }
    // Changing the kind always drops the earlier choice.
    name_ = "NONE";
    nameShown_->SetText(name_);
    if (s.kind != kFieldData) {
        // In field data the range fields stay disabled and untouched. Otherwise totals get the
        // scientific format and a lower bound of 0, and the other kinds get no bound until a
        // candidate refines it.
        const int form = v == kRowComponentTotal ? kThreeDecimals : kThreeDigits;
        start_->nmFlags = end_->nmFlags = form;
        const std::string range = v == kRowSpecial ? "" : "0.0..";
        start_->SetRange(v == kRowComponentTotal ? range : "");
        end_->SetRange(v == kRowComponentTotal ? range : "");
    }
}

void SelectVariablesDialog::SelectCandidate(int listIndex) {
    // Positions outside the list are ignored, and the earlier choice stays.
    if (listIndex < 0 || listIndex >= static_cast<int>(candidateIndex_.size())) return;
    candidate_ = candidateIndex_[listIndex];
    name_ = candidateName_[listIndex];
    nameShown_->SetText(name_);
    const bool temperature = kind_ == kRowSpecial && candidate_ == kSpecialTemperature;
    // Temperature takes kTemperatureRange. Names that TotalAllowsNegative accepts, such as "Total
    // Conc. of H(+)" or any log K, take no bound. Other totals start at 0.
    const std::string range = temperature                  ? kTemperatureRange
                              : TotalAllowsNegative(name_) ? ""
                                                           : "0.0..";
    start_->SetRange(range);
    end_->SetRange(range);
}

EVENT_TYPE SelectVariablesDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK:
            // Items put into the list after it was shown may highlight without telling.
            if (candidate_ < 0) SelectCandidate(candidates_->CurrentIndex());
            // If nothing could be chosen, OK closes without adding.
            if (candidate_ >= 0) {
                refusal_ = AddMultiRunVariable(kind_, candidate_, name_, start_->Value(),
                                               end_->Value(), points_->Value());
                // A refused addition keeps the dialog open, and Refusal() holds the message.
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

// ---------------------------------------------------------------------------------------------

ChangeVariablesDialog::ChangeVariablesDialog(bool edit)
    : UIW_WINDOW(0, 0, edit ? 80 : 85, edit ? 12 : 10, WOF_NO_FLAGS, WOAF_MODAL, edit ? 80 : 130),
      edit_(edit) {
    const int width = edit ? 80 : 85;
    StringID(edit ? kEditId : kDeselectId);
    AddDialogDressing(
        this, edit ? "Edit Variables for MultiRun" : "De-Select Variables for MultiRun", width);
    Add(new UIW_PROMPT(1, 1, 20, "Selected Variables:"));
    variables_ = new UIW_VT_LIST(1, 2, 35, edit ? 6 : 5);
    const MultiRunSettings& s = gMultiRunSettings;
    for (int line = 0; line < s.variableCount; ++line) {
        // Rows of kind kRowNone are left out, so an item's value, not its list position, holds its
        // summary line.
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
        Add(new UIW_PROMPT(38, 8, 16, "No. of Points:"));
        start_ = new UIW_REAL(55, 4, 14, &startValue_, "", kThreeDecimals);
        end_ = new UIW_REAL(55, 6, 14, &endValue_, "", kThreeDecimals);
        points_ = new UIW_INTEGER(55, 8, 8, &pointsValue_, "2..9999");
        Add(start_);
        Add(end_);
        Add(points_);
    }
    AddDialogButtons(this, width, edit ? 10 : 8);
}

void ChangeVariablesDialog::SelectVariable(int line) {
    const MultiRunSettings& s = gMultiRunSettings;
    // Lines outside the current variable count are ignored.
    if (line < 0 || line >= s.variableCount) return;
    line_ = line;
    const MultiRunSummaryRow& row = s.summaryRows[line];
    const std::string name = NamePart(row);
    nameShown_->SetText(name);
    // The de-select dialog needs only the name.
    if (!edit_) return;
    const VariableSlot slot = SlotOf(row.kind, row.index);
    // A row whose slot cannot be found shows its name but loads no range.
    if (slot.number == nullptr) return;
    const std::string range = row.kind == kRowSpecial && row.index == kSpecialTemperature
                                  ? kTemperatureRange
                              : TotalAllowsNegative(name) ? ""
                                                          : "0.0..";
    start_->SetRange(range);
    end_->SetRange(range);
    start_->nmFlags = end_->nmFlags =
        row.kind == kRowComponentTotal ? kThreeDecimals : kThreeDigits;
    start_->SetValue(*slot.start);
    end_->SetValue(*slot.end);
    points_->SetValue(*slot.points);
    SetUsable(points_, nullptr, s.kind != kTitration || line == 0);
}

EVENT_TYPE ChangeVariablesDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK:
            // OK without a chosen line only closes. Removal renumbers the later variables.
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

// ---------------------------------------------------------------------------------------------

EVENT_TYPE OnMultiRunKindSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    // Only a final selection changes the kind, because SelectKind resets every variable.
    if (ccode != ZEV_SELECT) return ccode;
    if (auto* manager = EnclosingWindow<MultiRunManagerWindow>(object))
        manager->SelectKind(ChosenIndex(object));
    return ccode;
}

EVENT_TYPE OnVariableKindSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    if (ccode != ZEV_SELECT) return ccode;
    if (auto* dialog = EnclosingWindow<SelectVariablesDialog>(object))
        dialog->SelectVariableKind(ChosenIndex(object));
    return ccode;
}

EVENT_TYPE OnCandidateSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    if (!IsHighlightCode(ccode)) return ccode;
    auto* dialog = EnclosingWindow<SelectVariablesDialog>(object);
    if (dialog == nullptr) return ccode;
    // An item's position among the candidates indexes candidateIndex_, so the position is found by
    // searching for the item.
    const std::vector<UI_WINDOW_OBJECT*> items = dialog->Candidates()->Items();
    const auto at = std::find(items.begin(), items.end(), object);
    if (at != items.end()) dialog->SelectCandidate(static_cast<int>(at - items.begin()));
    return ccode;
}

EVENT_TYPE OnDeselectChoice(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    auto* dialog = EnclosingWindow<ChangeVariablesDialog>(object);
    // Each function acts only in a dialog of its own mode, so a de-select item never loads a
    // range, and edit items are handled only by an edit dialog.
    if (IsHighlightCode(ccode) && dialog != nullptr && !dialog->IsEdit())
        dialog->SelectVariable(ChosenIndex(object));
    return ccode;
}

EVENT_TYPE OnEditChoice(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    auto* dialog = EnclosingWindow<ChangeVariablesDialog>(object);
    if (IsHighlightCode(ccode) && dialog != nullptr && dialog->IsEdit())
        dialog->SelectVariable(ChosenIndex(object));
    return ccode;
}
