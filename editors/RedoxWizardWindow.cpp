/*
 * Runs the Redox page. The constructor finds the pe and O2 (g) species in the fixed or
 * not-considered group, records which are fixed as stateAtBuild_ (1 for pe, plus 2 for O2), and
 * seeds the pe, DO and Log PO2 values. Radio commands go through Capture, then a change of state_,
 * then Show, which enables only the fields of the chosen state. DO and Log PO2 edits are kept in
 * step by ConvertOxygenValue. Accept finds or inserts each species, writes its log K, applies the
 * move that kRedoxMoveTable gives for the chosen state against the state at build, and then moves
 * the database's redox couples.
 */
#include "editors/RedoxWizardWindow.h"

#include <cstdio>

#include "editors/WizardChemistry.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ComponentTable.h"
#include "model/SpeciesTable.h"
#include "widgets/EnclosingWindow.h"

using wizard::WizardSpecies;

namespace {
constexpr int kReal = NMF_DIGITS(3);
constexpr const char* kNegativeDo = "Values for DO cannot be negative";
constexpr const char* kZeroDo = "Values for DO must be above 0";
constexpr int kPartialPressureValue = 2;

/// One entry of the move table: 1 from Type III to VI, -1 from VI to III, 0 none.
struct Moves {
    int pe;
    int o2;
};
/// The moves of OK by chosen state (rows) and state at build (columns).
constexpr Moves kRedoxMoveTable[3][4] = {
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{-1, 0}, {0, 0}, {-1, 1}, {0, 1}},
    {{0, -1}, {1, -1}, {0, 0}, {1, 0}},
};

const char* const kNoteLines[4] = {
    "This is an advanced procedure.  For redox couples, you must go to ",
    "the tableau and set the free ion concentrations for the redox couple",
    "of interest.  The calculation will not converge if you don't take",
    "these steps. See the User's Manual for more details.",
};

// A row below 0 means the species is absent. A positive move takes the species from fixed to not
// considered, and a negative move takes it the other way.
void Move(const WizardProblem& problem, int row, int move) {
    if (row < 0 || move == 0) return;
    problem.species.ChangeSpeciesType(row, move > 0 ? kSpeciesFixed : kSpeciesNotConsidered,
                                      move > 0 ? kSpeciesNotConsidered : kSpeciesFixed);
}

// Builds the message from MaxDo. snprintf cuts the text to fit the 128-byte buffer.
std::string DoAboveOneAtm() {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Values for DO cannot be above %.4g mg/L, the value at 1 atm of O2 (Log PO2 0)",
                  wizard::MaxDo());
    return text;
}

}  // namespace

RedoxWizardWindow::RedoxWizardWindow(const WizardProblem& problem) : WizardPage("Redox", problem) {
    if (!wizard::AllSelected(problem.components, {kElectronId, kWaterId, kProtonId})) {
        ShowNotice(kNotice);
        return;
    }
    active_ = true;
    int pe = FindPeSpecies(kSpeciesFixed);
    const bool peFixed = pe >= 0;
    if (pe < 0) pe = FindPeSpecies(kSpeciesNotConsidered);
    int o2 = FindO2Species(kSpeciesFixed);
    const bool o2Fixed = o2 >= 0;
    if (o2 < 0) o2 = FindO2Species(kSpeciesNotConsidered);
    peFoundAtBuild_ = pe >= 0;
    o2FoundAtBuild_ = o2 >= 0;
    stateAtBuild_ = (peFixed ? 1 : 0) + (o2Fixed ? 2 : 0);
    // State 3 (both fixed) is not a choice, so the page shows Fixed pe. Row 1, column 3 of the
    // table is {0, 1}, so OK then moves O2 (g) out of the fixed group.
    state_ = stateAtBuild_ == 3 ? kFixedPe : stateAtBuild_;
    peValue_ = peFoundAtBuild_ ? problem.species.records[pe]->logK : 0.0;
    // A gas at its 1-atm constant carries no chosen pressure: "Fixed O2(g)" then starts from
    // air rather than from 1 atm of oxygen.
    const double o2LogK =
        o2FoundAtBuild_ ? problem.species.records[o2]->logK : wizard::kO2LogKAtOneAtm;
    // A not-considered O2 (g) whose log K equals the 1-atm constant starts from air. Any other log
    // K, or a fixed gas, is read back as a chosen Log PO2, and DO is derived from it.
    if (o2Fixed || o2LogK != wizard::kO2LogKAtOneAtm) {
        logPo2Value_ = wizard::LogPo2(o2LogK);
        doValue_ = wizard::DoFromLogPo2(logPo2Value_);
    } else {
        logPo2Value_ = wizard::kAirLogPo2;
        doValue_ = wizard::kAirDo;
    }

    group_ = new UIW_GROUP(30, 0, 370, 42, "Calculation Type:", 34, WOF_MINICELL);
    group_->SetPalette(gWizardPalette);
    buttons_[kFixedPe] = MakeChoice(10, 12, 300, "Fixed pe", BTF_RADIO_BUTTON, CMD_REDOX_FIXED_PE);
    buttons_[kFixedO2] =
        MakeChoice(10, 22, 300, "Fixed O2(g)", BTF_RADIO_BUTTON, CMD_REDOX_FIXED_O2);
    buttons_[kNeither] = MakeChoice(10, 32, 350, "Neither; Use Other Gas or Ion Pairs",
                                    BTF_RADIO_BUTTON, CMD_REDOX_NEITHER);
    *group_ + buttons_[kFixedPe] + buttons_[kFixedO2] + buttons_[kNeither];
    pe_ = MakeField(10, 50, "       pe:", 13, 5, "", kReal, peValue_);
    do_ = MakeField(10, 60, "DO (mg/L):", 13, 6, "", kReal, doValue_, OnRedoxValueEdit);
    // DO is positive and at most the 1-atm value.
    do_.field->SetCheck([](double value) -> std::string {
        const std::optional<double> logPo2 = wizard::LogPo2FromDo(value);
        if (logPo2 && *logPo2 <= wizard::kMaxLogPo2) return {};
        return value < 0.0 ? kNegativeDo : value == 0.0 ? kZeroDo : DoAboveOneAtm();
    });
    logPo2_ = MakeField(260, 60, "Log PO2:", 34, 6, "..0", kReal, logPo2Value_, OnRedoxValueEdit);
    partialPressureBox_ = MakeCheckBox(40, 70, 480, "Use Partial Pressure to set DO concentration",
                                       kPartialPressureValue, OnRedoxOptionCheck);
    *this + group_ + pe_.prompt + do_.prompt + logPo2_.prompt + pe_.field + do_.field +
        logPo2_.field + partialPressureBox_;
    // The four note lines are hidden by Show unless Neither is chosen.
    for (int line = 0; line < 4; ++line) {
        note_[line] = new UIW_PROMPT(10, 80 + 7 * line, 0, kNoteLines[line], WOF_MINICELL);
        Add(note_[line]);
    }
    Show();
}

int RedoxWizardWindow::FindPeSpecies(int type) const {
    return wizard::FindSpecies(problem_, WizardSpecies::kPe, type);
}

int RedoxWizardWindow::FindO2Species(int type) const {
    return wizard::FindSpecies(problem_, WizardSpecies::kO2Gas, type);
}

int RedoxWizardWindow::InsertPeSpecies() const {
    return wizard::InsertSpecies(problem_, WizardSpecies::kPe);
}

int RedoxWizardWindow::InsertO2Species() const {
    return wizard::InsertSpecies(problem_, WizardSpecies::kO2Gas);
}

void RedoxWizardWindow::OnOptionChanged() {
    Capture();
    usePartialPressure_ = !usePartialPressure_;
    Show();
}

void RedoxWizardWindow::Capture() {
    if (!active_) return;
    // Only the chosen state's fields are read. Under Fixed O2 both oxygen fields are read, since
    // they hold the same pair.
    if (state_ == kFixedPe) peValue_ = pe_.field->Value();
    if (state_ == kFixedO2) {
        doValue_ = do_.field->Value();
        logPo2Value_ = logPo2_.field->Value();
    }
}

void RedoxWizardWindow::Show() {
    const bool oxygen = state_ == kFixedO2;
    for (int s = 0; s < 3; ++s) Tick(buttons_[s], s == state_);
    ShowField(pe_, state_ == kFixedPe ? peValue_ : 0.0, state_ == kFixedPe);
    // DO can be typed only without the partial-pressure option, and Log PO2 only with it. Outside
    // Fixed O2, Log PO2 shows the kept value only when the state at build was exactly 2, and shows
    // air otherwise.
    ShowField(do_, oxygen ? doValue_ : wizard::kAirDo, oxygen && !usePartialPressure_);
    ShowField(
        logPo2_,
        oxygen ? logPo2Value_ : (stateAtBuild_ == kFixedO2 ? logPo2Value_ : wizard::kAirLogPo2),
        oxygen && usePartialPressure_);
    partialPressureBox_->SetSelectable(oxygen);
    Tick(partialPressureBox_, oxygen && usePartialPressure_);
    for (UIW_PROMPT* line : note_)
        line->SetPalette(state_ == kNeither ? gWizardPalette : gWizardHiddenPalette);
}

EVENT_TYPE RedoxWizardWindow::Event(const UI_EVENT& event) {
    if (!active_) return WizardPage::Event(event);
    int chosen = -1;
    switch (event.type) {
        case CMD_REDOX_FIXED_PE:
            chosen = kFixedPe;
            break;
        case CMD_REDOX_FIXED_O2:
            chosen = kFixedO2;
            break;
        case CMD_REDOX_NEITHER:
            chosen = kNeither;
            break;
        default:
            return WizardPage::Event(event);
    }
    Capture();
    state_ = chosen;
    Show();
    return 0;
}

void RedoxWizardWindow::OnValueChanged(UIW_REAL* field) {
    // Oxygen edits made outside Fixed O2 are ignored.
    if (state_ != kFixedO2) return;
    ConvertOxygenValue(field);
}

void RedoxWizardWindow::ConvertOxygenValue(UIW_REAL* field) {
    if (field == do_.field) {
        const std::optional<double> logPo2 = wizard::LogPo2FromDo(field->Value());
        // A DO that gives no Log PO2 leaves the stored pair as it was.
        if (!logPo2) return;
        doValue_ = field->Value();
        logPo2Value_ = *logPo2;
    } else {
        logPo2Value_ = field->Value();
        doValue_ = wizard::DoFromLogPo2(logPo2Value_);
    }
    // Both fields are rewritten so they show the same pair whichever one was typed.
    do_.field->SetValue(doValue_);
    logPo2_.field->SetValue(logPo2Value_);
}

void RedoxWizardWindow::Accept() {
    Capture();
    const bool peFixed = (stateAtBuild_ & 1) != 0;
    const bool o2Fixed = (stateAtBuild_ & 2) != 0;
    // The species is searched in its group at build. It is inserted only if it was absent at
    // build.
    int pe = FindPeSpecies(TypeAtBuild(peFixed));
    if (pe < 0 && !peFoundAtBuild_) pe = InsertedOrTold(InsertPeSpecies(), WizardSpecies::kPe);
    // A full table stops Accept here before anything is written. A full table at the O2 step stops
    // later, after the pe change has already been made.
    if (pe == kTableFull) return;
    // The pe log K is written only for Fixed pe. The other choices keep its old value.
    if (pe >= 0 && state_ == kFixedPe) problem_.species.records[pe]->logK = peValue_;
    // For example, choosing Fixed O2 (row 2) on a page built with pe fixed (column 1) gives {1,
    // -1}: pe leaves the fixed group and O2 (g) joins it.
    const Moves moves = kRedoxMoveTable[state_][stateAtBuild_];
    Move(problem_, pe, moves.pe);

    // The pe move shifts rows; the gas is looked up after it.
    int o2 = FindO2Species(TypeAtBuild(o2Fixed));
    if (o2 < 0 && !o2FoundAtBuild_) o2 = InsertedOrTold(InsertO2Species(), WizardSpecies::kO2Gas);
    if (o2 == kTableFull) return;
    if (o2 >= 0) {
        // Only the fixed gas carries a partial pressure; a gas left out gets its 1-atm constant.
        problem_.species.records[o2]->logK =
            state_ == kFixedO2 ? wizard::O2LogK(logPo2Value_) : wizard::kO2LogKAtOneAtm;
    }
    Move(problem_, o2, moves.o2);

    // This runs on every OK, so the couples always follow the chosen state, even when it did not
    // change.
    if (state_ == kFixedO2) {
        wizard::MoveRedoxSpecies(problem_, kSpeciesFixed, kSpeciesNotConsidered);
    } else {
        wizard::MoveRedoxSpecies(problem_, kSpeciesNotConsidered, kSpeciesFixed);
    }
}

EVENT_TYPE OnRedoxOptionCheck(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &RedoxWizardWindow::OnOptionChanged);
}

EVENT_TYPE OnRedoxValueEdit(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return EntryToWindow(object, ccode, &RedoxWizardWindow::OnValueChanged);
}
