#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "calc/EngineResultFile.h"
#include "calc/ResultTables.h"
#include "tablekit/TableBuilder.h"
#include "tablekit/TableKit.h"

/// The message of a table that failed, with what the kit said of it.
std::string TableMessage(const tablekit::TableBuilder& table, const std::string& what);

/// Writes the rest of a table and its index, and keeps it; false with a message.
bool FinishTable(tablekit::TableBuilder& table, const std::string& path, bool indexed,
                 std::string& error);

/// A field of a result table: every one can hold null.
FIELD4INFO NullableField(const char* name, char type, unsigned short width,
                         unsigned short decimals);

/// The two tables of one result file while they are written: the species table takes a record
/// per line, the variables table four per observation with a column per line of the first.
class ConvertedTables {
  public:
    /// The tables to make (paths).
    ConvertedTables(const std::string& speciesTable, const std::string& variablesTable)
        : speciesTable_(speciesTable), variablesTable_(variablesTable) {}

    /// Columns from the first block, then both tables created for that many observations; false
    /// with a message.
    bool Create(const EngineResultFile& first, int observations, ConvertOutcome& outcome);
    /// The records of a block in both tables; false with a message.
    bool AddRecords(const EngineResultFile& block, std::string& error);
    /// The tags built and both tables closed; they stay only when this succeeds.
    bool Finish(std::string& error);

    /// Records the variables table takes per observation.
    static constexpr int kVariablesRecordsPerObservation = 4;
    /// Fields of the species table.
    static constexpr int kSpeciesFieldCount = 9;

  private:
    // Value k (0-based: conc, log C, log K, % total) of a line as the tables store it.
    struct StoredValue {
        double value;
        bool null;
    };
    // A line of the block before (in sorted order) as the species table holds it.
    struct PreviousLine {
        bool held = false;  ///< its record was made from this line
        std::int64_t speciesId = 0;
        int type = 0;
        char name[kResultNameLength] = {};
    };
    // Where a line of a block (in file order) is stored, as long as the blocks hold the lines of
    // the block before.
    struct Slot {
        int values;                    ///< offset of its conc in the species records' block
        tablekit::PlainDouble column;  ///< its column in each variables record
        unsigned free;                 ///< the values its type leaves free (kValueChanged bits)
        unsigned nulls;                ///< of them, the ones stored null (missing)
        unsigned plain;                ///< SetPlainValues
        const tablekit::BuiltField* field;  ///< its column in the variables table, or null
        bool plainConcAndLogC;              ///< both conc and log C are in plain
    };

    // The two values that change in almost every line of a titration.
    static constexpr unsigned kConcAndLogC =
        EngineResultFile::kValueChanged(1) | EngineResultFile::kValueChanged(2);

    static StoredValue ValueOf(const EngineResultLine& line, int k);
    static unsigned FreeValues(int type);
    static void SetPlainValues(Slot& slot);
    static bool SameLine(const PreviousLine& before, const EngineResultLine& line);
    bool AddSpeciesRecords(const EngineResultFile& block, std::string& error);
    bool AddVariablesRecords(const EngineResultFile& block, std::string& error);
    bool SameLinesAsBefore(const EngineResultFile& block) const;
    bool AddChangedValues(const EngineResultFile& block, std::string& error);
    void StoreChangedLine(Slot& slot, unsigned changedValues, const double* values, char* species,
                          char* variables, std::size_t recordWidth);
    void StoreChanged(Slot& slot, unsigned changed, const double* values, char* species,
                      char* variables);
    int ColumnOf(const EngineResultFile& block, int i) const;

    const std::string& speciesTable_;
    const std::string& variablesTable_;
    tablekit::TableBuilder species_;
    tablekit::TableBuilder variables_;
    const tablekit::BuiltField* speciesFields_[kSpeciesFieldCount + 1] = {};  ///< 1-based
    std::vector<const tablekit::BuiltField*> variablesFields_;                ///< 1-based
    std::vector<std::int64_t> columnKeys_;  ///< line key of each column, column order
    std::unordered_map<std::int64_t, int> columnOf_;
    std::vector<Slot> slots_;  ///< the lines of the block before, file order
    std::vector<PreviousLine> previous_;
    bool blockBefore_ = false;  ///< the block before is in both tables
    // The four values of the species table and every column of the variables table can be
    // written as plain doubles (as the tables are made, they always can).
    bool plainDoubles_ = false;
    tablekit::PlainDouble speciesValues_[kVariablesRecordsPerObservation];
};
