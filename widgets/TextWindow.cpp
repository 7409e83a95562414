#include "widgets/TextWindow.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "kit/UI_DISPLAY.h"
#include "kit/UI_GEOMETRY_MANAGER.h"
#include "platform/FileDialog.h"
#include "platform/Resources.h"
#include "widgets/SaveFileDialog.h"
#include "widgets/ShowMessage.h"
#include "widgets/TextFileView.h"
#include "widgets/WindowSlots.h"

namespace {

constexpr int kTitleFlags = 5;
constexpr const char* kMinimizedIcon = "TableIcon";
constexpr const char* kDefaultTextExtension = ".txt";

constexpr const char* kSaveFailedText = "Unable to save the text to the file: ";

// Windows of consecutive slots step one row down and one column left from the top right.
ToolBarWindowFrame FrameForSlot(int slot, const std::string& title) {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    const int screenWidth = display != nullptr ? display->columns : 0;
    const int cellWidth = display != nullptr && display->cellWidth > 0 ? display->cellWidth : 1;
    ToolBarWindowFrame frame;
    frame.width = ToolBarWindow::DefaultWidth();
    frame.height = ToolBarWindow::DefaultHeight();
    const int step = std::max(slot, 0);
    frame.row = step;
    frame.column = std::max(0, screenWidth / cellWidth - frame.width - step);
    frame.title = title;
    frame.titleFlags = kTitleFlags;
    frame.minimizedIcon = kMinimizedIcon;
    frame.helpContext = kTextWindowHelpContext;
    return frame;
}

// An empty extension becomes ".txt"; the rest of the chosen path stays as the dialog gave it.
std::string WithTextExtension(const std::string& chosen) {
    std::filesystem::path path(chosen);
    if (path.extension().empty()) path.replace_extension(kDefaultTextExtension);
    return path.string();
}

}  // namespace

TextWindow::TextWindow(const std::string& fileName, int slot, const std::string& title)
    : ToolBarWindow(FrameForSlot(slot, title), {{"Save", 7, CMD_SAVE_DATA},
                                                {"Print", 7, CMD_PRINT},
                                                {"Clip Board", 12, CMD_CLIPBOARD},
                                                {"Help", 7, CMD_WINDOW_HELP}}),
      slot_(slot) {
    view_ = new TextFileView(0, 0, 5, 5, fileName, kPaneFlags, WOAF_NO_FLAGS, 0);
    view_->slot = slot;
    Add(view_);
    Geometry() + new UI_ATTACHMENT(view_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(view_, ToolBar(), ATCF_TOP | ATCF_OPPOSITE, 0) +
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

PaneOutcome TextWindow::CopyPane() {
    switch (view_->CopyToClipboard()) {
        case kClipboardCopied:
            return PaneOutcome::kDone;
        case kClipboardTooLarge:
            return PaneOutcome::kTooLarge;
        default:
            return PaneOutcome::kNoMemory;
    }
}

PaneOutcome TextWindow::PrintPane() {
    const int result = view_->Print();
    if (result == 0) return PaneOutcome::kDone;
    return result == kTextPrintCancelled ? PaneOutcome::kCancelled : PaneOutcome::kFailed;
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
