#include "model/ProblemRenumbering.h"

#include <algorithm>
#include <string>

#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/PersonalDatabase.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesDatabase.h"
#include "model/SpeciesTable.h"
#include "platform/FileSystem.h"

namespace {

// The MultiRun data of one species constant, noted across a renumbering.
struct NotedRange {
    int variable = 0;
    double start = 0.0;
    double end = 0.0;
    int points = 0;
};

// Gives the selected ids, in ascending order, the columns 1, 2, ...; each new column takes the
// total and the MultiRun range of the old column (of the first oldCount) that held its id.
void MoveColumnsToSelection(int oldCount) {
    ComponentTable& components = gComponentTable;
    MultiRunSettings& multiRun = gMultiRunSettings;
    int oldIds[kMaxProblemComponents];
    double oldTotals[kMaxProblemComponents];
    MultiRunVariable oldRanges[kMaxProblemComponents];
    for (int c = 0; c < kMaxProblemComponents; ++c) {
        oldIds[c] = c < oldCount ? components.componentIds[c] : 0;
        oldTotals[c] = components.totals[c];
        oldRanges[c] = multiRun.componentVariables[c];
        components.totals[c] = 0.0;
    }
    for (int id = 0; id <= kComponentCount; ++id) components.position[id] = -1;
    int column = 0;
    int newIds[kMaxProblemComponents] = {};
    MultiRunVariable newRanges[kMaxProblemComponents];
    for (int id = 1; id <= kComponentCount && column < kMaxProblemComponents; ++id) {
        if (!components.selected[id]) continue;
        components.position[id] = column + 1;
        newIds[column] = id;
        components.CopyNameToColumn(column, id);
        for (int old = 0; old < oldCount && oldIds[old] != 0; ++old) {
            if (oldIds[old] != id) continue;
            components.totals[column] = oldTotals[old];
            newRanges[column] = oldRanges[old];
            break;
        }
        ++column;
    }
    for (int c = 0; c < kMaxProblemComponents; ++c) {
        components.componentIds[c] = newIds[c];
        components.selectedIds[c] = newIds[c];
        multiRun.componentVariables[c] = newRanges[c];
    }
}

// The MultiRun ranges of the species' constants in table order, at most three of each, which
// the carry-over file does not keep.
struct NotedRanges {
    NotedRange logK[kMaxMultiRunVariables];
    NotedRange deltaH[kMaxMultiRunVariables];
    int logKCount = 0;
    int deltaHCount = 0;
};

NotedRanges NoteSpeciesRanges() {
    NotedRanges noted;
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        const SpeciesRecord& record = *gSpeciesTable.records[row];
        if (record.logKVariable != 0 && noted.logKCount < kMaxMultiRunVariables) {
            noted.logK[noted.logKCount++] = {record.logKVariable, record.logKStart, record.logKEnd,
                                             record.logKPoints};
        }
        if (record.deltaHVariable != 0 && noted.deltaHCount < kMaxMultiRunVariables) {
            noted.deltaH[noted.deltaHCount++] = {record.deltaHVariable, record.deltaHStart,
                                                 record.deltaHEnd, record.deltaHPoints};
        }
    }
    return noted;
}

// Gives the noted ranges, one after the other, to the species whose variable number is that of
// the next noted range.
void RestoreSpeciesRanges(const NotedRanges& noted) {
    int nextLogK = 0;
    int nextDeltaH = 0;
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        SpeciesRecord& record = *gSpeciesTable.records[row];
        if (nextLogK < noted.logKCount && record.logKVariable == noted.logK[nextLogK].variable) {
            record.logKStart = noted.logK[nextLogK].start;
            record.logKEnd = noted.logK[nextLogK].end;
            record.logKPoints = noted.logK[nextLogK].points;
            ++nextLogK;
        }
        if (nextDeltaH < noted.deltaHCount &&
            record.deltaHVariable == noted.deltaH[nextDeltaH].variable) {
            record.deltaHStart = noted.deltaH[nextDeltaH].start;
            record.deltaHEnd = noted.deltaH[nextDeltaH].end;
            record.deltaHPoints = noted.deltaH[nextDeltaH].points;
            ++nextDeltaH;
        }
    }
}

// Variable numbers close up in the order of their old numbers: a column dropped with its range
// leaves no gap.
void RenumberVariables() {
    MultiRunSettings& multiRun = gMultiRunSettings;
    SpeciesTable& species = gSpeciesTable;
    int renumbered[kMaxMultiRunVariables + 1] = {};
    int inUse = 0;
    for (int old = 1; old <= kMaxMultiRunVariables; ++old) {
        bool used = false;
        for (const MultiRunVariable& v : multiRun.specialVariables) used |= v.variable == old;
        for (const MultiRunVariable& v : multiRun.componentVariables) used |= v.variable == old;
        for (int row = 0; row <= species.lastIndex; ++row) {
            used |= species.records[row]->logKVariable == old ||
                    species.records[row]->deltaHVariable == old;
        }
        if (used) renumbered[old] = ++inUse;
    }
    auto renumber = [&renumbered](int& variable) {
        variable = variable >= 1 && variable <= kMaxMultiRunVariables ? renumbered[variable] : 0;
    };
    for (MultiRunVariable& v : multiRun.specialVariables) renumber(v.variable);
    for (MultiRunVariable& v : multiRun.componentVariables) renumber(v.variable);
    for (int row = 0; row <= species.lastIndex; ++row) {
        renumber(species.records[row]->logKVariable);
        renumber(species.records[row]->deltaHVariable);
    }
    multiRun.variableCount = inUse;
    multiRun.RebuildVariableLines();
}

}  // namespace

int RenumberProblemColumns(int countAtOpening, std::string* notice) {
    SpeciesTable& species = gSpeciesTable;
    SpeciesDatabase database;

    // The species go out in the old columns and come back in the new ones, through the
    // carry-over file; its text is kept as well, so that a Storage Path that cannot be written
    // loses no species.
    const std::string carryOver =
        JoinDirectoryAndName(gRunConfiguration.storagePath, kCarryOverFileName);
    int live = 0;
    for (int type = kSpeciesAqueous; type <= kLastSpeciesType; ++type) live += species.counts[type];
    live = std::min(live, species.RecordCount());
    const bool hadSpecies = species.RecordCount() > 0;
    int result = 0;
    std::string text;
    bool written = false;
    if (hadSpecies && live > 0) {
        text = database.SpeciesFileText(0, live - 1);
        written = database.WritePersonalFile(carryOver.c_str(), 0, live - 1);
    }

    MoveColumnsToSelection(std::clamp(countAtOpening, 0, kMaxProblemComponents));

    const bool ranged =
        gMultiRunSettings.kind == kTitration || gMultiRunSettings.kind == kTwoWayAnalysis;
    const NotedRanges noted = ranged ? NoteSpeciesRanges() : NotedRanges{};
    if (hadSpecies) {
        if (species.RecordCount() > 1) species.SortFreeOrder();
        species.Clear();
        result = written ? database.ReadPersonalFile(carryOver.c_str(), 0)
                         : database.ReadSpeciesText(text, 0);
        if (ranged) RestoreSpeciesRanges(noted);
        if (written) platform::RemoveFile(carryOver);
    }
    if (notice != nullptr) *notice = database.Notice();
    RenumberVariables();
    gComponentTable.countAtOpening = gComponentTable.selectedCount;
    return result;
}

bool ColumnsFollowSelection() {
    const ComponentTable& components = gComponentTable;
    if (components.selectedCount < 0 || components.selectedCount > kMaxProblemComponents)
        return false;
    for (int column = 0; column < components.selectedCount; ++column) {
        const int id = components.componentIds[column];
        if (id < 1 || id > kComponentCount || components.selected[id] == 0 ||
            components.position[id] != column + 1)
            return false;
    }
    return true;
}

int BringColumnsToSelection() {
    if (ColumnsFollowSelection()) return 0;
    return RenumberProblemColumns(gComponentTable.countAtOpening);
}
