#pragma once

#include <string>
#include <vector>

#include "calc/MultiRunVariables.h"
#include "kit/UIW_WINDOW.h"

class UIW_BUTTON;
class UIW_COMBO_BOX;
class UIW_INTEGER;
class UIW_PROMPT;
class UIW_REAL;
class UIW_STRING;
class UIW_TEXT;
class UIW_VT_LIST;

/// Command numbers of the MultiRun Manager.
constexpr EVENT_TYPE CMD_MULTIRUN_HELP = 10284;
constexpr EVENT_TYPE CMD_BROWSE_FIELD_DATA = 10286;
constexpr EVENT_TYPE CMD_SELECT_VARIABLE = 10287;
constexpr EVENT_TYPE CMD_DESELECT_VARIABLE = 10288;

/// "MultiRun Manager": the kind of run, the field-data file and the variables of the problem.
class MultiRunManagerWindow : public UIW_WINDOW {
  public:
    static constexpr const char* kStringId = "MULTIRUN";
    static constexpr int kHelpContext = 170;

    /// Deletes species without coefficients (and their variables), then builds the window from
    /// gMultiRunSettings.
    MultiRunManagerWindow();
    /// The commands of the manager; other events first apply a pending refresh request.
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The kind list's choice: every variable cleared, kind := value.
    void SelectKind(int value);
    /// Chooses the field-data file through the platform's file dialog.
    void BrowseFieldDataFile();
    /// Shows the summary and the tool buttons as the settings are.
    void ShowSummary();

    UIW_COMBO_BOX* KindList() const { return kinds_; }
    UIW_STRING* FieldDataField() const { return fieldData_; }
    UIW_TEXT* SummaryField() const { return summary_; }
    UIW_BUTTON* SelectButton() const { return select_; }
    UIW_BUTTON* DeselectButton() const { return deselect_; }
    UIW_BUTTON* EditButton() const { return edit_; }

  private:
    void ApplyRefresh();

    UIW_COMBO_BOX* kinds_ = nullptr;
    UIW_PROMPT* fieldDataPrompt_ = nullptr;
    UIW_STRING* fieldData_ = nullptr;
    UIW_BUTTON* browse_ = nullptr;
    UIW_TEXT* summary_ = nullptr;
    UIW_BUTTON* select_ = nullptr;
    UIW_BUTTON* deselect_ = nullptr;
    UIW_BUTTON* edit_ = nullptr;
    char summaryText_[2000] = {};
};

/// "Select Variables for MultiRun": adds one variable.
class SelectVariablesDialog : public UIW_WINDOW {
  public:
    static constexpr const char* kStringId = "SELECT_VARIABLES";

    SelectVariablesDialog();
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// Fills the candidate list for kind v (0 totals, 1 log K, 2 delta H, 3 specials).
    void SelectVariableKind(int v);
    /// The candidate of list index becomes the chosen one.
    void SelectCandidate(int listIndex);

    UIW_COMBO_BOX* KindList() const { return kinds_; }
    UIW_VT_LIST* Candidates() const { return candidates_; }
    UIW_REAL* StartField() const { return start_; }
    UIW_REAL* EndField() const { return end_; }
    UIW_INTEGER* PointsField() const { return points_; }
    /// The message of the last refused OK (empty when none).
    const std::string& Refusal() const { return refusal_; }

  private:
    int kind_ = 0;
    int candidate_ = -1;
    std::string name_ = "NONE";
    double startValue_ = 0.0;
    double endValue_ = 0.0;
    int pointsValue_ = 0;
    std::string refusal_;
    std::vector<int> candidateIndex_;
    std::vector<std::string> candidateName_;
    UIW_COMBO_BOX* kinds_ = nullptr;
    UIW_VT_LIST* candidates_ = nullptr;
    UIW_PROMPT* nameShown_ = nullptr;
    UIW_REAL* start_ = nullptr;
    UIW_REAL* end_ = nullptr;
    UIW_INTEGER* points_ = nullptr;
};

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
};

/// User functions of the MultiRun windows' lists: the manager's kind items (on select) to
/// MultiRunManagerWindow::SelectKind; the select dialog's kind items (on select) to
/// SelectVariablesDialog::SelectVariableKind and its candidates (highlighted) to
/// SelectVariablesDialog::SelectCandidate; the variables of the de-select and the edit dialog
/// (highlighted) to ChangeVariablesDialog::SelectVariable. Each returns ccode.
EVENT_TYPE OnMultiRunKindSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnVariableKindSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnCandidateSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnDeselectChoice(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnEditChoice(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
