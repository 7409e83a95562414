#pragma once

#include <cstdint>
#include <functional>

#include "editors/TableauTables.h"
#include "kit/UIW_WINDOW.h"

class Slider;

/// The species type of the tableau opened last (2, 3, 5 or 6).
extern int gCurrentTableauType;

/// What the tableau asks of the main frame; an empty function is skipped.
struct TableauShell {
    /// The tableau is going: its tables were stored (menus come back, the AutoPilot goes on).
    std::function<void()> closed;
    /// The Wizard button: opens the Calculation Wizard unless it is open.
    std::function<void()> openWizard;
};

/// The tableau "TABLEAU" (an MDI child) of one species type: one row per species with its name,
/// log K and delta H and its coefficients, the totals beneath; rows are inserted, deleted and
/// moved to other types here. Closing it stores every table into the species and totals.
class TableauWindow : public UIW_WINDOW {
  public:
    static constexpr const char* kStringId = "TABLEAU";

    /// Makes sure a type has a species to show: inserts an empty one when it has none; false
    /// when the table is full (the tableau must not open then).
    static bool PrepareSpecies(int speciesType);

    /// A tableau of a type (2, 3, 5 or 6) over the species table; PrepareSpecies first.
    TableauWindow(int speciesType, TableauShell shell);

    EVENT_TYPE Event(const UI_EVENT& event) override;

    /// The species type shown.
    int SpeciesType() const { return type_; }
    /// Rows shown: the species of the type, at least 1.
    int Rows() const { return rows_; }
    /// The current row (the slider's position).
    int CurrentRow() const;
    /// Sets the species id and column the next CMD_INSERT_ROW inserts (0, 0: an empty species).
    void SetPending(std::uint32_t id, int column);

    SpeciesNameTable* NameTable() const { return names_; }
    ThermDataTable* ThermTable() const { return therm_; }
    StoichiometryGrid* CoefficientGrid() const { return grid_; }
    TotalsTable* Totals() const { return totals_; }
    Slider* RowSlider() const { return slider_; }

  private:
    void InsertRow();
    void DeleteRow();
    void MoveSpecies(int targetType);
    void OpenMover();
    void SelectRow();
    void Relay(const UI_EVENT& event);
    void ToRowTables(const UI_EVENT& event);
    void CommitEdits();
    void StoreAll();
    void SetSliderRows(int current);
    void SetTablesRow(int row);

    int type_;
    int rows_;
    TableauShell shell_;
    TableauState state_;
    std::uint32_t pendingId_ = 0;
    int pendingColumn_ = 0;
    bool closed_ = false;
    SpeciesNameTable* names_ = nullptr;
    ThermDataTable* therm_ = nullptr;
    StoichiometryGrid* grid_ = nullptr;
    TotalsTable* totals_ = nullptr;
    Slider* slider_ = nullptr;
};
