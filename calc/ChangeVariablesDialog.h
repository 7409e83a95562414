#pragma once

#include "kit/UIW_WINDOW.h"

class UIW_INTEGER;
class UIW_PROMPT;
class UIW_REAL;
class UIW_VT_LIST;

/// "De-Select Variables for MultiRun" (edit 0) and "Edit Variables for MultiRun" (edit 1).
class ChangeVariablesDialog : public UIW_WINDOW {
  public:
    static constexpr const char* kDeselectId = "DESELECT_VARIABLES";
    static constexpr const char* kEditId = "EDIT_VARIABLES";

    explicit ChangeVariablesDialog(bool edit);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The variable of a summary line becomes the chosen one (its range loaded when editing).
    void SelectVariable(int line);
    /// True for the edit dialog, false for the de-select dialog.
    bool IsEdit() const { return edit_; }

    UIW_VT_LIST* Variables() const { return variables_; }
    UIW_REAL* StartField() const { return start_; }
    UIW_REAL* EndField() const { return end_; }
    UIW_INTEGER* PointsField() const { return points_; }
    UIW_PROMPT* PointsPrompt() const { return pointsPrompt_; }

  private:
    bool edit_ = false;
    int line_ = -1;
    double startValue_ = 0.0;
    double endValue_ = 0.0;
    int pointsValue_ = 0;
    UIW_VT_LIST* variables_ = nullptr;
    UIW_PROMPT* nameShown_ = nullptr;
    UIW_REAL* start_ = nullptr;
    UIW_REAL* end_ = nullptr;
    UIW_INTEGER* points_ = nullptr;
    UIW_PROMPT* pointsPrompt_ = nullptr;
};

/// User functions of the variables of the de-select and the edit dialog: highlighted, to
/// ChangeVariablesDialog::SelectVariable of their own dialog; each returns ccode.
EVENT_TYPE OnDeselectChoice(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnEditChoice(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
