#pragma once

#include <string>

#include "kit/UIW_WINDOW.h"
#include "model/Commands.h"

class UIW_STRING;
class UIW_INTEGER;

/// The modal "Component Information" dialog: shows a component's id, name and charge, and lets
/// the user rename and recharge the user-definable components (ids 146 to 200). The change goes
/// to gComponentTable at once and reaches the component list file at exit.
class ComponentInfoDialog : public UIW_WINDOW {
  public:
    /// Help context of the dialog.
    static constexpr int kHelpContext = 50;

    /// The dialog for component id (1 to 200); predefined ids are shown read-only.
    explicit ComponentInfoDialog(int id);

    /// OK stores a valid name and the charge, relabels the component's button in an open
    /// selection window and closes; a name the component list cannot hold is refused with a
    /// message and the dialog stays. Cancel closes, Help shows help.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// Why name (surrounding blanks ignored) cannot be a component name: "" when it can.
    static std::string CheckName(const std::string& name);
    /// The component id shown.
    int Id() const { return id_; }

  private:
    void Accept();
    void RelabelSelectionButton(const std::string& name) const;

    int id_;
    int charge_ = 0;
    UIW_STRING* nameField_ = nullptr;
    UIW_INTEGER* chargeField_ = nullptr;
};
