#pragma once

#include <cstdint>
#include <functional>

#include "kit/UIW_WINDOW.h"

class UIW_BUTTON;
class UIW_COMBO_BOX;
class UIW_PROMPT;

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
