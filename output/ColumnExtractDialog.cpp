/*
 * Builds a modal dialog with one two-state check box per field of a data window's table, each box
 * carrying its field index as its value. Box clicks reach ToggleField through
 * OnExtractFieldToggle, which keeps ticks_ (one byte per field) and the ticked_ count in step with
 * the boxes. On OK every box is read again, then Extract finds the first free of the first five
 * data-window slots, opens the source table and writes the ticked columns into that slot's scratch
 * table in the Storage Path. done_ runs only after a table is written, and the dialog then closes
 * itself by queuing ZEV_CLOSE.
 */
#include "output/ColumnExtractDialog.h"

#include "kit/Flags.h"
#include "kit/FontTable.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_PROMPT.h"
#include "kit/UIW_SCROLL_BAR.h"
#include "kit/UIW_VT_LIST.h"
#include "kit/UI_ERROR_SYSTEM.h"
#include "kit/UI_EVENT_MANAGER.h"
#include "kit/UI_HELP_SYSTEM.h"
#include "model/Commands.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "output/TableExtraction.h"
#include "platform/FileSystem.h"
#include "tablekit/ScopedTable.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowDressing.h"
#include "widgets/WindowSlots.h"

namespace {

constexpr int kDialogWidth = 50;
constexpr int kDialogHeight = 12;
constexpr int kButtonWidth = 12;
constexpr int kButtonFlags = BTF_SEND_MESSAGE | BTF_NO_TOGGLE;
// Data windows opened from the Output Manager use the first slots only.
constexpr int kDataSlots = 5;
constexpr const char* kDataLimitText = "Sorry, no more than 5 data windows can be open at one time";

}  // namespace

ColumnExtractDialog::ColumnExtractDialog(const FieldList& fields, std::string tablePath,
                                         std::function<void()> done)
    : UIW_WINDOW(0, 0, kDialogWidth, kDialogHeight, WOF_NO_FLAGS, WOAF_MODAL,
                 kColumnExtractHelpContext),
      tablePath_(std::move(tablePath)),
      done_(std::move(done)) {
    // The copy keeps the count and names used below, but its table, field-info and current-field
    // pointers are cleared so that FreeFieldList in the destructor is never handed the caller's
    // pointers.
    fields_ = fields;
    fields_.table = nullptr;
    fields_.fieldInfo = nullptr;
    fields_.currentField = nullptr;
    // One tick per field, all starting at 0, so the index in a box's value addresses ticks_
    // directly.
    ticks_.assign(static_cast<std::size_t>(fields_.fieldCount), 0);
    AddWindowDressing(this, "Column Extraction");
    auto* prompt = new UIW_PROMPT(1, 0, "Click Columns to Extract:");
    prompt->SetFont(FNT_DIALOG_FONT);
    Add(prompt);
    Add(new UIW_BUTTON(1, 2, kButtonWidth, "OK", kButtonFlags, WOF_NO_FLAGS, CMD_OK, "check"));
    Add(new UIW_BUTTON(1, 4, kButtonWidth, "Cancel", kButtonFlags, WOF_NO_FLAGS, CMD_CANCEL,
                       "cancel"));
    Add(new UIW_BUTTON(1, 6, kButtonWidth, "Help", kButtonFlags, WOF_NO_FLAGS, CMD_HELP, "help"));
    auto* list = new UIW_VT_LIST(15, 1, 32, 7, WOF_BORDER | WOF_NON_FIELD_REGION);
    list->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    for (int i = 0; i < fields_.fieldCount; ++i) {
        // The box's value is its field index i; ToggleField relies on it to find the matching
        // tick.
        auto* box = new UIW_BUTTON(0, 0, 30, fields_.names[static_cast<std::size_t>(i)],
                                   BTF_CHECK_BOX | BTF_TWO_STATE, WOF_NO_FLAGS, i, "",
                                   OnExtractFieldToggle);
        boxes_.push_back(box);
        list->Add(box);
    }
    Add(list);
}

ColumnExtractDialog::~ColumnExtractDialog() {
    FreeFieldList(fields_);
}

void ColumnExtractDialog::ToggleField(UIW_BUTTON* box) {
    // A null box, or a value outside ticks_, is ignored; with 4 fields a value of 4 or -1 changes
    // nothing.
    const long index = box != nullptr ? box->value : -1;
    if (index < 0 || index >= static_cast<long>(ticks_.size())) return;
    ticks_[static_cast<std::size_t>(index)] = box->IsSelected() ? 1 : 0;
    // The count is rebuilt from every tick, not stepped up or down, so the select and end-select
    // calls for one click cannot count it twice: ticks {1,0,1} always give 2.
    ticked_ = 0;
    for (unsigned char tick : ticks_) ticked_ += tick;
}

EVENT_TYPE ColumnExtractDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK:
            // The boxes themselves say what is ticked, however they were toggled.
            for (UIW_BUTTON* box : boxes_) ToggleField(box);
            // With nothing ticked no table is written. done_ runs only when Extract reports
            // success, yet the dialog closes in every case.
            if (ticked_ > 0 && Extract() && done_) done_();
            // The close is queued rather than done here, so this handler returns before the kit
            // removes the window.
            if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
            return 0;
        case CMD_CANCEL:
            if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
            return 0;
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kColumnExtractHelpContext);
            return 0;
        default:
            return UIW_WINDOW::Event(event);
    }
}

bool ColumnExtractDialog::Extract() {
    extracted_.clear();
    // The slot is checked first, so with all five slots taken the source table is never opened.
    const int slot = FirstFreeSlot(gDataWindows, kDataSlots);
    if (slot < 0) {
        ShowMessage(kDataLimitText);
        return false;
    }
    std::vector<int> chosen;
    for (std::size_t i = 0; i < ticks_.size(); ++i) {
        if (ticks_[i] != 0) chosen.push_back(static_cast<int>(i));
    }
    tablekit::ScopedTable source;
    // A missing file is caught before Open is tried; both cases give the same message.
    if (!platform::FileExists(tablePath_) || !source.Open(tablePath_)) {
        ShowMessage("The table " + tablePath_ + " cannot be read.");
        return false;
    }
    // The output path depends only on the slot, so this is the table OpenColumnExtractView finds
    // later in the first free slot, if no window has taken it in the meantime.
    const std::string target =
        JoinDirectoryAndName(gRunConfiguration.storagePath, gTempDbfNames[slot]);
    std::string reason;
    const int result = ExtractColumns(source.Data(), chosen, target, &reason);
    // Only kExtractFailed is reported. Any other result that is not kExtracted returns false with
    // no message.
    if (result == kExtractFailed) ShowMessage("The columns could not be extracted: " + reason);
    if (result != kExtracted) return false;
    // extracted_ is set only here; it was cleared on entry, so a failed call leaves it empty.
    extracted_ = target;
    return true;
}

EVENT_TYPE OnExtractFieldToggle(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    // Other codes pass through untouched; both select codes reach ToggleField, which simply copies
    // the box's state again.
    if (ccode != ZEV_SELECT && ccode != ZEV_END_SELECT) return ccode;
    if (auto* dialog = EnclosingWindow<ColumnExtractDialog>(object))
        dialog->ToggleField(dynamic_cast<UIW_BUTTON*>(object));
    return ccode;
}
