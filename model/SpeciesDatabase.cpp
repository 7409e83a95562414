/*
 * Fills the species table from the thermodynamic database for the selected components. The column
 * map is rebuilt from the selection first. The database is then searched for that many columns,
 * and the species found are grouped by type.
 */
#include "model/SpeciesDatabase.h"

#include <string>

#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/ThermDatabaseReader.h"

void SpeciesDatabase::RebuildColumnMap() {
    ComponentTable& components = gComponentTable;
    int column = 0;
    // Ids run from 0 to kComponentCount inclusive. Each selected id, in ascending order, takes the
    // next free column, and its position is that column plus 1.
    for (int id = 0; id <= kComponentCount; ++id) {
        components.position[id] = -1;
        // A selection is never larger than the columns; extra flags get no column.
        if (!components.selected[id] || column >= kMaxProblemComponents) continue;
        components.selectedIds[column] = id;
        components.position[id] = column + 1;
        components.componentIds[column] = id;
        components.CopyNameToColumn(column, id);
        ++column;
    }
    for (; column < kMaxProblemComponents; ++column) {
        components.selectedIds[column] = 0.0;
        components.componentIds[column] = 0;
    }
}

int SpeciesDatabase::ScanThermDatabase() {
    const std::string path =
        JoinDirectoryAndName(gRunConfiguration.applicationPath, kThermFileName);
    gSpeciesTable.Clear();
    RebuildColumnMap();
    int columns = 0;
    // Columns are counted up to the first zero id. If there are none, the table stays empty and 0
    // is returned without opening the database.
    while (columns < gComponentTable.selectedCount && columns < kMaxProblemComponents &&
           gComponentTable.componentIds[columns] != 0) {
        ++columns;
    }
    if (columns == 0) return 0;

    ThermDatabaseReader reader(path.c_str());
    if (reader.openFlag != 1) return MSG_THERMO_DATA_NOT_FOUND;
    reader.SearchPrefix(columns);
    gSpeciesTable.GroupByType();
    return reader.limitReached ? MSG_TOO_MANY_SPECIES : 0;
}
