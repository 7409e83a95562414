/*
 * Builds a tool-bar window over one result table with four panes: a fixed corner, column titles,
 * row numbers and the records. The record pane is created first and the title and row panes read
 * from it. The window's slot in gDataWindows is cleared again on destruction, but only while the
 * entry still points to this window. Col Xtract opens a ColumnExtractDialog that carries
 * onColumnsExtracted. Copy and print results from RecordView are mapped to PaneOutcome values, and
 * SaveAs picks a file and an export format.
 */
#include "output/DataWindow.h"

#include <filesystem>
#include <optional>

#include "kit/UI_GEOMETRY_MANAGER.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "model/Commands.h"
#include "output/ColumnExtractDialog.h"
#include "output/RecordLines.h"
#include "output/RecordView.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowSlots.h"

namespace {

// Cells: the corner and row-number panes are 10 wide, and the corner and title panes are 2 high.
constexpr int kCornerWidth = 10;
constexpr int kTitleHeight = 2;
constexpr int kExtractGap = 2;
// Filter index 2 means a text export; any other index means a worksheet.
constexpr int kTextFilter = 2;
constexpr const char* kMinimizedIcon = "DataIcon";
constexpr const char* kSaveFailedText = "Unable to save the data to the file: ";

// Windows of consecutive slots step one row and one column down from the top left.
ToolBarWindowFrame FrameForSlot(int slot, const std::string& title) {
    ToolBarWindowFrame frame;
    // Windows step down and right by their slot: slot 2 opens at column 2, row 2. A negative slot
    // is clamped to 0.
    frame.column = std::max(slot, 0);
    frame.row = std::max(slot, 0);
    frame.width = ToolBarWindow::DefaultWidth();
    frame.height = ToolBarWindow::DefaultHeight();
    frame.title = title;
    frame.minimizedIcon = kMinimizedIcon;
    frame.helpContext = kDataWindowHelpContext;
    return frame;
}

// An empty extension becomes the chosen filter's.
std::string WithExtension(const std::string& chosen, int filter) {
    std::filesystem::path path(chosen);
    // "result" saved with filter 2 becomes "result.txt", while "result.dat" keeps its own
    // extension.
    if (path.extension().empty()) path.replace_extension(filter == kTextFilter ? ".txt" : ".wks");
    return path.string();
}

}  // namespace

DataWindow::DataWindow(const std::string& tablePath, const std::string& objectPath, int slot,
                       const std::string& title)
    : ToolBarWindow(FrameForSlot(slot, title),
                    {{"Save", 7, CMD_SAVE_DATA},
                     {"Print", 7, CMD_PRINT},
                     {"Clip Board", 12, CMD_CLIPBOARD},
                     {"Help", 7, CMD_WINDOW_HELP},
                     {"Col Xtract", 12, CMD_COLUMN_EXTRACT, kExtractGap}}),
      slot_(slot),
      objectPath_(objectPath) {
    // The record pane first: the title pane takes its field list.
    records_ = new RecordView(0, 0, 5, 5, tablePath, objectPath, kPaneFlags);
    corner_ = new CornerView(0, 0, 5, 5, kPaneFlags);
    title_ = new ColumnTitleView(0, 0, 5, 5, records_, kPaneFlags);
    rows_ = new RowNumberView(0, 0, 5, 5, records_, kPaneFlags);
    // The record pane holds back-pointers to the title and row panes so it can reach them
    // directly.
    records_->titlePane = title_;
    records_->rowPane = rows_;
    Add(corner_);
    Add(title_);
    Add(rows_);
    Add(records_);

    // The corner is fixed at 10×2, left, under the tool bar. The titles sit to its right and
    // stretch to the right edge, 2 high. The row numbers sit under it, 10 wide, and stretch down.
    // The records fill the rest, right of the corner and under the titles.
    Geometry() + new UI_ATTACHMENT(corner_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(corner_, ToolBar(), ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_DIMENSION_CONSTRAINT(corner_, DNCF_WIDTH, kCornerWidth, kCornerWidth) +
        new UI_DIMENSION_CONSTRAINT(corner_, DNCF_HEIGHT, kTitleHeight, kTitleHeight) +
        new UI_ATTACHMENT(title_, corner_, ATCF_LEFT | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(title_, ToolBar(), ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(title_, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_DIMENSION_CONSTRAINT(title_, DNCF_HEIGHT, kTitleHeight, kTitleHeight) +
        new UI_ATTACHMENT(rows_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(rows_, corner_, ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_DIMENSION_CONSTRAINT(rows_, DNCF_WIDTH, kCornerWidth, kCornerWidth) +
        new UI_ATTACHMENT(rows_, nullptr, ATCF_BOTTOM | ATCF_STRETCH, 0) +
        new UI_ATTACHMENT(records_, corner_, ATCF_LEFT | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(records_, title_, ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(records_, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_ATTACHMENT(records_, nullptr, ATCF_BOTTOM | ATCF_STRETCH, 0);
}

DataWindow::~DataWindow() {
    // The check on this pointer keeps a slot that another window now holds from being cleared.
    if (slot_ >= 0 && slot_ < kWindowSlots && gDataWindows[slot_] == this)
        gDataWindows[slot_] = nullptr;
}

EVENT_TYPE DataWindow::Event(const UI_EVENT& event) {
    if (event.type != CMD_COLUMN_EXTRACT) return ToolBarWindow::Event(event);
    // The restore goes straight to the base window handler, bypassing the tool-bar window's own
    // handling.
    if ((woStatus & WOS_MAXIMIZED) != 0) UIW_WINDOW::Event(UI_EVENT(ZEV_RESTORE));
    auto* dialog =
        new ColumnExtractDialog(records_->Fields(), records_->TablePath(), onColumnsExtracted);
    if (windowManager != nullptr) {
        windowManager->AddCentered(dialog);
    } else {
        // Without a window manager there is nowhere to show the dialog, so it is discarded.
        delete dialog;
    }
    return event.type;
}

PaneOutcome DataWindow::CopyPane() {
    // Any code other than copied or too large, including an unknown one, is reported as out of
    // memory.
    switch (records_->CopyToClipboard()) {
        case kRecordsCopied:
            return PaneOutcome::kDone;
        case kRecordsTooLarge:
            return PaneOutcome::kTooLarge;
        default:
            return PaneOutcome::kNoMemory;
    }
}

PaneOutcome DataWindow::PrintPane() {
    // Having no printer counts as a cancel, not a failure.
    switch (records_->Print()) {
        case kRecordsPrinted:
            return PaneOutcome::kDone;
        case kRecordPrintNoPrinter:
            return PaneOutcome::kCancelled;
        case kRecordPrintTooWide:
            return PaneOutcome::kTooManyColumns;
        default:
            return PaneOutcome::kFailed;
    }
}

void DataWindow::SaveAs() {
    const std::optional<std::string> filter = platform::DialogFilter(
        platform::LoadResourceString(platform::kWorksheetFileFilterResource));
    // A missing filter resource and a cancelled dialog both end silently.
    if (!filter) return;
    const std::optional<SaveFileChoice> chosen = ChooseSaveFile(*filter, WithExtension);
    if (!chosen) return;
    // The format follows the filter, whatever the extension typed.
    std::string reason;
    // Choosing the text filter and naming the file "data.wks" still writes text.
    const int result = chosen->filterIndex == kTextFilter
                           ? records_->SaveText(chosen->path, &reason)
                           : records_->SaveWks(chosen->path, &reason);
    // A failed export is reported, so that nobody believes the data saved.
    if (result != 0)
        ShowMessage(kSaveFailedText + chosen->path + (reason.empty() ? "" : " (" + reason + ")"));
}
