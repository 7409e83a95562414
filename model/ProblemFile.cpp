#include "model/ProblemFile.h"

#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "platform/FileSystem.h"

int IsFieldDataFilePresent() {
    if (gMultiRunSettings.kind != kFieldData) return 1;
    return platform::FileExists(gMultiRunSettings.fieldDataFile) ? 1 : 0;
}

void ResetProblemForOpening(RunConfiguration& configuration) {
    gMultiRunSettings.Reset();
    gMultiRunSettings.kind = kSingleRun;
    configuration.Reset();
    gSpeciesTable.Clear();
    ComponentTable& table = gComponentTable;
    table.selectedCount = 0;
    for (double& total : table.totals) total = 0.0;
    for (int id = 0; id <= kComponentCount; ++id) {
        table.position[id] = -1;
        table.selected[id] = 0;
    }
    const int kept[] = {kWaterId, kProtonId};
    for (int id : kept) {
        const int column = table.selectedCount++;
        table.selected[id] = 1;
        table.position[id] = column + 1;
        table.componentIds[column] = id;
        table.selectedIds[column] = id;
        table.CopyNameToColumn(column, id);
    }
}
