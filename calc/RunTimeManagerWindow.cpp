/*
 * Builds the RunTime Manager from gRunConfiguration and writes its choices back there. Radio
 * buttons and the model list write their settings into gRunConfiguration as soon as they are
 * chosen, dimming or enabling the matching fields. The two numeric fields edit local copies, and
 * CopyFields writes them back on Run, on Close and on WM_DESTROY. Run hands the problem to the
 * shell's run or to RunProblem, shows the outcome and closes the window only on success. Shell
 * callbacks grey the editor menus while the window lives and restore them in the destructor.
 */
#include "calc/RunTimeManagerWindow.h"

#include <algorithm>
#include <utility>

#include "calc/PreRunChecks.h"
#include "calc/RunOptionsWindows.h"
#include "calc/RunProblem.h"
#include "kit/FieldCheck.h"
#include "kit/Kit.h"
#include "model/Commands.h"
#include "model/ProblemLimits.h"
#include "model/RunConfiguration.h"
#include "widgets/ColorPanel.h"
#include "widgets/EnclosingWindow.h"
#include "widgets/WindowDressing.h"

namespace {

constexpr int kPanelHeight = 5;  // tenths of a line
constexpr int kNameFieldLength = 255;
constexpr int kButtonWidth = 10;
constexpr int kBarLine = 12;
// The scientific format flag ORed with the decimal count 2 shifted into the bits above the low
// byte.
constexpr int kScientificTwoDecimals = NMF_SCIENTIFIC | (2 << 8);
constexpr const char* kTemperaturePrompt = "Temp. (°C):";

// Centres horizontally: on an 80-column display 40 - 35 gives 5; narrow displays clamp to 0.
int WindowLeft() {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    return display != nullptr
               ? std::max(0, display->Columns() / 2 - RunTimeManagerWindow::kWidth / 2)
               : 0;
}

// Rows() / 2 - 7 puts the 15-line window about centred: 25 rows give 12 - 7 = 5.
int WindowTop() {
    const UI_DISPLAY* display = UI_WINDOW_OBJECT::display;
    constexpr int kSmallDisplayLines = 480;
    if (display == nullptr || display->lines == kSmallDisplayLines) return 0;
    return std::max(0, display->Rows() / 2 - 7);
}

// Every radio sends its command when chosen, so the window's Event sets gRunConfiguration at once.
UIW_BUTTON* Radio(int line, const char* text, EVENT_TYPE command, bool selected) {
    auto* button = new UIW_BUTTON(1, line, 14, text, BTF_RADIO_BUTTON | BTF_SEND_MESSAGE,
                                  WOF_NO_FLAGS, command);
    button->SetSelected(selected);
    return button;
}

UIW_BUTTON* BarButton(int column, const char* text, EVENT_TYPE command, const char* image) {
    return new UIW_BUTTON(column, kBarLine, kButtonWidth, text, BTF_SEND_MESSAGE, WOF_NO_FLAGS,
                          command, image);
}

// Buttons start 13 columns apart, each 10 wide; Cancel is also registered as the window's cancel
// button.
void AddButtonBar(UIW_WINDOW* window) {
    window->Add(BarButton(3, "Run", CMD_RUN, "RUN"));
    UIW_BUTTON* cancel = BarButton(16, "Cancel", CMD_CANCEL, "cancel");
    window->Add(cancel);
    window->SetCancelButton(cancel);
    window->Add(BarButton(29, "Wizard", CMD_WIZARD, "wizard"));
    window->Add(BarButton(42, "MultiRun", CMD_MULTIRUN_MANAGER, "MULTI"));
    window->Add(BarButton(55, "Help", CMD_HELP, "help"));
}

}  // namespace

// The two doubles are filled before the UIW_REAL fields are built, since those fields are given
// their addresses.
RunTimeManagerWindow::RunTimeManagerWindow(RunTimeManagerShell shell)
    : UIW_WINDOW(WindowLeft(), WindowTop(), kWidth, kHeight, WOF_NO_FLAGS, WOAF_MDI_OBJECT,
                 kHelpContext),
      shell_(std::move(shell)) {
    StringID(kStringId);
    RunConfiguration& config = gRunConfiguration;
    ionicStrengthValue_ = config.fixedIonicStrength;
    temperatureValue_ = config.temperature;

    AddWindowDressing(this, "RunTime Manager");
    // The panel's width is in tenths too, so kWidth * 10 spans all 70 columns.
    Add(new ColorPanel(0, 0, kWidth * 10, kPanelHeight, CLR_BLUE, CLR_BLUE, 0));

    Add(new UIW_PROMPT(28, 1, 18, "Output Data Name:"));
    outputName_ = new UIW_STRING(46, 1, 22, config.outputName, kNameFieldLength);
    Add(outputName_);

    auto* ionic = new UIW_GROUP(1, 2, 26, 6, "Ionic Strength Corrections:");
    const int mode = config.ionicStrengthMode;
    ionic->Add(Radio(1, "Off", CMD_IONIC_STRENGTH_OFF, mode == kIonicStrengthOff));
    ionic->Add(
        Radio(2, "Calculated", CMD_IONIC_STRENGTH_CALCULATED, mode == kIonicStrengthCalculated));
    ionic->Add(Radio(3, "Fixed", CMD_IONIC_STRENGTH_FIXED, mode == kIonicStrengthFixed));
    ionicStrengthPrompt_ = new UIW_PROMPT(1, 4, 11, "µ (molar):");
    ionicStrength_ =
        new UIW_REAL(13, 4, 11, &ionicStrengthValue_, "0..0.5", kScientificTwoDecimals);
    ionic->Add(ionicStrengthPrompt_);
    ionic->Add(ionicStrength_);
    Add(ionic);

    // ModelGroup sets models_, so the index can only be set after it returns.
    Add(ModelGroup(config.surfaceModel));
    models_->SetCurrentIndex(config.surfaceModel);

    auto* temperature = new UIW_GROUP(1, 8, 26, 4, "Temperature Corrections:");
    const bool on = config.temperatureCorrections != 0;
    temperature->Add(Radio(1, "Off", CMD_TEMPERATURE_OFF, !on));
    temperature->Add(Radio(2, "On", CMD_TEMPERATURE_ON, on));
    temperaturePrompt_ = new UIW_PROMPT(12, 1, 12, kTemperaturePrompt);
    temperature_ = new UIW_REAL(12, 2, 11, &temperatureValue_, kTemperatureRange, NMF_DIGITS(3));
    temperature->Add(temperaturePrompt_);
    temperature->Add(temperature_);
    Add(temperature);
    Add(new UIW_BUTTON(29, 9, 12, "Criteria", BTF_SEND_MESSAGE, WOF_NO_FLAGS, CMD_CRITERIA,
                       "EPSIL"));

    AddButtonBar(this);

    // Fields start dimmed or usable to match the radio selected at build time.
    SetUsable(ionicStrength_, ionicStrengthPrompt_, mode == kIonicStrengthFixed);
    SetUsable(temperature_, temperaturePrompt_, on);
    // Paired with restoreEditorMenus in the destructor.
    if (shell_.greyEditorMenus) shell_.greyEditorMenus();
}

// Each item's value is its index 0 to 4, so the value handed to SelectAdsorptionModel is the model
// number; Options starts unselectable for None.
UIW_GROUP* RunTimeManagerWindow::ModelGroup(int surfaceModel) {
    auto* model = new UIW_GROUP(29, 2, 39, 4, "Adsorption Model:");
    models_ = new UIW_COMBO_BOX(1, 1, 25, 4);
    for (int value = 0; value < 5; ++value) {
        auto* item = new UIW_BUTTON(0, 0, 24, kModelNames[value], BTF_NO_FLAGS, WOF_NO_FLAGS, value,
                                    "", OnAdsorptionModelSelect);
        item->SetSelected(value == surfaceModel);
        models_->Add(item);
    }
    options_ = new UIW_BUTTON(27, 1, 10, "Options", BTF_SEND_MESSAGE,
                              surfaceModel == kSurfaceNone ? WOF_NON_SELECTABLE : WOF_NO_FLAGS,
                              CMD_SURFACE_OPTIONS);
    model->Add(models_);
    model->Add(options_);
    return model;
}

RunTimeManagerWindow::~RunTimeManagerWindow() {
    if (shell_.restoreEditorMenus) shell_.restoreEditorMenus();
}

// The palette is always set, but the prompt is told of changed flags only when SetSelectable
// returns true.
void RunTimeManagerWindow::SetUsable(UI_WINDOW_OBJECT* field, UIW_PROMPT* prompt, bool usable) {
    prompt->SetPalette(usable ? gNormalPalette : gDimmedPalette);
    if (field->SetSelectable(usable)) prompt->Information(INFO_CHANGED_FLAGS);
}

// Only these two fields need copying; every other option is already in gRunConfiguration.
void RunTimeManagerWindow::CopyFields() {
    gRunConfiguration.temperature = temperature_->Value();
    gRunConfiguration.fixedIonicStrength = ionicStrength_->Value();
}

void RunTimeManagerWindow::SelectAdsorptionModel(int value) {
    const bool usable = value != kSurfaceNone;
    options_->SetSelectable(usable);
    gRunConfiguration.surfaceModel = value;
}

// Any non-zero result keeps the window open with the message shown; success tells the shell, then
// closes.
bool RunTimeManagerWindow::Run() {
    // The run takes the values the fields show, or none at all.
    if (!kit::CheckFields(this)) return false;
    if (shell_.closeRunLog) shell_.closeRunLog();
    CopyFields();
    // The run log of an earlier run is closed and the field values are copied before the run reads
    // gRunConfiguration.
    if (ShowRunOutcome(shell_.run ? shell_.run() : RunProblem()) != 0) return false;
    if (shell_.runSucceeded) shell_.runSucceeded();
    return Close();
}

bool RunTimeManagerWindow::Close() {
    // However the window is closed (Cancel, Escape, the close box), it keeps what the fields show,
    // so a refused text is shown and corrected first, never dropped.
    if (!kit::CheckFields(this)) return false;
    CopyFields();
    // This window closes itself: after a failed run the run log is the frame's current child,
    // which a queued close of the current child would take instead.
    UIW_WINDOW::Event(UI_EVENT(ZEV_CLOSE));
    return true;
}

// Only models from the triple layer to constant capacitance have parameters, and the window needs
// a window manager to be shown in.
void RunTimeManagerWindow::OpenSurfaceOptions() {
    RunConfiguration& config = gRunConfiguration;
    if (config.surfaceModel < kSurfaceTripleLayer ||
        config.surfaceModel > kSurfaceConstCapacitance || windowManager == nullptr)
        return;
    // Model 2's solids are refreshed so the parameters window shows the value the run would use.
    if (config.surfaceModel == kSurface2LayerFeOH)
        config.surfaceParameters[kSurface2LayerFeOH - 1][kSolidsConcentration] =
            ComputeHfoSolidsConc();
    ShowCentered(new SurfaceParametersWindow());
}

// Run and Cancel turn into ZEV_CLOSE_MDI_CHILD only when they succeeded; otherwise the command
// comes back unchanged and the window stays.
EVENT_TYPE RunTimeManagerWindow::Event(const UI_EVENT& event) {
    RunConfiguration& config = gRunConfiguration;
    switch (event.type) {
        case CMD_RUN:
            return Run() ? ZEV_CLOSE_MDI_CHILD : event.type;
        case CMD_CANCEL:
            return Close() ? ZEV_CLOSE_MDI_CHILD : event.type;
        case ZEV_CLOSE:
            // The result is ignored: a refused field keeps the window open through Close.
            Close();
            return event.type;
        case CMD_SURFACE_OPTIONS:
            OpenSurfaceOptions();
            return event.type;
        case CMD_CRITERIA:
            ShowCentered(new ConvergenceCriteriaWindow());
            return event.type;
        case CMD_WIZARD:
            if (shell_.openWizard) shell_.openWizard();
            return event.type;
        case CMD_HELP:
            if (gHelpSystem != nullptr) gHelpSystem->DisplayHelp(windowManager, kHelpContext);
            return event.type;
        case CMD_IONIC_STRENGTH_OFF:
        case CMD_IONIC_STRENGTH_CALCULATED:
        case CMD_IONIC_STRENGTH_FIXED:
            // Any command other than Off or Fixed maps to Calculated.
            config.ionicStrengthMode = event.type == CMD_IONIC_STRENGTH_OFF ? kIonicStrengthOff
                                       : event.type == CMD_IONIC_STRENGTH_FIXED
                                           ? kIonicStrengthFixed
                                           : kIonicStrengthCalculated;
            SetUsable(ionicStrength_, ionicStrengthPrompt_,
                      config.ionicStrengthMode == kIonicStrengthFixed);
            return event.type;
        case CMD_TEMPERATURE_OFF:
        case CMD_TEMPERATURE_ON:
            config.temperatureCorrections = event.type == CMD_TEMPERATURE_ON ? 1 : 0;
            SetUsable(temperature_, temperaturePrompt_, config.temperatureCorrections != 0);
            return event.type;
        case ZEV_RAW_MESSAGE:
            // On destruction the fields are copied without a check, and CMD_RUNTIME_DONE goes to
            // the queue's tail, after events already waiting.
            if (event.message.message == WM_DESTROY) {
                CopyFields();
                if (eventManager != nullptr) eventManager->Put(UI_EVENT(CMD_RUNTIME_DONE), Q_TAIL);
            }
            return UIW_WINDOW::Event(event);
        default:
            return UIW_WINDOW::Event(event);
    }
}

// Hands the chosen item's value to SelectAdsorptionModel of the enclosing RunTimeManagerWindow.
EVENT_TYPE OnAdsorptionModelSelect(UI_WINDOW_OBJECT* object, UI_EVENT&, EVENT_TYPE ccode) {
    return ChoiceToWindow(object, ccode, &RunTimeManagerWindow::SelectAdsorptionModel);
}
