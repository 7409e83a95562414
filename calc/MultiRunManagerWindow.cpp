/*
 * Presents the MultiRun settings held in gMultiRunSettings as a modal window: a choice of kind, a
 * field-data file, and a read-only summary of the chosen variables with tool buttons to select,
 * deselect and edit them. The constructor first removes species that have no components, together
 * with their variables, and then builds the widgets from the settings. A kind change arrives
 * through OnMultiRunKindSelect and SelectKind, which reset the settings. The variable dialogs
 * change the settings themselves and raise pendingButtonUpdate. The window notices this on its
 * next ordinary event and redraws the summary and the button states.
 */
#include "calc/MultiRunManagerWindow.h"

#include <cstdio>
#include <cstring>

#include "calc/CalcShell.h"
#include "calc/ChangeVariablesDialog.h"
#include "calc/MultiRunDialogParts.h"
#include "calc/MultiRunVariables.h"
#include "calc/SelectVariablesDialog.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/SpeciesTable.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/ShowMessage.h"

using multirun::AddDialogDressing;
using multirun::SetUsable;
using multirun::ShowHelp;

namespace {
constexpr const char* kKindNames[4] = {"Single Run", "Titration", "2-Way Analysis", "Field Data"};
constexpr int kFieldDataFilter = 13399;
constexpr int kNameBufferSize = 82;
constexpr int kWideScreenPixels = 1024;
constexpr int kWideManagerWidth = 95;
constexpr int kManagerWidth = 87;

// The manager's columns: wider on a screen 1024 pixels wide, where its summary gains the room.
int ManagerWidth() {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    // Only a column count of exactly 1024 selects the wider layout. A missing display gives 87.
    return display != nullptr && display->columns == kWideScreenPixels ? kWideManagerWidth
                                                                       : kManagerWidth;
}
}  // namespace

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
            // Variable n sits on summary line n-1. RemoveVariable renumbers the later variables,
            // so the enthalpy slot is read fresh after a log K removal.
            if (*slot.number > 0) RemoveVariable(*slot.number - 1);
        }
        // The species is deleted only after its variables, because SlotOf reads their numbers from
        // its record.
        gSpeciesTable.DeleteSpecies(row, record->type);
    }
    // For any kind other than Field Data the file name is cleared, so the field-data field built
    // below starts empty.
    if (s.kind != kFieldData) std::memset(s.fieldDataFile, 0, kNameBufferSize);

    const int width = ManagerWidth();
    AddDialogDressing(this, "MultiRun Manager", width);
    auto* bar = new UIW_TOOL_BAR(0, 0, 59, 1);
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
    // Each item's value is its kind number, 0 to 3, in the order of kKindNames, which is also the
    // index SetCurrentIndex takes.
    for (int value = 0; value < 4; ++value) {
        auto* item = new UIW_BUTTON(0, 0, 15, kKindNames[value], BTF_NO_FLAGS, WOF_NO_FLAGS, value,
                                    "", OnMultiRunKindSelect);
        item->SetSelected(value == s.kind);
        kinds_->Add(item);
    }
    Add(kinds_);
    kinds_->SetCurrentIndex(s.kind);
    fieldDataPrompt_ = new UIW_PROMPT(42, 2, 26, "Input File for Field Data:");
    fieldData_ = new UIW_STRING(42, 3, 34, s.fieldDataFile, kFieldDataPathLength);
    browse_ =
        new UIW_BUTTON(77, 3, 8, "Browse", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_BROWSE_FIELD_DATA);
    Add(fieldDataPrompt_);
    Add(fieldData_);
    Add(browse_);
    // The text widget is given one byte less than the buffer, which leaves room for the
    // terminator.
    summary_ =
        new UIW_TEXT(1, 4, width - 3, 5, summaryText_, sizeof summaryText_ - 1, WOF_VIEW_ONLY);
    summary_->SetFont(3);
    Add(summary_);
    Add(new UIW_BUTTON(25, 10, 12, "OK", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_ACCEPT, "check"));
    Add(new UIW_BUTTON(50, 10, 12, "Help", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_MULTIRUN_HELP,
                       "help"));
    // The file field, its prompt and Browse are usable only for Field Data. SelectKind keeps this
    // in step afterwards.
    SetUsable(fieldData_, fieldDataPrompt_, s.kind == kFieldData);
    SetUsable(browse_, nullptr, s.kind == kFieldData);
    ShowSummary();
}

void MultiRunManagerWindow::ShowSummary() {
    const MultiRunSettings& s = gMultiRunSettings;
    const std::string text = MultiRunSummaryText();
    // The summary is copied into the fixed buffer the text widget was built on, so any text past
    // 1999 characters is cut.
    std::snprintf(summaryText_, sizeof summaryText_, "%s", text.c_str());
    summary_->SetText(summaryText_);
    auto enable = [](UIW_BUTTON* button, bool on, const char* active, const char* grey) {
        // Each tool button switches between its active image name and its greyed name as it is
        // enabled or disabled.
        button->Information(INFO_SET_IMAGE, const_cast<char*>(on ? active : grey));
        SetUsable(button, nullptr, on);
    };
    const bool any = s.variableCount > 0;
    // Select needs a kind other than Single Run, and Deselect needs at least one variable. Edit
    // also needs a kind with ranges; a Field Data variable is only a column, with no range to
    // edit.
    enable(select_, s.kind != kSingleRun, "select", "select2");
    enable(deselect_, any, "desel", "desel2");
    enable(edit_, any && s.kind != kFieldData, "edit", "edit2");
}

void MultiRunManagerWindow::ApplyRefresh() {
    // Any nonzero request redraws once (the variable functions set 1, 2 or 3). The request is then
    // cleared, so later events skip the redraw.
    if (gMultiRunSettings.pendingButtonUpdate == 0) return;
    ShowSummary();
    gMultiRunSettings.pendingButtonUpdate = 0;
}

void MultiRunManagerWindow::SelectKind(int value) {
    MultiRunSettings& s = gMultiRunSettings;
    // Reset runs before the kind is stored, so the new kind survives it. The file field is then
    // refilled from the reset settings.
    s.Reset();
    s.kind = value;
    SetUsable(fieldData_, fieldDataPrompt_, value == kFieldData);
    SetUsable(browse_, nullptr, value == kFieldData);
    fieldData_->SetText(s.fieldDataFile);
    ShowSummary();
    // The summary was just redrawn, so any refresh request raised along the way is dropped.
    s.pendingButtonUpdate = 0;
}

void MultiRunManagerWindow::BrowseFieldDataFile() {
    platform::FileDialogOptions options;
    // If the resource string cannot be turned into a filter, the dialog gets an empty filter.
    options.filter = platform::DialogFilter(platform::LoadResourceString(kFieldDataFilter))
                         .value_or(std::string());
    options.flags =
        platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    const auto choice = platform::ShowFileDialog(options);
    if (!choice) return;
    const std::string& path = choice->path;
    // A path longer than the field's limit, or one holding '%', is refused with a message, and the
    // stored name is left as it was.
    if (path.size() > kFieldDataPathLength || path.find('%') != std::string::npos) {
        ShowMessage(MessageText(MSG_BAD_FIELD_DATA_FILE));
        return;
    }
    // The buffer is zeroed before the copy, so nothing of an earlier, longer name remains past the
    // terminator.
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
            // OK only queues a close, with no redisplay request; the settings were already changed
            // in place.
            if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
            return event.type;
        case CMD_BROWSE_FIELD_DATA:
            BrowseFieldDataFile();
            return event.type;
        case CMD_SELECT_VARIABLE: {
            // When the kind's variable limit is reached, the selection dialog is not opened and
            // the refusal message is shown instead.
            const std::string refusal = MoreVariablesRefusal();
            if (!refusal.empty()) {
                ShowMessage(refusal);
                return event.type;
            }
            ShowCentered(new SelectVariablesDialog());
            return event.type;
        }
        case CMD_DESELECT_VARIABLE:
            // The same dialog serves Deselect (false) and Edit (true).
            ShowCentered(new ChangeVariablesDialog(false));
            return event.type;
        case CMD_EDIT:
            ShowCentered(new ChangeVariablesDialog(true));
            return event.type;
        default:
            // Any other event first picks up a refresh raised by the variable dialogs, and then
            // goes to the base window.
            ApplyRefresh();
            return UIW_WINDOW::Event(event);
    }
}

EVENT_TYPE OnMultiRunKindSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    // Only a select acts; highlighting an item changes nothing.
    if (ccode != ZEV_SELECT) return ccode;
    // An item that is not inside a manager is ignored. Otherwise the index that ChosenIndex gives
    // becomes the new kind.
    if (auto* manager = EnclosingWindow<MultiRunManagerWindow>(object))
        manager->SelectKind(ChosenIndex(object));
    return ccode;
}
