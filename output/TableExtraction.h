#pragma once

#include <string>
#include <vector>

#include "tablekit/TableKit.h"

/// Layouts of a component group: all observations of one species, all species of one
/// observation, one display unit of the variables table.
enum ComponentGroupLayout : int { kGroupObsBySpecies = 0, kGroupSpeciesOfRun = 1, kGroupUnit = 2 };

/// What an extraction gave.
enum ExtractionResult : int {
    kExtracted = 0,     ///< the target table holds the records
    kNothingFound = 1,  ///< no record to take: no target table made
    kExtractFailed = -1,
};

/// Writes a table with only the given fields (0-based, in table order) of source and every
/// record of it in record-number order: names, types, lengths, decimals and null support as in
/// the source; nulls stay null, numbers keep their value as the target's field holds it, texts
/// whole. A source without records gives no table. On failure no target is left behind.
int ExtractColumns(DATA4* source, const std::vector<int>& fields, const std::string& target,
                   std::string* reason = nullptr);

/// The records of a component's species table (layouts 0, 1) or variables table (layout 2)
/// whose key matches: layout 0 the species id (VAL_TAG), layout 1 the run from 1 (TYPE_TAG),
/// layout 2 the display unit from 1 (VAL_TAG), copied whole into a new table at target with the
/// source's field descriptions and no index. On failure no target is left behind.
int ExtractComponentGroup(const std::string& sourceTable, int layout, long value,
                          const std::string& target, std::string* reason = nullptr);

/// The data-window title of a component group: "<object> for <component>:<value text>".
std::string ComponentGroupTitle(const std::string& object, const std::string& component,
                                const std::string& valueText);
