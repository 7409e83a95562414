#pragma once

#include "editors/WizardChemistry.h"
#include "editors/WizardPage.h"

class UIW_COMBO_BOX;
class UIW_GROUP;

/// The "CO2" page: open to the atmosphere, CO2 (g) is a fixed entity whose log K carries Log
/// PCO2; closed, the gas is not considered and the CO3 total sets the carbonate, which the page
/// can estimate from a pH and an alkalinity. Active when H2O, H(+) and CO3 are selected.
class Co2WizardWindow : public WizardPage {
  public:
    /// Notice of an inactive page.
    static constexpr const char* kNotice = "Both H(+) and CO3 are need to activate this wizard";

    explicit Co2WizardWindow(const WizardProblem& problem);

    /// CMD_CO2_OPEN and CMD_CO2_CLOSED; CMD_OK and the rest to the page.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The choice shown: true open, false closed.
    bool IsOpen() const { return isOpen_; }
    /// The fields, the estimate's check box and the unit list (null on an inactive page).
    UIW_REAL* LogPco2Field() const { return logPco2_.field; }
    UIW_REAL* TotalCo3Field() const { return totalCo3_.field; }
    UIW_REAL* PhField() const { return ph_.field; }
    UIW_REAL* AlkalinityField() const { return alkalinity_.field; }
    UIW_BUTTON* EstimateBox() const { return estimateBox_; }
    UIW_COMBO_BOX* UnitList() const { return units_; }
    UIW_BUTTON* OpenButton() const { return openButton_; }
    UIW_BUTTON* ClosedButton() const { return closedButton_; }
    UIW_PROMPT* NotePrompt() const { return note_; }

    /// Row of the first species of the type with the stoichiometry of CO2 (g) (H2O -1, H(+) 2,
    /// CO3 1 and nothing else), -1 when none.
    int FindCo2Species(int type) const;
    /// Inserts CO2 (g) at the first place of Type VI with its 1-atm log K; its row, -1 when the
    /// table is full.
    int InsertCo2Species() const;
    /// The estimate's check box (value 2) flips the estimate; a unit item (0 eq/L, 1 mg CaCO3/L)
    /// sets the unit; both estimate the Total CO3 again.
    void OnEstimateControl(int value);
    /// A pH (0 to 14, else a message) or alkalinity confirmed: the Total CO3 estimated again.
    void OnValueChanged(UIW_REAL* field);

  private:
    void Accept() override;
    void Capture();
    void Show();
    void EstimateTotalCarbonate();

    bool foundAtBuild_ = false;
    bool wasOpen_ = false;
    bool isOpen_ = false;
    bool estimateOn_ = false;
    wizard::AlkalinityUnits units_value_ = wizard::AlkalinityUnits::kEquivalentsPerLiter;
    double logPco2Value_ = 0.0;
    double logPco2Off_ = 0.0;  ///< shown while closed: the gas's own value, -3.5 after a choice
    double totalCo3Value_ = 0.0;
    double phValue_ = 7.0;
    double alkalinityValue_ = 0.0;
    UIW_GROUP* group_ = nullptr;
    UIW_BUTTON* openButton_ = nullptr;
    UIW_BUTTON* closedButton_ = nullptr;
    ValueField logPco2_;
    ValueField totalCo3_;
    ValueField ph_;
    ValueField alkalinity_;
    UIW_BUTTON* estimateBox_ = nullptr;
    UIW_COMBO_BOX* units_ = nullptr;
    UIW_PROMPT* note_ = nullptr;
};

/// User functions of the CO2 page: the estimate's check box and the unit items (on a choice) go
/// to Co2WizardWindow::OnEstimateControl; the pH and alkalinity fields (confirmed or left) to
/// Co2WizardWindow::OnValueChanged.
EVENT_TYPE OnCo2EstimateCheck(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnCo2UnitsSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnCo2ValueEdit(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
