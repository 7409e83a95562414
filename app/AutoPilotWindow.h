#pragma once

#include <functional>

#include "kit/UIW_WINDOW.h"

class UIW_PROMPT;

/// What the AutoPilot asks of the main frame; the frame fills it in when it opens the window (an
/// empty function is skipped).
struct AutoPilotShell {
    /// Flips the greying of the Auto Pilot menu item (once when the window opens, once when it is
    /// removed).
    std::function<void()> toggleAutoPilotMenu;
};

/// The "AutoPilot" MDI child (string id "AUTOPILOT"): four prompts coloured as the steps
/// components, tableau, run time and output are done, and, each time a step's window reports
/// that it has finished, the command that opens the next step's window. The progress lives in
/// the AutoPilot bytes of gPreferences.
class AutoPilotWindow : public UIW_WINDOW {
  public:
    /// String id of the window.
    static constexpr const char* kStringId = "AUTOPILOT";
    /// Number of steps (and prompts).
    static constexpr int kStepCount = 4;

    /// Builds the window, colours its prompts and, when no step window is open, queues the
    /// command of the next step (after the last step every step's progress is cleared and the
    /// guide starts over).
    explicit AutoPilotWindow(AutoPilotShell shell = {});
    ~AutoPilotWindow() override;

    /// The step events, Cancel, the system menu and the removal; everything else goes to the kit
    /// window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// Gives each prompt its done or not-done palette from its progress byte.
    void ColorStepPrompts();

    /// The prompt of a step (0 components to 3 output), null outside.
    UIW_PROMPT* StepPrompt(int step) const;

    /// The command that opens the tableau of a start tableau type (2, 3, 5, 6), 0 for any other.
    static EVENT_TYPE TableauCommand(int startTableauType);

  private:
    void StartNextStep();
    void RestoreIfMinimized();
    void CloseSelf();

    AutoPilotShell shell_;
    UIW_PROMPT* prompts_[kStepCount] = {};
};
