/*
 * Runs the wizard's pH page. The constructor reads the current pH species, the H(+) total and the
 * electroneutrality flag into member values, builds the controls, and calls Show. Every change of
 * choice or option first calls Capture to read the enabled fields, then changes the state, then
 * calls Show to redraw everything from the members. This keeps values that were typed earlier
 * while their field is disabled. Accept writes the members back into the component totals, the run
 * flag and the pH species, and moves that species between the fixed and not-considered types when
 * the choice changed.
 */
#include "editors/PhWizardWindow.h"

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "widgets/EnclosingWindow.h"

using wizard::WizardSpecies;

namespace {
constexpr int kReal = NMF_DIGITS(3);
constexpr int kExponent = NMF_DIGITS(3) | NMF_SCIENTIFIC;
constexpr double kNeutralPh = 7.0;
constexpr int kElectroneutralityValue = 2;
}  // namespace

PhWizardWindow::PhWizardWindow(const WizardProblem& problem) : WizardPage("pH", problem) {
    // Without H(+) only the notice is shown and active_ stays false, so Capture does nothing and
    // Event passes everything to the page.
    if (!wizard::AllSelected(problem.components, {kProtonId})) {
        ShowNotice(kNotice);
        return;
    }
    active_ = true;
    // A fixed pH species means the pH is supplied. wasSupplied_ keeps that starting choice, so
    // Accept knows which group the species still sits in and whether it must move.
    int row = FindPhSpecies(kSpeciesFixed);
    wasSupplied_ = isSupplied_ = row >= 0;
    if (row < 0) row = FindPhSpecies(kSpeciesNotConsidered);
    foundAtBuild_ = row >= 0;
    // With no pH species in either group, the pH field starts at 7.
    phValue_ = foundAtBuild_ ? problem.species.records[row]->logK : kNeutralPh;
    totalHValue_ = problem.components.totals[wizard::ColumnOf(problem.components, kProtonId)];
    electroneutrality_ = problem.run.phByElectroneutrality != 0;
    // Redox calculations allow only a supplied pH; the choice is made before the values are
    // shown, so the fields show what OK will store.
    redox_ = wizard::AllSelected(problem.components, {kElectronId});
    // Redox forces a supplied pH even when the problem had a calculated one. Accept then moves the
    // species from not considered to fixed.
    if (redox_) {
        isSupplied_ = true;
        electroneutrality_ = false;
    }

    group_ = new UIW_GROUP(30, 0, 350, 32, "Calculation Type:", 34, WOF_MINICELL);
    group_->SetPalette(gWizardPalette);
    suppliedButton_ =
        MakeChoice(10, 12, 300, "pH is supplied by user", BTF_RADIO_BUTTON, CMD_PH_SUPPLIED);
    calculatedButton_ =
        MakeChoice(10, 22, 300, "pH is calculated by TAVRIX+", BTF_RADIO_BUTTON, CMD_PH_CALCULATED);
    *group_ + suppliedButton_ + calculatedButton_;
    ph_ = MakeField(10, 40, "   pH Value:", 14, 4, "0..14", kReal, phValue_);
    totalH_ = MakeField(10, 50, "Total H (M):", 14, 5, "", kExponent, totalHValue_);
    electroneutralityBox_ = MakeCheckBox(40, 60, 480, "Base pH Calculation on Electroneutrality",
                                         kElectroneutralityValue, OnElectroneutralityCheck);
    note_ = new UIW_PROMPT(10, 70, 0, "Only Fixed pH allowed when REDOX calculations are on.",
                           WOF_MINICELL);
    *this + group_ + ph_.prompt + totalH_.prompt + ph_.field + totalH_.field +
        electroneutralityBox_ + note_;
    if (redox_) {
        calculatedButton_->SetSelectable(false);
        calculatedButton_->SetPalette(gWizardDimmedPalette);
    }
    Show();
}

int PhWizardWindow::FindPhSpecies(int type) const {
    return wizard::FindSpecies(problem_, WizardSpecies::kPh, type);
}

int PhWizardWindow::InsertPhSpecies() const {
    return wizard::InsertSpecies(problem_, WizardSpecies::kPh);
}

void PhWizardWindow::OnElectroneutralityChanged() {
    Capture();
    electroneutrality_ = !electroneutrality_;
    Show();
}

void PhWizardWindow::Capture() {
    if (!active_) return;
    // Only fields that Show enabled are read. A disabled field shows a placeholder (7 for pH, 0
    // for Total H) that must not overwrite the remembered value, so switching from supplied to
    // calculated and back restores the typed pH.
    if (isSupplied_) phValue_ = ph_.field->Value();
    if (!isSupplied_ && !electroneutrality_) totalHValue_ = totalH_.field->Value();
}

void PhWizardWindow::Show() {
    const bool totalOn = !isSupplied_ && !electroneutrality_;
    Tick(suppliedButton_, isSupplied_);
    Tick(calculatedButton_, !isSupplied_);
    ShowField(ph_, isSupplied_ ? phValue_ : kNeutralPh, isSupplied_);
    ShowField(totalH_, totalOn ? totalHValue_ : 0.0, totalOn);
    electroneutralityBox_->SetSelectable(!isSupplied_);
    Tick(electroneutralityBox_, !isSupplied_ && electroneutrality_);
    electroneutralityBox_->SetPalette(isSupplied_ ? gWizardDimmedPalette : gWizardPalette);
    note_->SetPalette(redox_ ? gWizardPalette : gWizardHiddenPalette);
}

EVENT_TYPE PhWizardWindow::Event(const UI_EVENT& event) {
    if (!active_ || (event.type != CMD_PH_SUPPLIED && event.type != CMD_PH_CALCULATED))
        return WizardPage::Event(event);
    // Under redox the calculated command is swallowed and the state stays supplied.
    if (event.type == CMD_PH_CALCULATED && redox_) return 0;
    Capture();
    isSupplied_ = event.type == CMD_PH_SUPPLIED;
    Show();
    return 0;
}

void PhWizardWindow::Accept() {
    Capture();
    // The species is looked up in its group at build. One is inserted only when none existed at
    // build, so a species that has disappeared since then is not recreated.
    int row = FindPhSpecies(TypeAtBuild(wasSupplied_));
    if (row < 0 && !foundAtBuild_) row = InsertedOrTold(InsertPhSpecies(), WizardSpecies::kPh);
    // A full table stops Accept before anything is written.
    if (row == kTableFull) return;
    const int column = wizard::ColumnOf(problem_.components, kProtonId);
    // Total H is stored only for a calculated pH without electroneutrality, and 0 otherwise. For
    // example, calculated with the box ticked stores 0 and sets the run flag to 1.
    problem_.components.totals[column] = !isSupplied_ && !electroneutrality_ ? totalHValue_ : 0.0;
    problem_.run.phByElectroneutrality = !isSupplied_ && electroneutrality_ ? 1 : 0;
    // With no pH species, only the totals and the run flag are written.
    if (row < 0) return;
    problem_.species.records[row]->logK = isSupplied_ ? phValue_ : kNeutralPh;
    // The species changes type only when the choice differs from the one at build.
    if (wasSupplied_ != isSupplied_) {
        problem_.species.ChangeSpeciesType(row,
                                           wasSupplied_ ? kSpeciesFixed : kSpeciesNotConsidered,
                                           isSupplied_ ? kSpeciesFixed : kSpeciesNotConsidered);
    }
}

EVENT_TYPE OnElectroneutralityCheck(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &PhWizardWindow::OnElectroneutralityChanged);
}
