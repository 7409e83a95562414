/*
 * Builds the modal Special Reports dialog and turns its choices into a written report shown in a
 * text window. Control callbacks reach the dialog through Dispatch and update the chosen type, run
 * and explanation flag. CMD_ACCEPT runs Accept, which claims a free text-window slot, builds the
 * report with MakeSpecialReport, generates it into that slot's temporary file and opens a
 * TextWindow on it; the dialog then closes. OpenSpecialReports connects the dialog to an Output
 * Manager through SpecialReportsShell callbacks, one that places new windows and one that
 * announces the close.
 */
#include "output/SpecialReportsDialog.h"

#include <algorithm>

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/DataObject.h"
#include "model/RunConfiguration.h"
#include "model/TemporaryNames.h"
#include "output/ControlState.h"
#include "output/OutputManagerWindow.h"
#include "output/SpecialReports.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/ShowMessage.h"
#include "widgets/TextWindow.h"
#include "widgets/WindowSlots.h"

// The order matches SpecialReportType: a title's index is used as the enum value, and indices 1 to
// 3 are the totals kinds 0 to 2.
const char* const kSpecialReportTitles[kSpecialReportTypes] = {
    "Alkalinity Summary",
    "Total Dissolved Conc. by Component",
    "Total Dissolved  Conc. for Surface Components",
    "Total Dissolved  Conc. minus Surface Components",
    "Report on Ion Balance - Sample QA/QC",
    "Solids Saturation Index Report",
    "Summary of All Species for a Single Run",
};

namespace {

constexpr int kDialogWidth = 60;
constexpr int kDialogHeight = 10;
constexpr int kTypeListLeft = 5;
constexpr int kTypeListWidth = 50;
constexpr int kRunListWidth = 15;
constexpr int kMaxRunListLines = 5;
constexpr int kCheckWidth = 24;
constexpr int kButtonWidth = 12;
constexpr int kButtonFlags = BTF_SEND_MESSAGE | BTF_AUTO_SIZE | BTF_NO_TOGGLE;
constexpr const char* kNoSlotText = "Sorry, no more than 25 text windows can be open at one time";

// Acts only on select events and passes on the control's value, set when it was built: a type
// index, a run index or 1 for the check box. Without an enclosing dialog nothing happens, and
// ccode is returned unchanged in every case.
template <typename Act>
EVENT_TYPE Dispatch(UI_WINDOW_OBJECT* object, EVENT_TYPE ccode, Act act) {
    if (ccode == ZEV_SELECT || ccode == ZEV_END_SELECT) {
        if (auto* dialog = EnclosingWindow<SpecialReportsDialog>(object))
            act(dialog, static_cast<int>(object->value));
    }
    return ccode;
}

}  // namespace

std::unique_ptr<TextReport> MakeSpecialReport(SpecialReportType type, const std::string& objectName,
                                              const std::string& directory,
                                              const std::string& reportPath, int run) {
    switch (type) {
        case SpecialReportType::kAlkalinity:
            return std::make_unique<AlkalinityReport>(objectName, reportPath, directory);
        case SpecialReportType::kTotals:
        case SpecialReportType::kSurfaceTotals:
        case SpecialReportType::kTotalsMinusSurface:
            // type - 1 maps kTotals, kSurfaceTotals and kTotalsMinusSurface onto kinds 0, 1 and 2,
            // so those enumerators must stay at values 1 to 3.
            return std::make_unique<TotalsReport>(objectName, reportPath, directory,
                                                  static_cast<int>(type) - 1);
        case SpecialReportType::kIonBalance:
            return std::make_unique<IonBalanceReport>(objectName, reportPath, directory);
        case SpecialReportType::kSaturationIndex:
            return std::make_unique<SaturationIndexReport>(objectName, reportPath, directory);
        case SpecialReportType::kSpeciesSummary:
            return std::make_unique<SpeciesSummaryReport>(objectName, reportPath, directory, run);
    }
    // A type outside the enumeration gives nullptr.
    return nullptr;
}

SpecialReportsDialog::SpecialReportsDialog(const std::string& objectName,
                                           const std::string& directory, SpecialReportsShell shell)
    : UIW_WINDOW(10, 4, kDialogWidth, kDialogHeight, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext),
      objectName_(objectName),
      directory_(directory),
      shell_(std::move(shell)) {
    StringID(kStringId);
    // The run names are read once, here; the run list is built from them and SelectRun clamps to
    // their count.
    runNames_ = DataObject(directory_, objectName_).RunNames();

    Add(new UIW_BORDER);
    Add(new UIW_SYSTEM_BUTTON);
    Add(new UIW_TITLE("Special Reports"));
    auto* prompt = new UIW_PROMPT(kTypeListLeft, 1, "Report Type:");
    prompt->SetFont(FNT_DIALOG_FONT);
    Add(prompt);
    // The list is one line taller than the number of types, so all of them show.
    typeList_ = new UIW_COMBO_BOX(kTypeListLeft, 2, kTypeListWidth, kSpecialReportTypes + 1);
    for (int type = 0; type < kSpecialReportTypes; ++type)
        typeList_->Add(new UIW_BUTTON(0, 0, kTypeListWidth - 5, kSpecialReportTitles[type],
                                      BTF_NO_3D, WOF_NO_FLAGS, type, "", OnReportTypeSelect));
    Add(typeList_);
    // The run list shows 1 to 5 lines, even when there are no runs.
    const int runLines = std::clamp(static_cast<int>(runNames_.size()), 1, kMaxRunListLines);
    runList_ = new UIW_COMBO_BOX(kTypeListLeft, 4, kRunListWidth, runLines + 1);
    runList_->Add(new UIW_SCROLL_BAR(0, 0, 0, 0, SBF_VERTICAL, WOF_SUPPORT_OBJECT));
    for (std::size_t run = 0; run < runNames_.size(); ++run)
        runList_->Add(new UIW_BUTTON(0, 0, kRunListWidth - 3, runNames_[run], BTF_NO_3D,
                                     WOF_NO_FLAGS, static_cast<EVENT_TYPE>(run), "",
                                     OnReportRunSelect));
    Add(runList_);
    explanationBox_ = new UIW_BUTTON(kTypeListLeft + kTypeListWidth - kCheckWidth, 4, kCheckWidth,
                                     "Include Explanation", BTF_CHECK_BOX | BTF_TWO_STATE,
                                     WOF_NO_FLAGS, 1, "", OnIncludeExplanationCheck);
    explanationBox_->woStatus |= WOS_SELECTED;
    Add(explanationBox_);
    // Cancel is centred, with OK and Help 4 columns to either side.
    const int cancelLeft = (kDialogWidth - kButtonWidth) / 2;
    auto* ok = new UIW_BUTTON(cancelLeft - kButtonWidth - 4, 6, kButtonWidth, "&OK", kButtonFlags,
                              WOF_NO_FLAGS, CMD_ACCEPT, "check");
    auto* cancel = new UIW_BUTTON(cancelLeft, 6, kButtonWidth, "&Cancel", kButtonFlags,
                                  WOF_NO_FLAGS, CMD_CANCEL, "cancel");
    Add(ok);
    Add(cancel);
    // Enter makes the report, Escape cancels.
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    Add(new UIW_BUTTON(cancelLeft + kButtonWidth + 4, 6, kButtonWidth, "&Help", kButtonFlags,
                       WOF_NO_FLAGS, CMD_HELP, "help"));

    typeList_->SetCurrentIndex(0);
    if (!runNames_.empty()) runList_->SetCurrentIndex(0);
    // The run list starts disabled because type 0 is selected and only the species summary uses a
    // run.
    SetEnabled(runList_, false, true);
}

SpecialReportsDialog::~SpecialReportsDialog() = default;

void SpecialReportsDialog::SelectReportType(int type) {
    // Out-of-range values are ignored, so reportType_ always indexes kSpecialReportTitles.
    if (type < 0 || type >= kSpecialReportTypes) return;
    reportType_ = type;
    SetEnabled(runList_, type == static_cast<int>(SpecialReportType::kSpeciesSummary), true);
}

void SpecialReportsDialog::SelectRun(int index) {
    if (runNames_.empty()) return;
    // Clamping keeps runIndex_ within runNames_; with no runs, runIndex_ is left as it was.
    runIndex_ = std::clamp(index, 0, static_cast<int>(runNames_.size()) - 1);
}

void SpecialReportsDialog::ToggleExplanation() {
    includeExplanation_ = !includeExplanation_;
}

EVENT_TYPE SpecialReportsDialog::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_ACCEPT:
            Accept();
            // The dialog closes after Accept even when Accept has only shown a message.
            return Close();
        case CMD_CANCEL:
        case ZEV_CLOSE:
            return Close();
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(this, kHelpContext);
            return 0;
        default:
            return UIW_WINDOW::Event(event);
    }
}

void SpecialReportsDialog::Accept() {
    // The slot also picks the temporary report file name, so each open text window has its own
    // file.
    const int slot = FirstFreeSlot(gTextWindows, kWindowSlots);
    if (slot < 0) {
        ShowMessage(kNoSlotText);
        return;
    }
    const std::string title = kSpecialReportTitles[reportType_];
    const std::string reportPath =
        JoinDirectoryAndName(gRunConfiguration.storagePath, gTempReportNames[slot]);
    const std::unique_ptr<TextReport> report =
        MakeSpecialReport(static_cast<SpecialReportType>(reportType_), objectName_, directory_,
                          reportPath, runIndex_ + 1);
    const ReportOutcome outcome = report->Generate(includeExplanation_);
    if (!outcome.written) {
        ShowMessage(outcome.message);
        return;
    }
    auto* window = new TextWindow(reportPath, slot, title);
    // The slot is recorded so the next Accept sees it taken.
    gTextWindows[slot] = window;
    // The shell's callback places the window when one is given; otherwise it goes to the global
    // window manager.
    if (shell_.addOutputWindow) {
        shell_.addOutputWindow(window);
    } else {
        windowManager->Add(window);
    }
}

EVENT_TYPE SpecialReportsDialog::Close() {
    // The guard makes shell_.closed run once, even when both CMD_CANCEL and ZEV_CLOSE reach Close.
    if (closed_) return ZEV_CLOSE;
    closed_ = true;
    if (shell_.closed) shell_.closed();
    UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
    return ZEV_CLOSE;
}

void OpenSpecialReports(OutputManagerWindow* manager, const std::string& objectName,
                        const std::string& directory,
                        const std::function<void(UIW_WINDOW*)>& addOutputWindow) {
    // Without a window manager, no dialog is opened.
    if (UI_WINDOW_OBJECT::windowManager == nullptr) return;
    SpecialReportsShell shell;
    shell.addOutputWindow = addOutputWindow;
    if (!shell.addOutputWindow) {
        // The default places report windows in the manager's parent when it has one, and otherwise
        // in the window manager.
        shell.addOutputWindow = [manager](UIW_WINDOW* window) {
            if (manager->Parent() != nullptr) {
                manager->Parent()->Add(window);
            } else {
                UI_WINDOW_OBJECT::windowManager->Add(window);
            }
        };
    }
    // The Output Manager held its buttons for the dialog; it gives them back on this command.
    shell.closed = [manager] { manager->Event(UI_EVENT(CMD_OUTPUT_DIALOG_CLOSED)); };
    // The dialog is created here and handed, centred, to the window manager.
    UI_WINDOW_OBJECT::windowManager->AddCentered(
        new SpecialReportsDialog(objectName, directory, std::move(shell)));
}

// Passes the chosen button's value, the type index, on to the dialog.
EVENT_TYPE OnReportTypeSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](SpecialReportsDialog* d, int v) { d->SelectReportType(v); });
}

// Passes the run button's value, a 0-based run index, on to the dialog.
EVENT_TYPE OnReportRunSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](SpecialReportsDialog* d, int v) { d->SelectRun(v); });
}

// Each select event on the check box flips the explanation flag.
EVENT_TYPE OnIncludeExplanationCheck(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return Dispatch(object, ccode, [](SpecialReportsDialog* d, int) { d->ToggleExplanation(); });
}
