#pragma once

/// Most fields a table of the table kit can have.
constexpr int kMaxTableFields = 254;
/// Species columns a variables table keeps besides `Obs` and `Variables`.
constexpr int kMaxVariablesColumns = kMaxTableFields - 2;
/// Characters of a field name the table file keeps.
constexpr int kStoredFieldNameLength = 10;

/// Field names of the species table (`SpeciesResultTable`), in field order.
inline constexpr const char* kSpeciesTableFields[] = {"Obs",  "SpeciesID", "Name",   "Type", "Conc",
                                                      "LogC", "LogK",      "%Total", "Stoch"};
/// Tags of the species table.
inline constexpr const char* kObsTagName = "OBS_TAG";
inline constexpr const char* kValTagName = "VAL_TAG";
inline constexpr const char* kTypeTagName = "TYPE_TAG";
