/*
 * Two modal dialogs that edit run settings in gRunConfiguration: the convergence criteria and the
 * surface adsorption parameters of models 1 to 4. Each dialog copies the settings into members
 * that its fields edit. On OK it checks the field ranges, then checks that every value survives
 * being printed with the engine input's format and read back, and only then writes the values back
 * and posts a close event. For the triple-layer model, the shown capacitance is the stored one
 * scaled by kCapacitanceScale over area times solids, and StoredCapacitance and ShownCapacitance
 * convert between the two forms.
 */
#include "calc/RunOptionsWindows.h"

#include <cstdio>
#include <cstdlib>

#include "calc/CalcShell.h"
#include "calc/PreRunChecks.h"
#include "kit/FieldCheck.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ProblemFileCLocale.h"
#include "model/RunConfiguration.h"
#include "widgets/ShowMessage.h"
#include "widgets/WindowDressing.h"

// Indexed by surface model number 0 to 4; the surface window shows entry row + 1.
const char* const gSurfaceModelNames[5] = {"None", "Triple Layer", "2-Layer FeOH", "2-Layer",
                                           "Const. Capacitance"};

const char* const SurfaceParametersWindow::kCheckLabels[9] = {
    "H20 && H(+) Selected",
    "PSI0 && PSIB Selected",
    "SOH Selected",
    "Coulumbic Term Selected",
    "Fe(st)OH &&/or Fe(wk)OH Selected",
    "Fe(3+) Selected",
    "µ Corrections ON",
    "S(st)OH &&/or S(wk)OH Selected",
    "SC(st)OH &&/or SC(wk)OH Selected",
};

namespace {

// The engine input's templates of these values.
constexpr const char* kEpsilonFormat = "%-#6.0lE";
constexpr const char* kThresholdFormat = "%5.2lf";
constexpr const char* kAreaFormat = "%7.1lf";
constexpr const char* kSolidsFormat = "%7.3lf";
constexpr const char* kWideSolidsFormat = "%7.2lf";
// From this value up, solids are checked with two decimals instead of three: 999.5 against
// "%7.3lf", 1000 against "%7.2lf".
constexpr double kSolidsWideFrom = 1000.0;
constexpr const char* kCapacitanceFormat = "%9.2lE";

// Field format of both epsilons and both capacitances.
constexpr int kScientificTwoDecimals = NMF_SCIENTIFIC | (2 << 8);
constexpr int kButtonWidth = 12;
// Wide enough for "Threshold for Reporting Percentages:" and its field side by side.
constexpr int kCriteriaWidth = 58;
// Column where every criteria prompt ends; each field starts one column after it.
constexpr int kCriteriaPromptEnd = 39;

// Check-list labels of models 1 to 4, by entry (entry i judged by slot i + 2 of the model's row).
const std::vector<int> kCheckListOf[4] = {
    {0, 1, 2, 6}, {0, 3, 4, 5, 6}, {0, 3, 7, 6}, {0, 3, 8, 6}};
// Enabled fields (area, solids, C1, C2) of models 1 to 4.
constexpr bool kEnabled[4][4] = {{true, true, true, true},
                                 {false, false, false, false},
                                 {true, true, false, false},
                                 {true, true, true, false}};

// OK, Cancel and Help; Enter in a field presses OK and Escape presses Cancel.
void AddButtons(UIW_WINDOW* window, int width, int line) {
    // Each button is centred on 20, 50 and 80 percent of the width. For width 58 the centres are
    // 11, 29 and 46, so the left edges are 5, 23 and 40.
    const int columns[3] = {width * 20 / 100, width * 50 / 100, width * 80 / 100};
    auto* ok = new UIW_BUTTON(columns[0] - kButtonWidth / 2, line, kButtonWidth, "OK",
                              BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_OK, "check");
    auto* cancel = new UIW_BUTTON(columns[1] - kButtonWidth / 2, line, kButtonWidth, "Cancel",
                                  BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_CANCEL, "cancel");
    window->Add(ok);
    window->Add(cancel);
    window->Add(new UIW_BUTTON(columns[2] - kButtonWidth / 2, line, kButtonWidth, "Help",
                               BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_HELP, "help"));
    window->SetDefaultButton(ok);
    window->SetCancelButton(cancel);
}

// Posts the close to the tail of the queue rather than closing at once, so events already queued
// are handled first. Without an event manager it does nothing.
void Close() {
    if (UI_WINDOW_OBJECT::eventManager != nullptr)
        UI_WINDOW_OBJECT::eventManager->Put(UI_EVENT(ZEV_CLOSE), Q_TAIL);
}

// Cancel and Help of both dialogs; everything else goes to the kit's window handler.
EVENT_TYPE DialogEvent(UIW_WINDOW* window, const UI_EVENT& event, int helpContext) {
    // Cancel closes without touching gRunConfiguration.
    switch (event.type) {
        case CMD_CANCEL:
            Close();
            return ZEV_CLOSE;
        case CMD_HELP:
            if (gHelpSystem != nullptr)
                gHelpSystem->DisplayHelp(UI_WINDOW_OBJECT::windowManager, helpContext);
            // Help leaves the dialog open.
            return event.type;
        default:
            // The qualified call reaches the base window's handler and does not come back into the
            // derived Event that called here.
            return window->UIW_WINDOW::Event(event);
    }
}

// The field stays on screen but cannot be selected, and its prompt is dimmed.
void Disable(UI_WINDOW_OBJECT* field, UIW_PROMPT* prompt) {
    field->woFlags |= WOF_NON_SELECTABLE;
    prompt->SetPalette(gDimmedPalette);
}

}  // namespace

// Prints under the C locale and parses the text back, and accepts only an exact round trip. 1e-7
// with kEpsilonFormat prints "1.E-07" and reads back equal; 1.2e-7 prints the same text and is
// refused. A threshold of 0.013 prints " 0.01" and is refused.
bool EngineInputCarries(double value, const char* format) {
    ProblemFileCLocale cLocale;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::strtod(text, nullptr) == value;
}

// The epsilons are checked before the threshold, and only the first failure is reported; an empty
// string means every value is accepted.
std::string CriteriaRefusal(double massBalanceEpsilon, double ionicStrengthEpsilon,
                            double reportThreshold) {
    if (!EngineInputCarries(massBalanceEpsilon, kEpsilonFormat) ||
        !EngineInputCarries(ionicStrengthEpsilon, kEpsilonFormat))
        return "Error: An epsilon can have only one significant digit (for example 1.E-07 or "
               "5.E-08).";
    if (!EngineInputCarries(reportThreshold, kThresholdFormat))
        return "Error: The threshold for reporting percentages can have only two decimals (0.01 "
               "to 0.10).";
    return "";
}

std::string SurfaceRefusal(int model, double area, double solids, double c1, double c2) {
    if (!EngineInputCarries(area, kAreaFormat))
        return "Error: The surface area can have only one decimal.";
    // The format is chosen by the value itself, as the engine input does.
    if (!EngineInputCarries(solids, solids < kSolidsWideFrom ? kSolidsFormat : kWideSolidsFormat))
        return "Error: The solids concentration can have only three decimals (two from 1000 "
               "g/l).";
    // For the triple-layer model the capacitance is checked in its stored, scaled form; other
    // models print the shown value directly.
    const bool carried =
        model == kSurfaceTripleLayer
            ? TripleLayerCarries(c1, area, solids) && TripleLayerCarries(c2, area, solids)
            : EngineInputCarries(c1, kCapacitanceFormat) &&
                  EngineInputCarries(c2, kCapacitanceFormat);
    if (!carried)
        return "Error: The engine input cannot carry this capacitance: it keeps three significant "
               "digits of the capacitance scaled by the surface area and solids.";
    return "";
}

// Converts the shown value to its stored form, prints that with kCapacitanceFormat, reads it back
// and converts it to shown form again. It accepts the value when both shown forms agree to three
// significant digits ("%.2E"). When area times solids is not positive, the stored form is 0.0 and
// the value read back shows as 0.
bool TripleLayerCarries(double shown, double area, double solids) {
    ProblemFileCLocale cLocale;
    const double stored = StoredCapacitance(kSurfaceTripleLayer, shown, area, solids, 0.0);
    char text[64];
    std::snprintf(text, sizeof text, kCapacitanceFormat, stored);
    const double used =
        ShownCapacitance(kSurfaceTripleLayer, std::strtod(text, nullptr), area, solids);
    char a[32];
    char b[32];
    std::snprintf(a, sizeof a, "%.2E", used);
    std::snprintf(b, sizeof b, "%.2E", shown);
    return std::string(a) == b;
}

// Only the triple-layer model scales. With area 10 and solids 2 the product is 20, so a stored s
// shows as s * kCapacitanceScale / 20, and a product of 0 or less shows 0.
double ShownCapacitance(int model, double stored, double area, double solids) {
    if (model != kSurfaceTripleLayer) return stored;
    const double product = area * solids;
    return product > 0.0 ? stored * kCapacitanceScale / product : 0.0;
}

// The inverse of ShownCapacitance. When the product is not positive, old is kept, because nothing
// can be scaled back.
double StoredCapacitance(int model, double shown, double area, double solids, double old) {
    if (model != kSurfaceTripleLayer) return shown;
    const double product = area * solids;
    return product > 0.0 ? shown * product / kCapacitanceScale : old;
}

// The fields edit these member copies, and gRunConfiguration changes only on an accepted OK.
ConvergenceCriteriaWindow::ConvergenceCriteriaWindow()
    : UIW_WINDOW(0, 0, kCriteriaWidth, 9, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext) {
    StringID(kStringId);
    const RunConfiguration& config = gRunConfiguration;
    massBalanceValue_ = config.massBalanceEpsilon;
    ionicStrengthValue_ = config.ionicStrengthEpsilon;
    thresholdValue_ = config.reportThreshold;
    iterationsValue_ = config.maxIterations;
    AddWindowDressing(this, "Convergence Criteria");
    const int right = kCriteriaPromptEnd;
    const char* prompts[4] = {
        "Epsilon for Mass Balance:", "Epsilon for Ionic Strength:",
        "Threshold for Reporting Percentages:", "Maximum Number of Iterations:"};
    for (int i = 0; i < 4; ++i) {
        // Prompts are right-aligned on the prompt end column: "Epsilon for Mass Balance:" has 25
        // characters, so it starts at 14 and ends at 39.
        const int width = static_cast<int>(std::string(prompts[i]).size());
        Add(new UIW_PROMPT(right - width, 1 + i, width, prompts[i]));
    }
    massBalance_ =
        new UIW_REAL(right + 1, 1, 12, &massBalanceValue_, "1e-7..", kScientificTwoDecimals);
    ionicStrength_ =
        new UIW_REAL(right + 1, 2, 12, &ionicStrengthValue_, "1e-7..", kScientificTwoDecimals);
    threshold_ = new UIW_REAL(right + 1, 3, 12, &thresholdValue_, "1e-3..0.1", NMF_GENERAL);
    iterations_ = new UIW_INTEGER(right + 1, 4, 12, &iterationsValue_, "1..1000");
    Add(massBalance_);
    Add(ionicStrength_);
    Add(threshold_);
    Add(iterations_);
    AddButtons(this, kCriteriaWidth, 6);
}

EVENT_TYPE ConvergenceCriteriaWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK: {
            // A field outside its range, or a refused value after its message is shown, keeps the
            // window open.
            if (!kit::CheckFields(this)) return event.type;
            const std::string refusal = CriteriaRefusal(
                massBalance_->Value(), ionicStrength_->Value(), threshold_->Value());
            if (!refusal.empty()) {
                ShowMessage(refusal);
                return event.type;
            }
            // Reached only once every check has passed.
            gRunConfiguration.massBalanceEpsilon = massBalance_->Value();
            gRunConfiguration.ionicStrengthEpsilon = ionicStrength_->Value();
            gRunConfiguration.reportThreshold = threshold_->Value();
            gRunConfiguration.maxIterations = iterations_->Value();
            Close();
            return ZEV_CLOSE;
        }
        default:
            return DialogEvent(this, event, kHelpContext);
    }
}

SurfaceParametersWindow::SurfaceParametersWindow()
    : UIW_WINDOW(0, 0, 70, 11, WOF_NO_FLAGS, WOAF_MODAL, kHelpContext),
      model_(gRunConfiguration.surfaceModel) {
    StringID(kStringId);
    // A model outside 1 to 4 uses row 0 for its values, its enabled fields and its check list; OK
    // then closes as Cancel does.
    const int row = model_ >= 1 && model_ <= 4 ? model_ - 1 : 0;
    const double* p = gRunConfiguration.surfaceParameters[row];
    areaValue_ = p[kSurfaceArea];
    solidsValue_ = p[kSolidsConcentration];
    // Stored capacitances are shown through the stored area and solids, so triple-layer values
    // appear unscaled.
    c1Value_ = ShownCapacitance(model_, p[kCapacitance1], areaValue_, solidsValue_);
    c2Value_ = ShownCapacitance(model_, p[kCapacitance2], areaValue_, solidsValue_);
    AddWindowDressing(this, "Surface Adsorption Modeling Parameters");

    const std::string modelLine = std::string("MODEL: ") + gSurfaceModelNames[row + 1];
    Add(new UIW_PROMPT(2, 0, static_cast<int>(modelLine.size()) + 1, modelLine));
    auto* areaPrompt = new UIW_PROMPT(2, 1, 21, "Surface Area (m2/g):");
    area_ = new UIW_REAL(23, 1, 10, &areaValue_, "0..", NMF_DIGITS(3));
    auto* solidsPrompt = new UIW_PROMPT(2, 2, 21, "Solids Conc. (g/l):");
    solids_ = new UIW_REAL(23, 2, 10, &solidsValue_, "0..", NMF_DIGITS(3));
    auto* capacitance = new UIW_GROUP(2, 4, 24, 4, "Capacitance:");
    auto* c1Prompt = new UIW_PROMPT(1, 1, 10, "C1 (F/m2):");
    c1_ = new UIW_REAL(11, 1, 10, &c1Value_, "0..30", kScientificTwoDecimals);
    auto* c2Prompt = new UIW_PROMPT(1, 2, 10, "C2 (F/m2):");
    c2_ = new UIW_REAL(11, 2, 10, &c2Value_, "0..30", kScientificTwoDecimals);
    // Row 1 disables all four fields, and with both capacitances disabled the Capacitance group is
    // dimmed as well.
    const bool* enabled = kEnabled[row];
    if (!enabled[0]) Disable(area_, areaPrompt);
    if (!enabled[1]) Disable(solids_, solidsPrompt);
    if (!enabled[2]) Disable(c1_, c1Prompt);
    if (!enabled[3]) Disable(c2_, c2Prompt);
    if (!enabled[2] && !enabled[3]) capacitance->SetPalette(gDimmedPalette);
    Add(areaPrompt);
    Add(area_);
    Add(solidsPrompt);
    Add(solids_);
    capacitance->Add(c1Prompt);
    capacitance->Add(c1_);
    capacitance->Add(c2Prompt);
    capacitance->Add(c2_);
    Add(capacitance);
    // InitCheckList takes the model number, one more than the row.
    InitCheckList(row + 1);
    AddButtons(this, 70, 9);
}

void SurfaceParametersWindow::InitCheckList(int model) {
    auto* list = new UIW_GROUP(34, 1, 34, 7, "Check List:");
    const std::vector<int>& labels = kCheckListOf[model - 1];
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        list->Add(new UIW_PROMPT(5, line, 28, kCheckLabels[labels[i]]));
        // A missing check counts as not met.
        const SurfaceCheck check = gSurfaceCheckTable[model - 1][i + 2];
        if (check != nullptr && check() != 0) {
            list->Add(new UIW_PROMPT(1, line, 4, "OK:"));
            checked_ += std::to_string(line);
        }
    }
    Add(list);
}

EVENT_TYPE SurfaceParametersWindow::Event(const UI_EVENT& event) {
    switch (event.type) {
        case CMD_OK: {
            if (!kit::CheckFields(this)) return event.type;
            // A model without parameters stores nothing: OK closes as Cancel does.
            if (model_ < 1 || model_ > 4)
                return DialogEvent(this, UI_EVENT(CMD_CANCEL), kHelpContext);
            double* p = gRunConfiguration.surfaceParameters[model_ - 1];
            const double area = area_->Value();
            const double solids = solids_->Value();
            // The new area and solids scale the capacitances, and the current stored value is kept
            // when their product is not positive.
            const double c1 =
                StoredCapacitance(model_, c1_->Value(), area, solids, p[kCapacitance1]);
            const double c2 =
                StoredCapacitance(model_, c2_->Value(), area, solids, p[kCapacitance2]);
            // The shown capacitances are judged against the new area and solids, and nothing is
            // stored until every value passes.
            const std::string refusal =
                SurfaceRefusal(model_, area, solids, c1_->Value(), c2_->Value());
            if (!refusal.empty()) {
                ShowMessage(refusal);
                return event.type;
            }
            // All four slots of the model's row are replaced together, and only after every check
            // has passed.
            p[kSurfaceArea] = area;
            p[kSolidsConcentration] = solids;
            p[kCapacitance1] = c1;
            p[kCapacitance2] = c2;
            Close();
            return ZEV_CLOSE;
        }
        default:
            return DialogEvent(this, event, kHelpContext);
    }
}
