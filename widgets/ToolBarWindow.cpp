#include "widgets/ToolBarWindow.h"

#include "kit/Flags.h"
#include "kit/UIW_BORDER.h"
#include "kit/UIW_BUTTON.h"
#include "kit/UIW_ICON.h"
#include "kit/UIW_MAXIMIZE_BUTTON.h"
#include "kit/UIW_MINIMIZE_BUTTON.h"
#include "kit/UIW_SYSTEM_BUTTON.h"
#include "kit/UIW_TITLE.h"
#include "kit/UI_DISPLAY.h"
#include "kit/UI_GEOMETRY_MANAGER.h"
#include "kit/UI_HELP_SYSTEM.h"
#include "model/Commands.h"
#include "widgets/ColorPanel.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowMessages.h"

namespace {

constexpr int kNarrowDisplayWidth = 640;
constexpr int kShortDisplayHeight = 480;
constexpr int kNarrowWidth = 75;
constexpr int kWideWidth = 90;
constexpr int kShortHeight = 12;
constexpr int kTallHeight = 20;
constexpr int kButtonFlags = BTF_SEND_MESSAGE | BTF_AUTO_SIZE | BTF_NO_TOGGLE;
constexpr int kLightGrey = 7;
constexpr int kToolBarWidth = 22;
constexpr int kToolBarHeight = 100;
constexpr int kToolBarMinWidth = 20;
constexpr int kToolBarMaxWidth = 600;
constexpr int kToolBarFixedHeight = 12;

void ReportOutcome(PaneOutcome outcome) {
    switch (outcome) {
        case PaneOutcome::kDone:
        case PaneOutcome::kCancelled:
            return;
        case PaneOutcome::kNoMemory:
            ShowMessage(kClipboardNoMemoryText);
            return;
        case PaneOutcome::kTooLarge:
            ShowMessage(kClipboardTooLargeText);
            return;
        case PaneOutcome::kTooManyColumns:
            ShowMessage(kPrintTooManyColumnsText);
            return;
        case PaneOutcome::kFailed:
            ShowMessage(kPrintFailedText);
            return;
    }
}

}  // namespace

int ToolBarWindow::DefaultWidth() {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    return display != nullptr && display->columns == kNarrowDisplayWidth ? kNarrowWidth
                                                                         : kWideWidth;
}

int ToolBarWindow::DefaultHeight() {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    return display != nullptr && display->lines == kShortDisplayHeight ? kShortHeight : kTallHeight;
}

ToolBarWindow::ToolBarWindow(const ToolBarWindowFrame& frame,
                             std::initializer_list<ToolBarButton> buttons)
    : UIW_WINDOW(frame.column, frame.row, frame.width, frame.height, WOF_NO_FLAGS, WOAF_MDI_OBJECT),
      helpContext_(frame.helpContext) {
    Add(new UIW_BORDER);
    Add(new UIW_MAXIMIZE_BUTTON);
    Add(new UIW_MINIMIZE_BUTTON);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_TITLE(frame.title, frame.titleFlags));
    Add(new UIW_ICON(0, 0, frame.minimizedIcon, frame.title, ICF_MINIMIZE_OBJECT));
    geometry_ = new UI_GEOMETRY_MANAGER;
    Add(geometry_);
    toolBar_ = new ColorPanel(0, 0, kToolBarWidth, kToolBarHeight, kLightGrey, kLightGrey, 0);
    Add(toolBar_);
    *geometry_ + new UI_ATTACHMENT(toolBar_, nullptr, ATCF_LEFT, 0) +
        new UI_ATTACHMENT(toolBar_, nullptr, ATCF_TOP, 0) +
        new UI_ATTACHMENT(toolBar_, nullptr, ATCF_RIGHT | ATCF_STRETCH, 0) +
        new UI_DIMENSION_CONSTRAINT(toolBar_, DNCF_WIDTH, kToolBarMinWidth, kToolBarMaxWidth) +
        new UI_DIMENSION_CONSTRAINT(toolBar_, DNCF_HEIGHT, kToolBarFixedHeight,
                                    kToolBarFixedHeight);
    UI_WINDOW_OBJECT* before = nullptr;
    for (const ToolBarButton& b : buttons) {
        auto* button = new UIW_BUTTON(0, 0, b.width, b.text, kButtonFlags, WOF_NO_FLAGS, b.command);
        Add(button);
        *geometry_ +
            (before == nullptr
                 ? new UI_ATTACHMENT(button, toolBar_, ATCF_LEFT, b.gap)
                 : new UI_ATTACHMENT(button, before, ATCF_LEFT | ATCF_OPPOSITE, b.gap)) +
            new UI_ATTACHMENT(button, toolBar_, ATCF_TOP, 0);
        before = button;
    }
}

UI_WINDOW_OBJECT* ToolBarWindow::ToolBar() const {
    return toolBar_;
}

EVENT_TYPE ToolBarWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_SAVE_DATA:
            SaveAs();
            return event.type;
        case CMD_CLIPBOARD:
            ReportOutcome(CopyPane());
            return event.type;
        case CMD_PRINT:
            ReportOutcome(PrintPane());
            return event.type;
        case CMD_WINDOW_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, helpContext_);
            return event.type;
        default:
            return UIW_WINDOW::Event(event);
    }
}
