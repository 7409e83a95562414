#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/ResultTableLayout.h"

/// What converting one result file gave.
struct ConvertOutcome {
    bool ok = false;
    bool tableFailed = false;     ///< the failure was the tables' (writing), not the result file's
    std::string error;            ///< why it failed (naming the file), when not ok
    int linesPerObservation = 0;  ///< the result file's count line
    int observations = 0;         ///< blocks converted
    int speciesColumns = 0;       ///< species the variables table would need
    int keptColumns = 0;          ///< species columns the variables table holds
};

/// One result file turned into its species table (one record per line, three tags) and its
/// variables table (four records per observation, one column per species of the first block).
/// Either both tables are written whole, or neither is left behind.
class ResultFileConverter {
  public:
    /// The tables to make and the result file to read (paths).
    ResultFileConverter(std::string speciesTable, std::string variablesTable,
                        std::string resultFile);
    /// Converts; the file must hold exactly `observations` blocks.
    ConvertOutcome Convert(int observations);

  private:
    std::string speciesTable_;
    std::string variablesTable_;
    std::string resultFile_;
};

/// The variables-table column name of a species: the type character ("S" for solids, else the
/// digit), a colon and the 20-character name.
std::string VariablesColumnName(int type, std::string_view name);

/// Makes names unique in their first 10 characters (the part a table keeps), in order: a name
/// whose stored part is taken ends in "~2", "~3", ... instead.
std::vector<std::string> UniqueFieldNames(const std::vector<std::string>& names);

/// The MultiRun-table field name of a summary line's text: "T:" and the component, "L:" or "H:"
/// and the species, else the first word of the name part (from the 11th character on); at most
/// 20 characters.
std::string MultiRunFieldName(const std::string& summaryText);

/// The MultiRun table: one B field per MultiRun variable (named by MultiRunFieldName), no index,
/// one record per observation, row r from the r-th line of the points file that holds numbers
/// (its first values; null where a value is missing).
class MultiRunVariablesTable {
  public:
    MultiRunVariablesTable(std::string tablePath, int rows, std::vector<std::string> fieldNames,
                           std::string pointsFile);
    /// Writes the table; false, with a message, when the points file cannot be read or the table
    /// cannot be written (no table left behind).
    bool Write(std::string& error);

  private:
    bool ReadValues(std::vector<std::vector<double>>& values, std::string& error) const;

    std::string tablePath_;
    int rows_;
    std::vector<std::string> fieldNames_;
    std::string pointsFile_;
};

/// Builds the MultiRun table of `rows` observations over the points file and writes it; false,
/// with the message of MultiRunVariablesTable::Write.
bool WriteMultiRunTable(const std::string& tablePath, const std::vector<std::string>& fieldNames,
                        const std::string& pointsFile, int rows, std::string& error);
