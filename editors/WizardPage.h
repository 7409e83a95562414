#pragma once

#include <string>

#include "editors/WizardSpecies.h"
#include "kit/UIW_WINDOW.h"

class UIW_BUTTON;
class UIW_PROMPT;
class UIW_REAL;

/// A page of the Calculation Wizard: a window with a title (its tab text) that reads the problem
/// when it is built and writes its settings into the problem only on CMD_OK.
class WizardPage : public UIW_WINDOW {
  public:
    /// Width and height of a page in cells.
    static constexpr int kWidth = 50;
    static constexpr int kHeight = 13;

    WizardPage(const char* title, const WizardProblem& problem);

    /// CMD_OK writes the settings (when the page is active); the rest to the kit window.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// True when the problem has the components the page needs.
    bool IsActive() const { return active_; }
    /// The notice shown by an inactive page ("" when active).
    const std::string& Notice() const { return notice_; }

  protected:
    /// A value field with its prompt.
    struct ValueField {
        UIW_PROMPT* prompt = nullptr;
        UIW_REAL* field = nullptr;
    };

    /// Writes the page's settings into the problem.
    virtual void Accept() = 0;

    /// Makes the page show only a notice.
    void ShowNotice(const char* text);
    /// A radio button or check box (at mini-cells) that sends the page command when chosen.
    UIW_BUTTON* MakeChoice(int left, int top, int width, const char* text, int btFlags,
                           EVENT_TYPE command);
    /// A check box (at mini-cells) of value that runs userFunction.
    UIW_BUTTON* MakeCheckBox(int left, int top, int width, const char* text, EVENT_TYPE value,
                             USER_FUNCTION userFunction);
    /// Adds a prompt at (left, top) in mini-cells and a real field at (left, top) in cells.
    ValueField MakeField(int promptLeft, int promptTop, const char* text, int fieldLeft,
                         int fieldTop, const char* range, int nmFlags, double value,
                         USER_FUNCTION edit = {});
    /// Shows a value in a field, the field enabled or not and its prompt in the wizard's or the
    /// dimmed palette.
    static void ShowField(const ValueField& value, double shown, bool on);
    /// Shows a prompt in the wizard's palette, or dimmed.
    static void ShowPrompt(UIW_PROMPT* prompt, bool on);
    /// Ticks or clears a check box or radio button without calling anything.
    static void Tick(UIW_BUTTON* button, bool ticked);
    /// Caption of the pages' messages (their own range checks).
    static constexpr const char* kMessageCaption = "Calculation Wizard";
    /// Tells that a species could not be added to the full species table.
    void TellTableFull(wizard::WizardSpecies which) const;
    /// Answer of InsertedOrTold when the species could not be inserted (the user was told).
    static constexpr int kTableFull = -2;
    /// The row of a species OK has just inserted, or kTableFull after telling the user when the
    /// insertion gave none (-1).
    int InsertedOrTold(int row, wizard::WizardSpecies which) const;
    /// The type a page's species is looked up in on OK: III when it was fixed at build, else VI.
    static int TypeAtBuild(bool fixedAtBuild);

    WizardProblem problem_;
    bool active_ = false;

  private:
    std::string notice_;
};
