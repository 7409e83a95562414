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
/// Field names of the variables table before its species columns: the observation and the
/// display unit (1 to 4).
inline constexpr const char* kVariablesTableFields[] = {"Obs", "Variables"};
/// Field numbers (1-based) of the variables table, in the order of kVariablesTableFields.
enum VariablesTableField : int {
    kVariablesObsColumn = 1,
    kVariablesUnitColumn,
};
/// The variables table holds Obs, Variables (the display unit, 1 to 4) and from this field on
/// one column per species.
constexpr int kFirstVariablesColumn = 3;

/// Tags of the species table.
inline constexpr const char* kObsTagName = "OBS_TAG";
inline constexpr const char* kValTagName = "VAL_TAG";
inline constexpr const char* kTypeTagName = "TYPE_TAG";
/// Key expressions of the species table's tags.
inline constexpr const char* kSpeciesObsTagKey = "str(Obs,7,0)+str(SpeciesID,11,0)";
inline constexpr const char* kSpeciesValTagKey = "str(SpeciesID,11,0)+str(Obs,7,0)";
inline constexpr const char* kSpeciesTypeTagKey = "str(Obs,7,0)+str(Type,7,0)+str(SpeciesID,11,0)";
/// Key expressions of the variables table's tags (OBS_TAG and VAL_TAG).
inline constexpr const char* kVariablesObsTagKey = "str(Obs,7,0)+str(Variables,11,0)";
inline constexpr const char* kVariablesValTagKey = "str(Variables,11,0)+str(Obs,7,0)";

/// Characters of the prefix that begins every table name of an object (from its base name).
constexpr std::size_t kTablePrefixLength = 3;
/// The mark after the letter: species tables, variables tables; the MultiRun table's suffix,
/// which begins with its mark.
constexpr char kSpeciesTableMark = '1';
constexpr char kVariablesTableMark = '2';
inline constexpr const char* kMultiRunTableSuffix = "trtn";
constexpr char kMultiRunTableMark = kMultiRunTableSuffix[0];
/// Extension of every result table, and of the compound index beside it.
inline constexpr const char* kResultTableExtension = ".dbf";
inline constexpr const char* kResultIndexExtension = ".cdx";
/// The letters that keep apart the tables of objects sharing a prefix, in the order tried.
inline constexpr const char* kTableLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// True for a character that may stand in a table name's prefix: none of blanks, control
/// characters, "/", "\", "*", "?" and ".".
bool IsTablePrefixCharacter(char c);

/// The name of a species (mark '1') or variables (mark '2') table of a component: the prefix,
/// the letter, the mark, the id in three digits and ".dbf".
std::string ComponentTableName(const std::string& prefix, char letter, char mark, int componentId);
/// The name of a MultiRun table: the prefix, the letter, "trtn" and ".dbf".
std::string MultiRunTableName(const std::string& prefix, char letter);
/// The name of a table's compound index: the table's name with ".cdx" for its extension.
std::string ResultIndexName(const std::string& table);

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
