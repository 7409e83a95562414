#pragma once

#include "kit/UIW_WINDOW.h"

class UIW_BUTTON;
class UIW_COMBO_BOX;
class UIW_PROMPT;
class UIW_STRING;
class UIW_TEXT;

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

/// The user function of the manager's kind items: on select, MultiRunManagerWindow::SelectKind
/// with the item's index; returns ccode.
EVENT_TYPE OnMultiRunKindSelect(UI_WINDOW_OBJECT* object, UI_EVENT& event, EVENT_TYPE ccode);
