#pragma once

#include "editors/WizardPage.h"

class UIW_GROUP;

/// The "pH" page: a pH supplied by the user is the log K of the fixed entity "pH" (H(+) alone);
/// a calculated pH leaves that species out and uses the H(+) total or electroneutrality. With
/// e(-) selected only a supplied pH is allowed. Active when H(+) is selected.
class PhWizardWindow : public WizardPage {
  public:
    /// Notice of an inactive page.
    static constexpr const char* kNotice = "H(+) needs too be selected to activate this Wizard";

    explicit PhWizardWindow(const WizardProblem& problem);

    /// CMD_PH_SUPPLIED and CMD_PH_CALCULATED; CMD_OK and the rest to the page.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The choice shown: true supplied, false calculated.
    bool IsSupplied() const { return isSupplied_; }
    /// The electroneutrality option.
    bool Electroneutrality() const { return electroneutrality_; }
    UIW_REAL* PhField() const { return ph_.field; }
    UIW_REAL* TotalHField() const { return totalH_.field; }
    UIW_BUTTON* SuppliedButton() const { return suppliedButton_; }
    UIW_BUTTON* CalculatedButton() const { return calculatedButton_; }
    UIW_BUTTON* ElectroneutralityBox() const { return electroneutralityBox_; }
    UIW_PROMPT* NotePrompt() const { return note_; }

    /// Row of the first species of the type whose only component is H(+) (coefficient 1), -1
    /// when none.
    int FindPhSpecies(int type) const;
    /// Inserts the species "pH" at the first place of Type VI with log K 7; its row, -1 when the
    /// table is full.
    int InsertPhSpecies() const;
    /// The electroneutrality option flips; the Total H field follows it.
    void OnElectroneutralityChanged();

  private:
    void Accept() override;
    void Capture();
    void Show();

    bool redox_ = false;
    bool foundAtBuild_ = false;
    bool wasSupplied_ = false;
    bool isSupplied_ = false;
    bool electroneutrality_ = false;
    double phValue_ = 7.0;
    double totalHValue_ = 0.0;
    UIW_GROUP* group_ = nullptr;
    UIW_BUTTON* suppliedButton_ = nullptr;
    UIW_BUTTON* calculatedButton_ = nullptr;
    ValueField ph_;
    ValueField totalH_;
    UIW_BUTTON* electroneutralityBox_ = nullptr;
    UIW_PROMPT* note_ = nullptr;
};

/// User function of the pH page's electroneutrality box: on a choice,
/// PhWizardWindow::OnElectroneutralityChanged.
EVENT_TYPE OnElectroneutralityCheck(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
