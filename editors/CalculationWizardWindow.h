#pragma once

#include <functional>
#include <vector>

#include "editors/WizardPage.h"

class UIW_NOTEBOOK;
class UIW_SCROLL_BAR;
class Co2WizardWindow;
class PhWizardWindow;
class RedoxWizardWindow;
class SolidsMoverDialog;

/// What the Calculation Wizard needs of the window that opens it.
struct WizardShell {
    /// Called first by OK: the open tableau stores its edits and closes; answers its species
    /// type (2, 3, 5 or 6), 0 when no tableau was open.
    std::function<int()> storeAndCloseTableau;
    /// Called last by OK when a tableau was closed: opens the tableau of that species type.
    std::function<void(int speciesType)> reopenTableau;
    /// Called by OK after the pages have written the problem.
    std::function<void()> speciesChanged;
};

/// The "Totals" page: the total concentrations of the components other than e(-), H2O, H(+)
/// and CO3, in fields of their own stored only on OK. Nine rows show at a time; more
/// components scroll through them.
class TotalsWizardWindow : public WizardPage {
  public:
    /// Rows shown at a time.
    static constexpr int kVisibleRows = 9;
    /// Notice when no component needs a total here.
    static constexpr const char* kNotice =
        "All total concentrations will be handled by the other Wizards";

    explicit TotalsWizardWindow(const WizardProblem& problem);

    /// True when the page shows total fields.
    bool HasFields() const { return !columns_.empty(); }
    /// Components shown, first visible one and the values in the page (by shown component).
    int ShownCount() const { return static_cast<int>(columns_.size()); }
    int FirstVisible() const { return first_; }
    /// The field and prompt of a visible row, null out of range.
    UIW_REAL* RowField(int row) const;
    UIW_PROMPT* RowPrompt(int row) const;
    /// The scroll bar, null with nine components or fewer.
    UIW_SCROLL_BAR* ScrollBar() const { return scrollBar_; }
    /// Shows the components from index first on (kept within range).
    void ScrollTo(int first);

  private:
    void Accept() override;
    void Capture();
    void ShowRows();

    std::vector<int> columns_;    ///< problem column of each shown component
    std::vector<double> values_;  ///< the totals as edited, by shown component
    std::vector<UIW_PROMPT*> prompts_;
    std::vector<UIW_REAL*> fields_;
    UIW_SCROLL_BAR* scrollBar_ = nullptr;
    int first_ = 0;
};

/// The modal "Calculation Wizard": a notebook of the pages "Totals", "pH", "CO2", "Solids Mover"
/// and "Redox". OK lets the tableau store and close, sends CMD_OK to the pages in that order and
/// reopens the tableau; Cancel changes nothing.
class CalculationWizardWindow : public UIW_WINDOW {
  public:
    /// String id of the window, and its help context.
    static constexpr const char* kStringId = "CALCULATION_WIZARD";
    static constexpr int kHelpContext = 20;

    CalculationWizardWindow(const WizardProblem& problem, WizardShell shell);
    ~CalculationWizardWindow() override;

    /// CMD_ACCEPT, CMD_CANCEL and CMD_HELP; the rest to the kit window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// Adds a page behind the last tab; answers the notebook.
    UIW_NOTEBOOK* AddPage(UIW_WINDOW* page);

    UIW_NOTEBOOK* Notebook() const { return notebook_; }
    TotalsWizardWindow* TotalsPage() const { return totals_; }
    PhWizardWindow* PhPage() const { return ph_; }
    Co2WizardWindow* Co2Page() const { return co2_; }
    SolidsMoverDialog* SolidsPage() const { return solids_; }
    RedoxWizardWindow* RedoxPage() const { return redox_; }

  private:
    void Accept();
    void Close();

    WizardShell shell_;
    UIW_NOTEBOOK* notebook_ = nullptr;
    std::vector<UIW_WINDOW*> pages_;  ///< in the order of the tabs, which is the order of OK
    TotalsWizardWindow* totals_ = nullptr;
    PhWizardWindow* ph_ = nullptr;
    Co2WizardWindow* co2_ = nullptr;
    SolidsMoverDialog* solids_ = nullptr;
    RedoxWizardWindow* redox_ = nullptr;
};

/// Opens the wizard over the problem unless one is open (gDataWindows entry 25); answers the
/// open wizard.
CalculationWizardWindow* OpenCalculationWizard(const WizardProblem& problem, WizardShell shell);
/// The same over the process-wide records (gComponentTable, gSpeciesTable, gRunConfiguration).
CalculationWizardWindow* OpenCalculationWizard(WizardShell shell);
