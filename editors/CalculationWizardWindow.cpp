/*
 * Builds the Calculation Wizard: a modal window with a tool bar of OK, Cancel and Help buttons
 * over a notebook of five pages, and defines the Totals page. OpenCalculationWizard keeps at most
 * one wizard open through its gDataWindows slot, which Close and the destructor clear. OK first
 * checks every field. It then has the shell store and close the tableau, sends CMD_OK to the pages
 * in tab order, reports the species change and reopens the tableau. The Totals page edits copies
 * of the component totals, scrolls up to nine rows of fields over them, and writes them back to
 * the problem only in Accept.
 */
#include "editors/CalculationWizardWindow.h"

#include <algorithm>

#include "editors/Co2WizardWindow.h"
#include "editors/PhWizardWindow.h"
#include "editors/RedoxWizardWindow.h"
#include "editors/SolidsMoverDialog.h"
#include "kit/FieldCheck.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "widgets/WindowSlots.h"

namespace {
constexpr int kWizardWidth = 70;
constexpr int kWizardHeight = 16;
constexpr int kPromptLeft = 2;
constexpr int kPromptWidth = 15;
constexpr int kFieldLeft = 18;
constexpr int kFieldWidth = 12;
constexpr int kScrollBarLeft = 31;
constexpr int kFirstRow = 1;
// Totals fields accept values from 0 to 100.
constexpr const char* kTotalRange = "0.0..100.0";
constexpr int kButtonWidth = 12;

// Components with ids up to kProtonId, and the carbonate component, are left to the other pages.
bool ShownOnTotals(int id) {
    return id > kProtonId && id != kCarbonateId;
}
}  // namespace

// ---- Totals

TotalsWizardWindow::TotalsWizardWindow(const WizardProblem& problem)
    : WizardPage("Totals", problem) {
    // The shown components are counted by the rule that picks them, whatever is selected.
    for (int position = 1; position <= problem.components.selectedCount; ++position) {
        // Positions are 1-based, so position - 1 is the problem column. An id of 0 means no
        // component sits at that position.
        const int id = problem.components.FindIdAtPosition(position);
        if (id == 0 || !ShownOnTotals(id)) continue;
        columns_.push_back(position - 1);
        // The page edits this copy; the problem keeps its totals until Accept.
        values_.push_back(problem.components.totals[position - 1]);
    }
    // With nothing to show, the page holds only the notice, and HasFields stays false.
    if (columns_.empty()) {
        ShowNotice(kNotice);
        return;
    }
    active_ = true;
    Add(new UIW_PROMPT(10 * kPromptLeft, 2, 0, "Component", WOF_MINICELL));
    Add(new UIW_PROMPT(10 * kFieldLeft, 2, 0, "Total C (M):", WOF_MINICELL));
    // For example, 12 shown components give 9 rows and 4 components give 4 rows.
    const int rows = std::min(ShownCount(), kVisibleRows);
    for (int row = 0; row < rows; ++row) {
        auto* prompt = new UIW_PROMPT(kPromptLeft, kFirstRow + row, kPromptWidth, "");
        prompt->SetPalette(gNormalPalette);
        // The field is bound to no variable; ShowRows and Capture move its values by SetValue and
        // Value.
        auto* field = new UIW_REAL(kFieldLeft, kFirstRow + row, kFieldWidth, nullptr, kTotalRange,
                                   NMF_DIGITS(3) | NMF_SCIENTIFIC, WOF_BORDER | WOF_AUTO_CLEAR);
        field->SetPalette(gNormalPalette);
        prompts_.push_back(prompt);
        fields_.push_back(field);
        *this + prompt + field;
    }
    // A scroll bar is added only above nine components. With 12 components its maximum is 3, and
    // its position is the index of the first shown component.
    if (ShownCount() > kVisibleRows) {
        scrollBar_ = new UIW_SCROLL_BAR(
            kScrollBarLeft, kFirstRow, 2, kVisibleRows, SBF_VERTICAL, WOF_NO_FLAGS,
            [this](UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
                // Each scroll bar move goes through ScrollTo, which may refuse it.
                ScrollTo(static_cast<UIW_SCROLL_BAR*>(object)->scroll.current);
                return ccode;
            });
        scrollBar_->scroll.minimum = 0;
        scrollBar_->scroll.maximum = static_cast<std::int16_t>(ShownCount() - kVisibleRows);
        scrollBar_->scroll.showing = kVisibleRows;
        scrollBar_->scroll.delta = 1;
        Add(scrollBar_);
    }
    // Fills the rows starting at the first component (first_ = 0).
    ShowRows();
}

UIW_REAL* TotalsWizardWindow::RowField(int row) const {
    return row >= 0 && row < static_cast<int>(fields_.size()) ? fields_[row] : nullptr;
}

UIW_PROMPT* TotalsWizardWindow::RowPrompt(int row) const {
    return row >= 0 && row < static_cast<int>(prompts_.size()) ? prompts_[row] : nullptr;
}

void TotalsWizardWindow::Capture() {
    // Visible row r holds shown component first_ + r, so its value goes back to that slot.
    for (std::size_t row = 0; row < fields_.size(); ++row)
        values_[first_ + row] = fields_[row]->Value();
}

void TotalsWizardWindow::ShowRows() {
    for (std::size_t row = 0; row < fields_.size(); ++row) {
        const int shown = first_ + static_cast<int>(row);
        // The prompt and the field name both take the component's problem name, such as "Total C
        // (M) of " followed by that name.
        const std::string name =
            problem_.components.GetProblemComponentName(columns_[shown]).Text();
        prompts_[row]->SetText(name);
        fields_[row]->SetFieldName("Total C (M) of " + name);
        fields_[row]->SetValue(values_[shown]);
    }
}

void TotalsWizardWindow::ScrollTo(int first) {
    // An inactive page has no rows to scroll.
    if (!HasFields()) return;
    // The rows move over other components only once the fields show values they took.
    if (!kit::CheckFields(this)) {
        // On a refused scroll the bar's position snaps back to the rows still shown.
        if (scrollBar_ != nullptr) {
            scrollBar_->scroll.current = static_cast<std::int16_t>(first_);
            scrollBar_->Refresh();
        }
        return;
    }
    // Capture must run before first_ moves, or typed values would land on the wrong components.
    Capture();
    // With 12 shown components and 9 fields, first_ stays within 0 to 3, so ScrollTo(10) shows
    // components 3 to 11.
    first_ = std::clamp(first, 0, ShownCount() - static_cast<int>(fields_.size()));
    if (scrollBar_ != nullptr) {
        scrollBar_->scroll.current = static_cast<std::int16_t>(first_);
        scrollBar_->Refresh();
    }
    ShowRows();
}

void TotalsWizardWindow::Accept() {
    // Takes the visible rows first; with no columns nothing is written.
    Capture();
    for (std::size_t k = 0; k < columns_.size(); ++k)
        problem_.components.totals[columns_[k]] = values_[k];
}

// ---- the wizard

CalculationWizardWindow::CalculationWizardWindow(const WizardProblem& problem, WizardShell shell)
    : UIW_WINDOW(10, 4, kWizardWidth, kWizardHeight, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext),
      shell_(std::move(shell)) {
    StringID(kStringId);
    Add(new UIW_BORDER());
    Add(new UIW_TITLE("Calculation Wizard", 5));
    auto* toolBar = new UIW_TOOL_BAR(0, 0, kWizardWidth, 1, 0, WOF_SUPPORT_OBJECT);
    auto* ok = new UIW_BUTTON(0, 0, kButtonWidth, "&OK", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_ACCEPT,
                              "check");
    auto* cancel = new UIW_BUTTON(0, 0, kButtonWidth, "&Cancel", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                  CMD_CANCEL, "cancel");
    toolBar->Add(ok);
    toolBar->Add(cancel);
    // Enter is OK and Escape Cancel, wherever the focus is in the pages.
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    toolBar->Add(new UIW_BUTTON(0, 0, kButtonWidth, "&Help", BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                                CMD_HELP, "help"));
    Add(toolBar);
    // Created before the pages, because AddPage adds to notebook_.
    notebook_ = new UIW_NOTEBOOK();
    totals_ = new TotalsWizardWindow(problem);
    ph_ = new PhWizardWindow(problem);
    co2_ = new Co2WizardWindow(problem);
    // The AddPage order sets both the tab order and the order in which pages get CMD_OK.
    AddPage(totals_);
    AddPage(ph_);
    AddPage(co2_);
    solids_ = new SolidsMoverDialog(problem);
    AddPage(solids_);
    redox_ = new RedoxWizardWindow(problem);
    AddPage(redox_);
    Add(notebook_);
}

CalculationWizardWindow::~CalculationWizardWindow() {
    // Clears the slot only while it still points to this window, so a newer wizard stays
    // registered.
    if (gDataWindows[kCalculationWizardSlot] == this)
        gDataWindows[kCalculationWizardSlot] = nullptr;
}

UIW_NOTEBOOK* CalculationWizardWindow::AddPage(UIW_WINDOW* page) {
    pages_.push_back(page);
    return notebook_->AddPage(page);
}

void CalculationWizardWindow::Accept() {
    // The tableau stores its edits before any page writes the problem. Without a callback this
    // step counts as "no tableau".
    const int tableauType = shell_.storeAndCloseTableau ? shell_.storeAndCloseTableau() : 0;
    // Every page gets CMD_OK in tab order, after the tableau has stored its edits.
    for (UIW_WINDOW* page : pages_) page->Event(UI_EVENT(CMD_OK));
    if (shell_.speciesChanged) shell_.speciesChanged();
    // The tableau is reopened only when one was closed and a reopen callback is given.
    if (tableauType != 0 && shell_.reopenTableau) shell_.reopenTableau(tableauType);
}

void CalculationWizardWindow::Close() {
    // Clearing the slot lets the next OpenCalculationWizard build a fresh wizard.
    if (gDataWindows[kCalculationWizardSlot] == this)
        gDataWindows[kCalculationWizardSlot] = nullptr;
    UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
}

EVENT_TYPE CalculationWizardWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_ACCEPT:
            // The pages store what their fields show, or the wizard stays open.
            if (!kit::CheckFields(this)) return 0;
            Accept();
            Close();
            return ZEV_CLOSE;
        case CMD_CANCEL:
            Close();
            return ZEV_CLOSE;
        case CMD_HELP:
            // Help is shown only when a help system exists.
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(windowManager, kHelpContext);
            return 0;
        default:
            return UIW_WINDOW::Event(event);
    }
}

CalculationWizardWindow* OpenCalculationWizard(const WizardProblem& problem, WizardShell shell) {
    // An open wizard is returned as it is, and the problem and shell passed here go unused.
    if (auto* open = dynamic_cast<CalculationWizardWindow*>(gDataWindows[kCalculationWizardSlot]))
        return open;
    auto* wizard = new CalculationWizardWindow(problem, std::move(shell));
    gDataWindows[kCalculationWizardSlot] = wizard;
    // Without a window manager the wizard is still built and registered but not shown.
    if (UI_WINDOW_OBJECT::windowManager != nullptr) {
        UI_WINDOW_OBJECT::windowManager->AddCentered(wizard);
    }
    return wizard;
}

CalculationWizardWindow* OpenCalculationWizard(WizardShell shell) {
    return OpenCalculationWizard(WizardProblem{gComponentTable, gSpeciesTable, gRunConfiguration},
                                 std::move(shell));
}
