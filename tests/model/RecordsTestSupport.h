#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/Preferences.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/WholeFile.h"

namespace records_test {

/// Puts every global record back to its state at process start and points the Storage Path
/// at directory (with the trailing separator the configuration check leaves).
inline void ResetRecords(const std::filesystem::path& directory) {
    gSpeciesTable.Clear();
    gSpeciesTable.idCounter = 0;
    gSpeciesTable.modified = 0;
    gComponentTable = ComponentTable{};
    gRunConfiguration = RunConfiguration{};
    gPreferences = Preferences{};
    gMultiRunSettings = MultiRunSettings{};
    std::snprintf(gRunConfiguration.storagePath, sizeof gRunConfiguration.storagePath, "%s/",
                  directory.string().c_str());
}

/// Makes the given ids the problem's columns 0, 1, ... in that order.
inline void SelectColumns(std::initializer_list<int> ids) {
    int column = 0;
    for (int id : ids) {
        gComponentTable.selected[id] = 1;
        gComponentTable.position[id] = column + 1;
        gComponentTable.componentIds[column] = id;
        gComponentTable.selectedIds[column] = id;
        gComponentTable.CopyNameToColumn(column, id);
        ++column;
    }
    gComponentTable.selectedCount = column;
}

inline void DefineComponent(int id, const char* name, int charge) {
    gComponentTable.names[id].Assign(name);
    gComponentTable.charges[id] = charge;
}

}  // namespace records_test
