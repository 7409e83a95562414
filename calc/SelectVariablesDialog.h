#pragma once

#include <string>
#include <vector>

#include "kit/UIW_WINDOW.h"

class UIW_COMBO_BOX;
class UIW_INTEGER;
class UIW_PROMPT;
class UIW_REAL;
class UIW_VT_LIST;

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

/// User functions of the select dialog's lists: the kind items (on select) to
/// SelectVariablesDialog::SelectVariableKind, the candidates (highlighted) to
/// SelectVariablesDialog::SelectCandidate; each returns ccode.
EVENT_TYPE OnVariableKindSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
EVENT_TYPE OnCandidateSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
