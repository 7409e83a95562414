#pragma once

#include "kit/UIW_WINDOW.h"

class UIW_BUTTON;

/// "Tableau Switch" (modal): offers the tableau of the type after the one just closed. YES puts
/// the tableau command of the chosen type at the tail of the queue, NO puts
/// CMD_TABLEAU_SWITCH_DECLINED (Escape too); either, and closing the dialog any other way, clears
/// the dialog's entry in `gDataWindows`.
class TableauSwitchDialog : public UIW_WINDOW {
  public:
    /// Offers the type after currentType (2 to 3, 3 to 5, 5 to 6, 6 to 2).
    explicit TableauSwitchDialog(int currentType);
    ~TableauSwitchDialog() override;
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The chosen species type.
    int ChosenType() const { return chosen_; }
    /// The radio button of a type (2, 3, 5 or 6), null for another.
    UIW_BUTTON* TypeButton(int type) const;

  private:
    void Finish(EVENT_TYPE command);
    int chosen_;
    UIW_BUTTON* buttons_[4] = {};
};
