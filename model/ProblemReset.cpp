#include "model/ProblemReset.h"

#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"

namespace {

void SelectWaterAndProton(ComponentTable& table) {
    table.selectedCount = 0;
    for (int id = 0; id <= kComponentCount; ++id) {
        table.position[id] = -1;
        table.selected[id] = 0;
    }
    for (int id : {kWaterId, kProtonId}) {
        const int column = table.selectedCount++;
        table.selected[id] = 1;
        table.position[id] = column + 1;
        table.componentIds[column] = id;
        table.selectedIds[column] = id;
        table.CopyNameToColumn(column, id);
    }
}

}  // namespace

void ResetProblem(RunConfiguration& configuration, SelectionReset selection) {
    gMultiRunSettings.Reset();
    gMultiRunSettings.kind = kSingleRun;
    configuration.Reset();
    gSpeciesTable.Clear();
    for (double& total : gComponentTable.totals) total = 0.0;
    if (selection == SelectionReset::WaterAndProton) SelectWaterAndProton(gComponentTable);
}
