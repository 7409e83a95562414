#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/ProblemLimits.h"
#include "model/SpeciesRecord.h"
#include "model/SpeciesType.h"

/// Size of the record arrays.
constexpr int kSpeciesSlots = 405;

/// The problem's species, grouped by type in the order 2, 3, 4, 5, 6, then deleted (1).
class SpeciesTable {
  public:
    /// File name of the personal database in the Storage Path.
    static constexpr const char* kPersonalFileName = "personal.dat";

    /// An empty table.
    SpeciesTable();
    ~SpeciesTable();
    SpeciesTable(const SpeciesTable&) = delete;
    SpeciesTable& operator=(const SpeciesTable&) = delete;

    /// Sets idCounter from the first number of "personal.dat" in the Storage Path, creating
    /// the file (line "    100") when it cannot be opened; false when it can be neither read
    /// nor created (the counter then starts at 499999).
    bool LoadIdCounter();
    /// Allocates a zeroed record at row (0 to 399, lastIndex already raised by the caller);
    /// 1, or 0 when the row is outside the limit or memory is exhausted (a lastIndex raised to
    /// row is then lowered again).
    int AllocateRecord(int row);
    /// Zeroes name, constants, MultiRun slots and coefficients of the record at row, keeping
    /// its id and type.
    void ClearRecord(int row);
    /// Inserts a new record of type at row (0 to lastIndex + 1); id 0 takes the next new id,
    /// another id gets coefficient 1.0 in column. 1, or 0 (table unchanged) at the 400-record
    /// limit, for a bad row or type, or when memory is exhausted.
    int InsertSpecies(int row, int type, std::uint32_t id, int column);
    /// Moves the record at row to the end as deleted (type 1, state 2) and sets modified; the
    /// count of the record's own type falls.
    void DeleteSpecies(int row, int type);
    /// Moves the record at row to the end of newType's group with state 3 (the count of the
    /// record's own type falls); nothing for a negative row. MultiRun summary rows of moved
    /// records follow them, here as in InsertSpecies, DeleteSpecies and GroupByType.
    void ChangeSpeciesType(int row, int oldType, int newType);
    /// Regroups the records by type in the order 2, 3, 4, 5, 6, 1, each in its present order,
    /// and recounts the types.
    void GroupByType();
    /// Rebuilds freeOrder as the rows sorted by record address.
    void SortFreeOrder();
    /// Frees every record; the table becomes empty.
    void Clear();
    /// Non-zero coefficients of the record at row among the selected columns.
    int CountSpeciesComponents(int row) const;
    /// Builds the record's 20-character name from its stoichiometry (keep 0), or re-aligns the
    /// present name with the charge suffix (keep 1).
    void BuildDisplayName(int row, int keep);
    /// The charge suffix of the record at row: "" for charge 0, else " (+2)", " (-1)", " (+0.5)".
    std::string AppendChargeSuffix(int row) const;
    /// Fills order[0..n] with the indexes 0 to n sorted ascending by keys[index].
    void HeapSortIndexes(int* order, const double* keys, int n) const;

    /// First row of the group of type (2 to 6, or 1 for the deleted records).
    int GroupStart(int type) const;
    /// Records in the table, deleted ones included.
    int RecordCount() const { return lastIndex + 1; }

    std::uint32_t idCounter = 0;  ///< last id given to a species made in the system
    int modified = 0;             ///< 1 after DeleteSpecies
    std::unique_ptr<SpeciesRecord> records[kSpeciesSlots];  ///< rows 0 to lastIndex
    int freeOrder[kSpeciesSlots] = {};                      ///< rows in the order Clear frees them
    int counts[kLastSpeciesType + 1] = {};  ///< records by type 1 to 6 (index 0 unused)
    int lastIndex = -1;                     ///< row of the last record, -1 when empty
    int lastAllocatedIndex = -1;            ///< row of the most recent AllocateRecord

  private:
    std::string BuildStoichiometricName(const SpeciesRecord& record) const;
    void MoveRecord(int from, int to);
    void MoveRecordReferences(const SpeciesRecord& record, int row);
    void RebuildFreeOrder();
};

/// The process-wide species table.
extern SpeciesTable gSpeciesTable;
