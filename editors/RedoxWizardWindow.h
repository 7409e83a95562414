#pragma once

#include "editors/WizardPage.h"

class UIW_GROUP;

/// The "Redox" page: "Fixed pe" makes the species "pe" (e(-) alone) a fixed entity whose log K
/// is the pe; "Fixed O2(g)" fixes O2 (g) at a partial pressure given as DO (mg/L) or Log PO2;
/// "Neither" leaves both out for a redox couple set in the tableau. The choice also moves the
/// database's redox couples between Types III and VI. Active when e(-), H2O and H(+) are
/// selected.
class RedoxWizardWindow : public WizardPage {
  public:
    /// Notice of an inactive page.
    static constexpr const char* kNotice =
        "Both e(-) and H20 are need to activate the Redox wizard";

    /// The choices, by the state number of the move table.
    enum State : int { kNeither = 0, kFixedPe = 1, kFixedO2 = 2 };

    explicit RedoxWizardWindow(const WizardProblem& problem);

    /// CMD_REDOX_FIXED_PE, CMD_REDOX_FIXED_O2 and CMD_REDOX_NEITHER; CMD_OK and the rest to the
    /// page.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The choice shown, and the one found when the page was built (0 to 3: 1 pe fixed, plus 2
    /// O2 (g) fixed).
    int ChosenState() const { return state_; }
    int StateAtBuild() const { return stateAtBuild_; }
    UIW_REAL* PeField() const { return pe_.field; }
    UIW_REAL* DoField() const { return do_.field; }
    UIW_REAL* LogPo2Field() const { return logPo2_.field; }
    UIW_BUTTON* PartialPressureBox() const { return partialPressureBox_; }
    UIW_BUTTON* ChoiceButton(int state) const { return buttons_[state]; }
    UIW_PROMPT* NoteLine(int index) const { return note_[index]; }

    /// Row of the first species of the type whose only component is e(-) (coefficient 1), -1
    /// when none.
    int FindPeSpecies(int type) const;
    /// Row of the first species of the type with the stoichiometry of O2 (g) (H2O 2, H(+) -4,
    /// e(-) -4 and nothing else), -1 when none.
    int FindO2Species(int type) const;
    /// Insert "pe" at the first place of Type VI (log K 0) and "O2 (g)" after the last (its
    /// 1-atm log K); the row, -1 when the table is full.
    int InsertPeSpecies() const;
    int InsertO2Species() const;
    /// The partial-pressure option flips: DO or Log PO2 is the field the user types.
    void OnOptionChanged();
    /// A DO (above 0, at most its 1-atm value, else a message) or Log PO2 confirmed: the other
    /// one follows through ConvertOxygenValue.
    void OnValueChanged(UIW_REAL* field);
    /// Keeps DO and Log PO2 in step from the field that changed; both fields show the pair.
    void ConvertOxygenValue(UIW_REAL* field);

  private:
    void Accept() override;
    void Capture();
    void Show();

    bool peFoundAtBuild_ = false;
    bool o2FoundAtBuild_ = false;
    int stateAtBuild_ = 0;
    int state_ = kNeither;
    bool usePartialPressure_ = false;
    double peValue_ = 0.0;
    double doValue_ = 0.0;
    double logPo2Value_ = 0.0;
    UIW_GROUP* group_ = nullptr;
    UIW_BUTTON* buttons_[3] = {};
    ValueField pe_;
    ValueField do_;
    ValueField logPo2_;
    UIW_BUTTON* partialPressureBox_ = nullptr;
    UIW_PROMPT* note_[4] = {};
};

/// User functions of the Redox page: the partial-pressure box (on a choice) goes to
/// RedoxWizardWindow::OnOptionChanged; the DO and Log PO2 fields (confirmed or left) to
/// RedoxWizardWindow::OnValueChanged.
EVENT_TYPE OnRedoxOptionCheck(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnRedoxValueEdit(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
