#pragma once

#include <cstddef>
#include <string>

/// Most fields a table of the table kit can have.
constexpr int kMaxTableFields = 254;
/// Species columns a variables table keeps besides `Obs` and `Variables`.
constexpr int kMaxVariablesColumns = kMaxTableFields - 2;
/// Characters of a field name the table file keeps.
constexpr int kStoredFieldNameLength = 10;

/// Field names of the species table (`SpeciesResultTable`), in field order.
inline constexpr const char* kSpeciesTableFields[] = {"Obs",  "SpeciesID", "Name",   "Type", "Conc",
                                                      "LogC", "LogK",      "%Total", "Stoch"};
/// Field numbers (1-based) of the species table, in the order of kSpeciesTableFields.
enum SpeciesTableField : int {
    kSpeciesObsColumn = 1,
    kSpeciesIdColumn,
    kSpeciesNameColumn,
    kSpeciesTypeColumn,
    kSpeciesConcColumn,
    kSpeciesLogCColumn,
    kSpeciesLogKColumn,
    kSpeciesPercentColumn,
    kSpeciesStochColumn,
};
/// The variables table holds Obs, Variables (the display unit, 1 to 4) and from this field on
/// one column per species.
constexpr int kFirstVariablesColumn = 3;

/// Tags of the species table.
inline constexpr const char* kObsTagName = "OBS_TAG";
inline constexpr const char* kValTagName = "VAL_TAG";
inline constexpr const char* kTypeTagName = "TYPE_TAG";

/// Characters of the prefix that begins every table name of an object (from its base name).
constexpr std::size_t kTablePrefixLength = 3;
/// The mark after the letter: species tables, variables tables; the MultiRun table's suffix.
constexpr char kSpeciesTableMark = '1';
constexpr char kVariablesTableMark = '2';
inline constexpr const char* kMultiRunTableSuffix = "trtn";
/// Extension of every result table.
inline constexpr const char* kResultTableExtension = ".dbf";
/// The letters that keep apart the tables of objects sharing a prefix, in the order tried.
inline constexpr const char* kTableLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// True for a species (mark '1') or variables (mark '2') table name of a component: the prefix,
/// a letter, the mark, the id in three digits and ".dbf" (for example Lak01023.dbf).
bool IsComponentTableName(const std::string& name, char mark, int componentId);
/// True for a MultiRun table name: the prefix, a letter, "trtn" and ".dbf" (Lak0trtn.dbf).
bool IsMultiRunTableName(const std::string& name);

/// The table-name prefix of a base name, in whole characters and ASCII only: blanks, separators,
/// wildcards and every character outside ASCII made "_", then made three characters ("00" or
/// "0" appended, or cut).
std::string TablePrefix(const std::string& baseName);

/// True for the name of any result table: a species or variables table of any component id, or
/// the MultiRun table.
bool IsResultTableName(const std::string& name);

/// The key of every record of an observation in OBS_TAG and TYPE_TAG: "%7d".
std::string ObservationKey(int observation);
/// The OBS_TAG key of an observation and a species id (species table) or a display unit
/// (variables table): "%7d%11ld".
std::string ObservationKey(int observation, long idOrUnit);
