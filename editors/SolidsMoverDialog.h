#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editors/WizardPage.h"

class UIW_VT_LIST;

/// The "Solids Mover" page of the Calculation Wizard: the problem's solids, each to be included
/// (Type V) or not considered (Type VI). Listed are the Type V species with an id above 175900
/// and the Type VI species above it but the gases of the database and the species made in the
/// system (the database's solids and the personal species), each with at least two non-zero
/// coefficients over the selected components. The choice is applied only on the wizard's OK
/// (CMD_OK).
class SolidsMoverDialog : public WizardPage {
  public:
    /// Notice of a problem without solids to move.
    static constexpr const char* kNotice = "There aren't any solids to move.";

    /// One solid listed.
    struct Row {
        std::uint32_t id;
        std::string name;
        int included;  ///< 1 when the species was Type V at opening
        int wanted;    ///< 1 when Type V is wanted
    };

    explicit SolidsMoverDialog(const WizardProblem& problem);

    /// CMD_ALL_ON, CMD_ALL_OFF and CMD_REFRESH; CMD_OK and the rest to the page.
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The solids listed, in table order.
    const std::vector<Row>& Rows() const { return rows_; }
    /// The list, null when there are no solids to move.
    UIW_VT_LIST* List() const { return list_; }
    /// The list's button of a row, null out of range.
    UIW_BUTTON* RowButton(int row) const;
    /// The "All ON" and "All OFF" buttons, null when there is no list.
    UIW_BUTTON* AllOnButton() const { return allOn_; }
    UIW_BUTTON* AllOffButton() const { return allOff_; }
    /// Toggles a row's wanted flag (its button's user function).
    void ToggleRow(int row);

  private:
    void Accept() override;
    void SetAll(bool wanted);
    void Refresh();
    UIW_BUTTON* MakeCommandButton(int top, const char* text, EVENT_TYPE command, const char* image);

    std::vector<Row> rows_;
    std::vector<UIW_BUTTON*> buttons_;
    UIW_VT_LIST* list_ = nullptr;
    UIW_BUTTON* allOn_ = nullptr;
    UIW_BUTTON* allOff_ = nullptr;
};
