#pragma once

#include <functional>

#include "calc/RunProblem.h"

#include "kit/UIW_WINDOW.h"

class UIW_BUTTON;
class UIW_PROMPT;
class UIW_REAL;
class UIW_STRING;
class UIW_COMBO_BOX;

/// What the RunTime Manager asks of the frame and of the windows it opens; the opener fills it in
/// (an empty function is skipped).
struct RunTimeManagerShell {
    /// Greys File Open and Model items 0 to 3 while the window is open (counted per window).
    std::function<void()> greyEditorMenus;
    /// Takes that greying back when the window goes.
    std::function<void()> restoreEditorMenus;
    /// Closes the run log window of an earlier run.
    std::function<void()> closeRunLog;
    /// The run itself (RunProblem when empty), whose outcome the window shows.
    std::function<RunOutcome()> run;
    /// Opens the Calculation Wizard (the Wizard button). The MultiRun button's command is the
    /// main frame's, which handles every command before its current child.
    std::function<void()> openWizard;
    /// Told after a successful run (the AutoPilot's run-time progress).
    std::function<void()> runSucceeded;
};

/// The "RunTime Manager" (string id "RUNTIME"), an MDI child of the main frame: the run-time
/// options of the problem (ionic-strength and temperature corrections, the adsorption model, the
/// output data name) and the Run button, which hands the problem to RunProblem.
class RunTimeManagerWindow : public UIW_WINDOW {
  public:
    /// String id of the window.
    static constexpr const char* kStringId = "RUNTIME";
    /// Help context of the window.
    static constexpr int kHelpContext = 200;
    /// Size in cells.
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 15;
    /// The adsorption models in list order (values 0 to 4).
    static constexpr const char* kModelNames[5] = {"None", "Triple Layer", "2-Layer FeOH",
                                                   "2-Layer", "Const. Capacitance"};

    /// Builds the window from gRunConfiguration; greys the editor menus.
    explicit RunTimeManagerWindow(RunTimeManagerShell shell = {});
    /// Restores the editor menus.
    ~RunTimeManagerWindow() override;

    /// Run, Cancel and the close box, the option buttons and the radio buttons; WM_DESTROY copies
    /// the fields back and posts CMD_RUNTIME_DONE; the rest goes to the kit's window handler.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The adsorption model list's choice: the model of gRunConfiguration := value, with
    /// "Options" usable for models 1 to 4 only.
    void SelectAdsorptionModel(int value);

    /// The children a test drives.
    UIW_STRING* OutputNameField() const { return outputName_; }
    UIW_REAL* IonicStrengthField() const { return ionicStrength_; }
    UIW_REAL* TemperatureField() const { return temperature_; }
    UIW_BUTTON* OptionsButton() const { return options_; }
    UIW_COMBO_BOX* ModelList() const { return models_; }

  private:
    /// Run: the fields checked and copied, the output name checked, the run; true when it
    /// succeeded and the window closed.
    bool Run();
    /// Cancel, Escape and the close box: the fields checked and copied, then the window closed;
    /// false (the window stays, the refused field shown) when a field shows a text it refused.
    bool Close();
    void OpenSurfaceOptions();
    void CopyFields();
    void SetUsable(UI_WINDOW_OBJECT* field, UIW_PROMPT* prompt, bool usable);

    RunTimeManagerShell shell_;
    UIW_STRING* outputName_ = nullptr;
    UIW_REAL* ionicStrength_ = nullptr;
    UIW_PROMPT* ionicStrengthPrompt_ = nullptr;
    UIW_REAL* temperature_ = nullptr;
    UIW_PROMPT* temperaturePrompt_ = nullptr;
    UIW_COMBO_BOX* models_ = nullptr;
    UIW_BUTTON* options_ = nullptr;
    double ionicStrengthValue_ = 0.0;
    double temperatureValue_ = 0.0;
};

/// User function of the adsorption model list's items: on a choice,
/// RunTimeManagerWindow::SelectAdsorptionModel with the item's value.
EVENT_TYPE OnAdsorptionModelSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
