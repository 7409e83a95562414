#include "model/ProblemFileReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/FileCloser.h"
#include "model/ComponentTable.h"
#include "model/MessageTable.h"
#include "model/MultiRunSettings.h"
#include "model/ProblemFileFormat.h"
#include "model/ProblemReset.h"
#include "model/RegularFile.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"

namespace {

void LeaveEmptyProblem(RunConfiguration& configuration) {
    ResetProblem(configuration, SelectionReset::Keep);
}

// Components of the problem once the file is read: those the caller left selected and those of
// the file.
struct Selection {
    bool selected[kComponentCount + 1] = {};
};

Selection SelectionAfterReading(const ProblemImage& image) {
    Selection s;
    for (int id = 1; id <= kComponentCount; ++id)
        s.selected[id] = gComponentTable.selected[id] != 0;
    for (const ProblemComponentLine& c : image.components) s.selected[c.id] = true;
    return s;
}

bool IsKept(const ProblemSpeciesLine& species, const Selection& selection) {
    for (const ProblemCoefficient& pair : species.coefficients)
        if (pair.componentId != 0 && !selection.selected[pair.componentId]) return false;
    return true;
}

bool SpecialVariableInFile(int version, int k) {
    return k != kSpecialSolidsConcentration || version >= 2;
}

int SpecialVariableNumber(const ProblemOptions& o, int k) {
    if (k == kSpecialTemperature) return o.temperatureVariable;
    if (k == kSpecialSurfaceArea) return o.surfaceAreaVariable;
    return o.solidsVariable;
}

bool TakesRanges(const ProblemImage& image) {
    return image.multiRunKind == kTitration || image.multiRunKind == kTwoWayAnalysis;
}

// Ranges that the file's variables take; more than those of the MultiRun line make the file
// unreadable. Field data takes its values from its file, not from ranges.
int RangesNeeded(const ProblemImage& image, const Selection& selection) {
    if (!TakesRanges(image)) return 0;
    int needed = 0;
    for (int k = 0; k < kSpecialVariableCount; ++k)
        if (SpecialVariableInFile(image.version, k) && SpecialVariableNumber(image.options, k) != 0)
            ++needed;
    for (const ProblemComponentLine& c : image.components)
        if (c.variable != 0) ++needed;
    for (const ProblemSpeciesGroup& group : image.groups)
        for (const ProblemSpeciesLine& s : group.species)
            if (IsKept(s, selection)) needed += (s.logKVariable != 0) + (s.deltaHVariable != 0);
    return needed;
}

int KeptSpeciesCount(const ProblemImage& image, const Selection& selection) {
    int count = 0;
    for (const ProblemSpeciesGroup& group : image.groups)
        for (const ProblemSpeciesLine& s : group.species)
            if (IsKept(s, selection)) ++count;
    return count;
}

// A titration or two-way analysis whose variable numbers or count go beyond its ranges.
bool HasVariablesBeyondRanges(const ProblemImage& image) {
    if (!TakesRanges(image)) return false;
    const int most = kProblemMaxRangeVariables;
    if (image.variableCount > most) return true;
    const ProblemOptions& o = image.options;
    if (o.temperatureVariable > most || o.surfaceAreaVariable > most || o.solidsVariable > most)
        return true;
    for (const ProblemComponentLine& c : image.components)
        if (c.variable > most) return true;
    for (const ProblemSpeciesGroup& group : image.groups)
        for (const ProblemSpeciesLine& s : group.species)
            if (s.logKVariable > most || s.deltaHVariable > most) return true;
    return false;
}

// Hands out the ranges of the MultiRun line in the file's order; a field-data variable gets an
// empty range.
class RangeSource {
  public:
    explicit RangeSource(const ProblemImage& image) : image_(image) {}
    ProblemRange Next() { return TakesRanges(image_) ? image_.ranges[next_++] : ProblemRange{}; }
    std::size_t Taken() const { return next_; }
    int LastPoints() const { return next_ == 0 ? 0 : image_.ranges[next_ - 1].points; }

  private:
    const ProblemImage& image_;
    std::size_t next_ = 0;
};

void ApplyOptions(const ProblemImage& image, RunConfiguration& configuration) {
    const ProblemOptions& o = image.options;
    configuration.temperature = o.temperature;
    configuration.ionicStrengthMode = o.ionicStrengthMode;
    configuration.massBalanceEpsilon = o.massBalanceEpsilon;
    configuration.reportThreshold = o.reportThreshold;
    configuration.maxIterations = o.maxIterations;
    configuration.ionicStrengthEpsilon = o.ionicStrengthEpsilon;
    if (image.version >= 2) {
        configuration.surfaceModel = o.surfaceModel;
        if (o.surfaceModel != kSurfaceNone) {
            double* p = configuration.surfaceParameters[o.surfaceModel - 1];
            p[kSurfaceArea] = o.surfaceArea;
            p[kSolidsConcentration] = o.solidsConcentration;
            p[kCapacitance1] = o.capacitance1;
            p[kCapacitance2] = o.capacitance2;
        }
    }
    const bool current = image.version == kProblemFileVersion;
    configuration.temperatureCorrections = current ? o.temperatureCorrections : 0;
    configuration.fixedIonicStrength = current ? o.fixedIonicStrength : 0.0;
    configuration.phByElectroneutrality = current ? o.phByElectroneutrality : 0;
}

void ApplyMultiRunLine(const ProblemImage& image) {
    gMultiRunSettings.Reset();
    gMultiRunSettings.kind = image.multiRunKind;
    gMultiRunSettings.variableCount = image.variableCount;
    if (image.multiRunKind == kFieldData) {
        std::strncpy(gMultiRunSettings.fieldDataFile, image.pathToken.c_str(),
                     sizeof gMultiRunSettings.fieldDataFile - 1);
    }
}

void ApplySpecialVariables(const ProblemImage& image, RangeSource& ranges) {
    if (image.multiRunKind == kSingleRun) return;
    for (int k = 0; k < kSpecialVariableCount; ++k) {
        const int number = SpecialVariableNumber(image.options, k);
        if (!SpecialVariableInFile(image.version, k) || number == 0) continue;
        ProblemRange range = ranges.Next();
        gMultiRunSettings.specialVariables[k] = {number, range.start, range.end, range.points};
        if (image.version >= 2)
            gMultiRunSettings.FormatVariableLine(kSpecialVariableNames[k], kRowSpecial, k,
                                                 number - 1);
    }
}

// Columns follow the ascending ids of every selected component; each total and range goes to
// the column of its own component, wherever the renumbering put it.
void ApplyComponents(const ProblemImage& image, const Selection& selection, RangeSource& ranges) {
    ComponentTable& table = gComponentTable;
    table.freshStart = 0;
    int column = 0;
    for (int id = 1; id <= kComponentCount; ++id) {
        table.selected[id] = selection.selected[id] ? 1 : 0;
        if (!selection.selected[id] || column >= kMaxProblemComponents) {
            table.selected[id] = 0;
            table.position[id] = -1;
            continue;
        }
        table.position[id] = column + 1;
        table.selectedIds[column] = id;
        table.componentIds[column] = id;
        table.CopyNameToColumn(column, id);
        table.totals[column] = 0.0;
        ++column;
    }
    table.selectedCount = column;
    for (const ProblemComponentLine& c : image.components) {
        const int col = table.position[c.id] - 1;
        if (col < 0) continue;
        table.totals[col] = c.total;
        if (image.multiRunKind == kSingleRun || c.variable == 0) continue;
        ProblemRange range = ranges.Next();
        gMultiRunSettings.componentVariables[col] = {c.variable, range.start, range.end,
                                                     range.points};
        std::string label = "Total Conc. of " + c.name;
        gMultiRunSettings.FormatVariableLine(label.c_str(), kRowComponentTotal, col,
                                             c.variable - 1);
    }
}

bool ApplySpecies(const ProblemImage& image, const Selection& selection) {
    SpeciesTable& table = gSpeciesTable;
    for (const ProblemSpeciesGroup& group : image.groups) {
        for (const ProblemSpeciesLine& s : group.species) {
            if (!IsKept(s, selection)) continue;
            const int row = table.lastIndex + 1;
            table.lastIndex = row;
            if (table.AllocateRecord(row) == 0) {
                table.lastIndex = row - 1;
                return false;
            }
            SpeciesRecord& record = *table.records[row];
            for (const ProblemCoefficient& pair : s.coefficients)
                if (pair.componentId != 0)
                    record.coefficients[gComponentTable.position[pair.componentId] - 1] =
                        pair.coefficient;
            record.logK = s.logK;
            record.deltaH = s.deltaH;
            record.id = s.id;
            record.type = static_cast<char>(group.type);
            record.state = s.state;
            record.logKVariable = s.logKVariable;
            record.deltaHVariable = s.deltaHVariable;
            std::memset(record.name, 0, sizeof record.name);
            std::memcpy(record.name, s.name.data(),
                        std::min(s.name.size(), sizeof record.name - 1));
            if (s.id > table.idCounter) table.idCounter = s.id;
            ++table.counts[group.type];
        }
    }
    return true;
}

// The writer writes every log K range before every enthalpy range; they are handed out again
// in that order.
void ApplySpeciesRanges(const ProblemImage& image, RangeSource& ranges) {
    if (image.multiRunKind == kSingleRun) return;
    SpeciesTable& table = gSpeciesTable;
    for (int row = 0; row <= table.lastIndex; ++row) {
        SpeciesRecord& r = *table.records[row];
        if (r.logKVariable == 0) continue;
        ProblemRange range = ranges.Next();
        r.logKStart = range.start;
        r.logKEnd = range.end;
        r.logKPoints = range.points;
        std::string label = std::string("LogK of ") + r.name;
        gMultiRunSettings.FormatVariableLine(label.c_str(), kRowLogK, row, r.logKVariable - 1);
    }
    for (int row = 0; row <= table.lastIndex; ++row) {
        SpeciesRecord& r = *table.records[row];
        if (r.deltaHVariable == 0) continue;
        ProblemRange range = ranges.Next();
        r.deltaHStart = range.start;
        r.deltaHEnd = range.end;
        r.deltaHPoints = range.points;
        std::string label = std::string("DelH of ") + r.name;
        gMultiRunSettings.FormatVariableLine(label.c_str(), kRowEnthalpy, row,
                                             r.deltaHVariable - 1);
    }
}

int CheckAndLoad(RunConfiguration& configuration, const char* fileName) {
    std::string text;
    if (fileName == nullptr || !ReadWholeFile(fileName, text, kProblemFileMaxBytes))
        return MSG_PROBLEM_FILE_UNREADABLE;
    ProblemImage image;
    if (!ParseProblemImage(text, image).ok) return MSG_PROBLEM_FILE_UNREADABLE;
    const Selection selection = SelectionAfterReading(image);
    int selectedCount = 0;
    for (bool s : selection.selected) selectedCount += s;
    if (selectedCount > kMaxProblemComponents) return MSG_PROBLEM_FILE_UNREADABLE;
    if (HasVariablesBeyondRanges(image) ||
        RangesNeeded(image, selection) > static_cast<int>(image.ranges.size()))
        return MSG_PROBLEM_FILE_UNREADABLE;
    if (KeptSpeciesCount(image, selection) > kMaxSpecies) return MSG_TOO_MANY_SPECIES;

    gSpeciesTable.Clear();
    ApplyMultiRunLine(image);
    ApplyOptions(image, configuration);
    RangeSource ranges(image);
    ApplySpecialVariables(image, ranges);
    ApplyComponents(image, selection, ranges);
    if (!ApplySpecies(image, selection)) return MSG_OUT_OF_MEMORY;
    ApplySpeciesRanges(image, ranges);
    // Each range a titration takes sets the points of all its variables; the last one stands.
    if (image.multiRunKind == kTitration && ranges.Taken() > 0)
        CopyMultiRunPointCounts(configuration, ranges.LastPoints());
    return -1;
}

bool IsLineEnd(int c) {
    return c == '\n' || c == '\r';
}

// Consumes one line end ("\n" or "\r\n"); false when none is next.
bool ReadLineEnd(std::FILE* file) {
    int c = std::fgetc(file);
    if (c == '\n') return true;
    if (c != '\r') return false;
    int next = std::fgetc(file);
    if (next == '\n') return true;
    if (next != EOF) std::ungetc(next, file);
    return true;
}

}  // namespace

ProblemLoadResult LoadProblemFile(RunConfiguration& configuration, const char* fileName) {
    const int message = CheckAndLoad(configuration, fileName);
    if (message < 0) return ProblemLoadResult{true, -1};
    LeaveEmptyProblem(configuration);
    return ProblemLoadResult{false, message};
}

std::string ReadProblemFile(RunConfiguration& configuration, const char* fileName) {
    const ProblemLoadResult result = LoadProblemFile(configuration, fileName);
    if (result.ok) return std::string();
    const char* text = MessageText(result.message);
    return text != nullptr ? text : "";
}

void CopyMultiRunPointCounts(RunConfiguration& /*configuration*/, int points) {
    for (MultiRunVariable& v : gMultiRunSettings.specialVariables) v.points = points;
    for (MultiRunVariable& v : gMultiRunSettings.componentVariables) v.points = points;
    for (int row = 0; row <= gSpeciesTable.lastIndex; ++row) {
        SpeciesRecord* r = gSpeciesTable.records[row].get();
        if (r == nullptr) continue;
        r->logKPoints = points;
        r->deltaHPoints = points;
    }
    gMultiRunSettings.titrationPoints = points;
}

int PeekBlankLine(std::FILE* file, int depth) {
    constexpr int kBlankLine = 1;
    constexpr int kNoBlankLine = 255;
    long position = std::ftell(file);
    if (position < 0) return kNoBlankLine;
    int c = std::fgetc(file);
    bool blank = false;
    if (IsLineEnd(c)) {
        std::ungetc(c, file);
        blank = ReadLineEnd(file) && ReadLineEnd(file);
    }
    if (depth == 2) {
        std::fgetc(file);
        std::fgetc(file);
    }
    std::clearerr(file);
    std::fseek(file, position, SEEK_SET);
    return blank ? kBlankLine : kNoBlankLine;
}
