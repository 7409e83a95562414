/*
 * A modal window that lists the species records with a non-zero state and at least one component,
 * each as a fixed-pitch tick-box entry, and writes the ticked ones to the personal database file.
 * The constructor fills three parallel vectors indexed by entry k: rows_ holds the table row,
 * lines_ the entry's text and saveFlags_ the tick. Each entry button carries k as its value, so
 * OnPersonalEntryCheck flips saveFlags_[k] through ToggleEntry. Update saves the ticked rows,
 * reports any write failure and closes; Cancel closes without writing.
 */
#include "editors/PersonalDatabaseWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Utf8Text.h"
#include "kit/Kit.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"
#include "model/SpeciesType.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/ShowMessage.h"

namespace {

// The list in cells: wide enough for a line in the fixed-pitch font, a row per entry, at most 5
// rows shown.
constexpr int kListWidth = 64;
constexpr int kListMaxRows = 5;
constexpr int kWindowWidth = 68;
constexpr int kWindowHeight = 12;
constexpr int kButtonWidth = 12;
// The list keeps this margin from the window's sides, wide enough for a whole line with its status.
constexpr int kListLeftPixels = 8;
// The header's characters before its "Type" column that an entry's line does not have.
constexpr const char* kSaveColumnGap = "   ";

constexpr const char* kWriteFailedText = "Data Error: The Personal Database Cannot be Written.\n";

// An altered record reads Altered when its id is below kFirstOwnId and New otherwise; a removed
// one reads Deleted, and any other state reads Moved.
const char* StatusWord(const SpeciesRecord& record) {
    switch (record.state) {
        case kSpeciesAltered:
            return record.id < kFirstOwnId ? "Altered" : "New";
        case kSpeciesRemoved:
            return "Deleted";
        default:
            return "Moved";
    }
}

}  // namespace

std::string PersonalDatabaseWindow::HeaderText() {
    char text[128];
    // The widths match LineText: a 4-wide type, the name padded to kSpeciesNameLength, and 8, 8
    // and 7 for Log K, DelH and Status. The header also has the Save column that entry lines lack.
    std::snprintf(text, sizeof text, " %-4s %-4s  %-*s  %-8s  %-8s  %-7s ", "Save", "Type",
                  kSpeciesNameLength, "Name", "Log K", "DelH", "Status");
    return text;
}

std::string PersonalDatabaseWindow::LineText(int row) {
    // An out-of-range row or an empty record gives an empty line.
    if (row < 0 || row > gSpeciesTable.lastIndex || !gSpeciesTable.records[row]) return "";
    const SpeciesRecord& record = *gSpeciesTable.records[row];
    // snprintf stops at kLineLength characters, so an over-long line is cut at its end.
    char text[kLineLength + 1];
    // The name padded by its letters, so that one beyond ASCII keeps the columns in line.
    std::snprintf(text, sizeof text, "   %-4d  %s  %-8.3lf  %-8.3lf  %-7s",
                  static_cast<int>(record.type),
                  base::LeftAligned(record.name, kSpeciesNameLength).c_str(), record.logK,
                  record.deltaH, StatusWord(record));
    return text;
}

PersonalDatabaseWindow::PersonalDatabaseWindow()
    : UIW_WINDOW(0, 0, kWindowWidth, kWindowHeight, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext) {
    // Only rows that hold a record in a non-zero state and with at least one component become
    // entries, and each starts unticked.
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        const SpeciesRecord* record = gSpeciesTable.records[row].get();
        if (record == nullptr || record->state == 0) continue;
        if (gSpeciesTable.CountSpeciesComponents(row) == 0) continue;
        rows_.push_back(row);
        lines_.push_back(LineText(row));
        saveFlags_.push_back(0);
    }

    Add(new UIW_BORDER);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_TITLE("Personal Database Manager"));
    auto* header = new UIW_PROMPT(0, 0, HeaderText());
    header->SetFont(FNT_FIXED_FONT);
    // Shows 1 to kListMaxRows entry rows plus one; e.g. no entries gives 2 rows, 3 entries give 4,
    // and 8 give 6, with the rest reached through the scroll bar.
    const int listRows = std::clamp(EntryCount(), 1, kListMaxRows) + 1;
    auto* list = new UIW_VT_LIST(0, 0, kListWidth, listRows, WOF_BORDER | WOF_NON_FIELD_REGION);
    list->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    for (int k = 0; k < EntryCount(); ++k) {
        // The entry's value k is its index into the parallel vectors, and OnPersonalEntryCheck
        // passes it to ToggleEntry.
        auto* entry = new UIW_BUTTON(0, 0, kListWidth - 2, EntryText(k), BTF_TWO_STATE,
                                     WOF_NO_FLAGS, k, "", OnPersonalEntryCheck);
        entry->SetFont(FNT_FIXED_FONT);
        list->Add(entry);
    }
    // The list has the focus when the window opens: its first entry is current, so that the
    // focus shows and space ticks that entry.
    if (EntryCount() > 0) list->SetCurrentIndex(0);
    auto* help = new UIW_BUTTON(0, 0, kButtonWidth, "&Help", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                CMD_HELP, "help");
    auto* update = new UIW_BUTTON(0, 0, kButtonWidth, "&Update", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                  CMD_ACCEPT, "check");
    auto* cancel = new UIW_BUTTON(0, 0, kButtonWidth, "&Cancel", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                  CMD_CANCEL, "cancel");
    auto* geometry = new UI_GEOMETRY_MANAGER;
    Add(geometry);
    Add(header);
    Add(list);
    Add(help);
    Add(update);
    Add(cancel);
    SetCancelButton(cancel);
    // The header's columns stand over the entries' columns: an entry's line lacks the header's
    // first three characters (" Sa"), whose place the entry's tick box takes.
    const int headerLeft = kListLeftPixels + UIW_VT_LIST::kCheckItemTextLeft -
                           gFontTable.TextWidth(FNT_FIXED_FONT, kSaveColumnGap);
    *geometry + new UI_ATTACHMENT(header, nullptr, ATCF_LEFT | ATCF_PIXEL, headerLeft) +
        new UI_ATTACHMENT(header, nullptr, ATCF_TOP, 0) +
        new UI_ATTACHMENT(list, nullptr, ATCF_LEFT | ATCF_PIXEL, kListLeftPixels) +
        new UI_ATTACHMENT(list, header, ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(list, nullptr, ATCF_RIGHT | ATCF_STRETCH | ATCF_PIXEL, kListLeftPixels) +
        new UI_RELATIVE_CONSTRAINT(help, RLCF_HORIZONTAL_CENTER, 20) +
        new UI_ATTACHMENT(help, nullptr, ATCF_BOTTOM, 0) +
        new UI_RELATIVE_CONSTRAINT(update, RLCF_HORIZONTAL_CENTER, 50) +
        new UI_ATTACHMENT(update, nullptr, ATCF_BOTTOM, 0) +
        new UI_RELATIVE_CONSTRAINT(cancel, RLCF_HORIZONTAL_CENTER, 80) +
        new UI_ATTACHMENT(cancel, nullptr, ATCF_BOTTOM, 0);
}

void PersonalDatabaseWindow::ToggleEntry(int index) {
    // An index outside the entries is ignored; a tick flips between 0 and 1.
    if (index < 0 || index >= EntryCount()) return;
    unsigned char& flag = saveFlags_[static_cast<std::size_t>(index)];
    flag = flag ? 0 : 1;
}

bool PersonalDatabaseWindow::SaveCheckedEntries(std::string* failure) {
    SpeciesDatabase database;
    bool allWritten = true;
    // Each ticked row is written on its own, from row to row, so one failure does not stop the
    // rest; rows no longer in the table are skipped.
    for (int k = 0; k < EntryCount(); ++k) {
        if (!SaveFlag(k)) continue;
        const int row = EntryRow(k);
        if (row > gSpeciesTable.lastIndex || !gSpeciesTable.records[row]) continue;
        std::string why;
        if (!database.WritePersonalFile(SpeciesTable::kPersonalFileName, row, row, &why)) {
            // Only the first failure's reason is kept for the message; a record that failed keeps
            // its id and state.
            if (allWritten && failure != nullptr) *failure = why;
            allWritten = false;
            continue;
        }
        SpeciesRecord& record = *gSpeciesTable.records[row];
        // Once written, a record with an id at or above kFirstSystemId is shifted down by
        // kSystemIdOffset, and every written record is marked untouched.
        if (record.id >= kFirstSystemId) record.id -= kSystemIdOffset;
        record.state = kSpeciesUntouched;
    }
    return allWritten;
}

EVENT_TYPE PersonalDatabaseWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_ACCEPT:
            // A write failure is reported with the personal file's path under the storage path and
            // the first reason; the window closes either way.
            if (std::string why; !SaveCheckedEntries(&why))
                ShowMessage(kWriteFailedText +
                            JoinDirectoryAndName(gRunConfiguration.storagePath,
                                                 SpeciesTable::kPersonalFileName) +
                            ": " + why + ".\n");
            if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
            return event.type;
        case CMD_CANCEL:
            if (eventManager != nullptr) eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
            return event.type;
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kHelpContext);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}

EVENT_TYPE OnPersonalEntryCheck(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode) {
    (void)event;
    if (ccode != ZEV_SELECT && ccode != ZEV_END_SELECT) return ccode;
    // The entry's value is its index k, set when the list was built.
    if (auto* window = EnclosingWindow<PersonalDatabaseWindow>(object))
        window->ToggleEntry(static_cast<int>(object->value));
    return ccode;
}
