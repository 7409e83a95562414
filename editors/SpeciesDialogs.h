#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/UIW_WINDOW.h"

class UIW_BUTTON;
class UIW_COMBO_BOX;
class UIW_PROMPT;
class UIW_VT_LIST;

/// "SPECIES INSERT": inserts an empty species or one of the problem's components as a species
/// into the Type VI tableau. OK calls insert(id, column): id 0 for an empty species, else the
/// component's id and its 0-based column.
class SpeciesInsertDialog : public UIW_WINDOW {
  public:
    explicit SpeciesInsertDialog(std::function<void(std::uint32_t id, int column)> insert);
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// 0 an empty species, 1 a component as a species.
    int Mode() const { return mode_; }
    /// The chosen 0-based problem column.
    int ChosenColumn() const { return column_; }
    /// Sets the chosen column (the combo box's items call it).
    void ChooseColumn(int column) { column_ = column; }
    UIW_COMBO_BOX* ComponentBox() const { return combo_; }

  private:
    void SetMode(int mode);
    std::function<void(std::uint32_t, int)> insert_;
    int mode_ = 0;
    int column_ = 0;
    UIW_COMBO_BOX* combo_ = nullptr;
    UIW_PROMPT* prompt_ = nullptr;
};

/// "Species Mover": moves one species to another type, offering only the moves allowed for it;
/// Move calls move(target type) when a target is on.
class SpeciesMoverDialog : public UIW_WINDOW {
  public:
    /// typeMask is 1 shifted left by (current type - 2).
    SpeciesMoverDialog(int typeMask, std::uint32_t speciesId, std::function<void(int)> move);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The radio button of a target type (2, 3, 5 or 6), null for another.
    UIW_BUTTON* TargetButton(int type) const;

  private:
    std::function<void(int)> move_;
    UIW_BUTTON* targets_[4] = {};
};

/// "Solids Mover", a page of the Calculation Wizard: the solids of the problem, each to be
/// included (Type V) or not considered (Type VI); CMD_OK applies the choice.
class SolidsMoverDialog : public UIW_WINDOW {
  public:
    /// One solid listed.
    struct Row {
        std::uint32_t id;
        std::string name;
        int included;  ///< 1 when the species was Type V at opening
        int wanted;    ///< 1 when Type V is wanted
    };

    SolidsMoverDialog();
    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The solids listed, in table order.
    const std::vector<Row>& Rows() const { return rows_; }
    /// The list's button of a row, null when there is no list.
    UIW_BUTTON* RowButton(int row) const;
    /// Toggles a row's wanted flag (its button's user function).
    void ToggleRow(int row);

  private:
    void Apply();
    void SetAll(bool wanted);
    void Refresh();
    std::vector<Row> rows_;
    std::vector<UIW_BUTTON*> buttons_;
    UIW_VT_LIST* list_ = nullptr;
};
