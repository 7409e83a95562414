#include "widgets/TextWindow.h"

#include <algorithm>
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
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "widgets/ColorPanel.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/ShowMessage.h"
#include "widgets/TextFileView.h"
#include "widgets/WindowMessages.h"
#include "widgets/WindowSlots.h"

namespace {

constexpr int kNarrowDisplayWidth = 640;
constexpr int kShortDisplayHeight = 480;
constexpr int kNarrowWidth = 75;
constexpr int kWideWidth = 90;
constexpr int kShortHeight = 12;
constexpr int kTallHeight = 20;
constexpr int kTitleFlags = 5;
constexpr int kButtonFlags = BTF_SEND_MESSAGE | BTF_AUTO_SIZE | BTF_NO_TOGGLE;
constexpr int kViewObjectFlags = WOF_AUTO_CLEAR | WOF_BORDER;
constexpr int kLightGrey = 7;
constexpr int kPanelWidth = 22;
constexpr int kPanelHeight = 100;
constexpr int kPanelMinWidth = 20;
constexpr int kPanelMaxWidth = 600;
constexpr int kPanelFixedHeight = 12;
constexpr const char* kMinimizedIcon = "TableIcon";
constexpr const char* kDefaultTextExtension = ".txt";

constexpr const char* kSaveFailedText = "Unable to save the text to the file: ";

struct Placement {
    int column;
    int row;
    int width;
    int height;
};

Placement PlaceForSlot(int slot) {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    const int screenWidth = display != nullptr ? display->columns : 0;
    const int screenHeight = display != nullptr ? display->lines : 0;
    const int cellWidth = display != nullptr && display->cellWidth > 0 ? display->cellWidth : 1;
    Placement p;
    p.width = screenWidth == kNarrowDisplayWidth ? kNarrowWidth : kWideWidth;
    p.height = screenHeight == kShortDisplayHeight ? kShortHeight : kTallHeight;
    const int step = std::max(slot, 0);
    p.row = step;
    p.column = std::max(0, screenWidth / cellWidth - p.width - step);
    return p;
}

// An empty extension becomes ".txt"; the rest of the chosen path stays as the dialog gave it.
std::string WithTextExtension(const std::string& chosen) {
    std::filesystem::path path(chosen);
    if (path.extension().empty()) path.replace_extension(kDefaultTextExtension);
    return path.string();
}

}  // namespace

TextWindow::TextWindow(const std::string& fileName, int slot, const std::string& title)
    : UIW_WINDOW(PlaceForSlot(slot).column, PlaceForSlot(slot).row, PlaceForSlot(slot).width,
                 PlaceForSlot(slot).height, WOF_NO_FLAGS, WOAF_MDI_OBJECT),
      slot_(slot) {
    Add(new UIW_BORDER);
    Add(new UIW_MAXIMIZE_BUTTON);
    Add(new UIW_MINIMIZE_BUTTON);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_TITLE(title, kTitleFlags));
    Add(new UIW_ICON(0, 0, kMinimizedIcon, title, ICF_MINIMIZE_OBJECT));
    auto* geometry = new UI_GEOMETRY_MANAGER;
    Add(geometry);
    panel_ = new ColorPanel(0, 0, kPanelWidth, kPanelHeight, kLightGrey, kLightGrey, 0);
    Add(panel_);
    auto* save = new UIW_BUTTON(0, 0, 7, "Save", kButtonFlags, WOF_NO_FLAGS, CMD_SAVE_DATA);
    auto* print = new UIW_BUTTON(0, 0, 7, "Print", kButtonFlags, WOF_NO_FLAGS, CMD_PRINT);
    auto* clip = new UIW_BUTTON(0, 0, 12, "Clip Board", kButtonFlags, WOF_NO_FLAGS, CMD_CLIPBOARD);
    auto* help = new UIW_BUTTON(0, 0, 7, "Help", kButtonFlags, WOF_NO_FLAGS, CMD_WINDOW_HELP);
    Add(save);
    Add(print);
    Add(clip);
    Add(help);
    view_ = new TextFileView(0, 0, 5, 5, fileName, kViewObjectFlags, WOAF_NO_FLAGS, 0);
    view_->slot = slot;
    Add(view_);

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
        new UI_ATTACHMENT(view_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(view_, panel_, ATCF_TOP | ATCF_OPPOSITE, 0) +
        new UI_ATTACHMENT(view_, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_ATTACHMENT(view_, nullptr, ATCF_BOTTOM | ATCF_STRETCH, 0);
}

TextWindow::~TextWindow() {
    if (slot_ == kRunLogSlot) {
        if (gRunLogWindow == this) gRunLogWindow = nullptr;
    } else if (slot_ >= 0 && slot_ < kWindowSlots && gTextWindows[slot_] == this) {
        gTextWindows[slot_] = nullptr;
    }
}

EVENT_TYPE TextWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_WINDOW_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kTextWindowHelpContext);
            return event.type;
        case CMD_SAVE_DATA:
            SaveAs();
            return event.type;
        case CMD_CLIPBOARD: {
            const int result = view_->CopyToClipboard();
            if (result == kClipboardNoMemory) ShowMessage(kClipboardNoMemoryText);
            if (result == kClipboardTooLarge) ShowMessage(kClipboardTooLargeText);
            return event.type;
        }
        case CMD_PRINT: {
            const int result = view_->Print();
            if (result != 0 && result != kTextPrintCancelled) ShowMessage(kPrintFailedText);
            return event.type;
        }
        default:
            return UIW_WINDOW::Event(event);
    }
}

void TextWindow::SaveAs() {
    const std::optional<std::string> filter =
        platform::DialogFilter(platform::LoadResourceString(platform::kTextFileFilterResource));
    const std::optional<SaveFileChoice> chosen =
        ChooseSaveFile(filter.value_or(std::string()),
                       [](const std::string& path, int) { return WithTextExtension(path); });
    if (!chosen) return;
    // A copy that cannot be written is reported, so that nobody believes the text saved.
    std::string reason;
    if (view_->SaveCopy(chosen->path, &reason) != 0)
        ShowMessage(kSaveFailedText + chosen->path + (reason.empty() ? "" : " (" + reason + ")"));
}
