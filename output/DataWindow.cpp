#include "output/DataWindow.h"

#include <filesystem>
#include <optional>

#include "kit/Flags.h"
#include "kit/UIW_BORDER.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_ICON.h"
#include "kit/UIW_MAXIMIZE_BUTTON.h"
#include "kit/UIW_MINIMIZE_BUTTON.h"
#include "kit/UIW_SYSTEM_BUTTON.h"
#include "kit/UIW_TITLE.h"
#include "kit/UI_DISPLAY.h"
#include "kit/UI_ERROR_SYSTEM.h"
#include "kit/UI_GEOMETRY_MANAGER.h"
#include "kit/UI_HELP_SYSTEM.h"
#include "kit/UI_WINDOW_MANAGER.h"
#include "model/Commands.h"
#include "output/ColumnExtractDialog.h"
#include "output/RecordLines.h"
#include "output/RecordView.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "widgets/ColorPanel.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowMessages.h"
#include "widgets/WindowSlots.h"

namespace {

constexpr int kNarrowDisplayWidth = 640;
constexpr int kShortDisplayHeight = 480;
constexpr int kNarrowWidth = 75;
constexpr int kWideWidth = 90;
constexpr int kShortHeight = 12;
constexpr int kTallHeight = 20;
constexpr int kButtonFlags = BTF_SEND_MESSAGE | BTF_AUTO_SIZE | BTF_NO_TOGGLE;
constexpr int kPaneFlags = WOF_AUTO_CLEAR | WOF_BORDER;
constexpr int kLightGrey = 7;
constexpr int kPanelMinWidth = 20;
constexpr int kPanelMaxWidth = 600;
constexpr int kPanelFixedHeight = 12;
constexpr int kCornerWidth = 10;
constexpr int kTitleHeight = 2;
constexpr int kExtractGap = 2;
constexpr int kTextFilter = 2;
constexpr const char* kMinimizedIcon = "DataIcon";
constexpr const char* kSaveFailedText = "Unable to save the data to the file: ";

int PlaceWidth() {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    return display != nullptr && display->columns == kNarrowDisplayWidth ? kNarrowWidth
                                                                         : kWideWidth;
}

int PlaceHeight() {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    return display != nullptr && display->lines == kShortDisplayHeight ? kShortHeight : kTallHeight;
}

// An empty extension becomes the chosen filter's.
std::string WithExtension(const std::string& chosen, int filter) {
    std::filesystem::path path(chosen);
    if (path.extension().empty()) path.replace_extension(filter == kTextFilter ? ".txt" : ".wks");
    return path.string();
}

}  // namespace

DataWindow::DataWindow(const std::string& tablePath, const std::string& objectPath, int slot,
                       const std::string& title)
    : UIW_WINDOW(std::max(slot, 0), std::max(slot, 0), PlaceWidth(), PlaceHeight(), WOF_NO_FLAGS,
                 WOAF_MDI_OBJECT),
      slot_(slot),
      objectPath_(objectPath) {
    Add(new UIW_BORDER);
    Add(new UIW_MAXIMIZE_BUTTON);
    Add(new UIW_MINIMIZE_BUTTON);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_TITLE(title));
    Add(new UIW_ICON(0, 0, kMinimizedIcon, title, ICF_MINIMIZE_OBJECT));
    auto* geometry = new UI_GEOMETRY_MANAGER;
    Add(geometry);
    panel_ = new ColorPanel(0, 0, 22, 100, kLightGrey, kLightGrey, 0);
    Add(panel_);
    auto* save = new UIW_BUTTON(0, 0, 7, "Save", kButtonFlags, WOF_NO_FLAGS, CMD_SAVE_DATA);
    auto* print = new UIW_BUTTON(0, 0, 7, "Print", kButtonFlags, WOF_NO_FLAGS, CMD_PRINT);
    auto* clip = new UIW_BUTTON(0, 0, 12, "Clip Board", kButtonFlags, WOF_NO_FLAGS, CMD_CLIPBOARD);
    auto* help = new UIW_BUTTON(0, 0, 7, "Help", kButtonFlags, WOF_NO_FLAGS, CMD_WINDOW_HELP);
    auto* extract =
        new UIW_BUTTON(0, 0, 12, "Col Xtract", kButtonFlags, WOF_NO_FLAGS, CMD_COLUMN_EXTRACT);
    for (UIW_BUTTON* button : {save, print, clip, help, extract}) Add(button);
    // The record pane first: the title pane takes its field list.
    records_ = new RecordView(0, 0, 5, 5, tablePath, objectPath, kPaneFlags);
    corner_ = new CornerView(0, 0, 5, 5, kPaneFlags);
    title_ = new ColumnTitleView(0, 0, 5, 5, records_, kPaneFlags);
    rows_ = new RowNumberView(0, 0, 5, 5, records_, kPaneFlags);
    records_->titlePane = title_;
    records_->rowPane = rows_;
    Add(corner_);
    Add(title_);
    Add(rows_);
    Add(records_);

    *geometry + new UI_ATTACHMENT(panel_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(panel_, nullptr, ATCF_TOP, 0) +
        new UI_ATTACHMENT(panel_, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_DIMENSION_CONSTRAINT(panel_, DNCF_WIDTH, kPanelMinWidth, kPanelMaxWidth) +
        new UI_DIMENSION_CONSTRAINT(panel_, DNCF_HEIGHT, kPanelFixedHeight, kPanelFixedHeight) +
        new UI_ATTACHMENT(save, panel_, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(save, panel_, ATCF_TOP, 0) +
        new UI_ATTACHMENT(print, save, ATCF_LEFT | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(print, panel_, ATCF_TOP, 0) +
        new UI_ATTACHMENT(clip, print, ATCF_LEFT | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(clip, panel_, ATCF_TOP, 0) +
        new UI_ATTACHMENT(help, clip, ATCF_LEFT | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(help, panel_, ATCF_TOP, 0) +
        new UI_ATTACHMENT(extract, help, ATCF_LEFT | ATCF_OPPOSITE, kExtractGap) +
        new UI_ATTACHMENT(extract, panel_, ATCF_TOP, 0) +
        new UI_ATTACHMENT(corner_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(corner_, panel_, ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_DIMENSION_CONSTRAINT(corner_, DNCF_WIDTH, kCornerWidth, kCornerWidth) +
        new UI_DIMENSION_CONSTRAINT(corner_, DNCF_HEIGHT, kTitleHeight, kTitleHeight) +
        new UI_ATTACHMENT(title_, corner_, ATCF_LEFT | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(title_, panel_, ATCF_TOP | ATCF_OPPOSITE, 0) +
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
    if (slot_ >= 0 && slot_ < kWindowSlots && gDataWindows[slot_] == this)
        gDataWindows[slot_] = nullptr;
}

EVENT_TYPE DataWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_WINDOW_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kDataWindowHelpContext);
            return event.type;
        case CMD_SAVE_DATA:
            SaveAs();
            return event.type;
        case CMD_CLIPBOARD: {
            const int result = records_->CopyToClipboard();
            if (result == kRecordsNoMemory) ShowMessage(kClipboardNoMemoryText);
            if (result == kRecordsTooLarge) ShowMessage(kClipboardTooLargeText);
            return event.type;
        }
        case CMD_PRINT: {
            const int result = records_->Print();
            if (result == kRecordPrintTooWide) {
                ShowMessage(kPrintTooManyColumnsText);
            } else if (result != kRecordsPrinted && result != kRecordPrintNoPrinter) {
                ShowMessage(kPrintFailedText);
            }
            return event.type;
        }
        case CMD_COLUMN_EXTRACT: {
            if ((woStatus & WOS_MAXIMIZED) != 0) UIW_WINDOW::Event(UI_EVENT(ZEV_RESTORE));
            auto* dialog = new ColumnExtractDialog(records_->Fields(), records_->TablePath(),
                                                   onColumnsExtracted);
            if (windowManager != nullptr) {
                windowManager->AddCentered(dialog);
            } else {
                delete dialog;
            }
            return event.type;
        }
        default:
            return UIW_WINDOW::Event(event);
    }
}

void DataWindow::SaveAs() {
    const std::optional<std::string> filter = platform::DialogFilter(
        platform::LoadResourceString(platform::kWorksheetFileFilterResource));
    if (!filter) return;
    const std::optional<SaveFileChoice> chosen = ChooseSaveFile(*filter, WithExtension);
    if (!chosen) return;
    // The format follows the filter, whatever the extension typed.
    std::string reason;
    const int result = chosen->filterIndex == kTextFilter
                           ? records_->SaveText(chosen->path, &reason)
                           : records_->SaveWks(chosen->path, &reason);
    // A failed export is reported, so that nobody believes the data saved.
    if (result != 0)
        ShowMessage(kSaveFailedText + chosen->path + (reason.empty() ? "" : " (" + reason + ")"));
}
