#pragma once

#include "widgets/Grid.h"

struct SpeciesRecord;

/// What the tableau's tables share with the window that holds them.
struct TableauState {
    int busy = 0;          ///< 1 while a row is inserted or refreshed: names are not stored then
    int scrollOrigin = 0;  ///< bits of the tables that started the scroll being relayed
};

/// Scroll origin bits of the tableau's tables.
enum TableauScrollOrigin : int {
    kOriginNames = 1,
    kOriginCoefficients = 2,
    kOriginThermData = 4,
    kOriginTotals = 8,
};

/// The species shown in a row of a tableau of a type, null past the type's species. The group
/// start is read at every call: a move to an earlier type shifts it.
SpeciesRecord* TableauSpecies(int speciesType, int row);
/// Index in the species table of the species of that row, -1 past the type's species.
int TableauSpeciesIndex(int speciesType, int row);

/// The names column: one text cell per species; an edited name goes back into its species.
class SpeciesNameTable : public Grid {
  public:
    SpeciesNameTable(int speciesType, int speciesCount, int height, TableauState* state);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    EVENT_TYPE HeaderCellEvent(UIW_TABLE_RECORD* header, const UI_EVENT& event,
                               EVENT_TYPE code) override;

  private:
    void StoreName(int row);
    int type_;
    TableauState* state_;
};

/// Log K (column 0) and delta H (column 1) of each species, "THERM_DATA".
class ThermDataTable : public DataTable {
  public:
    ThermDataTable(int speciesType, int speciesCount, int height, TableauState* state);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The field's name in a refusal: "Log K of OH", "Delta H of OH".
    std::string CellName(int index) const override;
    EVENT_TYPE HeaderCellEvent(UIW_TABLE_RECORD* header, const UI_EVENT& event,
                               EVENT_TYPE code) override;

  private:
    int type_;
    TableauState* state_;
};

/// The stoichiometric coefficients, one column per problem component, "STOCH_DATA"; the cells
/// read and write the species records directly.
class StoichiometryGrid : public HeaderGrid {
  public:
    StoichiometryGrid(int speciesType, int speciesCount, int components, int width, int height,
                      TableauState* state);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The field's name in a refusal: "The coefficient of H(+) in OH".
    std::string CellName(int index) const override;
    EVENT_TYPE HeaderCellEvent(UIW_TABLE_RECORD* header, const UI_EVENT& event,
                               EVENT_TYPE code) override;

    int live = 1;     ///< 0 while the tableau inserts, deletes or moves rows
    int changed = 0;  ///< 1 when the last coefficient edit changed the value

  private:
    TableauState* state_;
};

/// The cell record of the coefficient grid: a real field "DATA_FIELD" over the coefficient of
/// the species and column of the cell.
class CoefficientCell : public UIW_TABLE_RECORD {
  public:
    explicit CoefficientCell(int cellWidth);
    EVENT_TYPE Event(const UI_EVENT& event) override;

  private:
    void Show(int index, bool highlighted);
    void Store();
    double value_ = 0.0;
    UIW_REAL* field_;
};

/// The total concentration of each problem component, one row.
class TotalsTable : public DataTable {
  public:
    TotalsTable(int speciesType, int components, int width, int height, TableauState* state);
    EVENT_TYPE Event(const UI_EVENT& event) override;
    /// The field's name in a refusal: "Total Conc. (M) of Ca(2+)".
    std::string CellName(int index) const override;

  private:
    TableauState* state_;
};
