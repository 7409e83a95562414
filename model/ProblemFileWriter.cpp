#include "model/ProblemFileWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/Folder.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileFieldData.h"
#include "model/ProblemRenumbering.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"
#include "model/TemporaryNames.h"
#include "platform/AtomicFile.h"

namespace {

// The message of the last refused write.
std::string gLastRefusal;

constexpr double kZeroTotalStandIn = 1e-18;
constexpr double kCoulombicTotalFloor = 1e-15;
constexpr double kCoulombicStandInTotal = 0.01;
constexpr double kCoulombicStandInGuess = -3.0;
constexpr double kProtonGuess = -7.0;
// Coefficients are written with two decimals ("%6.2lf").
constexpr double kSmallestWrittenCoefficient = 0.005;
// Stands in for an unset points-file name, so that the MultiRun line keeps its token.
constexpr const char* kNoPointsFileName = "none";

// Columns of the components that the writer treats specially; -1 when not selected.
struct SpecialColumns {
    int proton = -1;
    int ferricIron = -1;
};

SpecialColumns FindSpecialColumns() {
    SpecialColumns columns;
    for (int c = 0; c < gComponentTable.selectedCount; ++c) {
        if (gComponentTable.componentIds[c] == kProtonId) columns.proton = c;
        if (gComponentTable.componentIds[c] == kFerricIronId) columns.ferricIron = c;
    }
    return columns;
}

int SpeciesRowsInTypes() {
    return gSpeciesTable.GroupStart(kSpeciesDeleted);
}

// Species that involve none of the selected components cannot be written; they become deleted
// records, which are never written. Done before the ranges are gathered so that no range of an
// unwritten species reaches the file.
void DeleteUnwritableSpecies() {
    for (int type = kSpeciesAqueous; type <= kSpeciesNotConsidered; ++type) {
        int row = gSpeciesTable.GroupStart(type);
        int end = row + gSpeciesTable.counts[type];
        while (row < end) {
            if (gSpeciesTable.CountSpeciesComponents(row) == 0) {
                gSpeciesTable.DeleteSpecies(row, type);
                --end;
            } else {
                ++row;
            }
        }
    }
}

bool IsPhSpecies(const SpeciesRecord& record, int protonColumn) {
    if (record.type != kSpeciesFixed || protonColumn < 0) return false;
    int nonZero = 0;
    for (int c = 0; c < gComponentTable.selectedCount; ++c)
        if (record.coefficients[c] != 0.0) ++nonZero;
    return nonZero == 1 && record.coefficients[protonColumn] == 1.0;
}

void ClearElectroneutralityForPhSpecies(RunConfiguration& configuration, int protonColumn) {
    for (int row = 0; row < SpeciesRowsInTypes(); ++row) {
        const SpeciesRecord* record = gSpeciesTable.records[row].get();
        if (record != nullptr && IsPhSpecies(*record, protonColumn)) {
            configuration.phByElectroneutrality = 0;
            return;
        }
    }
}

double NonZeroTotal(double total) {
    return total == 0.0 ? kZeroTotalStandIn : total;
}

// Titration and two-way ranges, in the order the reader hands them out again.
std::vector<ProblemRange> GatherRanges() {
    std::vector<ProblemRange> ranges;
    if (gMultiRunSettings.kind != kTitration && gMultiRunSettings.kind != kTwoWayAnalysis)
        return ranges;
    for (const MultiRunVariable& v : gMultiRunSettings.specialVariables)
        if (v.variable != 0) ranges.push_back({v.start, v.end, v.points});
    for (int c = 0; c < gComponentTable.selectedCount; ++c) {
        const MultiRunVariable& v = gMultiRunSettings.componentVariables[c];
        if (v.variable != 0)
            ranges.push_back({NonZeroTotal(v.start), NonZeroTotal(v.end), v.points});
    }
    const int rows = SpeciesRowsInTypes();
    for (int row = 0; row < rows; ++row) {
        const SpeciesRecord* r = gSpeciesTable.records[row].get();
        if (r != nullptr && r->logKVariable != 0)
            ranges.push_back({r->logKStart, r->logKEnd, r->logKPoints});
    }
    for (int row = 0; row < rows; ++row) {
        const SpeciesRecord* r = gSpeciesTable.records[row].get();
        if (r != nullptr && r->deltaHVariable != 0)
            ranges.push_back({r->deltaHStart, r->deltaHEnd, r->deltaHPoints});
    }
    return ranges;
}

ProblemOptions BuildOptions(const RunConfiguration& configuration, const SpecialColumns& columns) {
    ProblemOptions o;
    o.temperatureVariable = gMultiRunSettings.specialVariables[kSpecialTemperature].variable;
    o.surfaceAreaVariable = gMultiRunSettings.specialVariables[kSpecialSurfaceArea].variable;
    o.solidsVariable = gMultiRunSettings.specialVariables[kSpecialSolidsConcentration].variable;
    o.temperature = configuration.temperature;
    o.temperatureCorrections = configuration.temperatureCorrections;
    o.surfaceModel = configuration.surfaceModel;
    if (configuration.surfaceModel >= kSurfaceTripleLayer &&
        configuration.surfaceModel <= kSurfaceConstCapacitance) {
        const double* p = configuration.surfaceParameters[configuration.surfaceModel - 1];
        o.surfaceArea = p[kSurfaceArea];
        o.solidsConcentration = p[kSolidsConcentration];
        o.capacitance1 = p[kCapacitance1];
        o.capacitance2 = p[kCapacitance2];
        if (configuration.surfaceModel == kSurface2LayerFeOH && columns.ferricIron >= 0)
            o.solidsConcentration = gComponentTable.totals[columns.ferricIron] * kHfoSolidsPerFe;
    }
    o.ionicStrengthMode = configuration.ionicStrengthMode;
    o.massBalanceEpsilon = configuration.massBalanceEpsilon;
    o.reportThreshold = configuration.reportThreshold;
    o.maxIterations = configuration.maxIterations;
    o.ionicStrengthEpsilon = configuration.ionicStrengthEpsilon;
    o.fixedIonicStrength = configuration.fixedIonicStrength;
    o.phByElectroneutrality = configuration.phByElectroneutrality;
    return o;
}

// The starting guess is taken from the total as written, so that a zero total gives
// log10(1e-20) rather than an infinite guess.
ProblemComponentLine BuildComponentLine(const RunConfiguration& configuration, int column,
                                        const SpecialColumns& columns) {
    ProblemComponentLine line;
    const int id = gComponentTable.componentIds[column];
    line.id = id;
    line.variable = gMultiRunSettings.componentVariables[column].variable;
    line.name = gComponentTable.problemNames[column].Text();
    line.charge = gComponentTable.GetCharge(id);
    line.value4 = gComponentTable.GetValue4(id);
    line.value5 = gComponentTable.GetValue5(id);
    double total = gComponentTable.totals[column];
    const int model = configuration.surfaceModel;
    const bool hfo = model == kSurface2LayerFeOH && columns.ferricIron >= 0;
    if (hfo && id == kFeStrongSiteId)
        total = kHfoStrongSitesPerFe * gComponentTable.totals[columns.ferricIron];
    if (hfo && id == kFeWeakSiteId)
        total = kHfoWeakSitesPerFe * gComponentTable.totals[columns.ferricIron];
    line.total = NonZeroTotal(total);
    line.guess = std::log10(std::fabs(0.01 * line.total));
    if (id == kProtonId) line.guess = kProtonGuess;
    if (id == kCoulombicId && model >= kSurface2LayerFeOH && model <= kSurfaceConstCapacitance) {
        if (total > kCoulombicTotalFloor) {
            line.guess = std::log10(std::fabs(total));
        } else {
            line.total = kCoulombicStandInTotal;
            line.guess = kCoulombicStandInGuess;
        }
    }
    return line;
}

ProblemSpeciesLine BuildSpeciesLine(const SpeciesRecord& record) {
    ProblemSpeciesLine line;
    line.id = record.id;
    line.name.assign(record.name, strnlen(record.name, sizeof record.name));
    line.logKVariable = record.logKVariable;
    line.logK = record.logK;
    line.deltaHVariable = record.deltaHVariable;
    line.deltaH = record.deltaH;
    line.state = record.state;
    int pair = 0;
    for (int c = 0; c < gComponentTable.selectedCount && pair < kProblemCoefficientPairs; ++c) {
        // A coefficient that its field shows as 0.00 reads back as none: it is no pair.
        if (std::fabs(record.coefficients[c]) < kSmallestWrittenCoefficient) continue;
        line.coefficients[pair].componentId = gComponentTable.componentIds[c];
        line.coefficients[pair].coefficient = record.coefficients[c];
        ++pair;
    }
    return line;
}

std::string PointsFileName() {
    return gPointsFileName[0] != '\0' ? std::string(gPointsFileName) : kNoPointsFileName;
}

}  // namespace

int PrepareProblemForWriting(RunConfiguration& configuration) {
    const int renumbered = BringColumnsToSelection();
    if (renumbered != 0) return renumbered;
    DeleteUnwritableSpecies();
    ClearElectroneutralityForPhSpecies(configuration, FindSpecialColumns().proton);
    return 0;
}

ProblemImage BuildProblemImage(const RunConfiguration& configuration, ProblemTarget target,
                               const std::string& pointsFileName) {
    ProblemImage image;
    const SpecialColumns columns = FindSpecialColumns();
    std::vector<ProblemRange> ranges = GatherRanges();
    for (std::size_t i = 0; i < ranges.size() && i < image.ranges.size(); ++i)
        image.ranges[i] = ranges[i];

    image.multiRunKind = gMultiRunSettings.kind;
    image.variableCount = gMultiRunSettings.variableCount;
    if (target == ProblemTarget::ProblemFile && gMultiRunSettings.kind == kFieldData)
        image.pathToken.assign(
            gMultiRunSettings.fieldDataFile,
            strnlen(gMultiRunSettings.fieldDataFile, sizeof gMultiRunSettings.fieldDataFile));
    else
        image.pathToken = pointsFileName;
    image.options = BuildOptions(configuration, columns);
    for (int c = 0; c < gComponentTable.selectedCount; ++c)
        image.components.push_back(BuildComponentLine(configuration, c, columns));
    for (int type = kSpeciesAqueous; type <= kSpeciesNotConsidered; ++type) {
        ProblemSpeciesGroup group;
        group.type = type;
        const int start = gSpeciesTable.GroupStart(type);
        for (int row = start; row < start + gSpeciesTable.counts[type]; ++row) {
            const SpeciesRecord* record = gSpeciesTable.records[row].get();
            if (record != nullptr) group.species.push_back(BuildSpeciesLine(*record));
        }
        if (!group.species.empty()) image.groups.push_back(std::move(group));
    }
    return image;
}

int WriteProblemFile(RunConfiguration& configuration, const char* fileName, int engineFlag) {
    std::string failure;
    return WriteProblemFile(configuration, fileName, engineFlag, failure);
}

namespace {

// Where the text goes: the user's problem file at a path, whose link is followed on purpose (the
// file the user chose), or the engine input, a file of the program's own in the Output Path.
struct ProblemDestination {
    const char* path = nullptr;            ///< the problem file
    const base::Folder* folder = nullptr;  ///< the engine input's folder
    std::string name;                      ///< the engine input's name in it
};

int WriteProblem(RunConfiguration& configuration, const ProblemDestination& destination,
                 std::string& failure) {
    failure.clear();
    const bool engineInput = destination.folder != nullptr;
    const bool fieldData = gMultiRunSettings.kind == kFieldData;
    if (fieldData &&
        (gMultiRunSettings.fieldDataFile[0] == '\0' || gMultiRunSettings.fieldDataFile[0] == ' '))
        return MSG_BAD_FIELD_DATA_FILE;

    const ProblemTarget target =
        engineInput ? ProblemTarget::EngineInput : ProblemTarget::ProblemFile;
    const std::string pointsName = PointsFileName();
    const int prepared = PrepareProblemForWriting(configuration);
    if (prepared != 0) return prepared;
    const ProblemImage image = BuildProblemImage(configuration, target, pointsName);
    // A value that would not read back as written is refused before any file is touched.
    const ProblemWriteCheck check = CheckProblemImageReadsBack(image, target);
    if (!check.ok) {
        const char* what = engineInput ? "the engine input" : "the problem file";
        gLastRefusal = "Data Error: A value of " + check.owner + " does not fit its field in " +
                       what + " (line " + std::to_string(check.line) +
                       ").\nThe file was not written.\n";
        return kProblemValueDoesNotFit;
    }
    if (engineInput && fieldData &&
        !ConvertFieldDataFile(gMultiRunSettings.fieldDataFile, *destination.folder, pointsName,
                              &failure))
        return MSG_BAD_FIELD_DATA_FILE;
    const std::string text = FormatProblemImage(image, target);
    const platform::SaveOutcome outcome =
        engineInput ? platform::SaveOwnFile(*destination.folder, destination.name, text)
                    : platform::SaveFileAtomically(destination.path, text);
    if (!outcome) {
        failure = outcome.reason;
        return MSG_DEVICE_ERROR;
    }
    return 1;
}

}  // namespace

int WriteProblemFile(RunConfiguration& configuration, const char* fileName, int engineFlag,
                     std::string& failure) {
    failure.clear();
    if (fileName == nullptr || fileName[0] == '\0') {
        failure = "no file name was given";
        return MSG_DEVICE_ERROR;
    }
    if (std::strcmp(fileName, kRefusedProblemFileName) == 0) return MSG_RESERVED_FILE_NAME;
    if (engineFlag == 0) return WriteProblem(configuration, {fileName, nullptr, {}}, failure);
    base::Folder folder;
    std::string name;
    if (!folder.OpenFolderOf(fileName, name)) {
        failure = platform::WriteErrorText(errno);
        return MSG_DEVICE_ERROR;
    }
    return WriteProblem(configuration, {nullptr, &folder, std::move(name)}, failure);
}

int WriteEngineInputFile(RunConfiguration& configuration, const base::Folder& folder,
                         const std::string& name, std::string& failure) {
    return WriteProblem(configuration, {nullptr, &folder, name}, failure);
}

std::string ProblemWriteFailureText(int result) {
    if (result == kProblemValueDoesNotFit) return gLastRefusal;
    const char* text = MessageText(result);
    return text != nullptr ? text : "";
}
