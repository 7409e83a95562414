/*
 * Runs the CO2 page of the wizard. A radio choice marks the solution as open or closed to the
 * atmosphere, with fields for log PCO2 and Total CO3 and an optional estimate of Total CO3 from pH
 * and alkalinity. Values live in members: Capture pulls the enabled fields into them before any
 * state change, and Show redraws every control from them. The problem is written only in Accept,
 * which finds or inserts CO2 (g), sets the CO3 total, sets the gas's log K and changes its type
 * when the choice differs from the build state. The page stays inactive unless H2O, H(+) and CO3
 * are all selected.
 */
#include "editors/Co2WizardWindow.h"

#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/SpeciesTable.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/ShowMessage.h"

using wizard::WizardSpecies;

namespace {
// Differs from the unit item values 0 and 1, so OnEstimateControl can tell the check box from a
// unit choice.
constexpr int kEstimateValue = 2;
constexpr int kReal = NMF_DIGITS(3);
constexpr int kExponent = NMF_DIGITS(3) | NMF_SCIENTIFIC;
constexpr double kNeutralPh = 7.0;
constexpr const char* kPhRangeMessage = "pH values need to be between 0 and 14.";
constexpr const char* kNegativeEstimate =
    "The alkalinity is below [OH-] - [H+] at this pH, so no Total CO3 can be estimated; "
    "Total CO3 is left as it was.";
}  // namespace

Co2WizardWindow::Co2WizardWindow(const WizardProblem& problem) : WizardPage("CO2", problem) {
    // An inactive page shows only the notice. Its Event passes everything to WizardPage, and its
    // Capture does nothing.
    if (!wizard::AllSelected(problem.components, {kWaterId, kProtonId, kCarbonateId})) {
        ShowNotice(kNotice);
        return;
    }
    active_ = true;
    // The gas is only looked for here: a missing one is inserted by OK, so Cancel adds nothing.
    int row = FindCo2Species(kSpeciesFixed);
    // A fixed gas found at build time means the page opens in the open state. wasOpen_ lets Accept
    // tell whether the gas's type must change.
    wasOpen_ = isOpen_ = row >= 0;
    // Failing a fixed gas, a gas that is not considered still counts as found.
    if (row < 0) row = FindCo2Species(kSpeciesNotConsidered);
    foundAtBuild_ = row >= 0;
    // Without any gas, the page starts from the 1-atm log K constant.
    const double logK =
        foundAtBuild_ ? problem.species.records[row]->logK : wizard::kCo2LogKAtOneAtm;
    logPco2Value_ = logPco2Off_ = wizard::LogPco2(logK);
    // Total CO3 starts from the problem's carbonate total.
    totalCo3Value_ = problem.components.totals[wizard::ColumnOf(problem.components, kCarbonateId)];

    group_ = new UIW_GROUP(30, 0, 350, 32, "Calculation Type:", 34, WOF_MINICELL);
    group_->SetPalette(gWizardPalette);
    openButton_ = MakeChoice(10, 12, 300, "Open to the Atmosphere", BTF_RADIO_BUTTON, CMD_CO2_OPEN);
    closedButton_ =
        MakeChoice(10, 22, 300, "Closed to the Atmosphere", BTF_RADIO_BUTTON, CMD_CO2_CLOSED);
    *group_ + openButton_ + closedButton_;
    Add(group_);
    logPco2_ = MakeField(10, 40, "     Log PCO2:", 14, 4, "..0", kReal, logPco2Value_);
    totalCo3_ = MakeField(10, 50, "Total CO3 (M):", 14, 5, "0..", kExponent, totalCo3Value_);
    estimateBox_ = MakeCheckBox(40, 60, 480, "Estimate Total CO3 using pH && Alkalinity",
                                kEstimateValue, OnCo2EstimateCheck);
    ph_ = MakeField(30, 70, "pH:", 7, 7, "0..14", kReal, phValue_, OnCo2ValueEdit);
    ph_.field->SetRangeMessage(kPhRangeMessage);
    alkalinity_ =
        MakeField(210, 70, "Alkalinity:", 33, 7, "", kReal, alkalinityValue_, OnCo2ValueEdit);
    units_ = new UIW_COMBO_BOX(46, 7, 16, 4);
    const char* unitNames[] = {"eq/L", "mg CaCO3/L"};
    for (int value = 0; value < 2; ++value) {
        *units_ + new UIW_BUTTON(0, 0, 16, unitNames[value], BTF_NO_3D, WOF_NO_FLAGS, value, "",
                                 OnCo2UnitsSelect);
    }
    units_->SetCurrentIndex(0);
    note_ = new UIW_PROMPT(10, 80, 0,
                           "Note: Alkalinity adjusted values for Total CO3 are valid for single "
                           "runs only.",
                           WOF_MINICELL);
    *this + logPco2_.prompt + logPco2_.field + totalCo3_.prompt + totalCo3_.field + estimateBox_ +
        ph_.prompt + ph_.field + alkalinity_.prompt + alkalinity_.field + units_ + note_;
    // Sets the ticks, enabled states and shown values for the starting choice.
    Show();
}

int Co2WizardWindow::FindCo2Species(int type) const {
    return wizard::FindSpecies(problem_, WizardSpecies::kCo2Gas, type);
}

int Co2WizardWindow::InsertCo2Species() const {
    return wizard::InsertSpecies(problem_, WizardSpecies::kCo2Gas);
}

void Co2WizardWindow::Capture() {
    if (!active_) return;
    // Only the fields enabled in the current state are read. Open reads log PCO2, closed reads
    // Total CO3, and closed with the estimate on also reads pH and alkalinity.
    if (isOpen_) logPco2Value_ = logPco2_.field->Value();
    if (!isOpen_) totalCo3Value_ = totalCo3_.field->Value();
    if (!isOpen_ && estimateOn_) {
        phValue_ = ph_.field->Value();
        alkalinityValue_ = alkalinity_.field->Value();
    }
}

void Co2WizardWindow::Show() {
    const bool estimating = !isOpen_ && estimateOn_;
    Tick(openButton_, isOpen_);
    Tick(closedButton_, !isOpen_);
    // Disabled fields show placeholders: the off log PCO2, a total of 0, a pH of 7 and an
    // alkalinity of 0. The member values are kept, so switching back restores them.
    ShowField(logPco2_, isOpen_ ? logPco2Value_ : logPco2Off_, isOpen_);
    ShowField(totalCo3_, isOpen_ ? 0.0 : totalCo3Value_, !isOpen_);
    estimateBox_->SetSelectable(!isOpen_);
    Tick(estimateBox_, estimating);
    ShowField(ph_, estimating ? phValue_ : kNeutralPh, estimating);
    ShowField(alkalinity_, estimating ? alkalinityValue_ : 0.0, estimating);
    units_->SetSelectable(estimating);
    units_->SetPalette(estimating ? gNormalPalette : gDimmedPalette);
    note_->SetPalette(estimating ? gWizardPalette : gWizardDimmedPalette);
}

EVENT_TYPE Co2WizardWindow::Event(const UI_EVENT& event) {
    if (!active_) return WizardPage::Event(event);
    switch (event.type) {
        case CMD_CO2_OPEN:
        case CMD_CO2_CLOSED:
            Capture();
            isOpen_ = event.type == CMD_CO2_OPEN;
            // After any choice, the value shown for log PCO2 while closed becomes kClosedLogPco2
            // instead of the gas's own value.
            logPco2Off_ = wizard::kClosedLogPco2;
            Show();
            return 0;
        default:
            return WizardPage::Event(event);
    }
}

void Co2WizardWindow::OnEstimateControl(int value) {
    if (value == kEstimateValue) {
        Capture();
        // Turning the estimate on recomputes Total CO3 at once from the shown pH and alkalinity.
        estimateOn_ = !estimateOn_;
        Show();
        if (estimateOn_) EstimateTotalCarbonate();
        return;
    }
    // Any value other than 0, 1 or 2 is ignored.
    if (value == 0 || value == 1) {
        units_value_ = static_cast<wizard::AlkalinityUnits>(value);
        EstimateTotalCarbonate();
    }
}

void Co2WizardWindow::OnValueChanged(UIW_REAL* field) {
    // Edits count only while the page is closed and estimating.
    if (isOpen_ || !estimateOn_) return;
    if (field == ph_.field) {
        phValue_ = field->Value();
    } else {
        alkalinityValue_ = field->Value();
    }
    EstimateTotalCarbonate();
}

void Co2WizardWindow::EstimateTotalCarbonate() {
    if (isOpen_ || !estimateOn_) return;
    // Reads the fields rather than the members, and converts the alkalinity to equivalents per
    // liter before estimating.
    const double alkalinity =
        wizard::AlkalinityInEquivalents(alkalinity_.field->Value(), units_value_);
    const std::optional<double> total =
        wizard::EstimateTotalCarbonate(ph_.field->Value(), alkalinity);
    // When no estimate exists, a message is shown and Total CO3 keeps its value.
    if (!total) {
        ShowMessage(kNegativeEstimate, kMessageCaption);
        return;
    }
    totalCo3Value_ = *total;
    totalCo3_.field->SetValue(*total);
}

void Co2WizardWindow::Accept() {
    Capture();
    // Looks for the gas under the type it had at build time. A new gas is inserted only when none
    // was found at build time.
    int row = FindCo2Species(TypeAtBuild(wasOpen_));
    if (row < 0 && !foundAtBuild_) row = InsertedOrTold(InsertCo2Species(), WizardSpecies::kCo2Gas);
    // When the table is full, nothing is written, not even the CO3 total.
    if (row == kTableFull) return;
    const int column = wizard::ColumnOf(problem_.components, kCarbonateId);
    // Open sets the carbonate total to 0; closed stores the entered or estimated total.
    problem_.components.totals[column] = isOpen_ ? 0.0 : totalCo3Value_;
    // Without a gas row the total is still written, but no log K or type changes.
    if (row < 0) return;
    // Only the fixed gas carries a partial pressure; a gas left out keeps its 1-atm constant, so
    // the engine reports its log C as its log partial pressure.
    problem_.species.records[row]->logK =
        isOpen_ ? wizard::Co2LogK(logPco2Value_) : wizard::kCo2LogKAtOneAtm;
    // The type changes only when the choice differs from the state at build time.
    if (wasOpen_ != isOpen_) {
        problem_.species.ChangeSpeciesType(row, wasOpen_ ? kSpeciesFixed : kSpeciesNotConsidered,
                                           isOpen_ ? kSpeciesFixed : kSpeciesNotConsidered);
    }
}

EVENT_TYPE OnCo2EstimateCheck(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    // Acts only when ChoosingWindow finds the page for this choice code.
    if (auto* page = ChoosingWindow<Co2WizardWindow>(object, ccode))
        page->OnEstimateControl(kEstimateValue);
    return ccode;
}

EVENT_TYPE OnCo2UnitsSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &Co2WizardWindow::OnEstimateControl);
}

EVENT_TYPE OnCo2ValueEdit(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return EntryToWindow(object, ccode, &Co2WizardWindow::OnValueChanged);
}
